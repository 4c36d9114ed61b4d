#pragma once
// The small interfaces through which the canvas update reaches the components of a UI object.
// Components of a graphic's object that implement them are called in component order.
#include "engine/math/Vector.h"

namespace engine {

class Camera;
class Material;
class MeshBuilder;
class Transform;

// Rewrites the mesh a graphic built (mesh effects).
class IMeshModifier {
  public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(MeshBuilder& mesh) = 0;
};

// Takes the material so far and returns the one to use; the fold starts from the graphic's
// material. Disabled modifiers are asked too: each decides what being disabled means.
class IMaterialModifier {
  public:
    virtual ~IMaterialModifier() = default;
    virtual Material* GetModifiedMaterial(Material* baseMaterial) = 0;
};

// Accepts or rejects a raycast at a screen point; the event camera is null for an overlay.
class ICanvasRaycastFilter {
  public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const = 0;
};

// An element of the layout rebuild queue (the layout system fills the queue).
class ICanvasElement {
  public:
    virtual ~ICanvasElement() = default;
    virtual void Rebuild() = 0;
    virtual Transform* elementTransform() const = 0;
    // A destroyed element is skipped.
    virtual bool IsElementDestroyed() const = 0;
};

} // namespace engine
