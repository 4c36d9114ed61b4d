/*
 * Turns frame times into one rate per interval, kept in a sliding window from which the average,
 * lowest and highest are worked out. SampleFrame is to be called once per frame; when an interval
 * closes it adds a sample and flags the dock text as changed. DockText and the chart only read
 * those results, while the sliders edit the settings that later samples use. ResetSamples should
 * come before the first sample, as it loads the countdown.
 */
#include "diagnostics/DiagnosticsFPSProfiler.h"

#include <cmath>

#include "core/StringBuilderExtensions.h"
#include "diagnostics/DiagnosticsGUI.h"
#include "engine/gui/Gui.h"
#include "engine/runtime/Time.h"
#include "engine/text/Format.h"

namespace Kalvora {

using engine::GUILayout;

// Tests the range before the cast, because converting an out-of-range or NaN value to int is
// undefined. 59.9 gives 59 and 3e9 gives INT_MAX.
int SaturatingInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= double(INT_MAX)) return INT_MAX;
    if (v <= double(INT_MIN)) return INT_MIN;
    return int(v);
}
int SaturatingInt(float v) {
    // Widened because double holds INT_MAX exactly, whereas float would round it up to 2147483648.
    return SaturatingInt(double(v));
}

void DiagnosticsFPSProfiler::DeclareFields(engine::FieldList<DiagnosticsFPSProfiler>& f) {
    // The two casts below are needed because those members are inherited: their address has the
    // base class's member type, not this class's.
    f.Add("sampleInterval", &DiagnosticsFPSProfiler::sampleInterval)
        .Add("sampleWindowLength", &DiagnosticsFPSProfiler::sampleWindowLength)
        .Add("warningFPSValue", &DiagnosticsFPSProfiler::warningFPSValue)
        .Add("criticalFPSValue", &DiagnosticsFPSProfiler::criticalFPSValue)
        .Add("dockAnchor", static_cast<DiagnosticsDockAnchor DiagnosticsFPSProfiler::*>(
                               &DiagnosticsFPSProfiler::dockAnchor))
        .Add("dockFontSize",
             static_cast<int DiagnosticsFPSProfiler::*>(&DiagnosticsFPSProfiler::dockFontSize))
        .Add("dockFPSMillisecond", &DiagnosticsFPSProfiler::dockFPSMillisecond)
        .Add("dockFPSAverage", &DiagnosticsFPSProfiler::dockFPSAverage)
        .Add("dockFPSMinMax", &DiagnosticsFPSProfiler::dockFPSMinMax);
}

const std::string& DiagnosticsFPSProfiler::Name() const {
    static const std::string name = "FPS";
    return name;
}

// Both limits are exclusive: with 50 and 20, a rate of 51 is normal, 50 is a warning and 20 is
// critical.
const char* DiagnosticsFPSProfiler::GetFPSColor(int fps) const {
    if (fps > warningFPSValue) return kNormalColor;
    if (fps > criticalFPSValue) return kWarningColor;
    return kCriticalColor;
}

void DiagnosticsFPSProfiler::ResetSamples() {
    currentFPS_ = 0;
    averageFPS_ = 0;
    // Reversed extremes, so that the first sample replaces both.
    minFPS_ = INT_MAX;
    maxFPS_ = INT_MIN;
    // Without this the countdown stands at 0 and the very first frame closes an interval.
    intervalTimeLeft_ = sampleInterval;
    intervalTime_ = 0;
    intervalFrames_ = 0;
    samples_.clear();
}

void DiagnosticsFPSProfiler::SampleFrame() {
    SampleFrame(engine::Time::unscaledDeltaTime());
}

void DiagnosticsFPSProfiler::SampleFrame(float d) {
    intervalTimeLeft_ -= d;
    intervalTime_ += d;
    intervalFrames_ += 1;
    if (intervalTimeLeft_ > 0) return;
    // A zero interval time keeps the previous rate.
    if (intervalTime_ > 0) currentFPS_ = SaturatingInt(float(intervalFrames_) / intervalTime_);
    // The overshoot is not carried over, but it was counted in the rate: 61 frames in 1.01 seconds
    // give 60.
    intervalTimeLeft_ = sampleInterval;
    intervalTime_ = 0;
    intervalFrames_ = 0;
    // Added even when no time was measured, so the window then repeats the previous rate.
    samples_.push_back(currentFPS_);
    // A loop, since the window may have been shortened: going from 60 to 10 drops 51 samples at
    // once. The length is at least 1, so the sample just added stays and the division below has a
    // divisor.
    while (int(samples_.size()) > WindowLength())
        samples_.pop_front();
    // Recomputed over the whole window, because the sample that just dropped out may have been the
    // lowest or highest.
    minFPS_ = INT_MAX;
    maxFPS_ = INT_MIN;
    int32_t sum = 0;
    for (int s : samples_) {
        if (s < minFPS_) minFPS_ = s;
        if (s > maxFPS_) maxFPS_ = s;
        sum = int32_t(uint32_t(sum) + uint32_t(s)); // 32-bit sum, wrapping rather than undefined
    }
    // Integer division cuts the fraction: 59, 60 and 60 average to 59.
    averageFPS_ = sum / int(samples_.size());
    // The docker fetches DockText only while this flag is set, and clears it afterwards.
    dockTextChanged_ = true;
}

