#pragma once
// A scene object: active flag, layer, tag and an ordered list of components, the transform
// first. It owns its components and (through its transform) its children.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {

class Component;
class Transform;
class Scene;

class GameObject : public Object {
  public:
    explicit GameObject(std::string name = "New Game Object");
    ~GameObject() override;

    // Creates a root object in the active scene (live: life-cycle hooks run).
    static GameObject* Create(const std::string& name = "New Game Object");
    // Creates an inert object outside every scene (a template root or part of one).
    static std::shared_ptr<GameObject> CreateDetached(const std::string& name = "New Game Object");
    // Makes a detached root a root of `scene` (the active scene when null); its active parts
    // come alive as on activation.
    static void AddToScene(std::shared_ptr<GameObject> root, Scene* scene = nullptr);
    // First active object with that name in the loaded scenes (a path "a/b" walks children).
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

    Transform* transform() const { return transform_; }
    Scene* scene() const;
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    int layer() const { return layer_; }
    void SetLayer(int layer); // 0..31
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    // Live in a scene (not a template) and active in the hierarchy.
    bool IsLive() const;

    // A kind with a static AddRequired(GameObject&) adds its companions there first.
    template <class T, class... Args> T* AddComponent(Args&&... args) {
        if constexpr (requires(GameObject & g) { T::AddRequired(g); }) T::AddRequired(*this);
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component));
        return raw;
    }
    // Adds an already constructed component (by runtime type creation, cloning, loading).
    Component* AttachComponent(std::shared_ptr<Component> component);

    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->IsDestroyed()) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->IsDestroyed()) out.push_back(t);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitHierarchy([&](const GameObject* go) {
            if (!includeInactive && !go->activeInHierarchy()) return false;
            found = go->GetComponent<T>();
            return found != nullptr;
        });
        return found;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitHierarchy([&](const GameObject* go) {
            if (!includeInactive && !go->activeInHierarchy()) return false;
            for (auto* t : go->GetComponents<T>())
                out.push_back(t);
            return false;
        });
        return out;
    }
    template <class T> T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* go = this; go; go = go->Parent()) {
            if (!includeInactive && !go->activeInHierarchy()) continue;
            if (auto* t = go->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const GameObject* go = this; go; go = go->Parent()) {
            if (!includeInactive && !go->activeInHierarchy()) continue;
            for (auto* t : go->GetComponents<T>())
                out.push_back(t);
        }
        return out;
    }

    // Depth-first, pre-order walk of this object and its descendants; the visitor returns
    // true to stop. Inactive branches are walked too (the visitor decides).
    void VisitHierarchy(const std::function<bool(const GameObject*)>& visit) const;
    GameObject* Parent() const;

    std::string ToString() const override;

    // Called once when this object (or an ancestor) is destroyed, then dropped; one per
    // object, empty for none. Lets an owner of parked objects notice their destruction
    // without polling them.
    void SetDestroyedHook(std::function<void()> hook) { destroyedHook_ = std::move(hook); }

  protected:
    bool DestroyNow() override;

  private:
    static std::shared_ptr<GameObject> MakeObject(const std::string& name);
    friend class Transform;
    friend class World;
    friend class Scene;
    friend class Component;
    std::vector<std::shared_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr; // set on roots; children ask their root
    bool activeSelf_ = true;
    int layer_ = 0;
    std::string tag_ = "Untagged";
    std::function<void()> destroyedHook_;
};

} // namespace engine
