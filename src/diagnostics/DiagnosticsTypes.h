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

// Colour codes of the panes (red, green, blue, alpha; no '#').
inline constexpr const char* kNormalColor = "47FF6EFF";
inline constexpr const char* kWarningColor = "FFAD1CFF";
inline constexpr const char* kCriticalColor = "FF4747FF";

} // namespace Kalvora
