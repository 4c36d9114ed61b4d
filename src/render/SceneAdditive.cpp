/*
 * Loads extra scenes through one replaceable function and finds them again by name. SceneDetails
 * only starts a load when it awakes. SceneAdditive also keeps a handle: the first enable starts
 * the load, the completion callback stores the handle, and later enables and disables switch the
 * scene's root objects until destruction unloads it.
 */
#include "render/SceneAdditive.h"

#include "assets/AssetManager.h"
#include "engine/data/Type.h"
#include "engine/scene/GameObject.h"
#include "engine/support/Console.h"

KALVORA_TYPE(Kalvora::SceneDetails, "Kalvora", engine::Behaviour);
KALVORA_TYPE(Game::SceneAdditive, "Game", engine::Behaviour);

namespace Kalvora {

AdditiveLevelLoad& AdditiveLevelLoader() {
    // Returned by reference, so assigning to the result replaces the loader for later loads.
    static AdditiveLevelLoad load = [](const AssetID& id, std::function<void()> complete) {
        if (complete)
            AssetManager::LoadLevel(id, engine::LoadSceneMode::Additive, std::move(complete));
        else
            AssetManager::LoadLevel(id, engine::LoadSceneMode::Additive);
    };
    return load;
}

std::string SceneNameOf(const AssetID& id) {
    std::string name = id.AssetName().value_or(std::string());
    const std::string ext = engine::kSceneFileExtension;
    // The length test comes first because the unsigned subtraction would wrap for a shorter name.
    // A nine-character name ending in a four-character extension keeps its first five.
    if (name.size() >= ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
        name.resize(name.size() - ext.size());
    return name;
}

void SceneDetails::DeclareFields(engine::FieldList<SceneDetails>& f) {
    f.Add("detailScene", &SceneDetails::detailScene);
}

void SceneDetails::Awake() {
    LoadScene(detailScene);
}

void SceneDetails::LoadScene(const AssetID& id) {
    if (id.IsEmpty() || IsLoaded(id)) return;
    AdditiveLevelLoader()(id, nullptr);
}

bool SceneDetails::IsLoaded(const AssetID& id) {
    engine::SceneHandle scene(engine::SceneManager::GetSceneByName(SceneNameOf(id)));
    const bool valid = scene.IsValid();
    engine::Console::Log(std::string(valid ? "True" : "False") + ", " +
                         (scene.isLoaded() ? "True" : "False"));
    return valid;
}

} // namespace Kalvora

namespace Game {

void SceneAdditive::DeclareFields(engine::FieldList<SceneAdditive>& f) {
    f.Add("sceneAsset", &SceneAdditive::sceneAsset);
}

void SceneAdditive::ActiveScene(const engine::SceneHandle& scene, bool active) {
    engine::Scene* s = scene.get();
    if (!s) return;
    for (engine::GameObject* root : s->GetRootGameObjects())
        root->SetActive(active);
}

void SceneAdditive::OnEnable() {
    if (loading) return;
    const std::string name = GetSceneName();
    if (!scene.IsValid()) scene = engine::SceneHandle(engine::SceneManager::GetSceneByName(name));
    if (scene.IsValid()) {
        ActiveScene(scene, true);
        return;
    }
    loading = true;
    // The component may be gone when the load completes, so the callback holds a reference it can
    // test and its own copy of the name.
    engine::Ref<SceneAdditive> self(this);
    Kalvora::AdditiveLevelLoader()(sceneAsset, [self, name] {
        engine::SceneHandle loaded(engine::SceneManager::GetSceneByName(name));
        SceneAdditive* me = self.get();
        // Cleared before the validity test, so a load that yields no scene can be tried again on
        // the next enable.
        if (me) me->loading = false;
        if (!loaded.IsValid()) return;
        if (!me) {
            // Destroyed while loading: nobody holds the scene any more.
            engine::SceneManager::UnloadSceneAsync(loaded.handle);
            return;
        }
        me->scene = loaded;
        // Enables and disables during the load did not touch the scene; reading the state now
        // catches up with the last of them.
        ActiveScene(loaded, me->isActiveAndEnabled());
    });
}

void SceneAdditive::OnDisable() {
    if (scene.IsValid()) ActiveScene(scene, false);
}

void SceneAdditive::OnDestroy() {
    if (scene.IsValid()) engine::SceneManager::UnloadSceneAsync(scene.handle);
}

} // namespace Game
