/*
 * Runs a mesh through a borrowed vertex list and gives subclasses the measurements they need.
 * ModifyMesh drives the sequence and calls the subclass hooks around it; FindArea and UsableExtent
 * are there for ModifyVertices to call.
 */
#include "ui_visuals/UIMeshEffect.h"

#include <cmath>

#include "engine/data/Type.h"
#include "engine/scene/Transform.h"

namespace Kalvora {

namespace {
std::unique_ptr<UIVertexList>& Slot() {
    static std::unique_ptr<UIVertexList> slot;
    return slot;
}
} // namespace

std::unique_ptr<UIVertexList> UIVertexListPool::Get() {
    // Moving out empties the slot, so a borrow nested inside another gets a fresh list. Whichever
    // list is released first is kept, and the later one is freed.
    if (auto& slot = Slot()) return std::move(slot);
    return std::make_unique<UIVertexList>();
}

void UIVertexListPool::Release(std::unique_ptr<UIVertexList> list) {
    auto& slot = Slot();
    if (!slot) slot = std::move(list);
}

void UIVertexListPool::ResetForTest() {
    Slot().reset();
}

bool UsableExtent(float length) {
    // The finite test also rejects NaN, which passes the comparison with zero. Negative lengths
    // are accepted.
    return length != 0 && std::isfinite(length);
}

void UIStreamMeshEffect::ModifyMesh(engine::MeshBuilder& mesh) {
    if (!IsActive()) return;
    if (mesh.VertexCount() < 1) return;
    BeforeBorrow();
    std::unique_ptr<UIVertexList> list = UIVertexListPool::Get();
    mesh.GetTriangleStream(*list);
    if (UIVertexList* result = ModifyVertices(*list)) {
        // The vertices now live in the list, so the builder can be emptied before they are added
        // back.
        mesh.Clear();
        mesh.AddTriangleStream(*result);
    }
    AfterRebuild();
    UIVertexListPool::Release(std::move(list));
}

UIEffectArea UIStreamMeshEffect::VertexExtent(const UIVertexList& list) {
    UIEffectArea a;
    if (list.empty()) return a;
    // Starting from real vertices instead of zero keeps the origin out of the extent: x from 10 to
    // 30 gives width 20, not 30.
    a.topLeft = {list.front().position.x, list.front().position.y};
    a.bottomRight = {list.back().position.x, list.back().position.y};
    for (const auto& v : list) {
        const float x = v.position.x, y = v.position.y;
        if (x < a.topLeft.x) a.topLeft.x = x;
        if (y > a.topLeft.y) a.topLeft.y = y;
        if (x > a.bottomRight.x) a.bottomRight.x = x;
        if (y < a.bottomRight.y) a.bottomRight.y = y;
    }
    a.width = a.bottomRight.x - a.topLeft.x;
    a.height = a.topLeft.y - a.bottomRight.y;
    return a;
}

UIEffectArea UIStreamMeshEffect::FindArea(bool fullRect, const UIVertexList& list) const {
    if (!fullRect) return VertexExtent(list);
    UIEffectArea a;
    // Without a rect transform the area is empty, which every effect treats as degenerate.
    if (auto* rt = dynamic_cast<engine::RectTransform*>(transform())) {
        engine::Rect r = rt->rect();
        a.topLeft = {r.xMin(), r.yMax()};
        a.bottomRight = {r.xMax(), r.yMin()};
        a.width = a.bottomRight.x - a.topLeft.x;
        a.height = a.topLeft.y - a.bottomRight.y;
    }
    return a;
}

} // namespace Kalvora
