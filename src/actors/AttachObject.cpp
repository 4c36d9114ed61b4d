/*
 * Keeps an object at a cached local pose relative to a followed transform without reparenting it.
 * Awake takes that pose from the object, SetTransform can replace it from the table, and
 * LateUpdate turns it into a world pose while something is followed. The second component samples
 * the animator's current state in Awake, and Play scales from that sample, so the animator must be
 * assigned by then.
 */
#include "actors/AttachObject.h"

#include <limits>

#include "actors/TrailRendererController.h"
#include "core/ComponentExtensions.h"
#include "engine/data/Type.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"

KALVORA_TYPE(AttachObject, "", engine::Behaviour);
KALVORA_TYPE(Fazhen, "", engine::Behaviour);

using engine::Quaternion;
using engine::Vector3;

void AttachObject::PhysiqueConfig::DeclareFields(engine::FieldList<PhysiqueConfig>& f) {
    f.Add("Prof", &PhysiqueConfig::Prof)
        .Add("Position", &PhysiqueConfig::Position)
        .Add("Rotation", &PhysiqueConfig::Rotation)
        .Add("Scale", &PhysiqueConfig::Scale);
}

void AttachObject::DeclareFields(engine::FieldList<AttachObject>& f) {
    f.Add("physiqueConfig", &AttachObject::physiqueConfig);
}

void AttachObject::Awake() {
    localPosition_ = transform()->localPosition();
    localRotation_ = transform()->localRotation();
    if (gameObject()->GetComponentInChildren<engine::TrailRenderer>(false) &&
        !GetComponent<TrailRendererController>())
        gameObject()->AddComponent<TrailRendererController>();
}

void AttachObject::SetAttached(engine::Transform* attached) {
    if (!attached) {
        CleanAttached();
        return;
    }
    attached_ = attached;
    // The whole subtree takes the followed object's layer; clearing the attachment later leaves
    // that layer in place.
    Kalvora::GameObjectExtensions::SetLayerRecursively(gameObject(), attached->gameObject()->layer());
}

void AttachObject::SetTransform(int prof) {
    for (const auto& c : physiqueConfig) {
        if (c.Prof != prof) continue;
        const Quaternion rotation = Quaternion::Euler(c.Rotation);
        transform()->SetLocalPosition(c.Position);
        transform()->SetLocalRotation(rotation);
        transform()->SetLocalScale(c.Scale);
        // LateUpdate reads this cached pose, so without these two writes the next follow step
        // would put the old pose back.
        localPosition_ = c.Position;
        localRotation_ = rotation;
        return;
    }
}

std::shared_ptr<AttachObject::PhysiqueArray> AttachObject::GetPhysiqueConfig() const {
    return std::make_shared<PhysiqueArray>(physiqueConfig);
}

// Matches rows by Prof and adds none; if newPhy repeats a Prof, its last row wins. The object
// itself moves only once SetTransform is called again.
void AttachObject::ChangeTransformAllProf(const PhysiqueArray& newPhy) {
    for (auto& mine : physiqueConfig)
        for (const auto& given : newPhy)
            if (given.Prof == mine.Prof) {
                mine.Position = given.Position;
                mine.Rotation = given.Rotation;
                mine.Scale = given.Scale;
            }
}

void AttachObject::LateUpdate() {
    const engine::Transform* t = attached_.get();
    if (!t) return;
    const Vector3 s = t->lossyScale();
    // The offset is scaled per axis, then turned, then added: local (0, 1, 0) under scale 2 at (5,
    // 0, 0) without rotation gives (5, 2, 0).
    const Vector3 offset(s.x * localPosition_.x, s.y * localPosition_.y, s.z * localPosition_.z);
    const Quaternion turn = t->rotation();
    transform()->SetPositionAndRotation(t->position() + turn * offset, turn * localRotation_);
}

void Fazhen::DeclareFields(engine::FieldList<Fazhen>& f) {
    f.Add("originalSize", &Fazhen::originalSize).Add("animator", &Fazhen::animator);
}

void Fazhen::Awake() {
    if (engine::Animator* a = animator.get()) {
        const auto info = a->GetCurrentAnimatorStateInfo(0);
        originalSpeed_ = info.speed;
        originalTime_ = info.length;
    }
}

void Fazhen::SetSize(const engine::Vector2& size) {
    if (size.x == 0 && size.y == 0) return;
    if (originalSize.x == 0 || originalSize.y == 0) return;
    const float y = size.y / originalSize.y;
    // Depth has no size of its own and takes the y ratio: (4, 4) over an original (2, 4) gives
    // scale (2, 1, 1).
    transform()->SetLocalScale(Vector3(size.x / originalSize.x, y, y));
}

void Fazhen::SetRotateY(float angle) {
    Vector3 e = transform()->eulerAngles();
    e.y = angle;
    transform()->SetEulerAngles(e);
}

void Fazhen::Play(float elapseTime, float totalTime) {
    constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();
    engine::Animator* a = animator.get();
    if (totalTime <= kEpsilon || !a) return;
    // A state of length 2 at speed 1, stretched over 4, runs at 2 / 4 * 1 = 0.5.
    a->SetSpeed(originalTime_ / totalTime * originalSpeed_);
    const float t = elapseTime > kEpsilon ? elapseTime : 0;
    // Re-enters the current state part-way: 1 elapsed of 4 starts at 0.25, and a negative elapsed
    // time starts at 0.
    a->Play(a->GetCurrentAnimatorStateInfo(0).fullPathHash, 0, t / totalTime);
}
