#pragma once
// The record of what a graphic last handed to its canvas: the mesh (vertices and triangle
// indices), the material for rendering and texture, and the clipping and culling state the
// canvas update gave it. Counters let tests see how often each part was rebuilt.
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "engine/math/Rect.h"
#include "engine/ui/UIVertex.h"

namespace engine {

struct CanvasRenderer {
    std::vector<UIVertex> vertices;
    std::vector<int> indices;
    Ref<Material> material;
    Ref<Texture> texture;
    bool cull = false;
    bool hasRectClipping = false;
    Rect clipRect;
    int meshRebuilds = 0;
    int materialRebuilds = 0;

    void EnableRectClipping(const Rect& rect) {
        clipRect = rect;
        hasRectClipping = true;
    }
    void DisableRectClipping() {
        clipRect = Rect::zero;
        hasRectClipping = false;
    }
    void Clear() {
        vertices.clear();
        indices.clear();
    }
};

} // namespace engine
