/*
 * Turns touch gestures into joystick state and script callbacks. Awake subscribes Begin, Move and
 * End to the gesture events of the chosen mode; Begin claims one finger, and the other two ignore
 * the rest. Move only records the offset and places the thumb, while Update reports that offset at
 * its own pace. Release and Cancel clear the touch, after which LateUpdate brings the thumb back
 * to the centre.
 */
#include "ui/UIJoystick.h"

#include <cmath>
#include <numbers>

#include "engine/data/Type.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"

KALVORA_TYPE(UIJoystick, "", engine::Behaviour);

using engine::Gesture;
using engine::GestureEvent;
using engine::RectTransform;
using engine::RectTransformUtility;
using engine::TouchGestures;
using engine::Vector2;
using engine::Vector3;

namespace {
// Looks at direct children only. The first one with the name decides: if it is not a RectTransform
// the result is null, even if a later child would fit.
RectTransform* DirectChild(engine::Transform* parent, const char* name) {
    for (int i = 0; i < parent->childCount(); ++i) {
        auto* child = parent->GetChild(i);
        if (child->gameObject()->name() == name) return dynamic_cast<RectTransform*>(child);
    }
    return nullptr;
}
} // namespace

const std::vector<std::pair<std::string_view, int>>& KalvoraEnumNames(UIJoystick::JoystickMode) {
    static const std::vector<std::pair<std::string_view, int>> names{{"Fixed", 0}, {"Dynamic", 1}};
    return names;
}

void UIJoystick::DeclareFields(engine::FieldList<UIJoystick>& f) {
    f.Add("radius", &UIJoystick::radius);
    f.Add("visibleRoot", &UIJoystick::visibleRoot);
    f.Add("thumb", &UIJoystick::thumb);
    f.Add("bg", &UIJoystick::bg);
    f.Add("mode", &UIJoystick::mode);
    f.Add("eventInterval", &UIJoystick::eventInterval);
    f.Add("rotateBG", &UIJoystick::rotateBG);
    f.Add("isAutoFade", &UIJoystick::isAutoFade);
}

void UIJoystick::Awake() {
    canvas_ = engine::FindEnabledCanvas(gameObject());
    if (!thumb.get()) thumb = DirectChild(transform(), "thumb");
    if (!bg.get()) bg = DirectChild(transform(), "bg");
    // Finger positions are converted into this parent's space, so the thumb's local position and
    // offset_ share its units.
    if (auto* t = thumb.get()) thrumParent_ = dynamic_cast<RectTransform*>(t->parent());
    if (mode == JoystickMode::Dynamic && isAutoFade) SetRootVisible(false);

    // The mode is read once here, so changing it later does not change which gestures are heard.
    // The ids are kept because each handler holds a bare this and must be dropped in OnDestroy.
    auto add = [this](GestureEvent e, void (UIJoystick::*step)(const Gesture&)) {
        subscriptions_.push_back(
            TouchGestures::Subscribe(e, [this, step](const Gesture& g) { (this->*step)(g); }));
    };
    if (mode == JoystickMode::Fixed) {
        add(GestureEvent::TouchStart, &UIJoystick::Begin);
        add(GestureEvent::TouchDown, &UIJoystick::Move);
        add(GestureEvent::TouchUp, &UIJoystick::End);
    } else {
        add(GestureEvent::SwipeStart, &UIJoystick::Begin);
        add(GestureEvent::Swipe, &UIJoystick::Move);
        add(GestureEvent::SwipeEnd, &UIJoystick::End);
    }
    subscriptions_.push_back(
        TouchGestures::Subscribe(GestureEvent::Cancel, [this](const Gesture&) { Cancel(); }));
    sceneListener_ = engine::SceneManager::AddActiveSceneChanged([this](engine::Scene*, engine::Scene*) {
        // A scene change ends the touch without OnDragEnd; listeners learn of it through
        // OnIsTouched alone.
        if (isTouched_) Release(false);
    });
}

void UIJoystick::Start() {
    if (mode != JoystickMode::Dynamic) return;
    if (auto* root = visibleRoot.get()) {
        // The authored resting place, to which Release returns the root after a swipe has moved
        // it.
        const Vector3& p = root->transform()->localPosition();
        localPos_ = Vector2(p.x, p.y);
    }
}

void UIJoystick::OnDestroy() {
    for (int id : subscriptions_)
        TouchGestures::Unsubscribe(id);
    subscriptions_.clear();
    if (sceneListener_) engine::SceneManager::RemoveActiveSceneChanged(sceneListener_);
    sceneListener_ = 0;
}

engine::Camera* UIJoystick::CanvasCamera() const {
    auto* c = canvas_.get();
    return c ? c->eventCamera() : nullptr;
}

void UIJoystick::SetRootVisible(bool visible) {
    if (auto* root = visibleRoot.get()) root->SetActive(visible);
}

