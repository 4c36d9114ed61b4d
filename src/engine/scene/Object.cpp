/*
 * Gives engine objects their ids, readable type names and two-step destruction. Destroy hands the
 * object to the current World's queue, while DestroyImmediate runs the virtual DestroyNow, marks
 * the object destroyed and parks its memory with the World. DontDestroyOnLoad moves a root between
 * scenes by passing its ownership along.
 */
#include "engine/scene/Object.h"

#include <atomic>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/support/Console.h"

namespace engine {

namespace {
// Starts at 1 because Ref uses id 0 for an empty handle.
std::atomic<int> g_nextInstanceId{1};
int ResolveContextId(const Object* o) {
    return o->GetInstanceID();
}
int NextId() {
    // The static's initializer runs once, so the first object constructed installs the Console
    // resolver.
    static const bool installed = (Console::InstallContextResolver(&ResolveContextId), true);
    (void)installed;
    return g_nextInstanceId.fetch_add(1);
}
} // namespace

Object::Object() : instanceId_(NextId()) {}
Object::Object(std::string name) : instanceId_(NextId()), name_(std::move(name)) {}
Object::~Object() = default;

std::string Object::ToString() const {
    return name() + " (" + TypeNameOf(*this) + ")";
}

std::string TypeNameOf(const Object& object) {
    const char* mangled = typeid(object).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                 std::free);
    std::string name = status == 0 && plain ? plain.get() : mangled;
    // The class's own name: namespaces dropped (template arguments are kept as they stand).
    const size_t open = name.find('<');
    // Searching back from the first '<' leaves template arguments alone: "a::Box<b::C>" becomes
    // "Box<b::C>". Without a '<', open is npos and the whole name is searched.
    const size_t colons = name.rfind("::", open);
    if (colons != std::string::npos) name.erase(0, colons + 2);
    return name;
}

bool Object::DestroyNow() {
    return true;
}

void Object::Destroy(Object* object, float delay) {
    if (!IsAlive(object)) return;
    if (auto* world = World::TryCurrent()) {
        world->QueueDestroy(object, delay);
    } else {
        // With no World there is no queue, so the delay is ignored.
        DestroyImmediate(object);
    }
}

void Object::DestroyImmediate(Object* object) {
    if (!IsAlive(object)) return;
    // Keep the object in memory until the end of the frame even when its owner lets go now.
    auto keep = object->weak_from_this().lock();
    object->destroying_ = true;
    // A refusal clears the flag again, so IsBeingDestroyed does not stay true on a living object.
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
    // RemoveRoot hands over the owning pointer, so the object survives between the two lists.
    auto owned = from->RemoveRoot(go);
    if (owned) to->AddRoot(std::move(owned));
}

} // namespace engine
