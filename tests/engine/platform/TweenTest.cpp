#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/Tween.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/support/Errors.h"
#include "support/EngineFixture.h"

using engine::Ease;
using engine::Tweens;

namespace {

using TweenTest = kalvora::test::EngineFixture;

TEST(TweenEase, EasedFractions) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},     {Ease::Linear, 1.5f, 1.0f},       {Ease::Linear, -1.0f, 0.0f},
        {Ease::InOutQuad, 0.0f, 0.0f},    {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.5f, 0.5f},
        {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::InOutQuad, 1.0f, 1.0f},    {Ease::InQuad, 0.0f, 0.0f},
        {Ease::InQuad, 0.5f, 0.25f},      {Ease::InQuad, 1.0f, 1.0f},       {Ease::OutQuad, 0.0f, 0.0f},
        {Ease::OutQuad, 0.5f, 0.75f},     {Ease::OutQuad, 1.0f, 1.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(engine::Evaluate(c.ease, c.t), c.expected) << c.t;
}

TEST_F(TweenTest, AdvancesOnScaledOrUnscaledTime) {
    struct Case {
        bool unscaled;
        float timeScale;
        int frames;     // of 1/32 s
        float expected; // tween 0 -> 8 over 0.25 s, linear
    };
    const Case cases[] = {
        {false, 1.0f, 4, 4.0f}, {false, 0.5f, 4, 2.0f}, {false, 0.0f, 4, 0.0f},
        {true, 0.5f, 4, 4.0f},  {true, 0.0f, 4, 4.0f},  {false, 1.0f, 20, 8.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.unscaled) + " scale " + std::to_string(c.timeScale));
        engine::Time::SetTimeScale(c.timeScale);
        float value = 0;
        auto tween = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 8.0f, 0.25f);
        tween->SetEase(Ease::Linear).SetUnscaledTime(c.unscaled);
        Step(c.frames);
        EXPECT_FLOAT_EQ(value, c.expected);
        Tweens::KillAll();
    }
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(TweenTest, ReadsTheStartOnItsFirstFrameEasesAndCompletesOnce) {
    float value = 0;
    std::vector<float> seen;
    int completed = 0;
    auto tween = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 12.0f, 0.125f);
    tween->SetEase(Ease::InOutQuad).OnUpdate([&] { seen.push_back(value); }).OnComplete([&] { ++completed; });
    value = 4.0f; // set after creation: the tween starts from here
    Step(6);
    // 4 frames of 1/32 s over 0.125 s: fractions 0.125, 0.5, 0.875, 1 of the way 4 -> 12.
    EXPECT_EQ(seen, (std::vector<float>{5.0f, 8.0f, 11.0f, 12.0f}));
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(tween->IsComplete());
    EXPECT_FALSE(tween->IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, KillAllStopsEveryTweenWithoutCompletingIt) {
    float a = 0, b = 0;
    int completions = 0;
    auto ta = Tweens::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f);
    auto tb = Tweens::To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f);
    ta->SetEase(Ease::Linear);
    tb->SetEase(Ease::Linear).SetUnscaledTime(true);
    ta->OnComplete([&] { ++completions; });
    tb->OnComplete([&] { ++completions; });
    Step(8);
    EXPECT_FLOAT_EQ(a, 0.25f);

    EXPECT_EQ(Tweens::KillAll(), 2);
    Step(64);
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_FLOAT_EQ(b, 0.25f);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(ta->IsActive() || ta->IsComplete());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_EQ(Tweens::KillAll(), 0);

    // Completing instead jumps to the end and calls the callback.
    auto tc = Tweens::To([&] { return a; }, [&](float v) { a = v; }, 5.0f, 1.0f);
    tc->OnComplete([&] { ++completions; });
    EXPECT_EQ(Tweens::KillAll(true), 1);
    EXPECT_FLOAT_EQ(a, 5.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillAllFromACallbackAndZeroDuration) {
    float a = 0, b = 0;
    auto ta = Tweens::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 0.0f); // ends at once
    auto tb = Tweens::To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f);
    ta->OnComplete([] { Tweens::KillAll(); });
    Step();
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FALSE(tb->IsActive());
    EXPECT_FLOAT_EQ(b, 0.0f); // killed before its first frame
}

