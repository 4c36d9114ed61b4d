#pragma once
// Helpers over engine assets: whether a texture format carries alpha, and a deep copy of a
// mesh.
#include <memory>

#include "engine/assets/Mesh.h"
#include "engine/assets/Texture.h"

namespace Kalvora {

class Texture2DExtensions {
  public:
    static bool HasAlpha(engine::TextureFormat format);
    // A missing texture is a null-object error.
    static bool HasAlpha(const engine::Texture2D* texture);
};

class MeshExtensions {
  public:
    // A new mesh named origin's name + " (Clone)" with every channel, the sub-meshes (each
    // with its own triangles), bounds, bone weights and bind poses copied.
    static std::shared_ptr<engine::Mesh> Duplicate(const engine::Mesh* origin);
};

} // namespace Kalvora
