/*
 * Draws two panes, one from the profiler's byte counts and one from the device description, and
 * composes a rich-text block for docking each. Drawing is immediate mode: a switch, slider or
 * selector is given the current value and returns the new one, which is stored at once. Settings
 * that DockText reads are stored through SetDockSetting, the others by plain assignment. Both
 * DockText methods build in dockBuilder_ and return a reference to it, so a caller that needs the
 * text beyond the next call must copy it.
 */
#include "diagnostics/DiagnosticsMemoryProfiler.h"

#include <algorithm>

#include "diagnostics/DiagnosticsFPSProfiler.h"
#include "diagnostics/DiagnosticsGUI.h"
#include "diagnostics/DiagnosticsStyles.h"
#include "engine/assets/Resources.h"
#include "engine/gui/Gui.h"
#include "engine/platform/SystemInfo.h"
#include "engine/runtime/Application.h"
#include "engine/text/Ascii.h"
#include "engine/text/Format.h"
#include "engine/text/NumberFormat.h"

namespace Kalvora {

using engine::GUILayout;
using engine::Profiler;
namespace opt = engine::GUILayoutOptions;

namespace {
// Bytes in a megabyte. Integer division by it drops the fraction, so 1572864 bytes show as 1MB.
constexpr int64_t kMB = 1048576;

} // namespace

// --- memory ---------------------------------------------------------------------------------

void DiagnosticsMemoryProfiler::DeclareFields(engine::FieldList<DiagnosticsMemoryProfiler>& f) {
    // dockAnchor and dockFontSize are inherited, so taking their address through this class still
    // yields the base class's member pointer type. The casts convert it to the type that this
    // class's field list works with.
    f.Add("warningMemoryPercent", &DiagnosticsMemoryProfiler::warningMemoryPercent)
        .Add("criticalMemoryPercent", &DiagnosticsMemoryProfiler::criticalMemoryPercent)
        .Add("dockAnchor", static_cast<DiagnosticsDockAnchor DiagnosticsMemoryProfiler::*>(
                               &DiagnosticsMemoryProfiler::dockAnchor))
        .Add("dockFontSize",
             static_cast<int DiagnosticsMemoryProfiler::*>(&DiagnosticsMemoryProfiler::dockFontSize))
        .Add("dockTotalMemory", &DiagnosticsMemoryProfiler::dockTotalMemory)
        .Add("dockManagedMemory", &DiagnosticsMemoryProfiler::dockManagedMemory);
}

const std::string& DiagnosticsMemoryProfiler::Name() const {
    // Static because a reference is returned; a local string would be gone by the time the caller
    // read it.
    static const std::string name = "Memory";
    return name;
}

// Each threshold belongs to the band above it: with the defaults, 0.59 is normal, 0.6 is a warning
// and 0.85 is critical. The warning test comes first, so if the warning threshold is set above the
// critical one, the warning band vanishes and ratios between the two count as normal.
const char* DiagnosticsMemoryProfiler::GetMemoryColor(float ratio) const {
    if (ratio < warningMemoryPercent) return kNormalColor;
    if (ratio < criticalMemoryPercent) return kWarningColor;
    return kCriticalColor;
}

// Shared by the dock text and the pane so that both give the same wording; each caller adds its
// own markup.
std::string DiagnosticsMemoryProfiler::ProfilerNotice() {
    return "The " + engine::AsciiLower(engine::SystemInfo::device().engineName) +
           " profiler is disabled, can not show memory information.";
}

const std::string& DiagnosticsMemoryProfiler::DockText() {
    std::string& b = dockBuilder_;
    b.clear();
    // The size tag is left open here, and each branch below supplies its closing bracket before
    // adding more.
    b += "<size=";
    engine::AppendNumber(b, dockFontSize);
    // Returns before any memory getter is called, with a complete block in which every opened tag
    // is closed.
    if (!Profiler::supported()) {
        b += "><color=FF4747FF><b>";
        b += ProfilerNotice();
        b += "</b></color></size>";
        return b;
    }
    b += ">";
    // Each enabled line brings its own newline, so either can be switched off without leaving a
    // gap. With both off, the result is an empty pair of size tags, not an empty string.
    if (dockTotalMemory) {
        b += "<color=47FF6EFF><b>Total Allocated: ";
        engine::AppendNumber(b, Profiler::GetTotalAllocatedMemoryLong() / kMB);
        b += " / ";
        engine::AppendNumber(b, Profiler::GetTotalReservedMemoryLong() / kMB);
        b += "MB</b></color>\n";
    }
    if (dockManagedMemory) {
        b += "<color=47FF6EFF><b>Managed Heap: ";
        engine::AppendNumber(b, Profiler::GetMonoUsedSizeLong() / kMB);
        b += " / ";
        engine::AppendNumber(b, Profiler::GetMonoHeapSizeLong() / kMB);
        b += "MB</b></color>\n";
    }
    b += "</size>";
    return b;
}

void DiagnosticsMemoryProfiler::Draw() {
    DiagnosticsGUI::BeginSection("Statistics: ");
    DrawStatistics();
    DiagnosticsGUI::EndSection();
    DiagnosticsGUI::BeginSection("Docker: ");
    DrawDocker();
    DiagnosticsGUI::EndSection();
}

void DiagnosticsMemoryProfiler::DrawStatistics() {
    // Asked on each draw; without support, the notice takes the place of both bars while the
    // sliders and buttons below stay usable.
    if (Profiler::supported()) {
        GUILayout::BeginHorizontal();
        static const std::string managed = "Managed Heap Usage", usage = "Memory Usage";
        DrawMemoryBar(managed, Profiler::GetMonoUsedSizeLong(), Profiler::GetMonoHeapSizeLong());
        DrawMemoryBar(usage, Profiler::GetTotalAllocatedMemoryLong(), Profiler::GetTotalReservedMemoryLong());
        GUILayout::EndHorizontal();
    } else {
        GUILayout::Label("<color=FF4747FF><b>" + ProfilerNotice() + "</b></color>");
    }
    // Plain assignment is enough, because the dock text does not depend on the thresholds. The
    // bars above are already drawn, so a moved slider recolours them on the next draw. Nothing
    // keeps the two values in order.
    warningMemoryPercent =
        DiagnosticsGUI::LabeledSlider(warningMemoryPercent, "Memory Warning Percent: ", 0, 1);
    criticalMemoryPercent =
        DiagnosticsGUI::LabeledSlider(criticalMemoryPercent, "Critical Warning Percent: ", 0, 1);
    GUILayout::BeginHorizontal();
    // A button returns true in the pass that handles its click, so the collection runs in the
    // middle of drawing, once per click.
    if (GUILayout::Button("Collect GC", DiagnosticsStyles::Button())) engine::GC::Collect();
    if (GUILayout::Button("Unload Unused Assets", DiagnosticsStyles::Button()))
        engine::Resources::UnloadUnusedAssets();
    GUILayout::EndHorizontal();
}

// Stacks three rows of the same width: the total, the meter and the used amount. The 200 in the
// two row widths, in the fill and in the meter's total is one measure and must be changed
// together. For 150MB used of 200MB, the ratio is 0.75, the colour is the warning one by default
// and the fill is 150.
void DiagnosticsMemoryProfiler::DrawMemoryBar(const std::string& title, int64_t used, int64_t total) {
    GUILayout::BeginVertical();
    GUILayout::Label(title, DiagnosticsStyles::SectionTitle());
    // A total of 0 shows an empty bar rather than dividing by zero.
    float ratio = total != 0 ? float(used) / float(total) : 0.0f;
    // Only NaN is unequal to itself. It would fail both comparisons in GetMemoryColor and come out
    // as critical.
    if (!(ratio == ratio)) ratio = 0;
    const char* color = GetMemoryColor(ratio);
    GUILayout::BeginHorizontal({opt::Width(200)});
    GUILayout::Label(engine::Format("<color=#{0}>Total: <b>{1}</b>MB</color>", color, total / kMB),
                     DiagnosticsStyles::SmallLabelRight());
    GUILayout::EndHorizontal();
    // Clamped for the bar alone, so that use above the total cannot draw past the end; the colour
    // was chosen from the unclamped ratio.
    float fill = std::clamp(ratio, 0.0f, 1.0f) * 200;
    DiagnosticsGUI::HorizontalMeter(fill, 200, 15);
    GUILayout::BeginHorizontal({opt::Width(200)});
    // Pushes the used label to the right by the fill, so that it starts where the filled part
    // ends.
    GUILayout::Space(fill);
    GUILayout::Label(engine::Format("<color=#{0}>Used: <b>{1}</b>MB</color>", color, used / kMB),
                     DiagnosticsStyles::SmallLabel());
    GUILayout::EndHorizontal();
    GUILayout::EndVertical();
}

void DiagnosticsMemoryProfiler::DrawDocker() {
    SetDockSetting(dockAnchor, DiagnosticsGUI::AnchorSelector(dockAnchor, "Memory Anchor: "));
    // The slider works in floats, so the font size goes out as a float and comes back through
    // SaturatingInt; a plain cast of a float outside the range of int would be undefined.
    SetDockSetting(dockFontSize, SaturatingInt(DiagnosticsGUI::LabeledSlider(float(dockFontSize),
                                                                             "Dock Font Size", 5, 25)));
    SetDockSetting(dockTotalMemory, DiagnosticsGUI::OnOffSwitch(dockTotalMemory, "Dock Total Memory: "));
    SetDockSetting(dockManagedMemory,
                   DiagnosticsGUI::OnOffSwitch(dockManagedMemory, "Dock Managed Memory: "));
}

// --- generic --------------------------------------------------------------------------------

void DiagnosticsGeneric::DeclareFields(engine::FieldList<DiagnosticsGeneric>& f) {
    // The two casts are needed for the inherited dock fields, as in the memory pane.
    f.Add("hotspotTips", &DiagnosticsGeneric::hotspotTips)
        .Add("errorTips", &DiagnosticsGeneric::errorTips)
        .Add("dockAnchor",
             static_cast<DiagnosticsDockAnchor DiagnosticsGeneric::*>(&DiagnosticsGeneric::dockAnchor))
        .Add("dockFontSize", static_cast<int DiagnosticsGeneric::*>(&DiagnosticsGeneric::dockFontSize))
        .Add("dockDeviceCPU", &DiagnosticsGeneric::dockDeviceCPU)
        .Add("dockDeviceGPU", &DiagnosticsGeneric::dockDeviceGPU)
        .Add("dockDeviceMemory", &DiagnosticsGeneric::dockDeviceMemory)
        .Add("dockDeviceScreen", &DiagnosticsGeneric::dockDeviceScreen);
}

const std::string& DiagnosticsGeneric::Name() const {
    static const std::string name = "Generic";
    return name;
}

// Levels are ten times the version number, so 41 gives "4.1". Only exact matches count: 35 gives
// "unknown" and is not rounded down to "3.0".
const char* DiagnosticsGeneric::GetShaderLevelText(int level) {
    switch (level) {
    case 20:
        return "2.0";
    case 30:
        return "3.0";
    case 40:
        return "4.0";
    case 41:
        return "4.1";
    case 50:
        return "5.0";
    default:
        return "unknown";
    }
}

// Each switch adds complete lines that end in a newline, so any combination can be joined without
// separators. With all four off, only the empty size tags remain.
const std::string& DiagnosticsGeneric::DockText() {
    const engine::DeviceInfo& d = engine::SystemInfo::device();
    std::string& b = dockBuilder_;
    b.clear();
    b += "<size=";
    engine::AppendNumber(b, dockFontSize);
    b += ">";
    if (dockDeviceCPU) engine::AppendFormat(b, "CPU: {0} [{1}] cores\n", d.processorType, d.processorCount);
    // One switch covers two lines here; the shader model line appears only in the dock text and
    // not in the pane.
    if (dockDeviceGPU)
        engine::AppendFormat(b, "GPU: {0}, API: {1}\nGPU SM: {2}\n", d.graphicsDeviceName,
                             d.graphicsDeviceVersion, GetShaderLevelText(d.graphicsShaderLevel));
    if (dockDeviceMemory)
        engine::AppendFormat(b, "RAM: {0}MB, VRAM: {1} MB\n", d.systemMemorySize, d.graphicsMemorySize);
    // The screen part is the display's resolution and the window part the current window's size,
    // as in "Screen: 1920x1080@60Hz, Window: 1280x720".
    if (dockDeviceScreen)
        engine::AppendFormat(b, "Screen: {0}x{1}@{2}Hz, Window: {3}x{4}, DPI: {5}\n", d.resolutionWidth,
                             d.resolutionHeight, d.refreshRate, engine::SystemInfo::windowWidth(),
                             engine::SystemInfo::windowHeight(), engine::SystemInfo::screenDpi());
    b += "</size>";
    return b;
}

// The lines are formatted anew on each draw, so a resized window shows its new size here at once.
// Every BeginSection needs its EndSection, since it opens a layout group that the following
// widgets would otherwise join.
void DiagnosticsGeneric::Draw() {
    const engine::DeviceInfo& d = engine::SystemInfo::device();
    DiagnosticsGUI::BeginSection("System: ");
    GUILayout::Label(engine::Format("CPU: {0} [{1}] cores", d.processorType, d.processorCount));
    GUILayout::Label(engine::Format("GPU: {0}, API: {1}", d.graphicsDeviceName, d.graphicsDeviceVersion));
    GUILayout::Label(engine::Format("RAM: {0}MB, VRAM: {1} MB", d.systemMemorySize, d.graphicsMemorySize));
    GUILayout::Label(engine::Format("Screen: {0}x{1}@{2}Hz, Window: {3}x{4}, DPI: {5}", d.resolutionWidth,
                                    d.resolutionHeight, d.refreshRate, engine::SystemInfo::windowWidth(),
                                    engine::SystemInfo::windowHeight(), engine::SystemInfo::screenDpi()));
    DiagnosticsGUI::EndSection();
    DiagnosticsGUI::BeginSection("Application: ");
    GUILayout::Label(engine::Format("Application version: {0}", engine::Application::version()));
    GUILayout::Label(d.engineName + " version: " + d.engineVersion);
    GUILayout::Label(engine::Format("Company: {0}", d.companyName));
    GUILayout::Label(engine::Format("Product: {0}", d.productName));
    GUILayout::Label(
        engine::Format("Language: {0}", engine::SystemLanguageName(engine::Application::systemLanguage())));
    DiagnosticsGUI::EndSection();
    DiagnosticsGUI::BeginSection("Workbench: ");
    // Both tips are assigned directly because DockText does not read them.
    hotspotTips = DiagnosticsGUI::OnOffSwitch(hotspotTips, "HotSpot Tips");
    errorTips = DiagnosticsGUI::OnOffSwitch(errorTips, "Error Tips");
    DiagnosticsGUI::EndSection();
    DiagnosticsGUI::BeginSection("Docker: ");
    // From here on, each value is one that shapes the docked block, so each goes through
    // SetDockSetting.
    SetDockSetting(dockAnchor, DiagnosticsGUI::AnchorSelector(dockAnchor, "Dock Anchor"));
    SetDockSetting(dockFontSize, SaturatingInt(DiagnosticsGUI::LabeledSlider(float(dockFontSize),
                                                                             "Dock Font Size", 5, 25)));
    SetDockSetting(dockDeviceCPU, DiagnosticsGUI::OnOffSwitch(dockDeviceCPU, "Dock Device CPU"));
    SetDockSetting(dockDeviceGPU, DiagnosticsGUI::OnOffSwitch(dockDeviceGPU, "Dock Device GPU"));
    SetDockSetting(dockDeviceMemory, DiagnosticsGUI::OnOffSwitch(dockDeviceMemory, "Dock Device Memory"));
    SetDockSetting(dockDeviceScreen, DiagnosticsGUI::OnOffSwitch(dockDeviceScreen, "Dock Device Screen"));
    DiagnosticsGUI::EndSection();
}

} // namespace Kalvora
