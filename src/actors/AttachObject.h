#pragma once
// AttachObject makes an object follow another transform (an actor's attach point) after all
// per-frame updates, with a pose chosen from a per-profession table. Fazhen is the magic
// circle under an actor: sized to a requested size, turned, and its animation stretched over
// a requested duration.
#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/data/Field.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

class AttachObject : public engine::Behaviour {
  public:
    struct PhysiqueConfig {
        int Prof = 0;
        engine::Vector3 Position;
        engine::Vector3 Rotation; // Euler angles in degrees
        engine::Vector3 Scale{1, 1, 1};
        static void DeclareFields(engine::FieldList<PhysiqueConfig>& f);
    };
    using PhysiqueArray = std::vector<PhysiqueConfig>;

    PhysiqueArray physiqueConfig;

    // Null clears the followed transform.
    void SetAttached(engine::Transform* attached);
    void CleanAttached() { attached_ = nullptr; }
    engine::Transform* attached() const { return attached_.get(); }
    void SetTransform(int prof);
    // A copy the caller may change.
    std::shared_ptr<PhysiqueArray> GetPhysiqueConfig() const;
    void ChangeTransformAllProf(const PhysiqueArray& newPhy);

    void Awake() override;
    void LateUpdate() override;
    static void DeclareFields(engine::FieldList<AttachObject>& f);

  private:
    engine::Ref<engine::Transform> attached_;
    engine::Vector3 localPosition_;
    engine::Quaternion localRotation_;
};

class Fazhen : public engine::Behaviour {
  public:
    engine::Vector2 originalSize;
    engine::Ref<engine::Animator> animator;

    // Does nothing when size or originalSize is (0, 0), or when either component of
    // originalSize is 0 (no ratio to take).
    void SetSize(const engine::Vector2& size);
    void SetRotateY(float angle);
    void Play(float elapseTime, float totalTime);
    float originalSpeed() const { return originalSpeed_; }
    float originalTime() const { return originalTime_; }

    void Awake() override;
    static void DeclareFields(engine::FieldList<Fazhen>& f);

  private:
    float originalSpeed_ = 1;
    float originalTime_ = 0;
};
