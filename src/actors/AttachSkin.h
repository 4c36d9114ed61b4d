#pragma once
// Re-skinning of character parts. AttachSkin, on the character, rebinds a part's skinned
// meshes to the character's own bones by name (the first bone of a name in pre-order wins;
// the subtree of a later namesake is left out of the table) and makes the part's
// Game::GameObjectAttach objects follow the character bone named like their parent.
// AttachSkinObject, on the part, keeps the part's own bones from its creation so they can be
// given back. In cut-scene mode AttachSkin makes its own copy of the part on every enabling
// and destroys it when disabled. Bones are held by handle.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/data/Field.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Game {

class AttachSkin : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> rootBone;
    std::shared_ptr<engine::GameObject> attachPrefab;
    engine::Ref<engine::Transform> headBone;
    bool isCG = false;
    engine::Ref<engine::Transform> attachRootBone;

    // Null is ignored.
    void AttachMesh(engine::GameObject* attachObj);
    void ClearMeshes(engine::GameObject* attachObj);
    void SetRootBone(engine::Transform* bone);
    void ResetRootBone() { SetRootBone(rootBone.get()); }
    const std::shared_ptr<engine::GameObject>& AttachPrefab() const { return attachPrefab; }
    engine::Transform* AttachRootBone() const { return attachRootBone.get(); }

    engine::GameObject* weapon() const { return weapon_.get(); }
    engine::GameObject* attachObj() const { return attachObj_.get(); }
    // The character bone of a name, or null.
    engine::Transform* FindBone(const std::string& name) const;
    size_t boneCount() const { return boneDict_.size(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void DeclareFields(engine::FieldList<AttachSkin>& f);

  private:
    void BuildBoneTable();
    void AttachStep(engine::GameObject* part);
    void Rebind(engine::SkinnedMeshRenderer& renderer) const;
    void DestroyWeapon();

    std::unordered_map<std::string, engine::Ref<engine::Transform>> boneDict_;
    engine::Ref<engine::GameObject> weapon_;
    engine::Ref<engine::GameObject> attachObj_;
};

class AttachSkinObject : public engine::Behaviour {
  public:
    struct Bone {
        engine::Ref<engine::SkinnedMeshRenderer> mesh;
        std::vector<engine::Ref<engine::Transform>> bones;
        engine::Ref<engine::Transform> rootBone;
    };

    void ResetBone();
    const std::vector<Bone>& boneList() const { return boneList_; }

    void Awake() override;
    static void DeclareFields(engine::FieldList<AttachSkinObject>&) {}

  private:
    std::vector<Bone> boneList_;
    bool made_ = false;
};

} // namespace Game
