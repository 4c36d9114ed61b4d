#pragma once
// Look-ups across the loaded scenes, and the editor's value-change call.
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

// Every component of kind T on an object active in the hierarchy of a loaded scene (the
// persistent one last), scenes in load order, each in hierarchy order. Disabled behaviours
// on active objects are included, as the engine's look-up does.
template <class T> std::vector<T*> FindObjectsOfType() {
    std::vector<T*> out;
    auto visit = [&out](const Scene* scene) {
        if (!scene || !scene->isLoaded()) return;
        for (GameObject* root : scene->GetRootGameObjects())
            for (T* t : root->GetComponentsInChildren<T>(false))
                if (!t->IsDestroyed()) out.push_back(t);
    };
    Scene* persistent = SceneManager::PersistentScene();
    for (int i = 0; i < SceneManager::sceneCount(); ++i) {
        Scene* scene = SceneManager::GetSceneAt(i);
        if (scene == persistent) persistent = nullptr;
        visit(scene);
    }
    visit(persistent);
    return out;
}

// A component told that one of its authored values changed in the editor. Nothing in the
// player calls it; tests stand in for the editor with Editor::ValueChanged.
class IValueChangeHandler {
  public:
    virtual ~IValueChangeHandler() = default;
    virtual void OnValidate() = 0;
};

namespace Editor {
// Calls OnValidate on `component` when it handles the call and is not destroyed.
inline void ValueChanged(Component* component) {
    auto* handler = dynamic_cast<IValueChangeHandler*>(component);
    if (handler && component && !component->IsDestroyed()) handler->OnValidate();
}
} // namespace Editor

} // namespace engine
