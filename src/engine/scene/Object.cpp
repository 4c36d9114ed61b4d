#include "engine/scene/Object.h"

#include <atomic>

#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/support/Console.h"

namespace engine {

namespace {
std::atomic<int> g_nextInstanceId{1};
int ResolveContextId(const Object* o) {
    return o->GetInstanceID();
}
int NextId() {
    static const bool installed = (Console::InstallContextResolver(&ResolveContextId), true);
    (void)installed;
    return g_nextInstanceId.fetch_add(1);
}
} // namespace

Object::Object() : instanceId_(NextId()) {}
Object::Object(std::string name) : instanceId_(NextId()), name_(std::move(name)) {}
Object::~Object() = default;

std::string Object::ToString() const {
    return name() + " (" + std::to_string(instanceId_) + ")";
}

bool Object::DestroyNow() {
    return true;
}

void Object::Destroy(Object* object, float delay) {
    if (!IsAlive(object)) return;
    if (auto* world = World::TryCurrent()) {
        world->QueueDestroy(object, delay);
    } else {
        DestroyImmediate(object);
    }
}

void Object::DestroyImmediate(Object* object) {
    if (!IsAlive(object)) return;
    // Keep the object in memory until the end of the frame even when its owner lets go now.
    auto keep = object->weak_from_this().lock();
    object->destroying_ = true;
    if (!object->DestroyNow()) {
        object->destroying_ = false;
        return;
    }
    object->MarkDestroyed();
    if (keep) {
        if (auto* world = World::TryCurrent()) world->Graveyard(std::move(keep));
    }
}

void Object::DontDestroyOnLoad(Object* object) {
    if (!IsAlive(object)) return;
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go) {
        if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject();
    }
    if (!go) return;
    if (go->Parent()) {
        Console::LogWarning(
            "DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    Scene* from = go->scene();
    Scene* to = SceneManager::PersistentScene();
    if (!from || !to || from == to) return;
    auto owned = from->RemoveRoot(go);
    if (owned) to->AddRoot(std::move(owned));
}

} // namespace engine
