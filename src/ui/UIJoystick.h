#pragma once
// The on-screen joystick: a thumb inside a circle that follows one finger (from the touch-
// gesture package) and reports its offset to scripts at most once per event interval, in the
// thumb parent's units. Fixed mode reacts to touches that start inside its root's rectangle;
// dynamic mode moves its root to where a swipe starts.
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/data/Field.h"
#include "engine/math/Vector.h"
#include "engine/platform/TouchGestures.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "ui/UIAction.h"

namespace engine {
class Camera;
class Canvas;
} // namespace engine

class UIJoystick : public engine::Behaviour {
  public:
    enum class JoystickMode { Fixed = 0, Dynamic = 1 };
    using DragAction = Kalvora::UIAction<float, float>;
    using TouchAction = Kalvora::UIAction<bool, int32_t>;

    float radius = 80;
    engine::Ref<engine::GameObject> visibleRoot;
    engine::Ref<engine::RectTransform> thumb;
    engine::Ref<engine::RectTransform> bg;
    JoystickMode mode = JoystickMode::Fixed;
    float eventInterval = 0.1f;
    bool rotateBG = false;
    bool isAutoFade = false;

    // Read and written by scripts directly; the adders combine with what is there.
    DragAction OnDragBegin, OnDragUpdate, OnDragEnd;
    TouchAction OnIsTouched;
    void AddDragBeginListener(DragAction callback) { OnDragBegin += callback; }
    void AddDragUpdateListener(DragAction callback) { OnDragUpdate += callback; }
    void AddDragEndListener(DragAction callback) { OnDragEnd += callback; }
    void AddIsTouchedListener(TouchAction callback) { OnIsTouched += callback; }

    bool isTouched() const { return isTouched_; }
    int32_t fingerIndex() const { return fingerIndex_; }
    const engine::Vector2& offset() const { return offset_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    static void DeclareFields(engine::FieldList<UIJoystick>& f);

  private:
    void Begin(const engine::Gesture& g);
    void Move(const engine::Gesture& g);
    void End(const engine::Gesture& g);
    void Cancel();
    void Release(bool sendEnd);
    void SetRootVisible(bool visible);
    engine::Camera* CanvasCamera() const;

    engine::Ref<engine::Canvas> canvas_;
    engine::Ref<engine::RectTransform> thrumParent_;
    bool isTouched_ = false;
    float lastEventTime_ = 0;
    engine::Vector2 offset_;
    engine::Vector2 localPos_;
    int32_t fingerIndex_ = -1;
    std::vector<int> subscriptions_;
    int sceneListener_ = 0;
};

const std::vector<std::pair<std::string_view, int>>& KalvoraEnumNames(UIJoystick::JoystickMode);
