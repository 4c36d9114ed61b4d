#pragma once
// Internal: how activation, enabling and destruction drive the life-cycle hooks.
#include <exception>

#include "engine/support/Console.h"

namespace engine {

class Component;
class GameObject;
class Behaviour;
class Object;

namespace lifecycle {

// Runs one hook; an error is logged with its full text and the caller goes on.
template <class F> void Guard(const Object* context, F&& hook) {
    try {
        hook();
    } catch (const std::exception& e) {
        Console::LogException(e, context);
    } catch (...) {
        Console::LogError("Unknown error in an engine callback", context);
    }
}

// A component of a live, active object: Awake once, then enable when it is enabled.
void Activate(Component* component);
// The component leaves the live part of the scene (or is disabled).
void Deactivate(Component* component, bool stopTasks);
// Applies a change of liveness to every object in the hierarchy under `root` that is
// active in its own right.
void SetHierarchyLive(GameObject* root, bool live);
// OnDestroy once (if awoken), marks destroyed. Does not detach.
void DestroyComponent(Component* component);

} // namespace lifecycle
} // namespace engine
