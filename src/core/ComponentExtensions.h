#pragma once
// Helpers over the engine's object model: get-or-add and presence tests of components, a
// component search up the whole parent chain, layers over a hierarchy, and finding
// descendants by path or name. "Missing" is the engine's null test: null or destroyed.
// Main thread only.
#include <string>
#include <string_view>

#include "engine/data/Type.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/support/Console.h"
#include "engine/support/Errors.h"

namespace Kalvora {

namespace detail {
// The object behind a component or scene object argument; a missing one is a null-object error.
engine::GameObject* OwnerOf(const engine::Component* obj);
engine::GameObject* OwnerOf(const engine::GameObject* obj);
} // namespace detail

class GameObjectExtensions {
  public:
    template <class T> static T* GetOrAddComponent(engine::GameObject* obj) {
        auto* go = detail::OwnerOf(obj);
        if (auto* existing = go->GetComponent<T>()) return existing;
        return go->AddComponent<T>();
    }
    template <class T> static bool HasComponent(const engine::GameObject* obj) {
        return detail::OwnerOf(obj)->GetComponent<T>() != nullptr;
    }
    template <class T> static T* GetComponentInParentHard(const engine::GameObject* obj) {
        engine::Assert(engine::IsAlive(obj), "GetComponentInParentHard: the object is missing");
        return FromTransformUp<T>(detail::OwnerOf(obj)->transform());
    }
    // The forms with the type as a value: the first live component that is a `type`, else a
    // new one (ArgumentException when `type` is not a creatable component type).
    static engine::Component* GetOrAddComponent(engine::GameObject* obj, const engine::Type* type);
    static bool HasComponent(const engine::GameObject* obj, const engine::Type* type);
    // Sets the layer of obj and of every descendant, depth first, inactive ones included.
    static void SetLayerRecursively(engine::GameObject* obj, int layer);

    // First component of type T on the transform or any parent, active or not.
    template <class T> static T* FromTransformUp(const engine::Transform* start) {
        for (const engine::Transform* t = start; t; t = t->parent())
            if (auto* found = t->gameObject()->GetComponent<T>()) return found;
        return nullptr;
    }
};

class ComponentExtensions {
  public:
    template <class T> static T* GetOrAddComponent(engine::Component* obj) {
        return GameObjectExtensions::GetOrAddComponent<T>(detail::OwnerOf(obj));
    }
    // A newly added component is marked don't-save (hide flags 52); an existing one is
    // returned unchanged.
    template <class T> static T* GetOrAddComponentDontSave(engine::Component* obj) {
        auto* go = detail::OwnerOf(obj);
        if (auto* existing = go->GetComponent<T>()) return existing;
        T* added = go->AddComponent<T>();
        added->SetHideFlags(engine::HideFlags::DontSave);
        return added;
    }
    template <class T> static bool HasComponent(const engine::Component* obj) {
        return detail::OwnerOf(obj)->GetComponent<T>() != nullptr;
    }
    static engine::Component* GetOrAddComponent(engine::Component* obj, const engine::Type* type) {
        return GameObjectExtensions::GetOrAddComponent(detail::OwnerOf(obj), type);
    }
    static bool HasComponent(const engine::Component* obj, const engine::Type* type) {
        return GameObjectExtensions::HasComponent(detail::OwnerOf(obj), type);
    }
    template <class T> static T* GetComponentInParentHard(const engine::Component* obj) {
        engine::Assert(engine::IsAlive(obj), "GetComponentInParentHard: the component is missing");
        return GameObjectExtensions::FromTransformUp<T>(detail::OwnerOf(obj)->transform());
    }
};

class TransformExtensions {
  public:
    static void SetPosition(engine::Transform* transform, float x, float y, float z);
    static void SetLocalPosition(engine::Transform* transform, float x, float y, float z);
    static void SetLocalScale(engine::Transform* transform, float x, float y, float z);

    // Walks the '/'-separated pieces of path from trans, each selecting the first direct
    // child (active or not) of exactly that name; empty pieces count. The empty path gives
    // trans itself; a piece that matches no child gives null.
    static engine::Transform* FindHard(engine::Transform* trans, std::string_view path);

    // Pre-order depth-first search starting with trans itself: the first transform whose
    // name equals one of the names exactly.
    static engine::Transform* FindByName(engine::Transform* trans, std::string_view name);
    static engine::Transform* FindByName(engine::Transform* trans, std::string_view name1,
                                         std::string_view name2);
    static engine::Transform* FindByName(engine::Transform* trans, std::string_view name1,
                                         std::string_view name2, std::string_view name3);
};

} // namespace Kalvora
