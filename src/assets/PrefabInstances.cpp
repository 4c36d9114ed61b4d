/*
 * Turns a template load into a named instance: the pool's callback makes the instance, gives back
 * the load's reference, cleans the name and passes the instance on.
 */
#include "assets/PrefabInstances.h"

#include "assets/AssetPools.h"
#include "core/LogSystem.h"

namespace Kalvora {

namespace {
// Each search resumes where the last erase happened: in "Tree(Clone)(Clone)" both matches are
// found at index 4, leaving "Tree".
void RemoveClone(std::string& name) {
    static constexpr std::string_view kClone = "(Clone)";
    for (size_t at = name.find(kClone); at != std::string::npos; at = name.find(kClone, at))
        name.erase(at, kClone.size());
}
} // namespace

void PrefabInstances::Load(const std::string& bundleName, const std::string& fileName, Complete complete,
                           bool isSync) {
    PrefabPool::Instance().Load(
        AssetID(bundleName, fileName),
        [bundleName, fileName,
         complete = std::move(complete)](const std::shared_ptr<engine::GameObject>& prefab) {
            if (!prefab) {
                LogSystem::GetLogger("UtilGame")
                    ->LogError("PrefabLoad:Load fail bundleName: {0}, fileName: {1}", bundleName, fileName);
                if (complete) complete(nullptr);
                return;
            }
            auto& pool = PrefabPool::Instance();
            engine::GameObject* instance = pool.Instantiate(prefab.get());
            // This must follow Instantiate: the load's reference keeps the template held in the
            // pool until the instance has been made from it.
            pool.Free(prefab, false);
            if (instance) {
                std::string name = instance->name();
                RemoveClone(name);
                instance->SetName(std::move(name));
            }
            if (complete) complete(instance);
        },
        isSync);
}

} // namespace Kalvora
