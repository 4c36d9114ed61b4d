/*
 * Checks how panels are inset to a phone's safe area and how a canvas scaler picks the side it
 * matches. A fake Java class answers the safe-area request: its handler counts the requests and
 * returns the text held in answer, so a test sets the screen size and answer first, then steps
 * frames and reads the panel's offsets. The area that was read is reached through a static getter,
 * and a panel created later is fitted from it at once.
 */
#include <gtest/gtest.h>

#include <string>

#include "WidgetFixture.h"
#include "engine/platform/JavaBridge.h"
#include "engine/runtime/Time.h"
#include "engine/ui/CanvasScaler.h"
#include "ui/SafeAreaAdpater.h"

using engine::GameObject;
using engine::Vector2;

namespace {

class AdaptationTest : public kalvora::test::WidgetFixture {
  protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        engine::JavaClassDef tool;
        tool.name = "com.kalvora.android.DeviceTool";
        // The handler reads answer when it is called, so a test can change the reply between
        // frames. calls counts requests, whether or not their answer could be used.
        tool.staticMethods["getNotchScreenInfo"] = [this](const engine::JavaArgs&) {
            ++calls;
            return engine::JavaValue(answer);
        };
        engine::JavaHost::RegisterClass(std::move(tool));
        canvas = MakeCanvas();
        auto* scaler = canvas->gameObject()->AddComponent<engine::CanvasScaler>();
        scaler->SetReferenceResolution({1334, 750});
    }
    void TearDown() override {
        // The handler captured this, so it must be gone before the fixture is; a later Java call
        // would otherwise reach a dead object.
        engine::JavaHost::UnregisterClass("com.kalvora.android.DeviceTool");
        WidgetFixture::TearDown();
    }
    SafeAreaAdpater* Panel(const std::string& name) {
        auto* go = Box(name, canvas->gameObject(), 0, 0, 0, 0); // a full-screen panel once stretched
        return go->AddComponent<SafeAreaAdpater>();
    }
    engine::Canvas* canvas = nullptr;
    std::string answer;
    int calls = 0;
};

TEST_F(AdaptationTest, NotchInsetsInReferenceUnitsAndALaterPanelFittedAtCreation) {
    engine::Screen::SetResolution(2340, 1080);
    answer = "80_0_2180_1080_2340_1080";
    auto* first = Panel("first");
    EXPECT_EQ(RT(first->gameObject())->anchorMin(), Vector2(0, 0));
    EXPECT_EQ(RT(first->gameObject())->anchorMax(), Vector2(1, 1));
    Step();
    auto* rect = RT(first->gameObject());
    // Width sets the scale: 80 px * 1334 / 2340 = 45.6 reference units. On the right the area ends
    // at 80 + 2180 = 2260, again 80 px short of 2340, hence the same inset with a minus sign.
    EXPECT_NEAR(rect->offsetMin().x, 45.6, 0.05);
    EXPECT_NEAR(rect->offsetMin().y, 0, 1e-4);
    EXPECT_NEAR(rect->offsetMax().x, -45.6, 0.05);
    EXPECT_NEAR(rect->offsetMax().y, 0, 1e-3);

    auto* later = Panel("later"); // fitted on creation from the shared area
    EXPECT_NEAR(RT(later->gameObject())->offsetMin().x, 45.6, 0.05);
}

TEST_F(AdaptationTest, FullScreenAreaLeavesPanelsAndChecksAreThrottledInGameTime) {
    answer = "0_0_1280_720_0_0"; // the whole screen, resolution from the screen
    auto* panel = Panel("p");
    // A marker: fitting the panel to the area would overwrite the fives.
    RT(panel->gameObject())->SetOffsetMin({5, 5});
    Step();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(RT(panel->gameObject())->offsetMin(), Vector2(5, 5));
    Step(15); // 15/32 s: within half a second
    EXPECT_EQ(calls, 1);
    // The sixteenth frame since the first request completes 16/32 = 0.5 s, so the second request
    // goes out.
    Step();
    EXPECT_EQ(calls, 2);
    engine::Time::SetTimeScale(0);
    // At scale 1 forty frames would be 1.25 s and bring more requests; at scale 0 game time stands
    // still.
    Step(40);
    engine::Time::SetTimeScale(1);
    EXPECT_EQ(calls, 2);
}

TEST_F(AdaptationTest, NegativeLeftOffsetIsNeverRefittedAndBadAnswersChangeNothing) {
    answer = "80_0_1200_720_1280_720";
    auto* panel = Panel("p");
    RT(panel->gameObject())->SetOffsetMin({-10, 0});
    Step(40);
    EXPECT_EQ(calls, 0); // its own checks stop before asking
    EXPECT_EQ(SafeAreaAdpater::referenceSafeArea().width, 0);

    RT(panel->gameObject())->SetOffsetMin({0, 0});
    answer = "80_0_x_720_1280_720";
    // Twenty frames are 0.625 s, longer than the half-second interval, so the new answer is
    // certain to be asked for.
    Step(20);
    EXPECT_EQ(SafeAreaAdpater::referenceSafeArea().width, 0);
    EXPECT_TRUE(LogContains("Reading the screen's safe area failed: Input string"));
    answer = "80_0_1200"; // too few parts: no area
    ClearLog();
    Step(20);
    EXPECT_EQ(SafeAreaAdpater::referenceSafeArea().width, 0);
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(AdaptationTest, ZeroByZeroScreenReportsNoChange) {
    engine::Screen::SetResolution(0, 0);
    answer = "80_0_1200_720_0_0";
    auto* panel = Panel("p");
    Step();
    EXPECT_EQ(calls, 1);
    // The answer was fetched, yet its 1200 px wide area is not stored.
    EXPECT_EQ(SafeAreaAdpater::referenceSafeArea().width, 0);
    EXPECT_EQ(RT(panel->gameObject())->offsetMin(), Vector2(0, 0));
}

TEST_F(AdaptationTest, ResolutionAdapterMatchesHeightOnlyForAWiderScreen) {
    struct Case {
        int w, h;
        float match;
    } cases[] = {{2340, 1080, 1}, {1334, 750, 0}, {1024, 768, 0}};
    for (const auto& c : cases) {
        engine::Screen::SetResolution(c.w, c.h);
        auto* go = UI("root" + std::to_string(c.w));
        go->AddComponent<engine::Canvas>();
        auto* scaler = go->AddComponent<engine::CanvasScaler>();
        scaler->SetReferenceResolution({1334, 750});
        // 0.5 is neither possible result, so a 0 or 1 afterwards was written by the adapter.
        // 2340/1080 = 2.17 is wider than the reference 1334/750 = 1.78 and gives 1; 1024/768 =
        // 1.33 gives 0, and so does the equal ratio.
        scaler->SetMatchWidthOrHeight(0.5f);
        go->AddComponent<ResolutionAdapter>();
        Step();
        EXPECT_EQ(scaler->matchWidthOrHeight(), c.match) << c.w << "x" << c.h;
    }
}

} // namespace
