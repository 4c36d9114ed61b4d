/*
 * Routes taps to listeners and keeps the colliders of a clickable object in step with its state.
 * Awake subscribes to single taps, and HandleOnTap casts one ray first at the clickable layer and
 * then, if no owned part was hit, at the walkable layer. A hit part leads through its owner to the
 * click listener. Parts join their owner's list in Awake and leave it in OnDestroy, so the owner
 * can switch their colliders as a group.
 */
#include "actors/ClickManager.h"

#include <algorithm>
#include <memory>

#include "engine/data/Type.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "render/GameLayers.h"

KALVORA_TYPE(Kalvora::ClickManager, "Kalvora", engine::Behaviour);
KALVORA_TYPE(Kalvora::ClickableObject, "Kalvora", engine::Behaviour);
KALVORA_TYPE(Kalvora::Clickable, "Kalvora", engine::Behaviour);
KALVORA_TYPE(Kalvora::ListenTrigger, "Kalvora", engine::Behaviour);

namespace Kalvora {

void ClickManager::DeclareFields(engine::FieldList<ClickManager>&) {}

void ClickManager::Awake() {
    instance_ = this;
    lookCamera_ = GetComponent<engine::Camera>();
    // The callback holds a handle instead of this, so a tap that arrives after the manager is gone
    // does nothing.
    engine::Ref<ClickManager> self(this);
    tapSubscription_ =
        engine::TouchGestures::Subscribe(engine::GestureEvent::SimpleTap, [self](const engine::Gesture& g) {
            if (self) self->HandleOnTap(g);
        });
}

void ClickManager::OnDestroy() {
    // Any manager's end clears the instance, the current one or not.
    instance_ = nullptr;
    if (tapSubscription_) engine::TouchGestures::Unsubscribe(tapSubscription_);
    tapSubscription_ = 0;
}

// The combined result works on a shared copy of the event, so listeners added or removed later do
// not change a delegate already returned.
ClickManager::ClickGroundDelegate ClickManager::ListenClickGround(const ClickGroundDelegate& clickDelegate) {
    clickGroundEvent_.Add(clickDelegate);
    if (clickGroundEvent_.Count() == 1) return clickDelegate;
    if (clickGroundEvent_.Empty()) return nullptr;
    // The combination of the listeners as they stand now.
    auto combined = std::make_shared<NetEvent<void(const engine::RaycastHit&)>>(clickGroundEvent_);
    return ClickGroundDelegate([combined](const engine::RaycastHit& hit) { combined->Invoke(hit); });
}

void ClickManager::UnlistenClickGround(const ClickGroundDelegate& clickDelegate) {
    clickGroundEvent_.Remove(clickDelegate);
}

void ClickManager::HandleOnTap(const engine::Gesture& gesture) {
    if (IsDestroyed() || !lookCamera_) return;
    const engine::Ray ray =
        lookCamera_->ScreenPointToRay(engine::Vector3(gesture.position.x, gesture.position.y, 0));
    // Hits come nearest first, equal distances in a stable order: the first match wins.
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(
             ray, engine::Physics::kInfinity, engine::LayerBit(GameLayers::Clickable()))) {
        const Clickable* part = hit.gameObject() ? hit.gameObject()->GetComponent<Clickable>() : nullptr;
        // A part without a live owner does not block the tap; the search goes on to the next hit
        // behind it.
        if (!part || !part->Owner()) continue;
        // The tap is used even when the owner has no listener.
        part->Owner()->TriggerClick();
        return;
    }
    // Reached when no owned part lies anywhere along the ray. Because the layers are tested
    // separately, a clickable object wins even when walkable ground is nearer to the camera.
    engine::RaycastHit ground;
    if (!engine::Physics::Raycast(ray, ground, engine::Physics::kInfinity,
                                  engine::LayerBit(GameLayers::Walkable())))
        return;
    if (!clickGroundEvent_.Empty()) clickGroundEvent_.Invoke(ground);
}

void ClickableObject::DeclareFields(engine::FieldList<ClickableObject>&) {}

void ClickableObject::SetClickable(bool enabled) {
    // Stored as well as passed on, because AddClickable gives this state to parts that join later.
    clickable_ = enabled;
    for (auto& part : clickables_)
        if (part) part->SetClickable(enabled);
}

void ClickableObject::TriggerClick() {
    if (clickListener_) clickListener_();
}

void ClickableObject::AddClickable(Clickable* part) {
    if (!engine::IsAlive(part)) return;
    part->SetClickable(clickable_);
    clickables_.emplace_back(part);
}

void ClickableObject::RemoveClickable(Clickable* part) {
    // Clears out dead handles along the way, and removes every entry of the part if it was added
    // more than once.
    std::erase_if(clickables_, [part](const engine::Ref<Clickable>& r) { return !r || r.get() == part; });
}

void Clickable::DeclareFields(engine::FieldList<Clickable>& f) {
    f.Add("owner", &Clickable::owner);
}

void Clickable::SetClickable(bool enabled) {
    for (auto& c : colliders_)
        if (c) c->SetEnabled(enabled);
}

void Clickable::Awake() {
    colliders_.clear();
    if (auto* go = gameObject())
        for (engine::Collider* c : go->GetComponents<engine::Collider>())
            colliders_.emplace_back(c);
    // The colliders must be collected by now: AddClickable calls back into SetClickable, which
    // switches the ones in the list.
    if (owner) {
        owner->AddClickable(this);
        registeredWith_ = owner;
    }
}

void Clickable::OnDestroy() {
    // Removal goes to the owner that took the part in Awake, since SetOwner can change the owner
    // field without moving the registration.
    if (owner && registeredWith_) registeredWith_->RemoveClickable(this);
    registeredWith_ = nullptr;
}

void ListenTrigger::DeclareFields(engine::FieldList<ListenTrigger>&) {}

void ListenTrigger::OnTriggerEnter2D(engine::PolygonCollider2D* other) {
    if (triggerenter && other) triggerenter(other->gameObject());
}

} // namespace Kalvora
