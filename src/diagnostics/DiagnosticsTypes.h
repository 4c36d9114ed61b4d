#pragma once
// What the overlay's host, bench and dock know of a pane.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Kalvora {

enum class DiagnosticsDockAnchor : int {
    None = 0,
    UpperLeft = 1,
    UpperRight = 2,
    LowerLeft = 3,
    LowerRight = 4
};
const std::vector<std::pair<std::string_view, int>>& KalvoraEnumNames(DiagnosticsDockAnchor);

class IDiagnosticsPane {
  public:
    virtual ~IDiagnosticsPane() = default;
    virtual const std::string& Name() const = 0;
    virtual void Draw() = 0;
};

class IDiagnosticsDockable {
  public:
    virtual ~IDiagnosticsDockable() = default;
    virtual DiagnosticsDockAnchor DockAnchor() const = 0;
    virtual bool DockTextChanged() const = 0;
    virtual void SetDockTextChanged(bool changed) = 0;
    // The builder's text: valid until the next call.
    virtual const std::string& DockText() = 0;
};

// What the three dockable panes share: the anchor, the font size, the changed flag and one
// reused builder of the dock text.
class DiagnosticsDockablePane : public IDiagnosticsPane, public IDiagnosticsDockable {
  public:
    DiagnosticsDockAnchor dockAnchor = DiagnosticsDockAnchor::None;
    int dockFontSize = 12;

    DiagnosticsDockAnchor DockAnchor() const override { return dockAnchor; }
    bool DockTextChanged() const override { return dockTextChanged_; }
    void SetDockTextChanged(bool changed) override { dockTextChanged_ = changed; }

  protected:
    DiagnosticsDockablePane() { dockBuilder_.reserve(512); }
    // Stores a dock setting drawn on the page; a changed value asks the dock to fetch again.
    template <class T> void SetDockSetting(T& field, T value) {
        if (field == value) return;
        field = value;
        dockTextChanged_ = true;
    }
    bool dockTextChanged_ = true;
    std::string dockBuilder_;
};

// Colour codes of the panes (red, green, blue, alpha; no '#').
inline constexpr const char* kNormalColor = "47FF6EFF";
inline constexpr const char* kWarningColor = "FFAD1CFF";
inline constexpr const char* kCriticalColor = "FF4747FF";

} // namespace Kalvora
