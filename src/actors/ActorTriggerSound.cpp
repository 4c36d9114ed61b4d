/*
 * Routes a sound event by who caused it. The main role's sound goes straight to the audio manager
 * and is not counted; another actor's sound must pass the cap, is loaded through the pool, played,
 * and counted until a coroutine sees it end.
 */
#include "actors/ActorTriggerSound.h"

#include "actors/ActorController.h"
#include "assets/AssetPools.h"
#include "audio/AudioItem.h"
#include "audio/AudioManager.h"
#include "core/LogSystem.h"
#include "core/Scheduler.h"
#include "engine/scene/GameObject.h"

namespace Kalvora {
namespace {

const LoggerPtr& Log() {
    static const LoggerPtr logger = LogSystem::GetLogger("ActorSoundTrigger");
    return logger;
}

// A source without a controller counts as another role (capped).
bool IsMainRole(engine::Transform* source) {
    auto* controller = source ? source->gameObject()->GetComponent<ActorController>() : nullptr;
    return controller && controller->IsMainRole();
}

// Takes the player by value, so the coroutine shares its ownership until the wait is over. The
// count it points to must outlive it, which the static member does.
engine::Routine CountDownWhenDone(std::shared_ptr<IAudioPlayer> player, int32_t* count) {
    // A silent voice has no wait: the sound ends with the next frame.
    auto wait = player ? player->WaitFinish() : nullptr;
    if (wait)
        co_await wait;
    else
        co_await engine::NextFrame{};
    --*count;
}

} // namespace

void ActorTriggerSound::OnEventTriggered(engine::Transform* source, engine::Transform*,
                                         const engine::AnimatorStateInfo&) {
    if (audioAsset.IsEmpty()) {
        Log()->LogWarning("Missing audio trigger's prefab.");
        return;
    }
    if (IsMainRole(source)) {
        AudioManager::PlayAndForget(audioAsset, source);
        return;
    }
    // A sound over the cap is dropped, not queued: with a cap of 2 and 2 playing, the third is
    // skipped before any load.
    if (curSoundCount >= maxSoundCount) return;
    // The load answers through a callback, so the source is held as a handle and looked up again
    // when the sound plays.
    engine::Ref<engine::Transform> at(source);
    ScriptablePool::Instance().Load(
        audioAsset, [at](const std::shared_ptr<engine::ScriptableObject>& object) {
            if (!object) {
                Log()->LogWarning("Not correct audioAsset");
                return;
            }
            auto* item = dynamic_cast<AudioItem*>(object.get());
            if (!item) {
                Log()->LogWarning("Cannot convert audioAsset");
                // The reference the load counted goes back, or the asset would stay loaded.
                ScriptablePool::Instance().Free(object, false);
                return;
            }
            auto player = AudioManager::Play(item, at.get());
            // Counted before the coroutine starts, so that its decrement always has this increment
            // to undo.
            ++curSoundCount;
            ScriptablePool::Instance().Free(object, false);
            Scheduler::RunCoroutine(CountDownWhenDone(std::move(player), &curSoundCount));
        });
}

} // namespace Kalvora
