/*
 * Spawns pooled effects on an animation event, places them and keeps track of them until they
 * finish. OnEventTriggered picks the transforms and starts a coroutine; once the instance has
 * loaded, the coroutine places it, links it into the trigger's list and plays it. The finish
 * callback unlinks the instance and gives it back to the pool, so stopping only has to ask the
 * effects to stop. The trigger and the scene objects are held weakly, since they may disappear
 * during the load or the playback.
 */
#include "actors/ActorTriggerEffect.h"

#include "assets/InstanceSource.h"
#include "core/ComponentExtensions.h"
#include "core/LogSystem.h"
#include "core/Scheduler.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "ui_visuals/UI3DDisplay.h"

using Kalvora::EffectControl;
using Kalvora::InstanceSource;

namespace {

const Kalvora::LoggerPtr& Log() {
    static const Kalvora::LoggerPtr logger = Kalvora::LogSystem::GetLogger("ActorTriggerEffect");
    return logger;
}

// The direct child of that exact name, or null.
engine::Transform* ChildNamed(engine::Transform* parent, const std::string& name) {
    for (int i = 0; i < parent->childCount(); ++i)
        if (auto* c = parent->GetChild(i); c->gameObject()->name() == name) return c;
    return nullptr;
}

} // namespace

struct ActorTriggerEffectTask {
    // The arguments are taken by value because the coroutine outlives the call that started it;
    // references to the caller's locals would dangle after the first wait.
    static engine::Routine Run(std::weak_ptr<ActorTriggerBase> weak, Kalvora::AssetID asset,
                               engine::Ref<engine::Transform> source,
                               engine::Ref<engine::Transform> reference,
                               engine::Ref<engine::Transform> deliverer, float speed) {
        auto spawn = InstanceSource::Current().Spawn(asset, false);
        co_await spawn;
        if (auto error = spawn->Error(); !engine::IsNullOrEmpty(error)) {
            Log()->LogWarning("Load prefab " + asset.ToString() + " failed: " + *error + ".");
            co_return;
        }
        auto* instance = spawn->Instance();
        if (!instance) {
            Log()->LogWarning("The prefab " + asset.ToString() + " get instance from pool failed.");
            co_return;
        }
        // Locked only after the wait, so a pending load does not keep a discarded trigger alive.
        // An expired pointer gives null here and is handled below.
        auto self = std::static_pointer_cast<ActorTriggerEffect>(weak.lock());
        auto* from = source.get();
        auto* effect = instance->GetComponent<EffectControl>();
        // Gone actor or trigger, or no effect to play: the instance goes back rather than idle.
        if (!self || !from || !reference || !deliverer || !effect) {
            if (!effect) Log()->LogWarning("The prefab " + asset.ToString() + " does not has EffectControl.");
            InstanceSource::Current().Free(instance);
            co_return;
        }
        // Pooled instances may come with another layer; taking the actor's lets the same cameras
        // draw both.
        Kalvora::GameObjectExtensions::SetLayerRecursively(instance, from->gameObject()->layer());
        self->Place(effect->transform(), from, reference.get(), deliverer.get());
        self->Prune();
        // The finish callback keeps this iterator. A std::list iterator stays valid while other
        // nodes come and go, which a vector's would not.
        auto node = self->effects.insert(self->effects.end(), engine::Ref<EffectControl>(effect));
        effect->Reset();
        engine::Ref<engine::GameObject> go(instance);
        // Added before Play, so that an effect which ends at once is still unlinked and freed. The
        // instance goes back to the pool even when the trigger no longer exists.
        effect->FinishEvent().Add(Kalvora::EffectCallback([weak, node, go] {
            if (auto t = std::static_pointer_cast<ActorTriggerEffect>(weak.lock())) t->effects.erase(node);
            if (auto* g = go.get()) InstanceSource::Current().Free(g);
        }));
        effect->SetPlaybackSpeed(speed);
        effect->Play();
    }
};

void ActorTriggerEffect::Init(ActorTriggers* host, Kalvora::AnimatorEventDispatcher* dispatcher,
                              IActorTarget* actorTarget) {
    ActorTriggerBase::Init(host, dispatcher, actorTarget);
    // Without a dispatcher there is no stop event to listen to; StopEffects still works when
    // called directly.
    if (!dispatcher) return;
    // Whatever the switch: the stop event always stops.
    stopHandle = dispatcher->ListenEvent(
        stopEvent, [weak = weak_from_this()](const std::string&, const engine::AnimatorStateInfo&) {
            if (auto self = weak.lock()) {
                self->StopEffects();
                self->StopDelayTrigger();
            }
        });
}

