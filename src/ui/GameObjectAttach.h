#pragma once
// Loads one pooled instance of an asset and keeps it as a child of its own object while
// enabled; gives it back to the pool (next frame) when disabled, destroyed or given another
// asset. The framework (Kalvora::GameObjectAttach: scripts, the attach bind, distance culling)
// and the game (Game::GameObjectAttach: template data, skin attachment) each have their own
// class; both come from this one template. It sits with the UI because the attach bind writes
// its asset and the actors' library is above the UI's.
//
// Loads run as independent tasks; each finished load first returns the instance attached
// before it, so at most one stays attached. An asset given while enabled but not started
// (enabled with an empty asset) starts the component, so the load attaches it.
#include "assets/AssetID.h"
#include "core/KeyedDelegate.h"
#include "engine/data/Field.h"
#include "engine/runtime/Coroutine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Kalvora {

struct FrameworkAttachTwin {};
struct GameAttachTwin {};

template <class Twin> class GameObjectAttachOf : public engine::Behaviour {
  public:
    using WaitCallback = KeyedDelegate<void(engine::GameObject*)>;

    const AssetID& Asset() const { return asset; }
    // An equal identity (bundle and asset names) does nothing.
    void SetAsset(const AssetID& value);
    // At once when an instance is attached (not kept); else kept as the one listener, called
    // after every later successful load.
    void Wait(WaitCallback callback);
    void ChangeAsset();

    bool started() const { return started_; }
    bool assetDirty() const { return assetDirty_; }
    engine::GameObject* loadedObject() const { return loadedObject_.get(); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;
    static void DeclareFields(engine::FieldList<GameObjectAttachOf>& f);

    AssetID asset;
    bool syncLayer = true;
    bool simulateInEditMode = true;

  private:
    static engine::Routine LoadAttachObjectFromPool(engine::Ref<GameObjectAttachOf> self, AssetID requested);
    void ReleaseLoadedObject();
    void Attach(engine::GameObject* instance);

    bool started_ = false;
    bool assetDirty_ = false;
    engine::Ref<engine::GameObject> loadedObject_;
    WaitCallback waitLoad_;
};

extern template class GameObjectAttachOf<FrameworkAttachTwin>;
extern template class GameObjectAttachOf<GameAttachTwin>;

using GameObjectAttach = GameObjectAttachOf<FrameworkAttachTwin>;

} // namespace Kalvora

namespace Game {
using GameObjectAttach = Kalvora::GameObjectAttachOf<Kalvora::GameAttachTwin>;
} // namespace Game
