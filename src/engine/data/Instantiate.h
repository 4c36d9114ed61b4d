#pragma once
// Copies of scene objects and assets.
//
// Instantiate deep-copies a hierarchy (a template or a live object): every component with its
// serialized fields, scene references into the copied tree remapped to the copy (references
// outside it kept), asset references shared. The copy's root is named "<name>(Clone)". It
// joins the active scene (or `parent`), then the object model's activation runs the creation
// and enable steps on its active parts in hierarchy order; inactive parts wait for their
// activation. Components of an unregistered type cannot be copied: the call is refused with an
// error line and returns null, leaving nothing behind.
#include <memory>
#include <type_traits>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

// A root at the original's world position and rotation (its local scale).
GameObject* Instantiate(const GameObject* original);
// Under `parent` (null: a root). worldPositionStays keeps the original's world placement,
// otherwise its local placement is taken relative to the parent.
GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays = false);
// At the given world position and rotation, under `parent` when given.
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// A component: its object is copied and the copy's matching component returned.
Component* InstantiateComponent(const Component* original, Transform* parent, bool worldPositionStays,
                                const Vector3* position, const Quaternion* rotation);
template <class T, class = std::enable_if_t<std::is_base_of_v<Component, T>>>
T* Instantiate(const T* original, Transform* parent = nullptr, bool worldPositionStays = false) {
    return static_cast<T*>(InstantiateComponent(original, parent, worldPositionStays, nullptr, nullptr));
}
template <class T, class = std::enable_if_t<std::is_base_of_v<Component, T>>>
T* Instantiate(const T* original, const Vector3& position, const Quaternion& rotation,
               Transform* parent = nullptr) {
    return static_cast<T*>(InstantiateComponent(original, parent, false, &position, &rotation));
}

// A copy of a non-scene object (material, mesh, data asset...) named "<name>(Clone)"; null
// (and an error line) when its type cannot be copied. A game object or component is copied
// as Instantiate(original) does.
std::shared_ptr<Object> Instantiate(const Object& asset);

// An inert copy outside every scene (no hook runs), with the original's name; null (and an
// error line) when refused.
std::shared_ptr<GameObject> CloneDetached(const GameObject& original);

// Moves an inert root into the active scene, or under `parent`, without running any hook;
// the caller activates it afterwards. The root must be inactive (activeSelf false).
void AttachDetachedRoot(const std::shared_ptr<GameObject>& root, Transform* parent, bool worldPositionStays);

} // namespace engine
