/*
 * Draws the small controls shared by the diagnostics panes, using the immediate-mode layout calls.
 * An editing control takes the current value and returns the new one; it stores nothing, so the
 * caller must assign the result on each pass. Icons are made at first use and kept in file-level
 * variables. Layout groups must close in the order they nest, which matters most for BeginSection
 * and EndSection, as they are separate calls.
 */
#include "diagnostics/DiagnosticsGUI.h"

#include "diagnostics/DiagnosticsStyles.h"
#include "diagnostics/TextureMaker.h"
#include "engine/gui/Gui.h"
#include "engine/text/NumberFormat.h"

namespace Kalvora {

using engine::GUILayout;
namespace opt = engine::GUILayoutOptions;

namespace {
const engine::Color kWhite(1, 1, 1, 1);
const engine::Color kClear(0, 0, 0, 0);
std::shared_ptr<engine::Texture2D> g_closeIcon;
std::vector<std::shared_ptr<engine::Texture2D>> g_anchorTextures;
// Borrowed pointers into g_anchorTextures, which owns the textures; replace both lists together or
// these dangle.
std::vector<const engine::Texture*> g_anchorIcons;
// Reused by every slider on the thread, so drawing the number needs no new string each time.
thread_local std::string t_sliderText;
} // namespace

const std::vector<std::string>& DiagnosticsGUI::OnOffTexts() {
    // The order matters: OnOffSwitch treats index 0 as on.
    static const std::vector<std::string> texts{"ON", "OFF"};
    return texts;
}

engine::Texture2D* DiagnosticsGUI::CloseIcon() {
    // The engine can destroy a texture while the shared pointer still holds the object, so that
    // case also makes a new one.
    if (!g_closeIcon || g_closeIcon->IsDestroyed()) g_closeIcon = TextureMaker::Cross(22, 4, kWhite, kClear);
    return g_closeIcon.get();
}

const std::vector<const engine::Texture*>& DiagnosticsGUI::AnchorIcons() {
    if (g_anchorIcons.empty()) {
        // The position is the anchor's number: 0 is a blank icon, then upper left, upper right,
        // lower left and lower right as 1 to 4, matching the docker's corners.
        g_anchorTextures = {TextureMaker::Monochromatic(16, kClear),
                            TextureMaker::CornerTopLeft(16, kWhite, kClear),
                            TextureMaker::CornerTopRight(16, kWhite, kClear),
                            TextureMaker::CornerBottomLeft(16, kWhite, kClear),
                            TextureMaker::CornerBottomRight(16, kWhite, kClear)};
        for (auto& t : g_anchorTextures)
            g_anchorIcons.push_back(t.get());
    }
    return g_anchorIcons;
}

void DiagnosticsGUI::VerticalBar(float height, float total) {
    GUILayout::BeginVertical({opt::Height(total)});
    // The space comes first, so the bar stands on the bottom edge: a height of 30 in 100 leaves 70
    // above it. The height should lie between 0 and the total.
    GUILayout::Space(total - height);
    GUILayout::Label(std::string_view(), DiagnosticsStyles::ColumnBar(), {opt::Height(height)});
    GUILayout::EndVertical();
}

void DiagnosticsGUI::HorizontalMeter(float fill, float total, float height) {
    GUILayout::BeginHorizontal(DiagnosticsStyles::MeterBack(), {opt::Width(total), opt::Height(height)});
    GUILayout::Label(std::string_view(), DiagnosticsStyles::MeterFill(),
                     {opt::Width(fill), opt::Height(height)});
    // The space comes after the fill, so the meter grows from the left; fill is a width in the
    // units of total, not a fraction.
    GUILayout::Space(total - fill);
    GUILayout::EndHorizontal();
}

float DiagnosticsGUI::LabeledSlider(float value, std::string_view label, float min, float max) {
    GUILayout::BeginHorizontal();
    // A fixed label width makes sliders drawn below each other start at the same place.
    GUILayout::Label(label, {opt::Width(200)});
    value = GUILayout::HorizontalSlider(value, min, max, DiagnosticsStyles::Slider(),
                                        DiagnosticsStyles::SliderThumb());
    GUILayout::Space(10);
    t_sliderText.clear();
    // Only the shown text is rounded to two decimals; the value returned keeps its full precision.
    engine::AppendNumber(t_sliderText, value, "F2");
    GUILayout::Label(t_sliderText, {opt::ExpandWidth(false)});
    GUILayout::EndHorizontal();
    return value;
}

DiagnosticsDockAnchor DiagnosticsGUI::AnchorSelector(DiagnosticsDockAnchor anchor, std::string_view label) {
    GUILayout::BeginHorizontal();
    GUILayout::Label(label);
    // The anchor's number serves as the toolbar index and the chosen index is cast back, so
    // enumerators and icons must keep the same order.
    int selected = GUILayout::Toolbar(int(anchor), AnchorIcons(), DiagnosticsStyles::AnchorToolbar());
    GUILayout::EndHorizontal();
    return DiagnosticsDockAnchor(selected);
}

bool DiagnosticsGUI::OnOffSwitch(bool value, std::string_view label) {
    GUILayout::BeginHorizontal();
    GUILayout::Label(label);
    int selected =
        GUILayout::Toolbar(value ? 0 : 1, OnOffTexts(), DiagnosticsStyles::Switch(), {opt::Width(200)});
    GUILayout::EndHorizontal();
    return selected == 0;
}

bool DiagnosticsGUI::CloseBenchButton() {
    return GUILayout::Button(CloseIcon(), DiagnosticsStyles::CloseButton());
}

void DiagnosticsGUI::BeginSection(std::string_view title) {
    GUILayout::Label(title);
    // Opens a group that stays open on return; everything drawn until EndSection lands inside this
    // box, below the title.
    GUILayout::BeginVertical(engine::GUI::skin()->textArea);
}

void DiagnosticsGUI::EndSection() {
    // Closes the innermost open group, so groups opened inside the section must be closed before
    // this call.
    GUILayout::EndVertical();
}

} // namespace Kalvora
