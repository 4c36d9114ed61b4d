/*
 * Turns changes of activity into life cycle hooks and keeps the world's lists in step with them.
 * SetEnabled and the hierarchy walk both end in Activate or Deactivate, which register or
 * unregister a behaviour and call its hooks through Guard. The flags awoken_, registered_ and
 * startQueued_ are set around those hooks so that hooks which change activity themselves do not
 * cause repeated calls.
 */
#include "engine/scene/Component.h"

#include <algorithm>

#include "engine/runtime/World.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Transform.h"
#include "engine/support/Console.h"
#include "engine/support/InlineList.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

// Returns a reference, so a component without an object needs a static string to refer to.
const std::string& Component::name() const {
    static const std::string empty;
    return gameObject_ ? gameObject_->name() : empty;
}
void Component::SetName(std::string name) {
    if (gameObject_) gameObject_->SetName(std::move(name));
}
const std::string& Component::tag() const {
    static const std::string untagged = "Untagged";
    return gameObject_ ? gameObject_->tag() : untagged;
}
bool Component::CompareTag(const std::string& tag) const {
    return this->tag() == tag;
}

// Refuses a Transform while its object is alive, since the object relies on it for its place in
// the hierarchy. Otherwise OnDisable comes before OnDestroy, and the list entry goes last.
bool Component::DestroyNow() {
    if (dynamic_cast<Transform*>(this) && gameObject_ && !gameObject_->IsDestroyed()) {
        Console::LogError(
            "Can't destroy Transform component of '" + gameObject_->name() +
            "'. If you want to destroy the game object, please call 'Destroy' on the game object instead.");
        return false;
    }
    lifecycle::Deactivate(this, true);
    lifecycle::DestroyComponent(this);
    if (gameObject_) {
        auto& list = gameObject_->components_;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == this; });
        if (it != list.end()) {
            // The graveyard takes a reference before the erase, which could otherwise free this
            // component inside its own method.
            if (auto* world = World::TryCurrent()) world->Graveyard(*it);
            list.erase(it);
        }
    }
    return true;
}

Behaviour::Behaviour() = default;
Behaviour::~Behaviour() = default;

// The flag is stored even when the object is not live; Activate reads it once the object becomes
// live. Disabling passes false, so tasks hosted here keep running.
void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (IsDestroyed() || !gameObject() || !gameObject()->IsLive()) return;
    if (enabled)
        lifecycle::Activate(this);
    else
        lifecycle::Deactivate(this, false);
}

// Needs a live object but not an enabled behaviour, so a disabled one can still host tasks.
std::shared_ptr<Coroutine> Behaviour::StartCoroutine(Routine routine) {
    if (!gameObject() || !gameObject()->IsLive() || IsDestroyed()) {
        Console::LogError(
            "Coroutine couldn't be started because the the game object '" + name() + "' is inactive!", this);
        return nullptr;
    }
    return World::Current().StartCoroutine(this, std::move(routine));
}

void Behaviour::StopCoroutine(const std::shared_ptr<Coroutine>& coroutine) {
    if (!coroutine || coroutine->host() != this) return;
    World::Current().StopCoroutine(coroutine);
}

void Behaviour::StopAllCoroutines() {
    if (auto* world = World::TryCurrent()) world->StopCoroutines(this);
}

namespace lifecycle {

// Awake runs even for a disabled behaviour; the enabled test comes after it.
void Activate(Component* component) {
    if (component->IsDestroyed()) return;
    if (!component->awoken_) {
        component->awoken_ = true;
        Guard(component, [&] { component->Awake(); });
        // Awake may have destroyed the component or deactivated its object, so both are checked
        // again.
        if (component->IsDestroyed() || !component->gameObject()->IsLive()) return;
    }
    auto* b = dynamic_cast<Behaviour*>(component);
    if (!b || !b->enabled_ || b->registered_) return;
    auto& world = World::Current();
    // Registered before OnEnable, so isActiveAndEnabled is already true inside the hook. If
    // OnEnable disables the behaviour again, the test below queues no Start.
    world.RegisterBehaviour(b);
    Guard(b, [&] { b->OnEnable(); });
    if (!b->started_ && !b->startQueued_ && b->registered_) world.QueueStart(b);
}

// Tasks are stopped even if the behaviour is not registered, as disabled behaviours may host them.
// OnDisable runs just for registered ones, which pairs it with OnEnable.
void Deactivate(Component* component, bool stopTasks) {
    auto* b = dynamic_cast<Behaviour*>(component);
    if (!b) return;
    auto* world = World::TryCurrent();
    if (stopTasks && world) world->StopCoroutines(b);
    if (!b->registered_) return;
    if (world) world->UnregisterBehaviour(b);
    Guard(b, [&] { b->OnDisable(); });
}

// Goes through components first, then children. An object with activeSelf off ends the descent,
// because nothing below it is live.
void SetHierarchyLive(GameObject* root, bool live) {
    if (!root->activeSelf()) return;
    // Copy: hooks may add or remove components and children.
    InlineList<std::shared_ptr<Component>, 8> components;
    for (const auto& c : root->components())
        components.push_back(c);
    components.ForEach([&](const std::shared_ptr<Component>& c) {
        // An earlier hook may have moved or destroyed what was copied, so the owner is checked
        // here and the parent in the child loop.
        if (c->gameObject() != root) return;
        if (live) {
            if (root->IsLive()) Activate(c.get());
        } else {
            Deactivate(c.get(), true);
        }
    });
    InlineList<GameObject*, 16> children;
    auto* t = root->transform();
    for (int i = 0; i < t->childCount(); ++i)
        children.push_back(t->GetChild(i)->gameObject());
    children.ForEach([&](GameObject* child) {
        if (child->Parent() == root) SetHierarchyLive(child, live);
    });
}

void DestroyComponent(Component* component) {
    if (component->awoken_) {
        // Cleared first so that OnDestroy cannot run twice; a component that was never awoken gets
        // no OnDestroy.
        component->awoken_ = false;
        Guard(component, [&] { component->OnDestroy(); });
    }
    component->MarkDestroyed();
}

} // namespace lifecycle
} // namespace engine
