/*
 * Builds twenty widget styles in one go on the first request and hands them out by fixed index.
 * Any accessor goes through At, which fills the single static holder when it is empty; most styles
 * start as copies of the current skin's and are then flattened to plain greys. Reset empties the
 * holder, so the next accessor builds the set again from the skin in force at that time.
 * References obtained before a Reset must not be used after it.
 */
#include "diagnostics/DiagnosticsStyles.h"

#include <memory>

#include "diagnostics/TextureMaker.h"

namespace Kalvora {

using engine::GUIStyle;
using engine::RectOffset;
using engine::TextAnchor;

namespace {

// Addressed by position: the index used in MakeStyles must be the one that the matching accessor
// passes to At. A further style needs a larger array, a free index and an accessor.
struct Styles {
    GUIStyle all[20];
};
// Returns the pointer by reference so that At can fill it and Reset can empty it. It starts out
// null, which is what Made tests.
std::unique_ptr<Styles>& Holder() {
    static std::unique_ptr<Styles> styles;
    return styles;
}

engine::Color Grey(float g) {
    return engine::Color(g, g, g, 1);
}
void Backgrounds(GUIStyle& s, float n, float h, float a) {
    s.normal.background = TextureMaker::Gray(n);
    s.hover.background = TextureMaker::Gray(h);
    s.active.background = TextureMaker::Gray(a);
}
// The on states are those of a toggle that is set or a toolbar entry that is selected.
void OnBackgrounds(GUIStyle& s, float n, float h, float a) {
    s.onNormal.background = TextureMaker::Gray(n);
    s.onHover.background = TextureMaker::Gray(h);
    s.onActive.background = TextureMaker::Gray(a);
}
// A negative value for on leaves the on colours as copied from the skin, which suits plain buttons
// that have no on state; 0 is still a valid black.
void TextColors(GUIStyle& s, float plain, float on) {
    s.normal.textColor = s.hover.textColor = s.active.textColor = Grey(plain);
    if (on >= 0) s.onNormal.textColor = s.onHover.textColor = s.onActive.textColor = Grey(on);
}
// Clears border and padding so that the picture fills the whole rectangle; only the margin differs
// between callers.
void ImageOnly(GUIStyle& s, RectOffset margin) {
    s.imagePosition = engine::ImagePosition::ImageOnly;
    s.border = {};
    s.margin = margin;
    s.padding = {};
}

std::unique_ptr<Styles> MakeStyles() {
    auto out = std::make_unique<Styles>();
    GUIStyle* st = out->all;
    // Read at build time and dereferenced unchecked, so the first accessor call must come when the
    // GUI has a skin.
    const auto skin = engine::GUI::skin();
    // The assignment copies the skin's style into the array and yields the array element, so the
    // reference names the copy and the edits below leave the skin's own style unchanged. The
    // blocks that follow work the same way.
    GUIStyle& window = st[0] = skin->window;
    window.name = "DiagnosticsWindow";
    window.padding = {};
    window.normal.background = TextureMaker::Gray(0.114f);

    GUIStyle& header = st[1] = skin->box;
    header.name = "DiagnosticsHeader";
    header.border = {};
    header.margin = {0, 0, 0, 10};
    header.padding = {0, 0, 5, 5};
    header.normal.background = TextureMaker::Gray(0.215f);

    GUIStyle& title = st[2] = skin->label;
    title.name = "DiagnosticsTitle";
    title.alignment = TextAnchor::MiddleCenter;
    title.fontStyle = engine::FontStyle::Bold;
    title.fontSize = 16;
    title.border = {};
    title.margin = {};
    title.padding = {0, 0, 2, 0};

    GUIStyle& toolbar = st[3] = skin->button;
    toolbar.name = "DiagnosticsToolbar";
    Backgrounds(toolbar, 0.27f, 0.35f, 0.55f);
    // The same grey three times, so a selected entry does not react to hovering or pressing.
    OnBackgrounds(toolbar, 0.44f, 0.44f, 0.44f);
    TextColors(toolbar, 0.6f, 0.95f);

    GUIStyle& content = st[4] = skin->box;
    content.name = "DiagnosticsContent";

    GUIStyle& button = st[5] = skin->button;
    button.name = "DiagnosticsButton";
    Backgrounds(button, 0.27f, 0.35f, 0.55f);
    TextColors(button, 0.95f, -1);

    GUIStyle& sw = st[6] = skin->button;
    sw.name = "DiagnosticsSwitch";
    Backgrounds(sw, 0.27f, 0.35f, 0.55f);
    // Unlike the toolbar, a switch that is on turns nearly white, so its on text is darker than
    // its off text: 0.45 against 0.6.
    OnBackgrounds(sw, 0.8f, 0.9f, 1.0f);
    TextColors(sw, 0.6f, 0.45f);

    GUIStyle& slider = st[7] = skin->horizontalSlider;
    slider.name = "DiagnosticsSlider";
    slider.normal.background = TextureMaker::Gray(0.33f);

    GUIStyle& thumb = st[8] = skin->horizontalSliderThumb;
    thumb.name = "DiagnosticsSliderThumb";
    Backgrounds(thumb, 0.77f, 0.87f, 0.97f);

    GUIStyle& close = st[9] = skin->button;
    close.name = "DiagnosticsCloseButton";
    // The size of the close icon that DiagnosticsGUI makes, 22 by 22.
    close.fixedWidth = 22;
    close.fixedHeight = 22;
    Backgrounds(close, 0.27f, 0.35f, 0.55f);
    TextColors(close, 0.95f, -1);

    GUIStyle& anchors = st[10] = skin->button;
    anchors.name = "DiagnosticsAnchorToolbar";
    anchors.border = {};
    anchors.margin = {5, 5, 0, 0};
    anchors.padding = {};
    // One icon of 16 per button; with border and padding cleared, the icon gets the full area.
    anchors.fixedWidth = 16;
    anchors.fixedHeight = 16;
    Backgrounds(anchors, 0.15f, 0.25f, 0.35f);
    OnBackgrounds(anchors, 0.4f, 0.5f, 0.6f);

    GUIStyle& column = st[11] = skin->label;
    column.name = "DiagnosticsColumnBar";
    ImageOnly(column, {2, 2, 0, 0});
    column.normal.background = TextureMaker::Gray(1.0f);

    GUIStyle& meterBack = st[12] = skin->label;
    meterBack.name = "DiagnosticsMeterBack";
    ImageOnly(meterBack, {2, 2, 0, 0});
    meterBack.normal.background = TextureMaker::Gray(0.25f);

    GUIStyle& meterFill = st[13] = skin->label;
    meterFill.name = "DiagnosticsMeterFill";
    // No margin, unlike the meter's back, so the fill adds no spacing of its own.
    ImageOnly(meterFill, {});
    meterFill.normal.background = TextureMaker::Gray(0.5f);

    // As large and bold as the window title, but with the alignment of the skin's label instead of
    // centred.
    GUIStyle& section = st[14] = skin->label;
    section.name = "DiagnosticsSectionTitle";
    section.fontSize = 16;
    section.fontStyle = engine::FontStyle::Bold;

    GUIStyle& smallRight = st[15] = skin->label;
    smallRight.name = "DiagnosticsSmallLabelRight";
    smallRight.fontSize = 12;
    smallRight.alignment = TextAnchor::MiddleRight;

    GUIStyle& small = st[16] = skin->label;
    small.name = "DiagnosticsSmallLabel";
    small.fontSize = 12;

    GUIStyle& icon = st[17] = skin->label;
    icon.name = "DiagnosticsLogIcon";
    icon.imagePosition = engine::ImagePosition::ImageOnly;
    // Moves the picture 2 right and 2 down. The fixed 16 by 16 below also scales down the log's
    // dots, which are made at 64.
    icon.contentOffset = engine::Vector2(2, 2);
    icon.fixedWidth = 16;
    icon.fixedHeight = 16;

    // The two row styles start from a blank style and not from the skin, so they carry none of its
    // padding or text settings. They differ only in name and grey, 0.2 against 0.1, which makes
    // the stripes.
    GUIStyle& even = st[18] = GUIStyle();
    even.name = "DiagnosticsLogRowEven";
    even.border = {};
    even.normal.background = TextureMaker::Gray(0.2f);

    GUIStyle& odd = st[19] = GUIStyle();
    odd.name = "DiagnosticsLogRowOdd";
    odd.border = {};
    odd.normal.background = TextureMaker::Gray(0.1f);
    return out;
}

// Builds all the styles on the first call, whichever is asked for. The index is not checked and
// must be from 0 to 19.
GUIStyle& At(int i) {
    auto& h = Holder();
    if (!h) h = MakeStyles();
    return h->all[i];
}

} // namespace

// clang-format off
GUIStyle& DiagnosticsStyles::Window() { return At(0); }
GUIStyle& DiagnosticsStyles::Header() { return At(1); }
GUIStyle& DiagnosticsStyles::Title() { return At(2); }
GUIStyle& DiagnosticsStyles::Toolbar() { return At(3); }
GUIStyle& DiagnosticsStyles::Content() { return At(4); }
GUIStyle& DiagnosticsStyles::Button() { return At(5); }
GUIStyle& DiagnosticsStyles::Switch() { return At(6); }
GUIStyle& DiagnosticsStyles::Slider() { return At(7); }
GUIStyle& DiagnosticsStyles::SliderThumb() { return At(8); }
GUIStyle& DiagnosticsStyles::CloseButton() { return At(9); }
GUIStyle& DiagnosticsStyles::AnchorToolbar() { return At(10); }
GUIStyle& DiagnosticsStyles::ColumnBar() { return At(11); }
GUIStyle& DiagnosticsStyles::MeterBack() { return At(12); }
GUIStyle& DiagnosticsStyles::MeterFill() { return At(13); }
GUIStyle& DiagnosticsStyles::SectionTitle() { return At(14); }
GUIStyle& DiagnosticsStyles::SmallLabelRight() { return At(15); }
GUIStyle& DiagnosticsStyles::SmallLabel() { return At(16); }
GUIStyle& DiagnosticsStyles::LogIcon() { return At(17); }
GUIStyle& DiagnosticsStyles::LogRowEven() { return At(18); }
GUIStyle& DiagnosticsStyles::LogRowOdd() { return At(19); }
// clang-format on
bool DiagnosticsStyles::Made() {
    // Looks at the holder directly, since going through At would build the styles just to answer.
    return Holder() != nullptr;
}
void DiagnosticsStyles::Reset() {
    // Destroys the whole set at once; calling it when nothing has been built does nothing.
    Holder().reset();
}

} // namespace Kalvora
