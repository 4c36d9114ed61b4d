/*
 * Drives the immediate-mode GUI through real frames and checks what it recorded, not pixels. A
 * test puts its drawing code into the probe, injects input directly or through the driver, and
 * steps the engine so that OnGUI runs once per pass. It then looks at the variables the drawing
 * code changed or at the recorded controls. Drawing lambdas capture locals by reference, so they
 * must not run after their test has returned.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

using namespace engine;
namespace opt = engine::GUILayoutOptions;

namespace {

// Hosts the drawing code of a test and keeps the list of passes it was called for.
class Probe : public GuiBehaviour {
  public:
    std::function<void()> draw;
    std::vector<GuiEventKind> passes;
    void OnGUI() override {
        // Noted before drawing, so a pass is in the list even if draw throws.
        passes.push_back(GuiEvent::current()->type);
        if (draw) draw();
    }
};

class GuiTest : public kalvora::test::EngineFixture {
  protected:
    // GUI state is shared by the whole process, so it is reset before and after each test. The
    // fixed 800 by 600 screen matters wherever a test converts between pointer and GUI
    // coordinates.
    void SetUp() override {
        EngineFixture::SetUp();
        GUI::ResetState();
        Screen::SetResolution(800, 600);
        probe = GameObject::Create("gui")->AddComponent<Probe>();
    }
    void TearDown() override {
        GUI::ResetState();
        EngineFixture::TearDown();
    }
    // Returns the first record of that kind, with an empty text matching whatever the record says.
    // The pointer leads into records_, which the next call overwrites, so finish with one result
    // before asking for another.
    const GuiRecord* Find(GuiRecordKind kind, const std::string& text = {}) {
        for (const GuiRecord& r : records_ = GUI::recording())
            if (r.kind == kind && (text.empty() || r.text == text)) return &r;
        return nullptr;
    }
    Probe* probe = nullptr;
    GuiDriver driver;
    std::vector<GuiRecord> records_;
};

TEST_F(GuiTest, PassesRunLayoutThenInputEventsThenRepaint) {
    Step();
    EXPECT_EQ(probe->passes, (std::vector<GuiEventKind>{GuiEventKind::Layout, GuiEventKind::Repaint}));
    probe->passes.clear();
    Input::InjectPointerDown(Vector2(10, 10));
    Input::InjectGuiKey(engine::GuiEventType::KeyDown, KeyCode::A);
    Step();
    EXPECT_EQ(probe->passes, (std::vector<GuiEventKind>{GuiEventKind::Layout, GuiEventKind::MouseDown,
                                                        GuiEventKind::KeyDown, GuiEventKind::Repaint}));
    // A disabled component gets no pass at all, not even Layout.
    probe->SetEnabled(false);
    probe->passes.clear();
    Step();
    EXPECT_TRUE(probe->passes.empty());
}

TEST_F(GuiTest, ButtonActsOnReleaseOverThePressedControlOnly) {
    int clicks = 0;
    probe->draw = [&] {
        if (GUI::Button(Rect(100, 100, 80, 30), "A")) ++clicks;
        // Adds 100 so that the total tells which button acted: a stray click on B would give 101
        // rather than 1.
        if (GUI::Button(Rect(300, 100, 80, 30), "B")) clicks += 100;
    };
    driver.Click(Vector2(120, 110));
    EXPECT_EQ(clicks, 1);
    // Pressed on A, released over B: neither acts.
    driver.Drag(Vector2(120, 110), Vector2(320, 110));
    EXPECT_EQ(clicks, 1);
    // A press outside both, released over B: B was not pressed.
    driver.Drag(Vector2(10, 10), Vector2(320, 110));
    EXPECT_EQ(clicks, 1);
}

// Records hold the rectangle after the matrix is applied: 10, 20, 30, 40 scaled by 2 across and
// 0.5 down becomes 20, 10, 60, 20.
TEST_F(GuiTest, RecordsCarryTheMatrixTintStateAndIds) {
    probe->draw = [&] {
        GUI::matrix = Matrix4x4::Scale(Vector3(2, 0.5f, 1));
        GUI::color = Color(1, 0, 0, 0.5f);
        GUI::Button(Rect(10, 20, 30, 40), "ok");
        GUI::color = Color::white;
        GUI::DrawTexture(Rect(0, 0, 5, 5), Texture2D::whiteTexture().get());
    };
    // Pointer input counts y from the bottom of the screen and the GUI counts it from the top, so
    // 580 here is y 20 in the GUI, inside the scaled button that covers 10 to 30.
    Input::InjectPointerMove(Vector2(30, 600 - 20)); // over the scaled button
    Step(2);
    const GuiRecord* b = Find(GuiRecordKind::Button, "ok");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->rect, Rect(20, 10, 60, 20));
    EXPECT_EQ(b->tint, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(b->state, GuiState::Hover);
    EXPECT_EQ(b->style, "button");
    EXPECT_EQ(b->controlId, 1);
    const GuiRecord* t = Find(GuiRecordKind::Texture);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->texture, Texture2D::whiteTexture().get());
    EXPECT_EQ(t->tint, Color::white);
    EXPECT_NE(GUI::DumpRecording().find("Button #1 [20 10 60 20] style=button state=hover"),
              std::string::npos)
        << GUI::DumpRecording();
}

TEST_F(GuiTest, LayoutPlacesGroupsSpacesAndFixedSizes) {
    GUIStyle plain;
    plain.name = "plain";
    // Without a fixed width, a label in this style takes the room that is left, which "rest" and
    // "below" depend on.
    plain.stretchWidth = true;
    probe->draw = [&] {
        GUILayout::BeginArea(Rect(10, 20, 300, 200), GUIStyle::none());
        GUILayout::BeginHorizontal();
        GUILayout::Space(20);
        GUILayout::Label("fixed", plain, {opt::Width(50), opt::Height(10)});
        GUILayout::Label("rest", plain, {opt::Height(10)});
        GUILayout::EndHorizontal();
        GUILayout::Space(5);
        GUILayout::Label("below", plain, {opt::Height(30)});
        GUILayout::FlexibleSpace();
        GUILayout::Label("bottom", plain, {opt::Height(10)});
        GUILayout::EndArea();
    };
    Step();
    // Across, the area starts at 10 and the space of 20 puts "fixed" at 30. With its 50 it ends at
    // 80, leaving 300 - 20 - 50 = 230 for "rest". Down, the row takes 10 and the space 5, so
    // "below" starts at 20 + 10 + 5 = 35. The flexible space pushes "bottom" against the end of
    // the area, 220 - 10 = 210.
    EXPECT_EQ(Find(GuiRecordKind::Label, "fixed")->rect, Rect(30, 20, 50, 10));
    EXPECT_EQ(Find(GuiRecordKind::Label, "rest")->rect, Rect(80, 20, 230, 10));
    EXPECT_EQ(Find(GuiRecordKind::Label, "below")->rect, Rect(10, 35, 300, 30));
    EXPECT_EQ(Find(GuiRecordKind::Label, "bottom")->rect, Rect(10, 210, 300, 10));
}

// Drawing a slider must not clamp or round the caller's value; only pointer input may change it.
TEST_F(GuiTest, SliderKeepsItsValueUntilThePointerMovesIt) {
    float value = 60;
    const GUIStyle& track = GUI::skin()->horizontalSlider;
    const GUIStyle& thumb = GUI::skin()->horizontalSliderThumb;
    probe->draw = [&] {
        value = GUI::HorizontalSlider(Rect(100, 100, 212, 12), value, 10, 50, track, thumb);
    };
    Step(3);
    EXPECT_EQ(value, 60);                              // above the range, untouched
    driver.Drag(Vector2(106, 105), Vector2(306, 105)); // from the left end to the right end
    EXPECT_FLOAT_EQ(value, 50);
    driver.Click(Vector2(206, 105)); // the middle
    // The full range spans x 106 to 306, so 206 is halfway: 10 + 0.5 * (50 - 10) = 30.
    EXPECT_FLOAT_EQ(value, 30);
}

TEST_F(GuiTest, ToolbarToggleAndTextFieldThroughTheDriver) {
    int selected = 0;
    bool on = false;
    std::string text = "ab";
    std::vector<std::string> cells{"one", "two", "three"};
    probe->draw = [&] {
        GUILayout::BeginArea(Rect(0, 0, 300, 300), GUIStyle::none());
        selected = GUILayout::Toolbar(selected, cells, GUI::skin()->button);
        on = GUILayout::Toggle(on, "flag", GUI::skin()->button);
        text = GUILayout::TextField(text, GUI::skin()->textField);
        GUILayout::EndArea();
    };
    // Draws one frame first, so that the texts are on screen before the driver looks for them.
    Step();
    ASSERT_TRUE(driver.ClickText("three", GuiRecordKind::ToolbarCell));
    EXPECT_EQ(selected, 2);
    // The cell is both selected and still under the pointer after the click, which gives the
    // combined state.
    EXPECT_EQ(Find(GuiRecordKind::ToolbarCell, "three")->state, GuiState::OnHover);
    ASSERT_TRUE(driver.ClickText("flag", GuiRecordKind::Toggle));
    EXPECT_TRUE(on);
    // Keys reach the field only while it has the focus.
    Input::InjectGuiKey(engine::GuiEventType::KeyDown, KeyCode::X);
    Step();
    EXPECT_EQ(text, "ab");
    ASSERT_TRUE(driver.ClickText("ab", GuiRecordKind::TextField));
    // One key per frame, typed at the end of the text: abc, ab, a, az.
    for (KeyCode k : {KeyCode::C, KeyCode::Backspace, KeyCode::Backspace, KeyCode::Z}) {
        Input::InjectGuiKey(engine::GuiEventType::KeyDown, k);
        Step();
    }
    EXPECT_EQ(text, "az");
}

// The view takes the current offset and returns the new one, so the caller has to store it between
// frames.
TEST_F(GuiTest, ScrollViewDragsItsContentAndClampsAtTheEnd) {
    Vector2 scroll;
    probe->draw = [&] {
        GUILayout::BeginArea(Rect(0, 0, 200, 100), GUIStyle::none());
        scroll = GUILayout::BeginScrollView(scroll, GUIStyle::none());
        for (int i = 0; i < 10; ++i)
            GUILayout::Label("row", GUIStyle::none(), {opt::Height(30)});
        GUILayout::EndScrollView();
        GUILayout::EndArea();
    };
    Step();
    // Pulling the content up by 90 - 40 = 50 raises the offset by the same 50.
    driver.Drag(Vector2(50, 90), Vector2(50, 40));
    EXPECT_FLOAT_EQ(scroll.y, 50);
    // Adds 990 to the 50 already scrolled, far past the limit of 300 - 100 = 200.
    driver.Drag(Vector2(50, 90), Vector2(50, -900));
    EXPECT_FLOAT_EQ(scroll.y, 200); // 300 of content in a view of 100
}

// An exception in one OnGUI must be logged and must not keep other components from their passes.
TEST_F(GuiTest, ThrowingOnGuiIsLoggedAndOthersStillRun) {
    auto* other = GameObject::Create("other")->AddComponent<Probe>();
    probe->draw = [] { throw std::runtime_error("gui boom"); };
    Step();
    EXPECT_TRUE(LogContains("gui boom"));
    EXPECT_FALSE(other->passes.empty());
}

// Tags must add no width, so both strings measure the same, and a larger font size still has to
// widen the text.
TEST_F(GuiTest, TextIsMeasuredWithoutRichTextTags) {
    Vector2 plain = GUI::MeasureText("Hello", 14, FontStyle::Normal, true);
    Vector2 tagged = GUI::MeasureText("<color=#FF0000FF>Hello</color>", 14, FontStyle::Normal, true);
    EXPECT_GT(plain.x, 0);
    EXPECT_FLOAT_EQ(plain.x, tagged.x);
    EXPECT_GT(GUI::MeasureText("Hello", 28, FontStyle::Normal, true).x, plain.x);
}

TEST_F(GuiTest, DebugBuildFlagIsSettableAndResets) {
    // Read instead of assumed, since the default may differ between builds. Reset must bring back
    // this value, which also leaves the flag as later tests expect it.
    const bool built = Application::isDebugBuild();
    Application::SetDebugBuild(!built);
    EXPECT_EQ(Application::isDebugBuild(), !built);
    Application::Reset();
    EXPECT_EQ(Application::isDebugBuild(), built);
}

} // namespace
