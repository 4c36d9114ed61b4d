/*
 * Creates data objects by type or by name and drives their four hooks from two flags. Creation
 * leads through NotifyLoaded to Awake and OnEnable; DestroyNow goes through NotifyUnloaded to
 * OnDisable and then OnDestroy.
 */
#include "engine/assets/ScriptableObject.h"

#include "engine/scene/Lifecycle.h"
#include "engine/support/Console.h"

namespace engine {

ScriptableObject::ScriptableObject() = default;
ScriptableObject::~ScriptableObject() = default;

std::shared_ptr<ScriptableObject> ScriptableObject::CreateInstance(const Type* type) {
    const Type* base = Type::Of<ScriptableObject>();
    if (!type || !base->IsAssignableFrom(type) || type->IsAbstract()) {
        Console::LogError(
            std::string("Instance of ") + (type ? type->FullName() : "null") +
            " couldn't be created because it is not a ScriptableObject type that can be created.");
        return nullptr;
    }
    auto object = std::dynamic_pointer_cast<ScriptableObject>(type->CreateInstance());
    if (!object) return nullptr;
    object->NotifyLoaded();
    return object;
}

std::shared_ptr<ScriptableObject> ScriptableObject::CreateInstance(std::string_view typeName) {
    const Type* type = Type::Find(typeName);
    if (!type) {
        Console::LogError("Instance of " + std::string(typeName) +
                          " couldn't be created: the type is unknown.");
        return nullptr;
    }
    return CreateInstance(type);
}

void ScriptableObject::NotifyLoaded() {
    if (IsDestroyed() || enabled_) return;
    // awoken_ is not set back on unload, so load, unload, load gives Awake, OnEnable, OnDisable,
    // OnEnable.
    if (!awoken_) {
        awoken_ = true;
        lifecycle::Guard(this, [&] { Awake(); });
    }
    // Set before the hook, so a NotifyLoaded call from inside OnEnable returns at once instead of
    // recursing.
    enabled_ = true;
    lifecycle::Guard(this, [&] { OnEnable(); });
}

void ScriptableObject::NotifyUnloaded() {
    if (!enabled_) return;
    enabled_ = false;
    lifecycle::Guard(this, [&] { OnDisable(); });
}

bool ScriptableObject::DestroyNow() {
    NotifyUnloaded();
    // An object that never went through NotifyLoaded gets no OnDestroy, just as it got no Awake.
    if (awoken_) lifecycle::Guard(this, [&] { OnDestroy(); });
    return true;
}

} // namespace engine
