/*
 * Walks the object tree depth first and appends each object's line to one shared string, so a
 * parent's line is complete before its children start. Components are read twice per object,
 * canvases before graphics.
 */
#include "engine/ui/UIDump.h"

#include <algorithm>
#include <cstdio>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {
// Zeros go first, then a bare point: 1.50 gives 1.5, and 100.00 gives 100 because stripping stops
// at the point. A small negative such as -0.001 prints as -0.00, shrinks to -0 and is returned as
// 0, so the sign of a rounding error cannot fail a comparison.
std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", double(v));
    std::string s = buf;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

std::string Rect4(float x, float y, float w, float h) {
    return "(" + Num(x) + ", " + Num(y) + ", " + Num(w) + ", " + Num(h) + ")";
}

void DumpObject(const GameObject* go, int depth, std::string& out) {
    out.append(size_t(depth) * 2, ' ');
    out += go->name();
    out += go->activeSelf() ? " [on/" : " [off/";
    out += go->activeInHierarchy() ? "on]" : "off]";
    out += " #" + std::to_string(go->transform()->GetSiblingIndex());
    if (auto* rt = dynamic_cast<const RectTransform*>(go->transform())) {
        Canvas* canvas = FindEnabledCanvas(go);
        Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
        // Without an enabled canvas the space passed is null.
        Rect r = RectTransformUtility::RectInSpace(rt, root ? root->transform() : nullptr);
        out += " rect=" + Rect4(r.x, r.y, r.width, r.height);
    }
    // A separate pass keeps the order ahead of the graphics, whatever the component order.
    for (auto& comp : go->components()) {
        if (comp->IsDestroyed()) continue;
        if (auto* canvas = dynamic_cast<const Canvas*>(comp.get()))
            out += " order=" + std::to_string(canvas->sortingOrder());
    }
    for (auto& comp : go->components()) {
        auto* g = dynamic_cast<const Graphic*>(comp.get());
        if (!g || g->IsDestroyed()) continue;
        out += " graphic enabled=";
        out += g->enabled() ? "1" : "0";
        const Color& col = g->color();
        out += " color=RGBA(" + Num(col.r) + ", " + Num(col.g) + ", " + Num(col.b) + ", " + Num(col.a) + ")";
        g->DumpDetails(out);
    }
    out += '\n';
    Transform* t = go->transform();
    // Inactive children are written too.
    for (int i = 0; i < t->childCount(); ++i)
        DumpObject(t->GetChild(i)->gameObject(), depth + 1, out);
}
} // namespace

std::string DumpHierarchy(const GameObject* root) {
    std::string out;
    // A null root gives an empty string.
    if (root) DumpObject(root, 0, out);
    return out;
}

} // namespace engine
