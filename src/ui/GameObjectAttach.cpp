/*
 * Keeps one spawned instance of an asset parented under the component while it is enabled.
 * SetAsset and OnEnable only mark the asset as changed; the next Update releases the old instance
 * and starts a coroutine that spawns the new one. Component and asset may change during that wait,
 * so the coroutine checks both again before it attaches, frees or reloads. started_ records that
 * the component is enabled with an asset to show, and loadedObject_ is the instance it must give
 * back.
 */
#include "ui/GameObjectAttach.h"

#include "assets/InstanceSource.h"
#include "core/ComponentExtensions.h"
#include "core/Scheduler.h"
#include "engine/data/Type.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Transform.h"
#include "engine/support/Console.h"

KALVORA_TYPE(Kalvora::GameObjectAttach, "Kalvora", engine::Behaviour);
KALVORA_TYPE(Game::GameObjectAttach, "Game", engine::Behaviour);

namespace Kalvora {

template <class Twin> void GameObjectAttachOf<Twin>::SetAsset(const AssetID& value) {
    if (asset == value) return;
    asset = value;
    if (!isActiveAndEnabled()) return;
    // Covers a component enabled while its asset was empty: OnEnable returned early then, and
    // without started_ the finished load would be released again.
    if (!started_ && !asset.IsEmpty()) started_ = true;
    assetDirty_ = true;
}

template <class Twin> void GameObjectAttachOf<Twin>::Wait(WaitCallback callback) {
    if (auto* instance = loadedObject_.get()) {
        callback(instance);
        return;
    }
    // Replaces a callback still waiting. It is not cleared after use, so it runs again on later
    // attaches.
    waitLoad_ = std::move(callback);
}

template <class Twin> void GameObjectAttachOf<Twin>::ChangeAsset() {
    ReleaseLoadedObject();
    if (asset.IsEmpty()) return;
    if (!engine::Application::isPlaying()) return; // tasks need the running program
    Scheduler::RunCoroutine(LoadAttachObjectFromPool(engine::Ref<GameObjectAttachOf>(this), asset));
}

template <class Twin> void GameObjectAttachOf<Twin>::ReleaseLoadedObject() {
    engine::GameObject* instance = loadedObject_.get();
    loadedObject_ = nullptr;
    if (!instance) return;
    if (!engine::Application::isPlaying()) {
        engine::Object::DestroyImmediate(instance);
        return;
    }
    engine::Ref<engine::GameObject> kept(instance);
    // Read now because the instance may be destroyed before the delayed call runs; it can then
    // still be freed by id. The lambda does not capture the component, which may be gone too.
    const int32_t id = instance->GetInstanceID();
    Scheduler::Delay([kept, id] {
        if (auto* alive = kept.get())
            InstanceSource::Current().Free(alive);
        else
            InstanceSource::Current().Free(id);
    });
}

template <class Twin> void GameObjectAttachOf<Twin>::Attach(engine::GameObject* instance) {
    engine::Transform* t = instance->transform();
    const auto position = t->localPosition();
    const auto rotation = t->localRotation();
    const auto scale = t->localScale();
    t->SetParent(transform(), false);
    t->SetLocalPosition(position);
    t->SetLocalRotation(rotation);
    t->SetLocalScale(scale);
    if (syncLayer) GameObjectExtensions::SetLayerRecursively(instance, gameObject()->layer());
    // Comes last so the callback sees the instance already parented, placed and on its final
    // layer.
    if (!waitLoad_.IsEmpty()) waitLoad_(instance);
}

template <class Twin>
engine::Routine GameObjectAttachOf<Twin>::LoadAttachObjectFromPool(engine::Ref<GameObjectAttachOf> self,
                                                                   AssetID requested) {
    auto wait = InstanceSource::Current().Spawn(requested, true);
    co_await std::static_pointer_cast<engine::CustomYieldInstruction>(wait);
    // Resolved only after the wait, since the component can be destroyed while the spawn is
    // pending.
    GameObjectAttachOf* me = self.get();
    if (auto error = wait->Error()) {
        const std::string current = me ? me->asset.ToString() : requested.ToString();
        engine::Console::LogWarning("Load attach object from '" + current + "' failed: " + *error);
        co_return;
    }
    engine::GameObject* instance = wait->Instance();
    if (!me) {
        // The component is gone: nobody else will give the instance back.
        if (instance) InstanceSource::Current().Free(instance);
        co_return;
    }
    // Loads can overlap. If the asset changes from A to B while A loads, A's arrival starts a
    // second load of B; when that one lands, the first B is given back here instead of being
    // overwritten.
    me->ReleaseLoadedObject();
    me->loadedObject_ = instance;
    if (!instance) {
        engine::Console::LogWarning("Load attach object from '" + me->asset.ToString() + "' failed.");
        co_return;
    }
    // The component was disabled during the load, so the instance just stored goes straight back.
    if (!me->started_) {
        me->ReleaseLoadedObject();
        co_return;
    }
    // On a mismatch ChangeAsset releases this instance and loads the current asset, or stops there
    // if the asset is now empty.
    if (me->asset == requested)
        me->Attach(instance);
    else
        me->ChangeAsset();
}

template <class Twin> void GameObjectAttachOf<Twin>::OnEnable() {
    if (started_ || asset.IsEmpty()) return;
    started_ = true;
    assetDirty_ = true;
}

template <class Twin> void GameObjectAttachOf<Twin>::OnDisable() {
    started_ = false;
    ReleaseLoadedObject();
}

template <class Twin> void GameObjectAttachOf<Twin>::Update() {
    if (!assetDirty_) return;
    // Several changes between two updates lead to one reload, for the latest asset.
    assetDirty_ = false;
    ChangeAsset();
}

template <class Twin> void GameObjectAttachOf<Twin>::OnDestroy() {
    engine::GameObject* instance = loadedObject_.get();
    loadedObject_ = nullptr;
    if (!instance) return;
    if (engine::Application::isPlaying())
        InstanceSource::Current().Free(instance);
    else
        engine::Object::DestroyImmediate(instance);
}

template <class Twin> void GameObjectAttachOf<Twin>::DeclareFields(engine::FieldList<GameObjectAttachOf>& f) {
    f.Add("asset", &GameObjectAttachOf::asset)
        .Add("syncLayer", &GameObjectAttachOf::syncLayer)
        .Add("simulateInEditMode", &GameObjectAttachOf::simulateInEditMode);
}

// The member bodies are in this source file, so a further twin needs its own instantiation here to
// link.
template class GameObjectAttachOf<FrameworkAttachTwin>;
template class GameObjectAttachOf<GameAttachTwin>;

} // namespace Kalvora
