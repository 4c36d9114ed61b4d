#pragma once
// Two stream mesh effects that move each glyph of a UI text sideways after layout.
//
// UILetterSpacing adds `spacing` x font size between letters, line by line, keeping each
// line's alignment and stepping over rich-text tags (a tag's quads take glyph slots but no
// position). When tag slots run the glyph index past the visible count, the cut length is
// clamped at 0.
//
// UITextExpand spreads the width missing to `fitWidth` (0 or less: the rectangle's width)
// evenly over the gaps between characters; a character whose line position is in `skips`
// (negative: counted from the line's end) takes no gap after it. The text generator gives a
// line feed its own glyph slot, so the walk steps over that slot without moving it. A font
// size of 0 or less leaves the text as laid out.
//
// Both walk the text in 16-bit units, as the generator numbers characters.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/Field.h"
#include "ui_visuals/UIMeshEffect.h"

namespace engine {
class Text;
}

namespace Kalvora {

struct RichTextTagMatch {
    size_t start = 0;
    size_t length = 0;
};

// The matches of "<b>|</b>|<i>|</i>|<size=.*?>|</size>|<color=.*?>|</color>|<material=.*?>|
// </material>" in the line, left to right, into `out`; returns the visible length.
size_t MatchRichTextTags(std::u16string_view line, std::vector<RichTextTagMatch>& out);

// Left anchors 0, centre 0.5, right 1.
float AlignmentFactor(const engine::Text& text);

class UILetterSpacing : public UIStreamMeshEffect {
  public:
    float Spacing() const { return spacing; }
    void SetSpacing(float value) { SetAndDirty(spacing, value); }

    using UIStreamMeshEffect::ModifyMesh;
    void ModifyMesh(engine::MeshBuilder& mesh) override;
    UIVertexList* ModifyVertices(UIVertexList& list) override;
    UIVertexList* ModifyVertices(UIVertexList& list, engine::Text& text, float spacing);

    static void DeclareFields(engine::FieldList<UILetterSpacing>& f);

    float spacing = 0;

  private:
    std::u16string whole_, line_; // reused by every rebuild
    std::vector<RichTextTagMatch> matches_;
};

class UITextExpand : public UIStreamMeshEffect {
  public:
    using UIStreamMeshEffect::ModifyMesh;
    void ModifyMesh(engine::MeshBuilder& mesh) override;
    UIVertexList* ModifyVertices(UIVertexList& list) override;
    UIVertexList* ModifyVertices(UIVertexList& list, engine::Text& text, float spacing);
    bool IsSkipped(int32_t position, int32_t lineLength) const;

    static void DeclareFields(engine::FieldList<UITextExpand>& f);

    float fitWidth = -1;
    std::vector<int32_t> skips;

  private:
    float spacing_ = 0; // this rebuild's gap over the font size
    std::u16string text_;
};

} // namespace Kalvora
