/*
 * Loads a component's sound item when it is enabled, plays it, and returns the pool reference when
 * the sound ends or the component is disabled. OnEnable starts LoadAndPlay, which waits for the
 * pool, gets a voice from the subclass's PlayLoaded and waits for that voice to finish. OnDisable
 * can cut in at any of these waits. item_ and player_ record what is still held, so the path that
 * cleans up first clears them and the other finds nothing left to do.
 */
#include "audio/AmbianceAudio.h"

#include <limits>

#include "assets/AssetPools.h"
#include "audio/AudioItem.h"
#include "audio/AudioManager.h"
#include "core/Scheduler.h"
#include "engine/audio/AudioListener.h"
#include "engine/data/Type.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/support/Console.h"

KALVORA_TYPE(Kalvora::AmbianceAudio, "Kalvora", engine::Behaviour);
KALVORA_TYPE(Kalvora::AreaAudio, "Kalvora", engine::Behaviour);

namespace Kalvora {

namespace {

// The base class keeps a reference to this pointer, not a copy, so it has to live in a static.
const LoggerPtr& AmbianceLogger() {
    static const LoggerPtr logger = LogSystem::GetLogger("AmbianceAudio");
    return logger;
}
const LoggerPtr& AreaLogger() {
    static const LoggerPtr logger = LogSystem::GetLogger("AreaAudio");
    return logger;
}

// A load whose component was disabled meanwhile: its reference goes back once it completes.
engine::Routine GiveBackWhenLoaded(std::shared_ptr<WaitLoadScriptable> wait) {
    co_await wait;
    if (const auto& loaded = wait->LoadedObject()) ScriptablePool::Instance().Free(loaded.get());
}

} // namespace

template <class T> void SceneAudioBase::DeclareSceneFields(engine::FieldList<T>& f) {
    f.Add("audioAsset", static_cast<AssetID T::*>(&T::audioAsset));
}

void SceneAudioBase::OnEnable() {
    // loading_ stays set after the sound has ended and only OnDisable clears it, so one enable
    // plays the item once.
    if (loading_ || audioAsset.IsEmpty() || player_) return;
    StartCoroutine(LoadAndPlay());
}

engine::Routine SceneAudioBase::LoadAndPlay() {
    loading_ = true;
    auto wait = ScriptablePool::Instance().Load(audioAsset);
    if (!wait) co_return;
    // Stopped before the load completes (disabled, deactivated, destroyed): a task on the
    // scheduler gives the reference back (the guard runs when this task's frame goes away).
    struct Abandon {
        std::shared_ptr<WaitLoadScriptable> wait;
        bool done = false;
        ~Abandon() {
            if (done) return;
            // A destructor must not let an exception out, as that would end the program.
            try {
                Scheduler::RunCoroutine(GiveBackWhenLoaded(wait));
            } catch (const std::exception& error) {
                engine::Console::LogException(error);
            }
        }
    } abandon{wait};
    co_await wait;
    // From here on the code below answers for the reference; the guard would give it back a second
    // time.
    abandon.done = true;
    if (!engine::IsNullOrEmpty(wait->Error())) {
        logger_->Log(LogSeverity::Error, "PlayAndForget {0} failed: {1}", audioAsset.ToString(),
                     *wait->Error());
        co_return;
    }
    const auto& loaded = wait->LoadedObject();
    item_ = std::dynamic_pointer_cast<AudioItem>(loaded);
    if (loaded && !item_) {
        engine::Assert(false, "PlayAndForget " + audioAsset.ToString() + ": " + loaded->ToString() +
                                  " is not an AudioItem");
        // The loaded object itself goes back: its pool reference is this task's.
        ScriptablePool::Instance().Free(loaded.get());
    }
    // Stored before the wait so that OnDisable can stop the voice while this task is suspended.
    player_ = PlayLoaded(item_.get());
    if (auto finish = player_->WaitFinish())
        co_await finish;
    else
        co_await engine::NextFrame{};
    if (item_) ScriptablePool::Instance().Free(item_.get());
    item_.reset();
    player_.reset();
}

void SceneAudioBase::OnDisable() {
    loading_ = false;
    // Stopping the task destroys its frame. During the load this fires the Abandon guard, and
    // item_ is still empty, so the Free below is skipped. During playback the guard is already
    // done and the Free below returns the reference.
    StopAllCoroutines();
    if (player_) {
        player_->Stop();
        player_.reset();
    }
    if (item_ && !item_->IsDestroyed()) ScriptablePool::Instance().Free(item_.get());
    item_.reset();
}

// ---- ambience ----

AmbianceAudio::AmbianceAudio() : SceneAudioBase(AmbianceLogger()) {}

std::shared_ptr<IAudioPlayer> AmbianceAudio::PlayLoaded(AudioItem* item) {
    return AudioManager::Play(item);
}

void AmbianceAudio::DeclareFields(engine::FieldList<AmbianceAudio>& f) {
    DeclareSceneFields(f);
}

// ---- area ----

AreaAudio::AreaAudio() : SceneAudioBase(AreaLogger()) {}

std::shared_ptr<IAudioPlayer> AreaAudio::PlayLoaded(AudioItem* item) {
    listener_ = engine::AudioListener::FirstActive();
    engine::Assert(listener_.get() != nullptr, "AreaAudio: there is no active audio listener in the scene");
    colliders_.clear();
    // Collected once per play: a collider added while the sound runs is not considered until the
    // next one.
    for (const auto& c : gameObject()->components())
        if (auto* collider = dynamic_cast<engine::Collider*>(c.get()); collider && !collider->IsDestroyed())
            colliders_.emplace_back(collider);
    // The anchor outlives a disable and is reused; a new one is made only when none is left.
    if (!sourceAnchor_.get()) {
        auto* anchor = engine::GameObject::Create("Audio Source");
        anchor->transform()->SetParent(transform(), true);
        sourceAnchor_ = anchor->transform();
    }
    return AudioManager::Play(item, sourceAnchor_.get());
}

void AreaAudio::Update() {
    auto* listener = listener_.get();
    auto* anchor = sourceAnchor_.get();
    if (!listener || !anchor) return;
    const engine::Vector3 p = listener->transform()->position();
    engine::Vector3 best(0, 0, 0);
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const auto& ref : colliders_) {
        auto* collider = ref.get();
        if (!collider) continue;
        const engine::Vector3 q = collider->ClosestPointOnBounds(p);
        // Squared distances suffice for comparing. With the listener at the origin, nearest points
        // (3, 0, 0) and (0, 0, 2) give 9 and 4, so the second wins.
        const float d = (q - p).sqrMagnitude();
        if (d < bestDistance) {
            best = q;
            bestDistance = d;
        }
    }
    anchor->SetPosition(best);
}

void AreaAudio::DeclareFields(engine::FieldList<AreaAudio>& f) {
    DeclareSceneFields(f);
}

} // namespace Kalvora
