#pragma once
// The effect trigger: on its animation event spawns an effect from the instance pool, places
// it relative to the actor, its target or a reference node, and plays it at the speed of the
// animation state that raised the event. Its stop event, or the host's StopEffects, moves
// every instance it still has playing into its fade-out; each frees itself when finished.
#include <list>
#include <string>

#include "actors/ActorTriggers.h"
#include "actors/EffectControl.h"
#include "assets/AssetID.h"
#include "engine/math/Vector.h"

class ActorTriggerEffect : public ActorTriggerBase {
  public:
    Kalvora::AssetID effectAsset;
    bool playAtTarget = false;
    engine::Ref<engine::Transform> referenceNode;
    bool isAttach = false;
    bool isRotation = false;
    bool isDeliverer = false;
    engine::Vector3 positionValue{0, 0, 0};
    engine::Vector3 rotationValue{0, 0, 0};
    engine::Vector3 scaleValue{1, 1, 1};
    std::string stopEvent;

    void Init(ActorTriggers* actorTriggers, Kalvora::AnimatorEventDispatcher* dispatcher,
              IActorTarget* target) override;
    void Destroy() override;
    void OnEventTriggered(engine::Transform* source, engine::Transform* target,
                          const engine::AnimatorStateInfo& stateInfo) override;
    void StopEffects() override;
    void SetData(const ActorTriggerEffect& other, engine::Transform* reference);

    const Kalvora::AssetID& EffectAsset() const { return effectAsset; }
    void SetEffectAsset(Kalvora::AssetID id) { effectAsset = std::move(id); }
    bool PlayerAtTarget() const { return playAtTarget; }
    engine::Transform* ReferenceNode() const { return referenceNode.get(); }
    void SetReferenceNode(engine::Transform* t) { referenceNode = t; }
    bool IsAttach() const { return isAttach; }
    bool IsRotation() const { return isRotation; }
    const std::string& StopEvent() const { return stopEvent; }
    // Instances spawned and not yet finished (destroyed ones are dropped at stop and spawn).
    size_t PlayingCount();

    // Places a spawned effect (exposed for the placement table).
    void Place(engine::Transform* effect, engine::Transform* source, engine::Transform* reference,
               engine::Transform* deliverer) const;

  private:
    void Prune();
    friend struct ActorTriggerEffectTask;
    Kalvora::SignalHandle stopHandle;
    std::list<engine::Ref<Kalvora::EffectControl>> effects;
};
