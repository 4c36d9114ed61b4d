// The player's exit report of drawn UI graphics, and its input feed's record.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIObject.h"
#include "player/PlayerReport.h"
#include "support/EngineFixture.h"

namespace kalvora::test {
namespace {

using Report = EngineFixture;

engine::Image* MakeImage(const char* name, engine::GameObject* parent, engine::Color color) {
    auto* go = engine::CreateUIObject(name, parent->transform());
    auto* image = go->AddComponent<engine::Image>();
    image->SetColor(color);
    return image;
}

TEST_F(Report, OneLinePerDrawnGraphicInHierarchyOrder) {
    auto* canvas = engine::CreateUIObject("Canvas", nullptr)->AddComponent<engine::Canvas>();
    auto* panel = engine::CreateUIObject("Panel", canvas->transform());
    MakeImage("Back", panel, engine::Color(1, 0, 0, 1));
    MakeImage("Hidden", panel, engine::Color(0, 1, 0, 1))->gameObject()->SetActive(false);
    MakeImage("Off", panel, engine::Color(0, 1, 0, 1))->SetEnabled(false);
    MakeImage("Front", canvas->gameObject(), engine::Color(0, 0, 1, 0.5f));
    Step();
    const std::vector<std::string> expected = {
        "graphic: Back vertices 4 first RGBA(255, 0, 0, 255) last RGBA(255, 0, 0, 255)",
        "graphic: Front vertices 4 first RGBA(0, 0, 255, 128) last RGBA(0, 0, 255, 128)",
    };
    EXPECT_EQ(player::DrawnGraphicsReport(), expected);
    EXPECT_EQ(player::DrawnGraphicsReport(), expected); // the same again: no state in the report
}

TEST_F(Report, TheFeedInjectsAtTheFrameAndRecordsRefusals) {
    auto script = player::ParseInputScript("2 down 5 5\n2 up 5 5\n3 up 1 1\n4 key z");
    ASSERT_EQ(script.error, "");
    player::InputFeed feed(script.events);
    feed.BeforeFrame(1);
    EXPECT_TRUE(feed.Applied().empty());
    feed.BeforeFrame(2);
    Step();
    EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
    feed.BeforeFrame(3); // the up of frame 2 is still queued: this one is a second release
    feed.BeforeFrame(4);
    const std::vector<std::string> expected = {
        "input: frame 2: down 5 5 (line 1)",
        "input: frame 2: up 5 5 (line 2)",
        "input: frame 3: up 1 1 (line 3) refused",
        "input: frame 4: key 122 down (line 4)",
    };
    EXPECT_EQ(feed.Applied(), expected);
    EXPECT_FALSE(feed.Finished());
    feed.BeforeFrame(5);
    EXPECT_TRUE(feed.Finished());
}

} // namespace
} // namespace kalvora::test
