#pragma once
// The overlay's host, placed by scene data: owns the hot spot, the four panes, the bench
// window and the dock, and drives them from its frame and GUI callbacks. In a build that is
// not a debug build it destroys its own object at creation unless destroyOnRelease is off.
#include <string>
#include <vector>

#include "diagnostics/DiagnosticsDocker.h"
#include "diagnostics/DiagnosticsFPSProfiler.h"
#include "diagnostics/DiagnosticsHotspot.h"
#include "diagnostics/DiagnosticsLog.h"
#include "diagnostics/DiagnosticsMemoryProfiler.h"
#include "engine/gui/Gui.h"

namespace Kalvora {

class DiagnosticsSystem;

class DiagnosticsBench {
  public:
    void AddPane(IDiagnosticsPane* pane);
    // False exactly when the close button was clicked in this pass.
    bool DrawWindow(DiagnosticsSystem* host);

    int selected() const { return selected_; }
    engine::Vector2 scroll() const { return scroll_; }
    const std::vector<std::string>& names() const { return names_; }

  private:
    std::vector<IDiagnosticsPane*> panes_;
    std::vector<std::string> names_;
    bool namesDirty_ = false;
    int selected_ = 0;
    int shown_ = 0; // the pane drawn: the selected one as of the frame's layout pass
    engine::Vector2 scroll_;
};

class DiagnosticsSystem : public engine::GuiBehaviour {
  public:
    bool makePersistent = true;
    bool destroyOnRelease = true;
    DiagnosticsHotspot hotspot;
    DiagnosticsGeneric generic;
    DiagnosticsFPSProfiler fpsProfiler;
    DiagnosticsMemoryProfiler memoryProfiler;
    DiagnosticsLog log;

    ~DiagnosticsSystem() override;
    static DiagnosticsSystem* Instance();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnGUI() override;
    void OnDestroy() override;

    bool benchOpen() const { return benchOpen_; }
    const DiagnosticsBench& bench() const { return bench_; }
    const DiagnosticsDocker& docker() const { return docker_; }

    static void DeclareFields(engine::FieldList<DiagnosticsSystem>& f);

  private:
    DiagnosticsBench bench_;
    DiagnosticsDocker docker_;
    bool benchOpen_ = false;
    bool inactive_ = false;
};

} // namespace Kalvora