TEST_F(TweenTest, BadArgumentsAndFailingSetters) {
    auto get = [] { return 0.0f; };
    auto set = [](float) {};
    EXPECT_THROW(Tweens::To(nullptr, set, 1, 1), engine::ArgumentNullException);
    EXPECT_THROW(Tweens::To(get, nullptr, 1, 1), engine::ArgumentNullException);
    for (float bad : {-0.5f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_THROW(Tweens::To(get, set, 1, bad), engine::ArgumentOutOfRangeException) << bad;

    float ok = 0;
    auto broken = Tweens::To(
        get, [](float) { throw std::runtime_error("target gone"); }, 1, 1);
    auto fine = Tweens::To([&] { return ok; }, [&](float v) { ok = v; }, 1, 1);
    fine->SetEase(Ease::Linear);
    Step(2);
    EXPECT_FALSE(broken->IsActive());
    EXPECT_TRUE(fine->IsActive());
    EXPECT_FLOAT_EQ(ok, 2.0f / 32.0f);
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("target gone"), std::string::npos);
}

TEST_F(TweenTest, IntegerTweensRoundAndEndOnTheirEndValueWithTheDefaultEase) {
    int value = 0;
    std::vector<int> seen;
    auto tween = Tweens::ToInt([&] { return value; }, [&](int v) { value = v; }, 100, 0.25f);
    EXPECT_EQ(tween->GetEase(), engine::kDefaultEase);
    tween->OnUpdate([&] { seen.push_back(value); });
    Step(10);
    // Out-quadratic at 1/8 .. 8/8 of 0 -> 100, rounded.
    EXPECT_EQ(seen, (std::vector<int>{23, 44, 61, 75, 86, 94, 98, 100}));
    EXPECT_TRUE(tween->IsComplete());
}

TEST_F(TweenTest, ShortcutTweensMoveTheirTargetAndEndQuietlyWhenItIsDestroyed) {
    auto* go = engine::GameObject::Create("panel");
    auto* rect = go->AddComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    auto scale = Tweens::ScaleTo(go->transform(), 2.0f, 0.125f);
    auto x = Tweens::AnchorPosXTo(rect, 40.0f, 0.125f);
    auto size = Tweens::SizeDeltaTo(rect, {10, 20}, 0.125f);
    auto move = Tweens::MoveTo(go->transform(), {0, 0, 8}, 1.0f);
    int completed = 0;
    move->OnComplete([&] { ++completed; });
    for (auto* t : {scale.get(), x.get(), size.get(), move.get()})
        t->SetEase(Ease::Linear);
    Step(4);
    EXPECT_FLOAT_EQ(go->transform()->localScale().y, 2.0f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 40.0f);
    EXPECT_FLOAT_EQ(rect->sizeDelta().y, 20.0f);
    EXPECT_FLOAT_EQ(go->transform()->position().z, 1.0f);
    EXPECT_EQ(move->target(), go->transform());
    engine::Object::DestroyImmediate(go);
    Step(40);
    EXPECT_FALSE(move->IsActive());
    EXPECT_FALSE(move->IsComplete());
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(ErrorLines().empty());
    EXPECT_THROW(Tweens::ScaleTo(nullptr, 1, 1), engine::ArgumentNullException);
}

TEST_F(TweenTest, KillOneWithoutCompletingAndUnscaledAgainstGameTimeAtScaleZero) {
    float game = 0, real = 0;
    int completions = 0;
    auto tg = Tweens::To([&] { return game; }, [&](float v) { game = v; }, 1.0f, 0.25f);
    auto tr = Tweens::To([&] { return real; }, [&](float v) { real = v; }, 1.0f, 0.25f);
    tr->SetUnscaledTime(true).OnComplete([&] { ++completions; });
    tg->OnComplete([&] { ++completions; });
    engine::Time::SetTimeScale(0);
    Step(8);
    engine::Time::SetTimeScale(1);
    EXPECT_FLOAT_EQ(game, 0.0f);
    EXPECT_FLOAT_EQ(real, 1.0f);
    tg->Kill();
    Step(8);
    EXPECT_FLOAT_EQ(game, 0.0f);
    EXPECT_EQ(completions, 1);
}

TEST(TweenWithoutWorld, RefusesToMakeTweens) {
    EXPECT_THROW(Tweens::To([] { return 0.0f; }, [](float) {}, 1, 1), engine::InvalidOperationException);
    EXPECT_EQ(Tweens::KillAll(), 0);
}

} // namespace
