/*
 * Checks how a curve turns a time into a value, first between keys, then with too few keys or an
 * infinite tangent, then outside the key range, where the wrap modes decide. The last test edits
 * keys and relies on the curve staying sorted by time with one key per time, which is why the
 * editing calls return an index or -1. Expected values are plain numbers, compared with a small
 * tolerance where interpolation rounds.
 */
#include <gtest/gtest.h>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Mathf.h"
#include "engine/support/Errors.h"

using namespace engine;

namespace {

TEST(AnimationCurve, HermiteBetweenNeighbouringKeys) {
    // Values worked out from the Hermite basis by hand.
    const AnimationCurve tangents({Keyframe(0, 0, 0, 2), Keyframe(2, 1, 0, 0)});
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    const AnimationCurve three({Keyframe(3, 0), Keyframe(0, 0), Keyframe(1, 10)}); // given out of order
    struct Case {
        const AnimationCurve* curve;
        float time, value;
    } cases[] = {
        {&tangents, 0.0f, 0.0f},  {&tangents, 0.5f, 0.71875f}, {&tangents, 1.0f, 1.0f},
        {&tangents, 2.0f, 1.0f},  {&ease, 0.25f, 0.15625f},    {&ease, 0.5f, 0.5f},
        {&ease, 0.75f, 0.84375f}, {&line, 0.5f, 1.0f},         {&line, 1.5f, 3.0f},
        {&three, 1.0f, 10.0f},    {&three, 2.0f, 5.0f},        {&three, 0.5f, 5.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.curve->Evaluate(c.time), c.value, 1e-5f) << c.time;
}

TEST(AnimationCurve, DegenerateCurves) {
    // A curve without keys answers 0 instead of failing.
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
    const AnimationCurve one({Keyframe(5, 7)});
    for (float t : {-100.0f, 5.0f, 100.0f})
        EXPECT_EQ(one.Evaluate(t), 7.0f);
    // Equal start and end times would need two keys at one time, so a single key is made.
    EXPECT_EQ(AnimationCurve::Linear(1, 2, 1, 9).length(), 1);
    EXPECT_EQ(AnimationCurve::Constant(0, 4, 3).Evaluate(2), 3.0f);
    // An infinite tangent makes a step: the earlier key's value holds across the segment.
    const AnimationCurve step({Keyframe(0, 1, 0, Mathf::Infinity), Keyframe(1, 5)});
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurve, WrapModes) {
    struct Case {
        WrapMode pre, post;
        float time, value;
    } cases[] = {
        {WrapMode::Default, WrapMode::Default, 5.0f, 1.0f},
        {WrapMode::Default, WrapMode::Default, -3.0f, 0.0f},
        {WrapMode::ClampForever, WrapMode::ClampForever, 5.0f, 1.0f},
        {WrapMode::Clamp, WrapMode::Clamp, -3.0f, 0.0f},
        {WrapMode::Clamp, WrapMode::Loop, 1.25f, 0.25f},
        {WrapMode::Clamp, WrapMode::Loop, 3.5f, 0.5f},
        {WrapMode::Loop, WrapMode::Clamp, -0.25f, 0.75f},
        {WrapMode::Clamp, WrapMode::PingPong, 1.25f, 0.75f},
        {WrapMode::Clamp, WrapMode::PingPong, 2.25f, 0.25f},
        {WrapMode::PingPong, WrapMode::Clamp, -0.25f, 0.25f},
        {WrapMode::Loop, WrapMode::PingPong, 0.4f, 0.4f}, // inside the keys no wrap applies
    };
    // The curve's value equals its time between 0 and 1, so each expected value is the wrapped
    // time itself. preWrapMode acts before the first key and postWrapMode after the last. Loop
    // turns 3.5 into 0.5 and -0.25 into 0.75; PingPong runs back, so 1.25 becomes 0.75 and 2.25
    // becomes 0.25.
    for (const Case& c : cases) {
        AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
        curve.preWrapMode = c.pre;
        curve.postWrapMode = c.post;
        EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-5f)
            << int(c.pre) << "/" << int(c.post) << " at " << c.time;
    }
    // Pins the numeric values of the enum, so renumbering the modes fails here.
    EXPECT_EQ(int(WrapMode::ClampForever), 8);
    EXPECT_EQ(int(WrapMode::PingPong), 4);
}

TEST(AnimationCurve, KeyEditingKeepsTimeOrder) {
    AnimationCurve curve;
    // The result is the index where the key landed, so adding ever earlier times gives 0 again.
    EXPECT_EQ(curve.AddKey(2, 20), 0);
    EXPECT_EQ(curve.AddKey(0, 0), 0);
    EXPECT_EQ(curve.AddKey(1, 10), 1);
    EXPECT_EQ(curve.AddKey(1, 99), -1); // a key already sits at that time
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve[1].value, 10.0f);

    // Times 0, 1, 2 become 1, 2, 3: the moved key ends up last, and its new index is returned.
    EXPECT_EQ(curve.MoveKey(0, Keyframe(3, 30)), 2);
    EXPECT_EQ(curve[0].time, 1.0f);
    // Time 2 belongs to another key, so the move is refused just as AddKey refuses a duplicate.
    EXPECT_EQ(curve.MoveKey(0, Keyframe(2, 0)), -1);
    EXPECT_EQ(curve[0].value, 10.0f); // unchanged after the refused move
    curve.RemoveKey(0);
    EXPECT_EQ(curve.length(), 2);
    EXPECT_THROW(curve.RemoveKey(2), IndexOutOfRangeException);
    EXPECT_THROW(curve[-1], IndexOutOfRangeException);

    Keyframe withMode(4, 1);
    withMode.tangentMode = 3;
    // Time 4 is later than the remaining keys at 2 and 3, so the new key is the one back()
    // returns.
    curve.AddKey(withMode);
    EXPECT_EQ(curve.keys().back().tangentMode, 3);
}

} // namespace
