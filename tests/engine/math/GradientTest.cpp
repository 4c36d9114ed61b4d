/*
 * Checks how a gradient turns colour keys and alpha keys into one colour at a given time. The two
 * key lists are interpolated independently, so their times need not match. Console output is
 * captured to see the report for surplus keys.
 */
#include <gtest/gtest.h>

#include "engine/math/Gradient.h"
#include "engine/support/Console.h"

using namespace engine;

namespace {

TEST(Gradient, DefaultIsOpaqueWhite) {
    const Gradient g;
    EXPECT_TRUE(g.Evaluate(0.3f) == Color::white);
    EXPECT_EQ(g.colorKeys().size(), 2u);
}

TEST(Gradient, BlendAndFixedEvaluateColourAndAlphaSeparately) {
    Gradient g;
    // The colour keys are given out of time order, and the table holds only if they end up sorted
    // with green in the middle. Blend at 0.25 is halfway from red to green, with alpha 1 - 0.05 /
    // 0.4 = 0.875. Fixed takes the first key at or after the time, so at 0.1 alpha comes from the
    // key at 0.2.
    g.SetKeys({{Color::red, 0.0f}, {Color::blue, 1.0f}, {Color::green, 0.5f}}, {{1.0f, 0.2f}, {0.0f, 0.6f}});
    struct Case {
        GradientMode mode;
        float time;
        Color expected;
    } cases[] = {
        {GradientMode::Blend, 0.0f, {1, 0, 0, 1}},
        {GradientMode::Blend, 0.25f, {0.5f, 0.5f, 0, 0.875f}},
        {GradientMode::Blend, 0.75f, {0, 0.5f, 0.5f, 0}},
        {GradientMode::Blend, 2.0f, {0, 0, 1, 0}},
        {GradientMode::Blend, -1.0f, {1, 0, 0, 1}},
        {GradientMode::Fixed, 0.0f, {1, 0, 0, 1}},
        {GradientMode::Fixed, 0.25f, {0, 1, 0, 0}},
        {GradientMode::Fixed, 0.5f, {0, 1, 0, 0}},
        {GradientMode::Fixed, 0.51f, {0, 0, 1, 0}},
        {GradientMode::Fixed, 0.1f, {0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        g.mode = c.mode;
        EXPECT_TRUE(g.Evaluate(c.time) == c.expected)
            << int(c.mode) << " at " << c.time << ": " << g.Evaluate(c.time).ToString();
    }
}

TEST(Gradient, TooManyKeysAreReportedAndTrimmed) {
    Console::ClearCapture();
    std::vector<GradientAlphaKey> alphas;
    for (int i = 0; i < 10; ++i)
        alphas.push_back({i / 10.0f, i / 9.0f});
    Gradient g;
    g.SetAlphaKeys(alphas);
    EXPECT_EQ(g.alphaKeys().size(), 8u);
    EXPECT_TRUE(Console::CapturedContains("10 alpha keys given, at most 8 are kept"));
    g.SetColorKeys({{Color::red, 1.5f}});
    EXPECT_EQ(g.colorKeys()[0].time, 1.0f); // times are clamped
    // The first alpha key, 0 at time 0, survives the trimming.
    EXPECT_TRUE(g.Evaluate(0.0f) == Color(1, 0, 0, 0));
}

} // namespace
