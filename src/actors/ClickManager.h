#pragma once
// World click handling. ClickManager sits on the game camera and turns single taps into
// either a click on the nearest clickable object along the camera's ray or, failing that, a
// ground click reported with the walkable hit. ClickableObject marks the object a tap picks
// and holds its listener; Clickable sits on each collider-carrying part of it (on the
// clickable layer) and ties its colliders to the owner. Owner and parts hold handles to each
// other, so either may be destroyed first. ListenTrigger reports 2D trigger entries.
#include <vector>

#include "engine/data/Field.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Triggers2D.h"
#include "engine/platform/TouchGestures.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "net/NetDelegate.h"

namespace Kalvora {

class Clickable;

class ClickManager : public engine::Behaviour {
  public:
    using ClickGroundDelegate = NetDelegate<void(const engine::RaycastHit&)>;

    // The manager created last; none once any manager is destroyed.
    static ClickManager* Instance() { return instance_.get(); }

    // Adds the listener; returns the listeners now held, combined (the listener itself when
    // it is the only one).
    ClickGroundDelegate ListenClickGround(const ClickGroundDelegate& clickDelegate);
    // Removes the last occurrence; a listener never added changes nothing.
    void UnlistenClickGround(const ClickGroundDelegate& clickDelegate);
    int groundListenerCount() const { return int(clickGroundEvent_.Count()); }

    void HandleOnTap(const engine::Gesture& gesture);

    void Awake() override;
    void OnDestroy() override;
    static void DeclareFields(engine::FieldList<ClickManager>& f);

  private:
    static inline engine::Ref<ClickManager> instance_;
    engine::Ref<engine::Camera> lookCamera_;
    NetEvent<void(const engine::RaycastHit&)> clickGroundEvent_;
    int tapSubscription_ = 0;
};

class ClickableObject : public engine::Behaviour {
  public:
    using ClickListener = NetDelegate<void()>;

    void SetClickListener(ClickListener listener) { clickListener_ = std::move(listener); }
    void SetClickable(bool enabled);
    bool clickable() const { return clickable_; }
    void TriggerClick();
    // Switches the part's colliders to the current state and appends it.
    void AddClickable(Clickable* part);
    void RemoveClickable(Clickable* part);
    int clickableCount() const { return int(clickables_.size()); }

    static void DeclareFields(engine::FieldList<ClickableObject>& f);

  private:
    std::vector<engine::Ref<Clickable>> clickables_;
    bool clickable_ = true;
    ClickListener clickListener_;
};

class Clickable : public engine::Behaviour {
  public:
    engine::Ref<ClickableObject> owner;

    ClickableObject* Owner() const { return owner.get(); }
    void SetOwner(ClickableObject* value) { owner = value; }
    void SetClickable(bool enabled);

    void Awake() override;
    void OnDestroy() override;
    static void DeclareFields(engine::FieldList<Clickable>& f);

  private:
    std::vector<engine::Ref<engine::Collider>> colliders_;
    engine::Ref<ClickableObject> registeredWith_;
};

class ListenTrigger : public engine::Behaviour, public engine::ITriggerEnter2D {
  public:
    using TriggerEnterDelegate = NetDelegate<void(engine::GameObject*)>;
    TriggerEnterDelegate triggerenter;

    void OnTriggerEnter2D(engine::PolygonCollider2D* other) override;
    static void DeclareFields(engine::FieldList<ListenTrigger>& f);
};

} // namespace Kalvora
