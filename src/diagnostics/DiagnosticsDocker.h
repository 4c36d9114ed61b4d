#pragma once
// Keeps the dock texts of the dockable panes in the four screen corners. A pane's text is
// fetched only when it reports a change, and the corners are joined again only then, so an
// unchanged dock costs one flag test per pane per pass.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics/DiagnosticsTypes.h"
#include "engine/gui/Gui.h"

namespace Kalvora {

class DiagnosticsDocker {
  public:
    class DiagnosticsDockItem {
      public:
        IDiagnosticsDockable* Dockable() const { return dockable_; }
        void SetDockable(IDiagnosticsDockable* d) { dockable_ = d; }
        const std::optional<std::string>& CachedText() const { return cachedText_; }
        void SetCachedText(const std::string& text) {
            if (!cachedText_) cachedText_.emplace();
            cachedText_->assign(text); // keeps its capacity
        }

      private:
        IDiagnosticsDockable* dockable_ = nullptr;
        std::optional<std::string> cachedText_;
    };

    void AddDockable(IDiagnosticsDockable* dockable);
    void DrawDock();
    void Rebuild();
    void DrawCorners();

    // Corner texts; empty optionals before the first change.
    const std::optional<std::string>& upperLeftText() const { return corners_[0]; }
    const std::optional<std::string>& upperRightText() const { return corners_[1]; }
    const std::optional<std::string>& lowerLeftText() const { return corners_[2]; }
    const std::optional<std::string>& lowerRightText() const { return corners_[3]; }
    const std::vector<DiagnosticsDockItem>& items() const { return items_; }

  private:
    std::vector<DiagnosticsDockItem> items_;
    std::unique_ptr<engine::GUIStyle> labelStyle_;
    std::optional<std::string> corners_[4];
};

} // namespace Kalvora
