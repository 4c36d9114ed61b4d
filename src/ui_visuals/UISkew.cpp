/*
 * Reshapes geometry that a UI element has already built, in three independent ways: bending it by
 * corner offsets, folding a simple image into mirrored halves or quarters, and reflecting a mesh
 * about its rectangle's centre. The first two edit a vertex list and hand the same list back; the
 * third rewrites the mesh builder's vertices by index. The mirror effect also keeps the
 * rectangle's size between calls, and its shifts are right only if that size is current when
 * ModifyVertices runs.
 */
#include "ui_visuals/UISkew.h"

#include "engine/data/Type.h"
#include "engine/scene/Transform.h"

KALVORA_TYPE(Kalvora::UISkew, "Kalvora", engine::BaseMeshEffect);
KALVORA_TYPE(Kalvora::UIImageMirror, "Kalvora", engine::BaseMeshEffect);
KALVORA_TYPE(Kalvora::UIFlippable, "Kalvora", engine::BaseMeshEffect);

namespace Kalvora {

UIVertexList* UISkew::ModifyVertices(UIVertexList& list) {
    const UIEffectArea area = FindArea(skewMode == SkewMode::FullRect, list);
    if (!UsableExtent(area.width) || !UsableExtent(area.height)) return &list;
    for (auto& v : list) {
        // l falls from 1 at the left edge to 0 at the right, and u rises from 0 at the bottom to 1
        // at the top, so the four weights add up to 1. The centre takes a quarter of each offset.
        const float l = (area.bottomRight.x - v.position.x) / area.width;
        const float u = (v.position.y - area.bottomRight.y) / area.height;
        const engine::Vector2 offset = l * u * upperLeftOffset + (1 - l) * u * upperRightOffset +
                                       l * (1 - u) * lowerLeftOffset + (1 - l) * (1 - u) * lowerRightOffset;
        v.position.x += offset.x;
        v.position.y += offset.y;
    }
    return &list;
}

void UISkew::DeclareFields(engine::FieldList<UISkew>& f) {
    f.Add("skewMode", &UISkew::skewMode)
        .Add("lowerLeftOffset", &UISkew::lowerLeftOffset)
        .Add("lowerRightOffset", &UISkew::lowerRightOffset)
        .Add("upperLeftOffset", &UISkew::upperLeftOffset)
        .Add("upperRightOffset", &UISkew::upperRightOffset);
}

namespace {

// Corner sets of a simple image's quad by stream position (index mod 6), as bit masks.
constexpr unsigned kLeft = 0b100011, kUpper = 0b001110; // left: 0, 1, 5; upper: 1, 2, 3

// The corner comes from the absolute index, so each range has to start at a multiple of 6. With
// append, the range is also copied unshifted to the end of the list, as the source for the next
// call.
void MirrorRange(UIVertexList& list, size_t start, size_t end, float leftX, float topY, float rightX,
                 float bottomY, bool append) {
    for (size_t i = start; i < end; ++i) {
        engine::UIVertex v = list[i];
        // Must come before the additions, or the next copy would start from moved corners.
        if (append) list.push_back(v);
        const unsigned bit = 1u << (i % 6);
        v.position.x += (kLeft & bit) ? leftX : rightX;
        v.position.y += (kUpper & bit) ? topY : bottomY;
        list[i] = v;
    }
}

} // namespace

engine::Image* UIImageMirror::image() const {
    // While no image is found, each call searches again.
    if (!image_) image_ = GetComponent<engine::Image>();
    return image_.get();
}

void UIImageMirror::BeforeBorrow() {
    if (auto* rt = dynamic_cast<engine::RectTransform*>(transform())) size = rt->rect().size();
}

void UIImageMirror::OnEnable() {
    UIStreamMeshEffect::OnEnable();
    // Gives size a first value; BeforeBorrow later replaces it with the rectangle's own size.
    if (auto* rt = dynamic_cast<engine::RectTransform*>(transform())) size = rt->sizeDelta();
    SetGraphicVerticesDirty();
}

UIVertexList* UIImageMirror::ModifyVertices(UIVertexList& list) {
    engine::Image* img = image();
    if (!img || img->type() != engine::Image::Type::Simple) return &list;
    const size_t n = list.size();
    const float w = size.x, h = size.y;
    switch (mirrorMode) {
    case MirrorModeType::Horizontal:
        list.reserve(2 * n);
        // With w = 100 and a quad from 0 to 100, this pulls the right corners to 50. The next call
        // sends the copy's left corners to 100 and its right corners to 50, which reverses the
        // picture.
        MirrorRange(list, 0, n, 0, 0, -w / 2, 0, true);
        MirrorRange(list, n, 2 * n, w, 0, -w / 2, 0, false);
        break;
    case MirrorModeType::Vertical:
        list.reserve(2 * n);
        MirrorRange(list, 0, n, 0, 0, 0, h / 2, true);
        MirrorRange(list, n, 2 * n, 0, -h, 0, h / 2, false);
        break;
    default:
        list.reserve(4 * n);
        // The first three calls each leave an unshifted copy for the one after, taking the list
        // from n to 4n vertices; the last must not append.
        MirrorRange(list, 0, n, 0, 0, -w / 2, h / 2, true);
        MirrorRange(list, n, 2 * n, w, 0, -w / 2, h / 2, true);
        MirrorRange(list, 2 * n, 3 * n, 0, -h, -w / 2, h / 2, true);
        MirrorRange(list, 3 * n, 4 * n, w, -h, -w / 2, h / 2, false);
        break;
    }
    return &list;
}

float UIImageMirror::preferredWidth() const {
    engine::Image* img = image();
    if (!img) return 0;
    const bool twice = mirrorMode == MirrorModeType::Horizontal || mirrorMode == MirrorModeType::Quad;
    return twice ? 2 * img->preferredWidth() : img->preferredWidth();
}

float UIImageMirror::preferredHeight() const {
    engine::Image* img = image();
    if (!img) return 0;
    const bool twice = mirrorMode == MirrorModeType::Vertical || mirrorMode == MirrorModeType::Quad;
    return twice ? 2 * img->preferredHeight() : img->preferredHeight();
}

void UIImageMirror::DeclareFields(engine::FieldList<UIImageMirror>& f) {
    f.Add("mirrorMode", &UIImageMirror::mirrorMode);
}

void UIFlippable::ModifyMesh(engine::MeshBuilder& mesh) {
    auto* rt = dynamic_cast<engine::RectTransform*>(transform());
    if (!rt) return;
    const engine::Vector2 c = rt->rect().center();
    engine::UIVertex v;
    for (int i = 0; i < mesh.VertexCount(); ++i) {
        mesh.GetVertex(i, v);
        // With c.x = 10, a vertex at 25 lands at -5.
        if (horizontal) v.position.x = 2 * c.x - v.position.x;
        if (veritical) v.position.y = 2 * c.y - v.position.y;
        mesh.SetVertex(i, v);
    }
}

void UIFlippable::DeclareFields(engine::FieldList<UIFlippable>& f) {
    f.Add("horizontal", &UIFlippable::horizontal).Add("veritical", &UIFlippable::veritical);
}

} // namespace Kalvora
