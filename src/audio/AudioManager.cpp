/*
 * Starts sound items and holds their voices until they end. The Play overloads meet in PlayAt,
 * which gets a voice from the item, places it, starts it and adds it to voices_. Playing by
 * address first loads the item in a coroutine on the manager and then takes the same path. Update
 * walks voices_ once per frame, steps the voices that are playing and retires the others through
 * FinshAudio.
 */
#include "audio/AudioManager.h"

#include <iterator>
#include <optional>

#include "assets/AssetPools.h"
#include "audio/AudioItem.h"
#include "audio/AudioVoices.h"
#include "core/LogSystem.h"
#include "engine/runtime/Coroutine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/support/Console.h"

KALVORA_TYPE(Kalvora::AudioManager, "Kalvora", engine::Behaviour);

namespace Kalvora {

namespace {

const LoggerPtr& ManagerLogger() {
    static const LoggerPtr logger = LogSystem::GetLogger("AudioManager");
    return logger;
}

} // namespace

// Where a voice goes: a position, or a transform to follow.
struct AudioManager::Target {
    engine::Vector3 position;
    engine::Ref<engine::Transform> trans;
    // A flag of its own, so that a transform destroyed while the item loads still goes to
    // SetTransform, as null, and is not mistaken for a position.
    bool follows = false;
};

// ---- playing ----

std::shared_ptr<IAudioPlayer> AudioManager::PlayAt(AudioItem* item, const Target& target) {
    engine::Assert(item != nullptr && !item->IsDestroyed(), "AudioManager.Play: the item is missing");
    AudioManager* manager = Instance();
    // Tests the item again so that, should Assert return, the caller gets the null voice and not a
    // null pointer.
    if (!manager || !item || item->IsDestroyed()) return NullAudioController::Instance();
    auto voice = item->CreateVoice(manager->sourcePool_.get());
    // Placed before Play, so the sound does not start somewhere else.
    if (target.follows)
        voice->SetTransform(target.trans.get());
    else
        voice->SetPosition(target.position);
    voice->Play();
    // The null voice of a refused play is listed as well; Update drops it like any voice that is
    // not playing.
    manager->voices_.push_back(voice);
    return voice;
}

std::shared_ptr<IAudioPlayer> AudioManager::Play(AudioItem* item) {
    return PlayAt(item, Target{});
}
std::shared_ptr<IAudioPlayer> AudioManager::Play(AudioItem* item, const engine::Vector3& position) {
    return PlayAt(item, Target{position, {}, false});
}
std::shared_ptr<IAudioPlayer> AudioManager::Play(AudioItem* item, engine::Transform* trans) {
    return PlayAt(item, Target{{}, engine::Ref<engine::Transform>(trans), true});
}
void AudioManager::PlayAndForget(AudioItem* item) {
    // The returned player can be dropped because voices_ keeps the voice alive.
    Play(item);
}
void AudioManager::PlayAndForget(AudioItem* item, const engine::Vector3& position) {
    Play(item, position);
}
void AudioManager::PlayAndForget(AudioItem* item, engine::Transform* trans) {
    Play(item, trans);
}

// ---- playing by address ----

namespace {

// The parameters are taken by value because the coroutine outlives the call that started it; a
// reference could dangle after the first wait.
engine::Routine LoadAndPlay(AssetID assetID, engine::Vector3 position, engine::Ref<engine::Transform> trans,
                            bool follows) {
    auto& pool = ScriptablePool::Instance();
    auto wait = pool.Load(assetID);
    if (!wait) co_return;
    co_await wait;
    if (!engine::IsNullOrEmpty(wait->Error())) {
        ManagerLogger()->Log(LogSeverity::Error, "PlayAndForget {0} failed: {1}", assetID.ToString(),
                             *wait->Error());
        co_return;
    }
    const auto& loaded = wait->LoadedObject();
    auto* item = dynamic_cast<AudioItem*>(loaded.get());
    if (loaded && !item)
        engine::Assert(false, "PlayAndForget " + assetID.ToString() + ": " + loaded->ToString() +
                                  " is not an AudioItem");
    if (item) {
        if (follows)
            AudioManager::PlayAndForget(item, trans.get());
        else
            AudioManager::PlayAndForget(item, position);
    }
    // The loaded object goes back whatever its type: its pool reference is this task's.
    if (loaded) pool.Free(loaded.get());
}

} // namespace

void AudioManager::LoadAndPlayLater(const AssetID& assetID, const Target& target) {
    AudioManager* manager = Instance();
    if (!manager) return;
    // Runs on the manager, so the load goes on when the object that asked for the sound is gone.
    manager->StartCoroutine(LoadAndPlay(assetID, target.position, target.trans, target.follows));
}

void AudioManager::PlayAndForget(const AssetID& assetID) {
    LoadAndPlayLater(assetID, Target{});
}
void AudioManager::PlayAndForget(const AssetID& assetID, const engine::Vector3& position) {
    LoadAndPlayLater(assetID, Target{position, {}, false});
}
void AudioManager::PlayAndForget(const AssetID& assetID, engine::Transform* trans) {
    LoadAndPlayLater(assetID, Target{{}, engine::Ref<engine::Transform>(trans), true});
}
void AudioManager::PlayAndForget(const std::string& bundle, const std::string& asset) {
    PlayAndForget(AssetID(bundle, asset));
}
void AudioManager::PlayAndForget(const std::string& bundle, const std::string& asset,
                                 const engine::Vector3& position) {
    PlayAndForget(AssetID(bundle, asset), position);
}
void AudioManager::PlayAndForget(const std::string& bundle, const std::string& asset,
                                 engine::Transform* trans) {
    PlayAndForget(AssetID(bundle, asset), trans);
}

// ---- the voice list ----

void AudioManager::StopAll() {
    if (!InstanceExisted()) return;
    Instance()->StopVoices();
}

void AudioManager::StopVoices() {
    // By index: a voice's Stop must not be able to invalidate the walk.
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        // The copy keeps the voice alive during Stop even if the list changes. Stopped voices stay
        // listed here; taking them out is left to Update.
        auto voice = voices_[i];
        voice->Stop();
    }
}

