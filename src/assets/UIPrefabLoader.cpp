/*
 * Loads a template when the component is enabled, parents the result under the component and hands
 * it to at most one waiting callback. StartLoad begins the work and Arrive ends it; isLoading and
 * instance together decide whether another enabling may start a load.
 */
#include "assets/UIPrefabLoader.h"

#include "assets/PrefabInstances.h"
#include "engine/data/Type.h"
#include "engine/scene/Transform.h"

KALVORA_TYPE(UIPrefabLoader, "", engine::Behaviour);
KALVORA_TYPE(UIPrefabLoaderAsync, "", UIPrefabLoader);
KALVORA_TYPE(UIPrefabLoaderSync, "", UIPrefabLoader);
KALVORA_TYPE(UIPrefabPanel, "", engine::Behaviour);

void UIPrefabLoader::WaitFor(WaitCallback callback) {
    if (auto* go = instance.get()) {
        if (callback) callback(go);
        return;
    }
    waitLoad = std::move(callback);
}

void UIPrefabLoader::StartLoad(bool isSync) {
    if (instance || isLoading) return;
    // Set before Load, since Arrive clears it: if the callback ran inside Load, setting it
    // afterwards would block every later load.
    isLoading = true;
    engine::Ref<UIPrefabLoader> self(this);
    Kalvora::PrefabInstances::Load(
        prefab.bundleName.value_or(std::string()), prefab.assetName.value_or(std::string()),
        [self](engine::GameObject* loaded) {
            if (auto* loader = self.get())
                loader->Arrive(loaded);
            else if (loaded)
                // Nobody left to hold it: it would stay in the scene unowned.
                engine::Object::Destroy(loaded);
        },
        isSync);
}

void UIPrefabLoader::Arrive(engine::GameObject* loaded) {
    isLoading = false;
    if (loaded) loaded->transform()->SetParent(transform(), false);
    instance = loaded;
    if (waitLoad) {
        // Moved out before the call, so the callback may register another one without it being
        // wiped afterwards. After a failed load it receives null and is used up all the same.
        auto callback = std::move(waitLoad);
        waitLoad = nullptr;
        callback(loaded);
    }
}

void UIPrefabLoaderAsync::DeclareFields(engine::FieldList<UIPrefabLoaderAsync>& f) {
    // The member belongs to the base class, so its pointer is cast to the derived class type that
    // this field list works with.
    f.Add("prefab", static_cast<Kalvora::AssetID UIPrefabLoaderAsync::*>(&UIPrefabLoader::prefab));
}

void UIPrefabLoaderSync::DeclareFields(engine::FieldList<UIPrefabLoaderSync>& f) {
    f.Add("prefab", static_cast<Kalvora::AssetID UIPrefabLoaderSync::*>(&UIPrefabLoader::prefab));
}

void UIPrefabPanel::DeclareFields(engine::FieldList<UIPrefabPanel>& f) {
    f.Add("panel", &UIPrefabPanel::panel);
}
