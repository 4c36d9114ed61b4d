#pragma once
// The orbit follow camera on the game camera's rig. It keeps a focal point on the followed
// actor (plus an offset in the actor's frame) and orbits the rig around it at a pitch
// (angle.x, positive looks down), a yaw (angle.y) and a distance, smoothing rotation and
// distance; it can turn the yaw by itself to get behind the actor, keeps the child camera
// above walkable ground, moves the audio listener with the actor and takes swipes, pinches,
// presets and a tweenable field of view.
//
// The child camera is the first active camera on the rig or below it. The focal point
// ("CamerafocalPoint", at the scene root) is made at creation and never destroyed here: the
// scene's unloading takes it. The smoothers move by the fraction dt x rate, taken at most 1,
// so a long frame lands on the wanted value instead of overshooting.
#include "actors/CameraRig.h"
#include "engine/audio/AudioListener.h"
#include "engine/data/Field.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/platform/Tween.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

class CameraFollow : public engine::Behaviour, public Kalvora::ICameraRig {
  public:
    // The followed actor; setting it moves the focal point onto it at once.
    engine::Transform* Target() const { return target.get(); }
    void SetTarget(engine::Transform* value);

    void MoveToTarget();
    void SyncImmediate();

    float FieldOfView() const { return fieldOfView; }
    // A value different from the stored one is stored and applied to the child camera.
    void SetFieldOfView(float value) override;
    void SyncFieldOfView();
    // A float tween from the stored field of view to endValue; every update stores the value
    // and applies it.
    engine::TweenPtr DOFieldOfView(float endValue, float duration);

    void Swipe(float x, float y);
    void Pinch(float delta);
    void LockRotation(bool isLockRotation, bool isReset = false);
    void ChanegeDefaultRotation();
    void ChangeDefaultDistance();
    void ChangeAngle(float newAngleX, float newAngleY);
    void SyncRotation();
    void ClampRotationAndDistance();

    bool AutoRotation() const { return autoRotation_; }
    void SetAutoRotation(bool value) { autoRotation_ = value; }

    engine::Transform* focalPoint() const { return focalPoint_.get(); }
    float oldDistance() const { return oldDistance_; }
    const engine::Quaternion& oldRotation() const { return oldRotation_; }
    float lateCorrect() const { return lateCorrect_; }
    float lastNor() const { return lastNor_; }

    engine::Ref<engine::Transform> target;
    float fieldOfView = 45;
    engine::Ref<engine::AudioListener> audioListener;
    engine::Vector3 targetOffset;
    float smoothOffsetSpeed = 5;
    bool allowRotation = true;
    bool allowXRotation = true;
    bool allowYRotation = true;
    engine::Vector2 originAngle{45, 10};
    engine::Vector2 rotationSensitivity{5, 5};
    float minAngle = 5, maxAngle = 60;
    float rotationSmoothing = 20;
    bool autoSmoothing = true;
    bool allowZoom = true;
    float distance = 18;
    float maxDistance = 18, minDistance = 1;
    float zoomSmoothing = 5;
    float rotationSpeed = 43;
    engine::Vector2 angle;
    float autoRotationCD = 2;
    float autoRotationSpeedX = 30, autoRotationSpeedY = 30;
    float bestRotationX = 105;
    bool adjustHeight = true;
    engine::Vector3 cameraLocalPosition;
    engine::Vector3 freeCameraLocalPosition{0, 0, -3};

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    static void DeclareFields(engine::FieldList<CameraFollow>& f);

  private:
    bool HasTargetAndFocus() const { return target && focalPoint_; }
    void ClearAutoRotationMemory() { lastNor_ = lastAngle_ = lateCorrect_ = 0; }
    void AutoRotate(float dt);
    void PlaceChildCamera();

    engine::Ref<engine::Transform> cachedTransform_;
    float oldDistance_ = 0;
    engine::Quaternion oldRotation_;
    engine::Ref<engine::Transform> focalPoint_;
    bool autoRotation_ = false;
    engine::Ref<engine::Transform> cameraTransform_;
    float lastNor_ = 0, lastAngle_ = 0, lateCorrect_ = 0;
};
