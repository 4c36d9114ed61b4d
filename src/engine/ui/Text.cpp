/*
 * Connects a font, a string and layout options to the text generators and hands the resulting
 * quads to the mesh builder. Setters mark the graphic dirty; OnPopulateMesh later generates from
 * the current rectangle, while preferred sizes are measured with a separate generator that leaves
 * the drawn result alone. Tracking follows the enabled state and the font.
 */
#include "engine/ui/Text.h"

#include "engine/scene/Transform.h"
#include "engine/ui/MeshBuilder.h"

namespace engine {

Text::Text() = default;
Text::~Text() {
    Untrack();
}

void Text::Track() {
    if (tracked_ == font_.get()) return;
    Untrack();
    if (!font_) return;
    FontUpdateTracker::TrackText(this, font_.get());
    tracked_ = font_.get();
}

// Uses tracked_ rather than font_, so the entry is removed from the font it was made with; a
// repeated call does nothing.
void Text::Untrack() {
    if (!tracked_) return;
    FontUpdateTracker::UntrackText(this, tracked_);
    tracked_ = nullptr;
}

void Text::SetText(std::string_view value) {
    if (text_ == value) return;
    text_.assign(value);
    SetVerticesDirty();
    SetLayoutDirty();
}

void Text::SetFont(std::shared_ptr<Font> font) {
    if (font_ == font) return;
    Untrack(); // before the old font may go
    font_ = std::move(font);
    // An inactive text stays unregistered until OnEnable calls Track.
    if (IsActive()) Track();
    SetAllDirty();
}

void Text::SetFontSize(int size) {
    Set(fontSize_, size);
}
void Text::SetFontStyle(FontStyle style) {
    Set(fontStyle_, style);
}
void Text::SetAlignment(TextAnchor anchor) {
    Set(alignment_, anchor);
}
void Text::SetSupportRichText(bool on) {
    Set(richText_, on);
}
void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
    Set(horizontal_, mode);
}
void Text::SetVerticalOverflow(VerticalWrapMode mode) {
    Set(vertical_, mode);
}
void Text::SetLineSpacing(float spacing) {
    Set(lineSpacing_, spacing);
}

TextGenerationSettings Text::GetGenerationSettings(const Vector2& extents) const {
    TextGenerationSettings s;
    s.font = font_.get();
    s.color = color();
    s.fontSize = fontSize_;
    s.lineSpacing = lineSpacing_;
    s.richText = richText_;
    s.fontStyle = fontStyle_;
    s.textAnchor = alignment_;
    s.horizontalOverflow = horizontal_;
    s.verticalOverflow = vertical_;
    s.generationExtents = extents;
    if (RectTransform* rt = rectTransform()) s.pivot = rt->pivot();
    return s;
}

void Text::OnPopulateMesh(MeshBuilder& builder) {
    if (!font_) return;
    RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect();
    // Populate may request glyphs and so grow the atlas; the flag lets FontTextureChanged ignore a
    // notice arriving during that call.
    generating_ = true;
    generator_.Populate(text_, GetGenerationSettings(Vector2(r.width, r.height)));
    generating_ = false;
    const auto& v = generator_.verts();
    for (size_t i = 0; i + 3 < v.size(); i += 4) {
        const UIVertex quad[4] = {v[i], v[i + 1], v[i + 2], v[i + 3]};
        builder.AddQuad(quad);
    }
}

void Text::FontTextureChanged() {
    // Its own generation is reading the new atlas already.
    if (generating_) return;
    // Text and settings are still equal after an atlas change, so without this Populate would
    // return its cached vertices with the old texture coordinates.
    generator_.Invalidate();
    layoutGenerator_.Invalidate();
    SetVerticesDirty();
}

float Text::preferredWidth() const {
    if (!font_) return 0;
    // The empty extents do no harm: this measurement never wraps, so the width is not read.
    return layoutGenerator_.GetPreferredWidth(text_, GetGenerationSettings(Vector2()));
}

float Text::preferredHeight() const {
    if (!font_) return 0;
    RectTransform* rt = rectTransform();
    // Wrapping depends on the current rectangle width, so the width has to be settled before this
    // height is meaningful.
    return layoutGenerator_.GetPreferredHeight(text_,
                                               GetGenerationSettings(Vector2(rt ? rt->rect().width : 0, 0)));
}

void Text::DumpDetails(std::string& out) const {
    out += " text=\"";
    out += text_;
    out += "\" font=";
    out += font_ ? font_->name() : "none";
    out += " size=";
    out += std::to_string(fontSize_);
}

void Text::OnEnable() {
    MaskableGraphic::OnEnable();
    // While untracked it gets no notice of atlas changes, so vertices cached before the disable
    // cannot be reused.
    generator_.Invalidate();
    Track();
}

void Text::OnDisable() {
    Untrack();
    MaskableGraphic::OnDisable();
}

void Text::OnDestroy() {
    Untrack();
    MaskableGraphic::OnDestroy();
}

} // namespace engine