void ActorTriggerEffect::Destroy() {
    ActorTriggerBase::Destroy();
    // Ends the listening for the stop event. Effects still playing return to the pool through
    // their own finish callbacks.
    stopHandle.Dispose();
    stopHandle = {};
}

void ActorTriggerEffect::OnEventTriggered(engine::Transform* source, engine::Transform* targetNow,
                                          const engine::AnimatorStateInfo& stateInfo) {
    if (effectAsset.IsEmpty()) {
        Log()->LogWarning("Missing effect trigger's prefab.");
        return;
    }
    auto* node = referenceNode.get();
    // The target wins when playAtTarget is set, with no fallback: a missing target means no
    // effect. Otherwise the reference node is used, then the actor. The deliverer is never the
    // target, so Place can turn an effect away from whoever sent it.
    auto* reference = playAtTarget ? targetNow : (node ? node : source);
    auto* deliverer = node ? node : source;
    if (!reference || !deliverer) return;
    Kalvora::Scheduler::RunCoroutine(ActorTriggerEffectTask::Run(
        weak_from_this(), effectAsset, source, reference, deliverer, stateInfo.speedMultiplier));
}

void ActorTriggerEffect::Place(engine::Transform* t, engine::Transform* source, engine::Transform* reference,
                               engine::Transform* deliverer) const {
    if (isAttach) {
        t->SetParent(reference, true);
        // A non-zero rotationValue only selects this case; its angles are not used.
        if (isDeliverer && !(rotationValue == engine::Vector3(0, 0, 0))) {
            const auto p = reference->position() + reference->rotation() * positionValue;
            auto flat = p - deliverer->position();
            // Dropping the height keeps the effect upright as it faces away from the deliverer:
            // with the deliverer at the origin and p at (3, 2, 4), it looks along (3, 0, 4).
            flat.y = 0;
            t->SetPositionAndRotation(p, engine::Quaternion::LookRotation(flat));
        } else if (isDeliverer) {
            // Set in the reference's local space, so the effect sits at the offset and shares the
            // reference's heading.
            t->SetLocalPosition(positionValue);
            t->SetLocalRotation(engine::Quaternion::identity);
        } else {
            // No base position: the offset turned by the source's rotation, as authored.
            t->SetRotation(engine::Quaternion::Euler(rotationValue));
            t->SetPosition(source->rotation() * positionValue);
        }
    } else {
        auto* display = Kalvora::GameObjectExtensions::FromTransformUp<Kalvora::UI3DDisplay>(source);
        auto* fit = display ? display->FitScaleRoot() : nullptr;
        // Effects of an actor shown in a UI display go under that display's holder. Without a
        // display, fit root or holder, the parent stays as spawned.
        if (auto* holder = fit ? ChildNamed(fit, "New Game Object") : nullptr) t->SetParent(holder, true);
        // World values set after the parent change, so the holder does not shift them. The offset
        // turns with the reference: (0, 0, 1) under a yaw of 90 degrees ends up 1 unit along x.
        t->SetPositionAndRotation(reference->position() + reference->rotation() * positionValue,
                                  reference->rotation());
    }
    t->SetLocalScale(reference->localScale());
}

void ActorTriggerEffect::Prune() {
    // A reference to a destroyed effect reads as null, and its finish callback cannot be relied on
    // to unlink it.
    effects.remove_if([](const engine::Ref<EffectControl>& e) { return !e; });
}

size_t ActorTriggerEffect::PlayingCount() {
    Prune();
    return effects.size();
}

void ActorTriggerEffect::StopEffects() {
    Prune();
    // Stop may finish an instance at once, which unlinks its node: walk a copy.
    auto playing = effects;
    // The reference is read anew for each entry, because an earlier Stop may have led to a later
    // effect being destroyed.
    for (auto& e : playing)
        if (auto* fx = e.get()) fx->Stop();
}

void ActorTriggerEffect::SetData(const ActorTriggerEffect& other, engine::Transform* reference) {
    ActorTriggerBase::SetData(other);
    effectAsset = other.effectAsset;
    playAtTarget = other.playAtTarget;
    isAttach = other.isAttach;
    isDeliverer = other.isDeliverer;
    positionValue = other.positionValue;
    rotationValue = other.rotationValue;
    scaleValue = other.scaleValue;
    stopEvent = other.stopEvent;
    // The node comes from the caller, not from the other trigger, so the copy can point into a
    // different actor's hierarchy.
    referenceNode = reference;
}
