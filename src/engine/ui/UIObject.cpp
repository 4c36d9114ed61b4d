/*
 * Builds an object with a RectTransform, then links it under the parent or hands it to the scene;
 * the returned pointer does not own it.
 */
#include "engine/ui/UIObject.h"

#include <memory>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

GameObject* CreateUIObject(const std::string& name, Transform* parent) {
    auto go = std::make_shared<GameObject>(name);
    go->AttachComponent(std::make_shared<RectTransform>());
    GameObject* raw = go.get();
    if (parent)
        raw->transform()->SetParent(parent, false);
    else
        GameObject::AddToScene(std::move(go));
    return raw;
}

} // namespace engine
