#pragma once
// Additively loaded scenes tied to a component: SceneAdditive shows its scene while enabled,
// hides it while disabled and unloads it when destroyed; SceneDetails loads a detail scene
// once when its object is created.
#include <functional>
#include <string>

#include "assets/AssetID.h"
#include "engine/data/Field.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace Kalvora {

// How the scene components load a level additively: the asset system's level load, which a
// test may replace. `complete` may be empty (a load without a callback).
using AdditiveLevelLoad = std::function<void(const AssetID&, std::function<void()> complete)>;
AdditiveLevelLoad& AdditiveLevelLoader();

// The scene name of an asset name: without a trailing scene-file extension.
std::string SceneNameOf(const AssetID& id);

class SceneDetails : public engine::Behaviour {
  public:
    AssetID detailScene;
    void LoadScene(const AssetID& id);
    bool IsLoaded(const AssetID& id);
    void Awake() override;
    static void DeclareFields(engine::FieldList<SceneDetails>& f);
};

} // namespace Kalvora

namespace Game {

class SceneAdditive : public engine::Behaviour {
  public:
    Kalvora::AssetID sceneAsset;
    bool loading = false;
    engine::SceneHandle scene;

    static void ActiveScene(const engine::SceneHandle& scene, bool active);
    std::string GetSceneName() const { return Kalvora::SceneNameOf(sceneAsset); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void DeclareFields(engine::FieldList<SceneAdditive>& f);
};

} // namespace Game
