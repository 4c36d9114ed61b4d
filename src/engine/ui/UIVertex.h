#pragma once
// The UI's vertex record. The default vertex: position (0, 0, 0), normal (0, 0, -1) facing
// the viewer, opaque white colour, all four uv channels (0, 0), tangent (1, 0, 0, -1).
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {

struct UIVertex {
    Vector3 position{0, 0, 0};
    Vector3 normal{0, 0, -1};
    Color32 color{255, 255, 255, 255};
    Vector2 uv0{0, 0};
    Vector2 uv1{0, 0};
    Vector2 uv2{0, 0};
    Vector2 uv3{0, 0};
    Vector4 tangent{1, 0, 0, -1};

    static const UIVertex simpleVert;
};

inline const UIVertex UIVertex::simpleVert{};

} // namespace engine
