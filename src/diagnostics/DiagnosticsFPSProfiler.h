#pragma once
// The frame-rate pane: samples the rate over fixed intervals of unscaled time into a sliding
// window, and shows current, average, lowest and highest rate in the dock and on the bench.
#include <climits>
#include <deque>
#include <string>

#include "diagnostics/DiagnosticsTypes.h"
#include "engine/data/Field.h"

namespace Kalvora {

// Float to int without undefined behaviour: truncated, saturated at the int range, NaN as 0.
int SaturatingInt(float value);
int SaturatingInt(double value);

class DiagnosticsFPSProfiler : public DiagnosticsDockablePane {
  public:
    float sampleInterval = 1;
    int sampleWindowLength = 60; // below 1 counts as 1
    int warningFPSValue = 50;
    int criticalFPSValue = 20;
    bool dockFPSMillisecond = true;
    bool dockFPSAverage = true;
    bool dockFPSMinMax = true;

    const std::string& Name() const override;
    void Draw() override;
    const std::string& DockText() override;

    void ResetSamples();
    void SampleFrame(); // with the engine's unscaled frame delta
    void SampleFrame(float unscaledDelta);
    const char* GetFPSColor(int fps) const;

    int currentFPS() const { return currentFPS_; }
    int averageFPS() const { return averageFPS_; }
    int minFPS() const { return minFPS_; }
    int maxFPS() const { return maxFPS_; }
    const std::deque<int>& samples() const { return samples_; }

    static void DeclareFields(engine::FieldList<DiagnosticsFPSProfiler>& f);

  private:
    void DrawChart();
    void DrawStatistics();
    void DrawDocker();
    int WindowLength() const { return sampleWindowLength < 1 ? 1 : sampleWindowLength; }

    int currentFPS_ = 0, averageFPS_ = 0, minFPS_ = INT_MAX, maxFPS_ = INT_MIN;
    float intervalTimeLeft_ = 0, intervalTime_ = 0;
    int intervalFrames_ = 0;
    std::deque<int> samples_;
    std::string line_;
};

} // namespace Kalvora
