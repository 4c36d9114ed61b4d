#pragma once
// The overlay's compound widgets, laid out with GUILayout inside a pane or the bench.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/DiagnosticsTypes.h"
#include "engine/assets/Texture.h"

namespace Kalvora {

class DiagnosticsGUI {
  public:
    static const std::vector<std::string>& OnOffTexts(); // "ON", "OFF"
    // A Cross of 22 and 4, white on clear; made again when destroyed.
    static engine::Texture2D* CloseIcon();
    // Five icons of 16 by anchor value; made once.
    static const std::vector<const engine::Texture*>& AnchorIcons();

    static void VerticalBar(float height, float total);
    static void HorizontalMeter(float fill, float total, float height);
    static float LabeledSlider(float value, std::string_view label, float min, float max);
    static DiagnosticsDockAnchor AnchorSelector(DiagnosticsDockAnchor anchor, std::string_view label);
    static bool OnOffSwitch(bool value, std::string_view label);
    static bool CloseBenchButton();
    // A titled block of a pane: the title's label, then a vertical group in the skin's text area
    // style until EndSection.
    static void BeginSection(std::string_view title);
    static void EndSection();
};

} // namespace Kalvora
