#pragma once
// Assembles one skinned model from separately made skinned parts: each collected renderer is
// rebound by bone name to a target skeleton, and all of them can be merged into one skinned
// mesh with one material over one texture atlas.
//
// Bind fails (with an error, changing no renderer and keeping the previous bone table) when
// two bones under the root share a name. CombineSkinedMeshes checks everything before it
// changes anything: without a successful Bind, without any entry with a 2D main texture, or
// when the atlas cannot be made, it logs an error and leaves the parts and the target as they
// are. An entry whose placement bone is missing is left out whole (its object stays).
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Kalvora {

class SkinnedMeshBinder {
  public:
    struct BindEntry {
        engine::Ref<engine::SkinnedMeshRenderer> renderer;
        std::vector<engine::Ref<engine::Transform>> bones; // looked up by name
        engine::Ref<engine::Transform> root;               // places the part when merging
    };

    static constexpr const char* kCombinedMeshName = "Combined Skin Mesh";

    void AddRenderer(engine::SkinnedMeshRenderer* renderer, std::vector<engine::Ref<engine::Transform>> bones,
                     engine::Transform* root);
    // The bones are the renderer's bone array as it is now.
    void AddRenderer(engine::SkinnedMeshRenderer* renderer, engine::Transform* root);

    // Rebinds every entry to the skeleton under rootBone; false when nothing was changed.
    bool Bind(engine::Transform* rootBone);
    // The new renderer on target, or null when nothing was changed.
    engine::SkinnedMeshRenderer* CombineSkinedMeshes(engine::GameObject* target);

    const std::vector<BindEntry>& entries() const { return entries_; }
    // The bones of the last successful Bind, pre-order from its root.
    const std::vector<engine::Ref<engine::Transform>>& boneList() const { return boneList_; }

  private:
    struct Part;
    bool CollectBones(engine::Transform* bone, std::vector<engine::Ref<engine::Transform>>& list,
                      std::unordered_map<std::string, size_t>& table);
    engine::Transform* FindBone(const std::string& name) const;

    std::vector<BindEntry> entries_;
    bool bound_ = false;
    std::vector<engine::Ref<engine::Transform>> boneList_;
    std::unordered_map<std::string, size_t> boneTable_;
};

} // namespace Kalvora
