/*
 * Exercises the diagnostics host with injected keys, touches and clicks, and checks what is drawn
 * and which host is the current instance. Input is injected before a frame is stepped, because the
 * frame is what consumes it; assertions then read the repaint records. Hosts get their fields
 * while inactive and act on them when they wake. The dock tests use fake panes to show when a text
 * is fetched again and when a kept copy is joined.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DiagnosticsFixture.h"
#include "engine/data/Document.h"
#include "engine/input/Input.h"
#include "engine/runtime/Time.h"

using namespace Kalvora;
using engine::GuiRecordKind;
using engine::Input;
using engine::KeyCode;
using engine::Rect;
using engine::TouchPhase;
using engine::Vector2;

namespace {

class Host : public kalvora::test::DiagnosticsFixture {
  protected:
    // One finger down in one frame and lifted in the next (frames of dt).
    void Tap(Vector2 screenFromBottom, float dt = 0.1f) {
        Input::InjectTouch(1, TouchPhase::Began, screenFromBottom);
        Step(1, dt);
        Input::InjectTouch(1, TouchPhase::Ended, screenFromBottom);
        Step(1, dt);
    }
    // Press and release take a step each, so the records read afterwards come from the second one,
    // with the bench already open.
    void PressKey(KeyCode key) {
        Input::InjectKey(key, true);
        Step();
        Input::InjectKey(key, false);
        Step();
    }
    DiagnosticsSystem* SpotHost() {
        return MakeHost([](DiagnosticsSystem& h) {
            // Both axes scale by the longer side, so 0.1 of 800 is an 80 x 80 square. Touch y
            // counts from the bottom, which puts 560 at 40 pixels below the top.
            h.hotspot.hotSpots = {Rect(0, 0, 0.1f, 0.1f)};
            h.hotspot.hotKeys = {KeyCode::F1};
        });
    }
    const Vector2 inSpot{40, 560}; // 80 x 80 spot at the top left of 800 x 600
};

TEST_F(Host, ReleaseBuildWithDestroyOnReleaseRemovesTheWholeObject) {
    engine::Application::SetDebugBuild(false);
    auto* host = MakeHost([](DiagnosticsSystem& h) { h.makePersistent = false; });
    engine::Ref<engine::GameObject> object(host->gameObject());
    auto* other = host->gameObject()->AddComponent<kalvora::test::GuiProbe>();
    engine::Ref<kalvora::test::GuiProbe> otherRef(other);
    // The host gives way as soon as it wakes: it neither subscribes nor becomes the instance,
    // while the object itself is gone only after the next step.
    EXPECT_FALSE(host->log.subscribed());
    EXPECT_EQ(DiagnosticsSystem::Instance(), nullptr);
    Step();
    EXPECT_FALSE(object);
    EXPECT_FALSE(otherRef);
    EXPECT_EQ(DiagnosticsSystem::Instance(), nullptr);

    auto* kept = MakeHost([](DiagnosticsSystem& h) { h.destroyOnRelease = false; });
    Step();
    EXPECT_EQ(DiagnosticsSystem::Instance(), kept);
    EXPECT_TRUE(kept->log.subscribed());
    EXPECT_FALSE(kept->docker().items().empty());
}

TEST_F(Host, BenchScalesTheReferenceCanvasToTheScreen) {
    struct Case {
        int w, h;
        Rect window;
    };
    // The canvas is 1280 x 768, or 768 x 1280 on a screen taller than wide, and the window keeps a
    // margin of 50 on it. A square screen takes the landscape canvas and stretches the axes
    // separately: x = 50 * 1000 / 1280 = 39.06, y = 50 * 1000 / 768 = 65.1.
    const Case cases[] = {
        {1000, 1000,
         Rect(50 * 1000 / 1280.0f, 50 * 1000 / 768.0f, 1180 * 1000 / 1280.0f, 668 * 1000 / 768.0f)},
        {720, 1280, Rect(50 * 720 / 768.0f, 50, 668 * 720 / 768.0f, 1180)},
        {1280, 768, Rect(50, 50, 1180, 668)},
    };
    auto* host = SpotHost();
    Step();
    PressKey(KeyCode::F1);
    ASSERT_TRUE(host->benchOpen());
    for (const Case& c : cases) {
        engine::Screen::SetResolution(c.w, c.h);
        Step();
        const auto* window = FindStyle("DiagnosticsWindow");
        ASSERT_NE(window, nullptr) << c.w;
        EXPECT_NEAR(window->rect.x, c.window.x, 1e-3) << c.w;
        EXPECT_NEAR(window->rect.y, c.window.y, 1e-3) << c.w;
        EXPECT_NEAR(window->rect.width, c.window.width, 1e-3) << c.w;
        EXPECT_NEAR(window->rect.height, c.window.height, 1e-3) << c.w;
    }
}

TEST_F(Host, OpensByKeyClosesByButtonAndKeepsPaneAndScroll) {
    auto* host = SpotHost();
    Step();
    EXPECT_EQ(host->bench().names(), std::vector<std::string>{}); // built at the first draw
    PressKey(KeyCode::F1);
    ASSERT_TRUE(host->benchOpen());
    EXPECT_EQ(host->bench().names(), (std::vector<std::string>{"Generic", "FPS", "Memory", "Log"}));
    EXPECT_NE(Find(GuiRecordKind::Label, "Diagnostics Bench"), nullptr);
    ClickRecord(*Find(GuiRecordKind::ToolbarCell, "Log"));
    EXPECT_EQ(host->bench().selected(), 3);
    // The clicked pane is drawn from the next frame on, so no pass differs from its layout.
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
    Step();
    EXPECT_TRUE(ErrorLines().empty());
    ClickRecord(*FindStyle("DiagnosticsCloseButton"));
    EXPECT_FALSE(host->benchOpen());
    EXPECT_EQ(Find(GuiRecordKind::Label, "Diagnostics Bench"), nullptr);
    // Closing hides the bench but keeps its selection, so reopening returns to the Log pane.
    PressKey(KeyCode::F1);
    EXPECT_TRUE(host->benchOpen());
    EXPECT_EQ(host->bench().selected(), 3);
}

TEST_F(Host, TripleTapRuns) {
    struct Case {
        const char* name;
        float waitFirst;
        std::vector<float> pausesBeforeTaps; // seconds waited before each tap
        int openedAfterTap;                  // 1-based; 0: never
    };
    // A tap takes two frames of 0.1 s, so lifts without a pause are 0.2 s apart and stay in one
    // run. With 0.5 s added the gap is 0.7 s: tap 3 starts a new run and tap 5 completes it. In
    // the first case the first lift comes at about 0.21 s, within half a second of time zero, so
    // it counts as a follow-up.
    const Case cases[] = {
        // First: the world's clock has just started.
        {"a first tap within half a second of start is a follow-up", 0, {0, 0}, 2},
        {"three quick taps", 1, {0, 0, 0}, 3},
        {"a pause restarts the run", 1, {0, 0, 0.5f, 0, 0}, 5},
    };
    for (const Case& c : cases) {
        auto* host = SpotHost();
        Step(1, c.waitFirst > 0 ? c.waitFirst : 0.01f);
        int opened = 0;
        // The loop ends at the tap that opens the bench, since later taps would hide which one did
        // it.
        for (size_t i = 0; i < c.pausesBeforeTaps.size() && !opened; ++i) {
            if (c.pausesBeforeTaps[i] > 0) Step(1, c.pausesBeforeTaps[i]);
            Tap(inSpot);
            if (host->benchOpen()) opened = int(i) + 1;
        }
        EXPECT_EQ(opened, c.openedAfterTap) << c.name;
        engine::Object::DestroyImmediate(host->gameObject());
    }
    // A lift outside every spot and a touch still held count for nothing.
    auto* host = SpotHost();
    Step(1, 1);
    for (int i = 0; i < 5; ++i)
        Tap(Vector2(400, 300));
    // A tap counts when the finger lifts, so one that stays down for six frames adds nothing.
    Input::InjectTouch(2, TouchPhase::Began, inSpot);
    Step(6, 0.05f);
    EXPECT_FALSE(host->benchOpen());
    EXPECT_EQ(host->hotspot.tapCount(), 0);
}

TEST_F(Host, SpotsInScreenPixelsOfTheLongerSide) {
    engine::Screen::SetResolution(1920, 1080);
    // 1920 is the longer side in both orientations: 0.9 * 1920 = 1728, 0.1 * 1920 = 192 and 0.05 *
    // 1920 = 96, for x and y alike.
    EXPECT_EQ(DiagnosticsHotspot::ToScreenRect(Rect(0.9f, 0, 0.1f, 0.05f)), Rect(1728, 0, 192, 96));
    engine::Screen::SetResolution(1080, 1920);
    EXPECT_EQ(DiagnosticsHotspot::ToScreenRect(Rect(0.9f, 0, 0.1f, 0.05f)), Rect(1728, 0, 192, 96));
}

TEST_F(Host, FlashesHintOrErrorAndFreezesAtTimeScaleZero) {
    auto* host = SpotHost();
    Step(1, 1.5f); // sin(1.5) - 0.5 > 0: the hint shows
    auto spots = Records(GuiRecordKind::Texture);
    ASSERT_EQ(spots.size(), 1u);
    EXPECT_EQ(spots[0].rect, Rect(0, 0, 80, 80));
    EXPECT_EQ(spots[0].texture, engine::Texture2D::whiteTexture().get());
    EXPECT_NEAR(spots[0].tint.a, (std::sin(1.5f) - 0.5f) * 0.6f, 1e-5);
    EXPECT_EQ(spots[0].tint.g, 1);
    // The flash follows scaled time, so three frames at scale 0 leave the sine, and with it the
    // alpha, where it was.
    engine::Time::SetTimeScale(0);
    Step(3, 0.25f);
    EXPECT_NEAR(Records(GuiRecordKind::Texture)[0].tint.a, (std::sin(1.5f) - 0.5f) * 0.6f, 1e-5);
    engine::Time::SetTimeScale(1);
    // A new error turns the spots red (four times as fast) while the bench is closed.
    engine::Console::LogError("bad");
    EXPECT_TRUE(host->log.HasNewError());
    Step(1, 0.1f);
    // Read after the step, so it is the time the spot was drawn at, 1.6 s. There sin(6.4) is about
    // 0.12 and the clamp gives alpha 0; the spot is still recorded, and its green of 0 tells the
    // error colour from the hint.
    float t = engine::Time::time();
    auto red = Records(GuiRecordKind::Texture);
    ASSERT_EQ(red.size(), 1u);
    EXPECT_EQ(red[0].tint.g, 0);
    EXPECT_NEAR(red[0].tint.a, std::clamp(std::sin(4 * t) - 0.5f, 0.0f, 1.0f) * 0.6f, 1e-5);
    // Opening clears it; an error while open is cleared every frame.
    PressKey(KeyCode::F1);
    EXPECT_FALSE(host->log.HasNewError());
    engine::Console::LogError("while open");
    Step();
    EXPECT_FALSE(host->log.HasNewError());
    // Tips off: no spot drawn, yet the spots still open.
    ClickRecord(*FindStyle("DiagnosticsCloseButton"));
    host->generic.hotspotTips = false;
    host->generic.errorTips = false;
    engine::Console::LogError("hidden");
    Step(1, 1);
    EXPECT_TRUE(Records(GuiRecordKind::Texture).empty());
    Tap(inSpot);
    Tap(inSpot);
    Tap(inSpot);
    EXPECT_TRUE(host->benchOpen());
}

TEST_F(Host, ASecondHostBecomesInstanceAndBothRun) {
    auto* first = MakeHost();
    auto* second = MakeHost();
    EXPECT_EQ(DiagnosticsSystem::Instance(), second);
    engine::Console::Log("both hear");
    Step();
    EXPECT_EQ(first->log.entries().size(), 1u);
    EXPECT_EQ(second->log.entries().size(), 1u);
    // Destroying the current instance leaves it null; it does not fall back to the first host.
    engine::Object::DestroyImmediate(second->gameObject());
    EXPECT_EQ(DiagnosticsSystem::Instance(), nullptr);
}

// --- the dock -------------------------------------------------------------------------------

class FakeDockable : public IDiagnosticsDockable {
  public:
    FakeDockable(std::string t, DiagnosticsDockAnchor a) : text(std::move(t)), anchor(a) {}
    DiagnosticsDockAnchor DockAnchor() const override { return anchor; }
    bool DockTextChanged() const override { return changed; }
    void SetDockTextChanged(bool c) override { changed = c; }
    const std::string& DockText() override {
        ++fetches;
        return text;
    }
    std::string text;
    DiagnosticsDockAnchor anchor;
    bool changed = false;
    int fetches = 0;
};

TEST_F(Host, DockJoinsCornersOnlyWhenAPaneChanged) {
    using A = DiagnosticsDockAnchor;
    // The dock receives bare pointers, so the panes are declared first and outlive it.
    FakeDockable a("A", A::LowerRight), b("B", A::LowerRight), none("N", A::None);
    DiagnosticsDocker dock;
    dock.AddDockable(&a);
    dock.AddDockable(&b);
    dock.AddDockable(&none);
    auto* probe = engine::GameObject::Create("dock")->AddComponent<kalvora::test::GuiProbe>();
    probe->draw = [&] { dock.DrawDock(); };
    Step();
    EXPECT_FALSE(dock.lowerRightText().has_value());
    EXPECT_TRUE(Records(GuiRecordKind::Label).empty());
    a.changed = b.changed = none.changed = true;
    Step();
    EXPECT_EQ(*dock.lowerRightText(), "AB");
    // A changed pane is fetched and its flag cleared even when its anchor is None; its text just
    // joins no corner.
    EXPECT_EQ(none.fetches, 1);
    EXPECT_FALSE(none.changed);
    auto labels = Records(GuiRecordKind::Label);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "AB");
    EXPECT_EQ(labels[0].rect, Rect(0, 0, 800, 600));
    // An anchor change alone moves nothing until some pane reports a change.
    b.anchor = A::UpperLeft;
    Step();
    EXPECT_EQ(*dock.lowerRightText(), "AB");
    // One changed pane is enough to rebuild the corners. Pane a is fetched again, while b moves to
    // its new corner with the text kept from before, so its count stays 1.
    a.changed = true;
    Step();
    EXPECT_EQ(*dock.lowerRightText(), "A");
    EXPECT_EQ(*dock.upperLeftText(), "B");
    EXPECT_EQ(a.fetches, 2);
    EXPECT_EQ(b.fetches, 1);
}

TEST_F(Host, DockStaysInScreenPixelsWhileTheBenchIsOpen) {
    auto* host = SpotHost();
    host->fpsProfiler.dockAnchor = DiagnosticsDockAnchor::UpperRight;
    Step();
    PressKey(KeyCode::F1);
    ASSERT_TRUE(host->benchOpen());
    engine::Screen::SetResolution(1600, 900);
    Step();
    bool found = false;
    // The leading size tag picks the docked text out of the labels the open bench draws. Its
    // rectangle must be the plain screen, not the scaled canvas.
    for (const auto& r : Records(GuiRecordKind::Label))
        if (r.text.find("FPS: ") != std::string::npos && r.text.rfind("<size=", 0) == 0) {
            found = true;
            EXPECT_EQ(r.rect, Rect(0, 0, 1600, 900));
        }
    EXPECT_TRUE(found);
}

} // namespace

namespace {

TEST_F(Host, SceneDataSetsTheFieldsBeforeTheHostWakes) {
    engine::Application::SetDebugBuild(false);
    // Keys are given by number and anchors by name: 282 is read back as F1 below. The fields must
    // be in place before the host wakes, or the release build would remove it.
    const char* scene =
        R"({"kalvora": "scene", "version": 1, "objects": [{"name": "Diagnostics", "components": [
        {"type": "Kalvora.DiagnosticsSystem", "fields": {"destroyOnRelease": false, "makePersistent": false,
         "hotspot": {"hotKeys": [282], "hotSpots": [[0, 0, 0.1, 0.1]]},
         "fpsProfiler": {"dockAnchor": "UpperLeft", "sampleWindowLength": 0},
         "log": {"showError": false, "memoryLimit": 5}}}]}]})";
    ASSERT_TRUE(engine::BuildScene(engine::Json::parse(scene), "diagnostics"));
    auto* host = DiagnosticsSystem::Instance();
    ASSERT_NE(host, nullptr); // kept in a release build: destroyOnRelease was off when it woke
    EXPECT_EQ(host->hotspot.hotKeys, std::vector<KeyCode>{KeyCode::F1});
    EXPECT_EQ(host->hotspot.hotSpots, std::vector<Rect>{Rect(0, 0, 0.1f, 0.1f)});
    EXPECT_EQ(host->fpsProfiler.dockAnchor, DiagnosticsDockAnchor::UpperLeft);
    EXPECT_FALSE(host->log.showError);
    EXPECT_EQ(host->log.memoryLimit, 5);
    Step();
    PressKey(KeyCode::F1);
    EXPECT_TRUE(host->benchOpen());
}

} // namespace
