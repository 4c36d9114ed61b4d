#pragma once
// An actor's attach points, and riding: a normal mount, a fight mount or a magic circle. It
// lifts the model to the seat, keeps it there after all per-frame updates, switches the
// animator's riding layers and passes "status" and "speed" on to a normal mount's animator.
// Mounts and circles belong to the scripts and are held by handle: one destroyed counts as
// absent. A missing table entry (a table shorter than 5, 8 or 10) counts as an empty one, so
// the own transform stands in; a negative GetAttachPoint index gives none.
#include <vector>

#include "assets/AssetID.h"
#include "engine/anim/Animator.h"
#include "engine/data/Field.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

class ActorAttachment : public engine::Behaviour {
  public:
    static constexpr int kFightSeat = 5;
    static constexpr int kSeat = 8;
    static constexpr int kCircleStand = 10;
    static constexpr int kRidingLayer = 2;
    static constexpr int kFightRidingLayer = 3;

    static int AnimationIDStatus();
    static int AnimationIDSpeed();
    static int AnimationIDMount();

    int prof = 0;
    std::vector<engine::Ref<engine::Transform>> attachPoints;
    Kalvora::AssetID testWeapon, testWeapon2, testMount, testWing;

    int Prof() const { return prof; }
    engine::Transform* GetAttachPoint(int index) const;
    bool HasMount() const { return bool(mount_); }
    engine::GameObject* GetMount() const { return mount_.get(); }
    void SetMountUpTriggerEnable(bool enable) { enable_ = enable; }
    void AddMount(engine::GameObject* mount);
    void AddFightMount(engine::GameObject* mount);
    void RemoveMount();
    void AddFaZhen(engine::GameObject* circle);
    void RemoveFazhen();
    void JumpUp(int i);

    // Inspection.
    const engine::Vector3& offSet() const { return offSet_; }
    const engine::Vector3& targetPos() const { return targetPos_; }
    bool isFightMount() const { return isFightMount_; }
    bool isFaZhen() const { return isFaZhen_; }
    int jumpState() const { return jumpState_; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    static void DeclareFields(engine::FieldList<ActorAttachment>& f);

  private:
    // Entry `index`, or the own transform when it is missing or empty.
    engine::Transform* PointOrSelf(int index) const;
    // Steps 1 to 3 of both mount kinds; false for a null mount.
    bool TakeMount(engine::GameObject* mount, const char* what);
    void Ride(int layer);
    void ResetLocalPose();

    engine::Ref<engine::Animator> animator_;
    engine::Ref<engine::GameObject> mount_;
    engine::Ref<engine::Animator> mountAnimator_;
    engine::Ref<engine::Transform> mountAttach_, mountPoint_;
    engine::Ref<engine::GameObject> fazhen_;
    engine::Ref<engine::Transform> fazhenAttach_, fazhenPoint_;
    int jumpState_ = 0;
    engine::Vector3 lastPos_, targetPos_;
    bool enable_ = true;
    engine::Vector3 offSet_{0, 2, 0};
    bool isFightMount_ = false;
    bool isFaZhen_ = false;
};
