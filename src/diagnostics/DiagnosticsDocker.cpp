/*
 * Joins the dock texts of the registered panes into one label per screen corner. DrawDock
 * refreshes the texts before drawing them; each pane's last text is cached, so one changed pane
 * does not make the others format theirs again.
 */
#include "diagnostics/DiagnosticsDocker.h"

#include "engine/runtime/Application.h"

namespace Kalvora {

// The pointer is borrowed and there is no removal, so a pane must outlive the docker.
void DiagnosticsDocker::AddDockable(IDiagnosticsDockable* dockable) {
    items_.emplace_back();
    items_.back().SetDockable(dockable);
}

void DiagnosticsDocker::DrawDock() {
    Rebuild();
    DrawCorners();
}

void DiagnosticsDocker::Rebuild() {
    bool changed = false;
    for (DiagnosticsDockItem& item : items_) {
        IDiagnosticsDockable* pane = item.Dockable();
        if (pane && pane->DockTextChanged()) {
            item.SetCachedText(pane->DockText());
            pane->SetDockTextChanged(false);
            changed = true;
        }
    }
    if (!changed) return;
    for (auto& corner : corners_) {
        if (!corner) corner.emplace();
        corner->clear();
    }
    for (const DiagnosticsDockItem& item : items_) {
        if (!item.Dockable() || !item.CachedText()) continue;
        // Anchors 1 to 4 map to corners 0 to 3, so 2 is the upper right; a pane with another value
        // is not drawn.
        int anchor = int(item.Dockable()->DockAnchor());
        if (anchor >= 1 && anchor <= 4) corners_[anchor - 1]->append(*item.CachedText());
    }
}

void DiagnosticsDocker::DrawCorners() {
    // A copy of the skin's label style, so setting the alignment below leaves the skin as it is.
    if (!labelStyle_) labelStyle_ = std::make_unique<engine::GUIStyle>(engine::GUI::skin()->label);
    const engine::Rect screen(0, 0, float(engine::Screen::width()), float(engine::Screen::height()));
    static const engine::TextAnchor alignments[4] = {
        engine::TextAnchor::UpperLeft, engine::TextAnchor::UpperRight, engine::TextAnchor::LowerLeft,
        engine::TextAnchor::LowerRight};
    for (int i = 0; i < 4; ++i) {
        if (!corners_[i] || corners_[i]->empty()) continue;
        labelStyle_->alignment = alignments[i];
        engine::GUI::Label(screen, *corners_[i], *labelStyle_);
    }
}

} // namespace Kalvora