// Returns a reference to a reused buffer; the next call overwrites it, so a caller that keeps the
// text must copy it.
const std::string& DiagnosticsFPSProfiler::DockText() {
    using SB = StringBuilderExtensions;
    std::string& b = dockBuilder_;
    b.clear();
    b += "<size=";
    SB::Concat(b, int32_t(dockFontSize));
    b += "><color=#";
    b += GetFPSColor(currentFPS_);
    b += "><b>FPS: ";
    SB::Concat(b, int32_t(currentFPS_));
    if (dockFPSMillisecond) {
        b += " [";
        // Milliseconds per frame at the current rate: 50 gives 20.
        SB::Concat(b, 1000.0f / float(currentFPS_));
        b += "ms] ";
    }
    b += "</b></color>";
    if (dockFPSAverage) {
        b += "<color=#";
        b += GetFPSColor(averageFPS_);
        b += "><b>AVG: ";
        SB::Concat(b, int32_t(averageFPS_));
        b += "</b></color>\n";
    }
    if (dockFPSMinMax) {
        b += "<color=#";
        b += GetFPSColor(minFPS_);
        b += "><b>MIN: ";
        SB::Concat(b, int32_t(minFPS_));
        b += "</b></color> <color=#";
        b += GetFPSColor(maxFPS_);
        b += "><b>MAX: ";
        SB::Concat(b, int32_t(maxFPS_));
        b += "</b></color>\n";
    }
    b += "</size>";
    return b;
}

void DiagnosticsFPSProfiler::Draw() {
    DiagnosticsGUI::BeginSection("Profile Chart: ");
    // Drawn before the sliders, so a limit changed in this pass colours the bars from the next
    // one.
    DrawChart();
    DiagnosticsGUI::EndSection();
    DiagnosticsGUI::BeginSection("Statistics: ");
    DrawStatistics();
    DiagnosticsGUI::EndSection();
    DiagnosticsGUI::BeginSection("Docker: ");
    DrawDocker();
    DiagnosticsGUI::EndSection();
}

void DiagnosticsFPSProfiler::DrawChart() {
    // The GUI colour is global; it is put back after the bars so that later controls are not
    // tinted.
    const engine::Color saved = engine::GUI::color;
    GUILayout::BeginHorizontal();
    for (int s : samples_) {
        // The same limits as in GetFPSColor; keep the two in step. Heights are relative to the
        // largest sample: 30 beside a highest of 60 fills 50 of 100.
        if (s > warningFPSValue)
            engine::GUI::color = engine::Color(0, 1, 0, 1);
        else if (s > criticalFPSValue)
            engine::GUI::color = engine::Color(1, 0.9215686f, 0.01568628f, 1);
        else
            engine::GUI::color = engine::Color(1, 0, 0, 1);
        // A largest sample of 0 draws flat bars instead of dividing by zero.
        float height = maxFPS_ > 0 ? float(s) * 100.0f / float(maxFPS_) : 0.0f;
        DiagnosticsGUI::VerticalBar(height, 100);
    }
    // Empty bars fill the unused places, so the chart keeps its width while the window fills: 12
    // samples of 60 leave 48.
    for (int i = int(samples_.size()); i < WindowLength(); ++i)
        DiagnosticsGUI::VerticalBar(0, 100);
    GUILayout::EndHorizontal();
    engine::GUI::color = saved;
    line_.clear();
    engine::AppendFormat(line_,
                         "<color=#{0}><b>FPS: {1} [{2}ms]</b></color> <color=#{3}><b>AVG: {4}</b></color> "
                         "<color=#{5}><b>MIN: {6}</b></color> <color=#{7}><b>MAX: {8}</b></color>",
                         GetFPSColor(currentFPS_), currentFPS_, 1000.0f / float(currentFPS_),
                         GetFPSColor(averageFPS_), averageFPS_, GetFPSColor(minFPS_), minFPS_,
                         GetFPSColor(maxFPS_), maxFPS_);
    GUILayout::Label(line_);
}

void DiagnosticsFPSProfiler::DrawStatistics() {
    // The running interval keeps its old length; the new value is loaded when the next one starts.
    sampleInterval = DiagnosticsGUI::LabeledSlider(sampleInterval, "Sample Interval: ", 0.1f, 10);
    // The slider works in floats and the result is cut, so 30.9 becomes 30. The stored samples are
    // trimmed at the next sample, not here.
    sampleWindowLength = SaturatingInt(
        DiagnosticsGUI::LabeledSlider(float(sampleWindowLength), "Samples Window Length: ", 10, 50));
    warningFPSValue =
        SaturatingInt(DiagnosticsGUI::LabeledSlider(float(warningFPSValue), "FPS Warning Value: ", 0, 100));
    criticalFPSValue =
        SaturatingInt(DiagnosticsGUI::LabeledSlider(float(criticalFPSValue), "FPS Critical Value: ", 0, 100));
}

void DiagnosticsFPSProfiler::DrawDocker() {
    SetDockSetting(dockAnchor, DiagnosticsGUI::AnchorSelector(dockAnchor, "Dock Anchor: "));
    SetDockSetting(dockFontSize, SaturatingInt(DiagnosticsGUI::LabeledSlider(float(dockFontSize),
                                                                             "Dock Font Size", 5, 25)));
    SetDockSetting(dockFPSAverage, DiagnosticsGUI::OnOffSwitch(dockFPSAverage, "Dock FPS Average"));
    SetDockSetting(dockFPSMinMax, DiagnosticsGUI::OnOffSwitch(dockFPSMinMax, "Dock FPS Min Max"));
}

} // namespace Kalvora
