/*
 * Tests the panes one at a time: frame rate, memory, device facts and log. Samples, profiler
 * figures, device data and console lines are fed in directly, and results are read from the panes'
 * values, their dock texts and the records of a drawn page. A page is drawn through a probe whose
 * lambda refers to the pane under test, and it reaches the records after a step. Several settings
 * take effect late, at the next sample, rebuild or filter change, and the tests pin down when.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "DiagnosticsFixture.h"
#include "engine/assets/Resources.h"

using namespace Kalvora;
using engine::GuiRecordKind;
using engine::LogType;

namespace {

using Panes = kalvora::test::DiagnosticsFixture;

// One interval of n frames lasting `seconds`: n - 1 empty frames, then one frame of it all.
void Interval(DiagnosticsFPSProfiler& p, int frames, float seconds) {
    // The zero-length frames raise the frame count without moving time, so the rate comes out as
    // frames / seconds on the last frame. With frames = 1 the loop does not run.
    for (int i = 1; i < frames; ++i)
        p.SampleFrame(0);
    p.SampleFrame(seconds);
}

TEST_F(Panes, FrameRateThresholdsLongFramesAndAverages) {
    DiagnosticsFPSProfiler p;
    p.ResetSamples();
    EXPECT_STREQ(p.GetFPSColor(51), "47FF6EFF");
    EXPECT_STREQ(p.GetFPSColor(50), "FFAD1CFF"); // equal is worse
    EXPECT_STREQ(p.GetFPSColor(20), "FF4747FF");
    p.SampleFrame(2.0f); // one two-second frame
    EXPECT_EQ(p.currentFPS(), 0);
    // The 2 s frame ended its interval with 1 / 2, cut to 0. Had its extra second been carried
    // over, these 0.75 s would have ended another. The 0.25 s frame below does so, with 61 frames
    // in 1 s.
    Interval(p, 60, 0.75f);
    EXPECT_EQ(p.samples().size(), 1u); // the overshoot was not carried: this interval is still running
    p.SampleFrame(0.25f);
    EXPECT_EQ(p.currentFPS(), 61);
    p.ResetSamples();
    Interval(p, 59, 1);
    Interval(p, 60, 1);
    EXPECT_EQ(p.averageFPS(), 59);
    EXPECT_EQ(p.minFPS(), 59);
    EXPECT_EQ(p.maxFPS(), 60);
}

TEST_F(Panes, FrameRateWindowLoweredAndRaised) {
    DiagnosticsFPSProfiler p;
    p.ResetSamples();
    for (int i = 0; i < 15; ++i)
        Interval(p, 30 + i, 1);
    EXPECT_EQ(p.samples().size(), 15u);
    p.sampleWindowLength = 10;
    EXPECT_EQ(p.samples().size(), 15u); // until the next sample
    // The 16th sample applies the new length: of 30 to 44 and 50 the last ten stay, 36 to 44 and
    // 50, so six are dropped at once.
    Interval(p, 50, 1);
    EXPECT_EQ(p.samples().size(), 10u);
    EXPECT_EQ(p.samples().front(), 36);
    p.sampleWindowLength = 12;
    Interval(p, 50, 1);
    EXPECT_EQ(p.samples().size(), 11u);
    // Scene data below 1 counts as 1, and a zero interval time keeps the rate.
    p.sampleWindowLength = 0;
    Interval(p, 7, 1);
    EXPECT_EQ(p.samples().size(), 1u);
    EXPECT_EQ(p.averageFPS(), 7);
    // An interval of 0 ends on this frame with no time in it, which leaves nothing to divide by,
    // so the rate of 7 stays.
    p.sampleInterval = 0;
    p.SampleFrame(0);
    EXPECT_EQ(p.currentFPS(), 7);
}

TEST_F(Panes, FrameRateDockTexts) {
    DiagnosticsFPSProfiler p;
    p.ResetSamples();
    // Before the first sample the rate is 0, so 1000 / 0 reads Infinity, and the minimum and
    // maximum still hold the opposite int limits. The colours follow from those numbers: the huge
    // minimum is green, the negative maximum red.
    EXPECT_EQ(p.DockText(),
              "<size=12><color=#FF4747FF><b>FPS: 0 [Infinityms] </b></color><color=#FF4747FF><b>AVG: "
              "0</b></color>\n<color=#47FF6EFF><b>MIN: 2147483647</b></color> <color=#FF4747FF><b>MAX: "
              "-2147483648</b></color>\n</size>");
    Interval(p, 57, 1);
    Interval(p, 61, 1);
    Interval(p, 60, 1);
    EXPECT_TRUE(p.DockTextChanged());
    // 1000 / 60 gives 16.66667, and the average is 178 / 3 = 59.33, cut to 59.
    EXPECT_EQ(p.DockText(),
              "<size=12><color=#47FF6EFF><b>FPS: 60 [16.66667ms] </b></color><color=#47FF6EFF><b>AVG: "
              "59</b></color>\n"
              "<color=#47FF6EFF><b>MIN: 57</b></color> <color=#47FF6EFF><b>MAX: 61</b></color>\n</size>");
    p.dockFPSMillisecond = false;
    p.dockFPSMinMax = false;
    EXPECT_EQ(
        p.DockText(),
        "<size=12><color=#47FF6EFF><b>FPS: 60</b></color><color=#47FF6EFF><b>AVG: 59</b></color>\n</size>");
}

TEST_F(Panes, FrameRatePageChartAndTheUntouchedWindowSlider) {
    DiagnosticsFPSProfiler p;
    p.ResetSamples();
    Interval(p, 10, 1);
    Interval(p, 0 + 1, 1);
    Probe([&] { p.Draw(); });
    Step();
    EXPECT_EQ(p.sampleWindowLength, 60); // 60 on a 10 to 50 slider stays 60
    EXPECT_NE(Find(GuiRecordKind::Label, "60.00"), nullptr);
    // One column per window slot: two samples and 58 empty ones; bars scale to the largest.
    std::vector<engine::GuiRecord> bars;
    for (const auto& r : engine::GUI::recording())
        if (r.style == "DiagnosticsColumnBar") bars.push_back(r);
    ASSERT_EQ(bars.size(), 60u);
    // The largest sample, 10, takes the full height of 100, and the sample 1 gets a tenth of it.
    // Columns run from the oldest sample.
    EXPECT_FLOAT_EQ(bars[0].rect.height, 100);
    EXPECT_FLOAT_EQ(bars[1].rect.height, 10);
    EXPECT_EQ(bars[1].tint, engine::Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(bars[2].rect.height, 0);
    EXPECT_EQ(bars[2].tint, bars[1].tint); // the padding is drawn before the colour is restored
    // Every sample 0: flat bars, no NaN.
    DiagnosticsFPSProfiler zero;
    zero.ResetSamples();
    // One frame in 5 s is a rate of 0, so the largest sample is 0 and scaling by it would be 0 /
    // 0.
    zero.SampleFrame(5);
    Probe([&] { zero.Draw(); });
    Step();
    // NaN does not equal itself, so these comparisons fail for it.
    for (const auto& r : engine::GUI::recording())
        EXPECT_TRUE(r.rect.height == r.rect.height && r.rect.y == r.rect.y);
}

TEST_F(Panes, MemoryPaneColoursFiguresAndSnapshot) {
    DiagnosticsMemoryProfiler m;
    EXPECT_STREQ(m.GetMemoryColor(0.59f), "47FF6EFF");
    EXPECT_STREQ(m.GetMemoryColor(0.6f), "FFAD1CFF");
    EXPECT_STREQ(m.GetMemoryColor(0.85f), "FF4747FF");
    // Bytes are cut to whole megabytes: 1048575 is one byte short and shows 0, and the 5 extra
    // bytes leave 3.
    engine::Profiler::SetFigures({true, 1048575, 3 * 1048576 + 5, 1048576, 2 * 1048576});
    EXPECT_EQ(m.DockText(), "<size=12><color=47FF6EFF><b>Total Allocated: 0 / 3MB</b></color>\n"
                            "<color=47FF6EFF><b>Managed Heap: 1 / 2MB</b></color>\n</size>");
    m.dockTotalMemory = m.dockManagedMemory = false;
    EXPECT_EQ(m.DockText(), "<size=12></size>");
    engine::Profiler::SetFigures({false});
    EXPECT_EQ(m.DockText(),
              "<size=12><color=FF4747FF><b>The kalvora engine profiler is disabled, can not show "
              "memory information.</b></color></size>");
    // The dock holds what it fetched; memory moving changes nothing until a dock setting does.
    engine::Profiler::SetFigures({true, 10 * 1048576, 20 * 1048576, 0, 0});
    m.dockTotalMemory = true;
    m.dockAnchor = DiagnosticsDockAnchor::LowerLeft;
    DiagnosticsDocker dock;
    dock.AddDockable(&m);
    dock.Rebuild();
    const std::string snapshot = *dock.lowerLeftText();
    EXPECT_NE(snapshot.find("10 / 20MB"), std::string::npos);
    engine::Profiler::SetFigures({true, 15 * 1048576, 20 * 1048576, 0, 0});
    dock.Rebuild();
    EXPECT_EQ(*dock.lowerLeftText(), snapshot);
}

TEST_F(Panes, MemoryPageBarsButtonsAndZeroTotals) {
    DiagnosticsMemoryProfiler m;
    // 6 of 10 MB is the ratio 0.6, which takes the middle colour and a fill of 120. The managed
    // figures are 0 / 0, which counts as ratio 0; their meter is drawn first, with width 0.
    engine::Profiler::SetFigures({true, 6 * 1048576, 10 * 1048576, 0, 0});
    int collections = 0;
    int id = engine::GC::AddCollectCallback([&] { ++collections; });
    Probe([&] { m.Draw(); });
    Step();
    EXPECT_NE(Find(GuiRecordKind::Label, "<color=#FFAD1CFF>Used: <b>6</b>MB</color>"), nullptr);
    EXPECT_NE(Find(GuiRecordKind::Label, "<color=#47FF6EFF>Total: <b>0</b>MB</color>"),
              nullptr); // total 0: ratio 0
    std::vector<float> fills;
    for (const auto& r : engine::GUI::recording())
        if (r.style == "DiagnosticsMeterFill") fills.push_back(r.rect.width);
    EXPECT_EQ(fills, (std::vector<float>{0, 120}));
    ClickRecord(*Find(GuiRecordKind::Button, "Collect GC"));
    EXPECT_EQ(collections, 1);
    ClickRecord(*Find(GuiRecordKind::Button, "Unload Unused Assets"));
    EXPECT_TRUE(ErrorLines().empty());
    // The callback refers to a local of this test, so it must be gone before the test returns.
    engine::GC::RemoveCollectCallback(id);
    engine::Profiler::SetFigures({false});
    Step();
    EXPECT_NE(Find(GuiRecordKind::Label,
                   "<color=FF4747FF><b>" + DiagnosticsMemoryProfiler::ProfilerNotice() + "</b></color>"),
              nullptr);
}

TEST_F(Panes, GenericPaneTextsFromTheProvider) {
    const std::pair<int, const char*> levels[] = {{20, "2.0"}, {30, "3.0"},     {40, "4.0"},   {41, "4.1"},
                                                  {50, "5.0"}, {45, "unknown"}, {0, "unknown"}};
    // Levels are matched exactly: 45 lies between known ones and still gives "unknown", as does
    // the 35 used below.
    for (auto [level, text] : levels)
        EXPECT_STREQ(DiagnosticsGeneric::GetShaderLevelText(level), text) << level;
    engine::DeviceInfo d;
    d.processorType = "ARMv7";
    d.processorCount = 8;
    d.graphicsDeviceName = "Mali";
    d.graphicsDeviceVersion = "OpenGL ES 3.0";
    d.graphicsShaderLevel = 35;
    d.systemMemorySize = 2048;
    d.graphicsMemorySize = 512;
    d.resolutionWidth = 1920;
    d.resolutionHeight = 1080;
    d.refreshRate = 60;
    d.dpi = 480.5f;
    // The window size in the dock text comes from the fixture's 800 x 600 screen, not from the
    // device resolution of 1920 x 1080.
    engine::SystemInfo::SetDevice(d);
    DiagnosticsGeneric g;
    EXPECT_EQ(g.DockText(),
              "<size=12>CPU: ARMv7 [8] cores\nGPU: Mali, API: OpenGL ES 3.0\nGPU SM: unknown\n"
              "RAM: 2048MB, VRAM: 512 MB\nScreen: 1920x1080@60Hz, Window: 800x600, DPI: 480.5\n</size>");
    Probe([&] { g.Draw(); });
    Step();
    EXPECT_NE(Find(GuiRecordKind::Label, "GPU: Mali, API: OpenGL ES 3.0"), nullptr);
    for (const auto& r : engine::GUI::recording())
        EXPECT_EQ(r.text.find("GPU SM"), std::string::npos);
    EXPECT_NE(Find(GuiRecordKind::Label, "Kalvora Engine version: 1.0.0"), nullptr);
    EXPECT_NE(Find(GuiRecordKind::Label,
                   "Language: " + engine::SystemLanguageName(engine::Application::systemLanguage())),
              nullptr);
}

// --- the log pane ---------------------------------------------------------------------------

class LogPane : public kalvora::test::DiagnosticsFixture {
  protected:
    void SetUp() override {
        DiagnosticsFixture::SetUp();
        engine::Console::SetCaptureLimit(0); // the pane is what holds the lines here
        log.Setup();
    }
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (const auto& e : log.shownEntries())
            out.push_back(e->Message);
        return out;
    }
    DiagnosticsLog log;
};

TEST_F(LogPane, TrimsInThreesAroundTheLimit) {
    for (int i = 0; i < 2002; ++i)
        engine::Console::Log("m" + std::to_string(i));
    EXPECT_EQ(log.entries().size(), 2002u);
    std::vector<size_t> counts;
    // The list may run two past its limit of 2000 and is trimmed at 2003, back to 2000. The first
    // line logged here is the 2003rd, then come 2001, 2002 and another trim. Two trims of three
    // drop m0 to m5, which leaves m6 in front.
    for (int i = 0; i < 4; ++i) {
        engine::Console::Log("more");
        counts.push_back(log.entries().size());
    }
    EXPECT_EQ(counts, (std::vector<size_t>{2000, 2001, 2002, 2000}));
    EXPECT_EQ(log.entries().front()->Message, "m6");
    // A limit below 1 counts as 1.
    log.memoryLimit = 0;
    for (int i = 0; i < 5; ++i)
        engine::Console::Log("tiny");
    EXPECT_LE(log.entries().size(), 3u);
}

TEST_F(LogPane, ErrorsAndExceptionsRaiseTheFlagAssertsDoNot) {
    engine::Console::LogAssertion("assert");
    engine::Console::LogWarning("warn");
    EXPECT_FALSE(log.HasNewError());
    engine::Console::LogException(std::runtime_error("thrown"));
    EXPECT_TRUE(log.HasNewError());
    EXPECT_EQ(log.entries().back()->Type, LogType::Exception);
}

TEST_F(LogPane, FilterCasesAndTheFilteredCopy) {
    engine::Console::Log("say hello");
    // Called directly to give the trace a text of its own: the filter looks at the message, so
    // "plain" does not match although the trace would. Case is ignored on both sides.
    log.OnLogMessage("plain", "hello in the trace", LogType::Log);
    engine::Console::LogError("Hello error");
    log.filter = "HELLO";
    log.ApplyFilter();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"say hello", "Hello error"}));
    engine::Console::Log("hello later"); // captured, not shown until the filter changes
    EXPECT_EQ(log.entries().size(), 4u);
    EXPECT_EQ(Shown().size(), 2u);
    log.showError = false;
    log.ApplyFilter();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"say hello", "hello later"}));
    // With no filter text and the toggles on, the pane returns the captured list itself instead of
    // a copy, hence the comparison of addresses.
    log.filter.clear();
    log.showError = true;
    log.ApplyFilter();
    EXPECT_FALSE(log.filtered());
    EXPECT_EQ(&log.shownEntries(), &log.entries());
}

TEST_F(LogPane, PageToolbarClearWhileFilteredAndShowLimit) {
    for (int i = 0; i < 2001; ++i)
        engine::Console::Log("m" + std::to_string(i));
    Probe([&] { log.Draw(); });
    Step();
    EXPECT_NE(Find(GuiRecordKind::Label, "Total 2001 logs"), nullptr);
    std::vector<engine::GuiRecord> rows;
    for (const auto& r : engine::GUI::recording())
        if (r.style == "DiagnosticsLogRowEven" || r.style == "DiagnosticsLogRowOdd") rows.push_back(r);
    // The page shows the newest 200 of 2001, indices 1801 to 2000. The row style follows the index
    // in the list, so the first row drawn is an odd one.
    ASSERT_EQ(rows.size(), 200u);
    EXPECT_EQ(rows[0].style, "DiagnosticsLogRowOdd"); // index 1801
    bool first = false, last = false, before = false;
    for (const auto& r : engine::GUI::recording()) {
        first |= r.text.size() > 8 && r.text.substr(r.text.size() - 8) == " | m1801";
        last |= r.text.size() > 8 && r.text.substr(r.text.size() - 8) == " | m2000";
        before |= r.text.size() > 8 && r.text.substr(r.text.size() - 8) == " | m1800";
    }
    EXPECT_TRUE(first && last && !before);
    // The capture time reads MM/dd/yyyy HH:mm:ss in every locale.
    bool dated = false;
    for (const auto& r : engine::GUI::recording())
        dated |= std::regex_match(r.text, std::regex(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d \| m2000)"));
    EXPECT_TRUE(dated);
    // The "Debug" toggle filters; "Clear" empties both lists and the copy stays a copy.
    ClickRecord(*Find(GuiRecordKind::Toggle, "Debug"));
    EXPECT_FALSE(log.showInfo);
    EXPECT_NE(Find(GuiRecordKind::Label, "Find 0 matching logs"), nullptr);
    ClickRecord(*Find(GuiRecordKind::Button, "Clear"));
    EXPECT_TRUE(log.entries().empty());
    EXPECT_TRUE(log.filtered());
    ClickRecord(*Find(GuiRecordKind::Toggle, "Debug"));
    engine::Console::Log("new");
    Step();
    EXPECT_NE(Find(GuiRecordKind::Label, "Total 1 logs"), nullptr);
}

TEST_F(LogPane, SceneDataTogglesWaitForTheFirstChange) {
    DiagnosticsLog fromScene;
    // A toggle set before Setup does not filter by itself: the error is shown until ApplyFilter
    // runs.
    fromScene.showError = false;
    fromScene.Setup();
    engine::Console::LogError("e");
    EXPECT_EQ(fromScene.shownEntries().size(), 1u);
    fromScene.ApplyFilter();
    EXPECT_TRUE(fromScene.shownEntries().empty());
}

TEST_F(LogPane, TypedFilterThroughTheTextField) {
    engine::Console::Log("alpha");
    engine::Console::Log("beta");
    Probe([&] { log.Draw(); });
    Step();
    auto fields = Records(GuiRecordKind::TextField);
    ASSERT_EQ(fields.size(), 1u);
    // The click gives the field the keyboard; the key then arrives with the next step, and the
    // pane applies the changed text itself, without a call to ApplyFilter from here.
    ClickRecord(fields[0]);
    engine::Input::InjectGuiKey(engine::GuiEventType::KeyDown, engine::KeyCode::B);
    Step();
    EXPECT_EQ(log.filter, "b");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"beta"}));
    EXPECT_NE(Find(GuiRecordKind::Label, "Find 1 matching logs"), nullptr);
}

} // namespace
