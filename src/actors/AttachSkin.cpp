/*
 * Moves a part's skin onto another skeleton by looking bones up by name. Awake builds the name
 * table once, and AttachStep uses it twice: first to swap the bone arrays of the renderers, then
 * to give the followers their targets. AttachMesh and, in cut-scene mode, OnEnable both feed that
 * step and remember the part, which is the one SetRootBone later acts on. Giving bones back relies
 * on the part's own component having recorded them before the first rebinding.
 */
#include "actors/AttachSkin.h"

#include "actors/FollowComponents.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Type.h"
#include "engine/support/Console.h"
#include "ui/GameObjectAttach.h"

KALVORA_TYPE(Game::AttachSkin, "Game", engine::Behaviour);
KALVORA_TYPE(Game::AttachSkinObject, "Game", engine::Behaviour);

using engine::GameObject;
using engine::SkinnedMeshRenderer;
using engine::Transform;

namespace Game {

void AttachSkin::DeclareFields(engine::FieldList<AttachSkin>& f) {
    f.Add("rootBone", &AttachSkin::rootBone)
        .Add("attachPrefab", &AttachSkin::attachPrefab)
        .Add("headBone", &AttachSkin::headBone)
        .Add("isCG", &AttachSkin::isCG)
        .Add("attachRootBone", &AttachSkin::attachRootBone);
}

void AttachSkin::Awake() {
    if (!rootBone) rootBone = transform();
    BuildBoneTable();
}

// Runs from Awake alone, so bones added to the skeleton afterwards are not found by FindBone.
void AttachSkin::BuildBoneTable() {
    boneDict_.clear();
    // An explicit stack keeps deep skeletons off the call stack.
    std::vector<Transform*> pending{rootBone.get()};
    while (!pending.empty()) {
        Transform* t = pending.back();
        pending.pop_back();
        if (!t || !boneDict_.try_emplace(t->gameObject()->name(), t).second) continue;
        // Children are pushed last to first because the stack pops the newest entry: for children
        // A and B, A and its whole subtree are visited before B. This is what makes the first
        // namesake in pre-order win.
        for (int i = t->childCount() - 1; i >= 0; --i)
            pending.push_back(t->GetChild(i));
    }
}

Transform* AttachSkin::FindBone(const std::string& name) const {
    auto it = boneDict_.find(name);
    return it == boneDict_.end() ? nullptr : it->second.get();
}

// The array keeps its length and order, since skin weights refer to bones by index. A bone without
// a counterpart therefore becomes a null entry and is not removed.
void AttachSkin::Rebind(SkinnedMeshRenderer& renderer) const {
    std::vector<engine::Ref<Transform>> bones = renderer.GetBones();
    for (size_t i = 0; i < bones.size(); ++i) {
        Transform* own = bones[i].get();
        if (!own) {
            engine::Console::LogWarning("The skinned mesh missing a bone at index: " + std::to_string(i),
                                        &renderer);
            bones[i] = nullptr;
            continue;
        }
        Transform* mine = FindBone(own->gameObject()->name());
        if (!mine)
            engine::Console::LogWarning("Can not find the bone: " + own->gameObject()->name(), &renderer);
        bones[i] = mine;
    }
    renderer.SetBones(std::move(bones));
    // attachRootBone counts in cut-scene mode alone; otherwise headBone is preferred, and rootBone
    // is the last resort.
    Transform* root = isCG && attachRootBone ? attachRootBone.get()
                      : headBone             ? headBone.get()
                                             : rootBone.get();
    renderer.SetRootBone(root);
}

// Renderers go first, so they are already rebound if a follower's parent has no matching bone.
// That case ends the pass: earlier followers keep their new targets and later ones are not
// reached.
void AttachSkin::AttachStep(GameObject* part) {
    for (SkinnedMeshRenderer* r : part->GetComponentsInChildren<SkinnedMeshRenderer>(false))
        Rebind(*r);
    for (auto* follower : part->GetComponentsInChildren<Game::GameObjectAttach>(false)) {
        Transform* parent = follower->transform()->parent();
        const std::string name = parent ? parent->gameObject()->name() : std::string();
        Transform* bone = parent ? FindBone(name) : nullptr;
        if (!bone) {
            engine::Console::LogError("Error bone name: " + name, follower);
            return;
        }
        auto* attach = follower->GetComponent<AttachTransform>();
        // An existing follow component is reused, so attaching a part again changes its target and
        // does not stack a second one.
        if (!attach) attach = follower->gameObject()->AddComponent<AttachTransform>();
        attach->target = bone;
    }
}

void AttachSkin::AttachMesh(GameObject* attachObj) {
    if (!engine::IsAlive(attachObj)) return;
    attachObj_ = attachObj;
    AttachStep(attachObj);
}

void AttachSkin::ClearMeshes(GameObject* attachObj) {
    if (!engine::IsAlive(attachObj)) return;
    if (auto* own = attachObj->GetComponent<AttachSkinObject>()) own->ResetBone();
}

// Overrides the root chosen by Rebind on the last attached part, until that part is attached
// again.
void AttachSkin::SetRootBone(Transform* bone) {
    GameObject* part = attachObj_.get();
    if (!part) return;
    for (SkinnedMeshRenderer* r : part->GetComponentsInChildren<SkinnedMeshRenderer>(false))
        r->SetRootBone(bone);
}

void AttachSkin::OnEnable() {
    if (!isCG) return;
    if (!weapon_ && attachPrefab) weapon_ = engine::Instantiate(attachPrefab.get());
    if (GameObject* part = weapon_.get()) {
        attachObj_ = part;
        AttachStep(part);
    }
}

void AttachSkin::DestroyWeapon() {
    if (GameObject* part = weapon_.get()) engine::Object::Destroy(part);
    // Clearing the handle at once makes the next OnEnable create a fresh copy, and makes a second
    // call from OnDestroy do nothing.
    weapon_ = nullptr;
}

void AttachSkin::OnDisable() {
    DestroyWeapon();
}

void AttachSkin::OnDestroy() {
    DestroyWeapon();
}

void AttachSkinObject::Awake() {
    // A repeated call must not record again: by then the renderers may hold the character's bones,
    // and the part's own would be lost.
    if (made_) return;
    made_ = true;
    for (SkinnedMeshRenderer* r : gameObject()->GetComponentsInChildren<SkinnedMeshRenderer>(false))
        boneList_.push_back({r, r->GetBones(), r->rootBone});
}

// The records are kept after use, so a part can be attached and reset repeatedly; renderers
// destroyed meanwhile are skipped.
void AttachSkinObject::ResetBone() {
    for (const auto& record : boneList_)
        if (SkinnedMeshRenderer* r = record.mesh.get()) {
            r->SetBones(record.bones);
            r->SetRootBone(record.rootBone.get());
        }
}

} // namespace Game
