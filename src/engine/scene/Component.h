#pragma once
#include <cstdint>
// Components and behaviours. A component belongs to exactly one game object, which owns it.
//
// Life cycle of a Behaviour (the engine calls these; see docs/frame-order.md):
// - Awake: once, when the component's object is first active in the hierarchy of a scene
//   (synchronously inside AddComponent, Instantiate or the activation that makes it active).
// - OnEnable / OnDisable: each time it becomes or stops being active and enabled.
// - Start: once, before its first Update, at the start phase of the next frame step.
// - Update / LateUpdate / FixedUpdate: every frame (fixed step) while active and enabled.
// - OnDestroy: once, when destroyed, if Awake ran.
// - OnTransformParentChanged: for the moved object and each of its descendants.
// - OnApplicationFocus / OnApplicationPause / OnApplicationQuit: raised by Application.
// Templates (objects outside every scene) run none of these.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {

class GameObject;
class Transform;
class Coroutine;
class Routine;
class Component;
class Behaviour;
namespace lifecycle {
void Activate(Component*);
void Deactivate(Component*, bool);
void DestroyComponent(Component*);
} // namespace lifecycle

class Component : public Object {
  public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const override;
    void SetName(std::string name) override;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    // Engine hooks for every component kind (behaviours get the full set below).
    virtual void Awake() {}
    virtual void OnDestroy() {}
    virtual void OnTransformParentChanged() {}

  protected:
    bool DestroyNow() override;

  private:
    friend class GameObject;
    friend class World;
    friend void lifecycle::Activate(Component*);
    friend void lifecycle::Deactivate(Component*, bool);
    friend void lifecycle::DestroyComponent(Component*);
    GameObject* gameObject_ = nullptr;
    bool awoken_ = false;
};

class Behaviour : public Component {
  public:
    Behaviour();
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Active in the hierarchy of a scene and enabled.
    bool isActiveAndEnabled() const { return registered_; }

    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnApplicationFocus(bool /*focus*/) {}
    virtual void OnApplicationPause(bool /*pause*/) {}
    virtual void OnApplicationQuit() {}

    // Starts a resumable task hosted on this behaviour; its first step runs inside this call.
    // Returns null (and logs an error) when the object is not active.
    std::shared_ptr<Coroutine> StartCoroutine(Routine routine);
    void StopCoroutine(const std::shared_ptr<Coroutine>& coroutine);
    void StopAllCoroutines();

  private:
    friend class World;
    friend class GameObject;
    friend void lifecycle::Activate(Component*);
    friend void lifecycle::Deactivate(Component*, bool);
    bool enabled_ = true;
    bool registered_ = false; // in the world's update list (active and enabled)
    bool started_ = false;
    bool startQueued_ = false;
    uint8_t frameHooks_ = 0xff; // the per-frame hooks this type overrides (set by the world)
    size_t updateIndex_ = 0;
};

} // namespace engine

#include "engine/scene/GameObject.h"

namespace engine {
template <class T> T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInParent<T>(includeInactive) : nullptr;
}
} // namespace engine
