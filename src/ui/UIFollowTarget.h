#pragma once
// World-anchored UI.
// - Kalvora::UIFollowTarget places a UI element over a scene object every frame, after all
//   frame updates, through the camera that sees the target (the main camera when none is set
//   or it is gone).
// - UIFollowDistance scales a head-up element by the main camera's distance to its target
//   through a curve, and hides it beyond the maximum distance or behind the camera. It works
//   only when the target or the camera moved, so a still scene costs two position reads.
#include "engine/data/Field.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {
class Canvas;
}

namespace Kalvora {

class UIFollowTarget : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Camera> gameCamera;
    engine::Ref<engine::Canvas> canvas;

    engine::Transform* Target() const { return target.get(); }
    void SetTarget(engine::Transform* t) { target = t; }
    engine::Camera* Camera() const { return gameCamera.get(); }
    void SetCamera(engine::Camera* c) { gameCamera = c; }
    engine::Canvas* Canvas() const { return canvas.get(); }
    void SetCanvas(engine::Canvas* c) { canvas = c; }

    // The world position at which `transform`, in `canvas`, shows over `position` as `camera`
    // sees it. Asserts that the three are there; without them (or without a point on the
    // element's plane) the zero vector.
    static engine::Vector3 CalculateScreenPosition(const engine::Vector3& position, engine::Camera* camera,
                                                   engine::Canvas* canvas, engine::RectTransform* transform);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    static void DeclareFields(engine::FieldList<UIFollowTarget>& f);

  private:
    void Place();
    engine::Ref<engine::RectTransform> rect_;
};

} // namespace Kalvora

class UIFollowDistance : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> targetTransform;
    float minDistance = 0;
    float maxDistance = 0;
    engine::AnimationCurve curve{{engine::Keyframe(0, 1, 0, 0), engine::Keyframe(1, 0, 0, 0)}};

    engine::Transform* TargetTransform() const { return targetTransform.get(); }
    void SetTargetTransform(engine::Transform* t);
    float MinDistance() const { return minDistance; }
    void SetMinDistance(float value);
    float MaxDistance() const { return maxDistance; }
    void SetMaxDistance(float value);

    void Start() override;
    void OnEnable() override;
    void Update() override;
    static void DeclareFields(engine::FieldList<UIFollowDistance>& f);

  private:
    void Precompute();
    void UpdateScale();
    bool IsVisible(engine::Camera* camera) const;
    float sqrtMinDistance_ = 0;
    float sqrtMaxDistance_ = 0;
    float offset_ = 0;
    engine::Vector3 lastTargetPos_;
    engine::Vector3 lastCameraPos_;
};
