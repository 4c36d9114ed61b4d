#pragma once
// The memory pane: the profiler's figures as used/total bars, collection buttons and a dock
// text that is a snapshot taken when a dock setting changes. The device pane: processor,
// graphics, memory, screen and application lines, and the two tip switches of the host.
#include <cstdint>
#include <functional>
#include <string>

#include "diagnostics/DiagnosticsTypes.h"
#include "engine/data/Field.h"

namespace Kalvora {

class DiagnosticsMemoryProfiler : public DiagnosticsDockablePane {
  public:
    float warningMemoryPercent = 0.6f;
    float criticalMemoryPercent = 0.85f;
    bool dockTotalMemory = true;
    bool dockManagedMemory = true;

    const std::string& Name() const override;
    void Draw() override;
    const std::string& DockText() override;
    const char* GetMemoryColor(float ratio) const;
    static std::string ProfilerNotice();

    static void DeclareFields(engine::FieldList<DiagnosticsMemoryProfiler>& f);

  private:
    void DrawStatistics();
    void DrawDocker();
    void DrawMemoryBar(const std::string& title, int64_t used, int64_t total);
};

class DiagnosticsGeneric : public DiagnosticsDockablePane {
  public:
    bool hotspotTips = true;
    bool errorTips = true;
    bool dockDeviceCPU = true;
    bool dockDeviceGPU = true;
    bool dockDeviceMemory = true;
    bool dockDeviceScreen = true;

    const std::string& Name() const override;
    void Draw() override;
    const std::string& DockText() override;
    bool HotspotTips() const { return hotspotTips; }
    bool ErrorTips() const { return errorTips; }
    static const char* GetShaderLevelText(int level);

    static void DeclareFields(engine::FieldList<DiagnosticsGeneric>& f);

  private:
};

} // namespace Kalvora