void AudioManager::AddVoice(std::shared_ptr<IAudioController> voice) {
    if (!voice || !InstanceExisted()) return;
    // The voice is listed as it is, neither placed nor started here.
    Instance()->voices_.push_back(std::move(voice));
}

std::size_t AudioManager::VoiceCount() {
    return InstanceExisted() ? Instance()->voices_.size() : 0;
}

AudioSourcePool* AudioManager::SourcePool() {
    return InstanceExisted() ? Instance()->sourcePool_.get() : nullptr;
}

void AudioManager::Awake() {
    engine::Assert(!sourcePool_, "AudioManager: the source pool exists already");
    auto* free = engine::GameObject::Create("Audio Source Pool");
    free->transform()->SetParent(transform(), true);
    sourcePool_ = std::make_unique<AudioSourcePool>(transform(), free->transform());
    // The pool's object is a child of this one, so it survives scene changes too.
    engine::Object::DontDestroyOnLoad(gameObject());
}

void AudioManager::Update() {
    // One pass that keeps the order of the voices that stay. Whatever happens, the guard
    // closes the list up behind the walk: a voice whose Update raised stays, one whose
    // retirement raised is gone, and voices added during the walk are kept for next frame.
    struct CloseUp {
        std::vector<std::shared_ptr<IAudioController>>& list;
        std::size_t kept = 0, next = 0;
        ~CloseUp() {
            // With A, B and C listed, B ended and D added during the walk, C has moved to slot 1,
            // kept is 2 and next is 3. D moves to slot 2 and the size becomes 2 + (4 - 3) = 3: A,
            // C, D.
            std::move(list.begin() + std::ptrdiff_t(next), list.end(), list.begin() + std::ptrdiff_t(kept));
            list.resize(kept + (list.size() - next));
        }
    } walk{voices_};
    const std::size_t walked = voices_.size();
    while (walk.next < walked) {
        const std::size_t i = walk.next;
        if (voices_[i]->IsPlaying()) {
            // Update may add voices and so reallocate the list, which is why the entry is looked
            // up by index again afterwards. next moves on only once Update has returned, so a
            // voice that raises still lies in the part the guard keeps.
            voices_[i]->Update();
            if (walk.kept != i) voices_[walk.kept] = std::move(voices_[i]);
            ++walk.kept;
            ++walk.next;
        } else {
            // Taken out and stepped over before FinshAudio runs, so the guard no longer sees this
            // voice if the call raises.
            auto retired = std::move(voices_[i]);
            ++walk.next;
            retired->FinshAudio();
        }
    }
}

void AudioManager::OnDestroy() {
    // Works on this object's own list, unlike StopAll, which goes through Instance.
    StopVoices();
    ComponentSingleton<AudioManager>::OnDestroy();
}

} // namespace Kalvora