void UIJoystick::Begin(const Gesture& g) {
    // Without a thumb or a root there is nothing to move or to test against.
    if (!thumb.get() || !visibleRoot.get()) return;
    // The first finger keeps the stick until it is released or cancelled.
    if (isTouched_ && g.fingerIndex != fingerIndex_) return;
    if (isAutoFade) SetRootVisible(true);
    // The same finger starts again with no end seen in between: close the old drag with its last
    // offset, so each begin is matched by an end.
    if (isTouched_) {
        OnDragEnd(offset_.x, offset_.y);
        offset_ = Vector2();
    }
    engine::Transform* root = visibleRoot.get()->transform();
    Vector2 local;
    if (mode == JoystickMode::Dynamic) {
        // A local position is relative to the parent, so the start point is converted into the
        // parent's space, not the root's.
        auto* parent = dynamic_cast<RectTransform*>(root->parent());
        if (!parent || !RectTransformUtility::ScreenPointToLocalPointInRectangle(parent, g.startPosition,
                                                                                 CanvasCamera(), local))
            return;
        root->SetLocalPosition(Vector3(local.x, local.y, 0));
    } else {
        // Here the point is wanted in the root's own space, because it is tested against the
        // root's own rectangle.
        auto* rect = dynamic_cast<RectTransform*>(root);
        if (!rect ||
            !RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, g.startPosition, CanvasCamera(),
                                                                      local) ||
            !rect->rect().Contains(local))
            return;
    }
    // The state is set before the callbacks, so a listener that asks isTouched or fingerIndex sees
    // the new touch.
    isTouched_ = true;
    fingerIndex_ = g.fingerIndex;
    OnIsTouched(true, fingerIndex_);
    // Starts the interval now: the first OnDragUpdate comes no sooner than eventInterval after the
    // touch.
    lastEventTime_ = engine::Time::time();
    // The offset is still zero here, wherever the finger landed; the first Move fills it.
    OnDragBegin(offset_.x, offset_.y);
}

void UIJoystick::Move(const Gesture& g) {
    if (!isTouched_ || g.fingerIndex != fingerIndex_) return;
    auto* t = thumb.get();
    auto* parent = thrumParent_.get();
    Vector2 local;
    if (!t || !parent ||
        !RectTransformUtility::ScreenPointToLocalPointInRectangle(parent, g.position, CanvasCamera(), local))
        return;
    t->SetLocalPosition(Vector3(local.x, local.y, 0));
    offset_ = local;
    const float d = std::sqrt(local.x * local.x + local.y * local.y);
    // Pulls the thumb back onto the circle in the same direction. With radius 80 and a finger at
    // (120, 160), d is 200 and the result is (48, 64), whose length is 80.
    if (d > radius) {
        const Vector2 scaled(local.x / d * radius, local.y / d * radius);
        t->SetLocalPosition(Vector3(scaled.x, scaled.y, 0));
        offset_ = scaled;
    }
    if (rotateBG) {
        if (auto* b = bg.get()) {
            const Vector3& p = t->localPosition();
            // The quarter turn makes straight down the unrotated direction: a thumb at (0, -80)
            // gives -90 + 90 = 0, one at (80, 0) gives 90.
            const float angle = std::atan2(p.y, p.x) * 180.0f / std::numbers::pi_v<float> + 90.0f;
            b->SetLocalEulerAngles(Vector3(0, 0, angle));
        }
    }
}

void UIJoystick::End(const Gesture& g) {
    if (!isTouched_ || g.fingerIndex != fingerIndex_) return;
    Release(true);
}

void UIJoystick::Release(bool sendEnd) {
    // Sent before anything is cleared, so listeners get the last offset while the touch still
    // counts as active.
    if (sendEnd) OnDragEnd(offset_.x, offset_.y);
    isTouched_ = false;
    fingerIndex_ = -1;
    OnIsTouched(false, -1);
    offset_ = Vector2();
    if (mode != JoystickMode::Dynamic) return;
    if (isAutoFade) SetRootVisible(false);
    if (auto* root = visibleRoot.get())
        root->transform()->SetLocalPosition(Vector3(localPos_.x, localPos_.y, 0));
}

// Has no touch check, so OnIsTouched(false, -1) can arrive when no touch was active. Unlike
// Release, it sends no OnDragEnd and does not move the root.
void UIJoystick::Cancel() {
    isTouched_ = false;
    fingerIndex_ = -1;
    OnIsTouched(false, -1);
    offset_ = Vector2();
    if (mode == JoystickMode::Dynamic && isAutoFade) SetRootVisible(false);
}

void UIJoystick::Update() {
    if (!isTouched_) return;
    const float now = engine::Time::time();
    if (now >= lastEventTime_ + eventInterval) {
        // Set to now, not advanced by one interval, so a slow frame causes no burst. With 0.1 and
        // a touch at 2.00, a frame at 2.12 reports and the next report waits until 2.22.
        lastEventTime_ = now;
        OnDragUpdate(offset_.x, offset_.y);
    }
}

void UIJoystick::LateUpdate() {
    if (isTouched_) return;
    // Done every frame without a touch, which is why neither Release nor Cancel moves the thumb.
    if (auto* t = thumb.get()) t->SetLocalPosition(Vector3());
    if (rotateBG) {
        if (auto* b = bg.get()) b->SetLocalEulerAngles(Vector3());
    }
}
