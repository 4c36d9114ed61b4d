#pragma once
// A view onto a larger content: drag, wheel, inertia, elastic or clamped bounds, a normalized
// position and linked scrollbars. Formulas and timing: docs/scroll-rect.md.
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/scene/Object.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class RectTransform;

class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport; // none: the scroll rect's own rectangle is the view
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f; // seconds: the time constant of the elastic return
    bool inertia = true;
    float decelerationRate = 0.135f; // velocity kept after one second
    float scrollSensitivity = 1.0f;

    Ref<Scrollbar> horizontalScrollbar() const { return horizontalScrollbar_; }
    void SetHorizontalScrollbar(const Ref<Scrollbar>& bar) { LinkScrollbar(0, bar); }
    Ref<Scrollbar> verticalScrollbar() const { return verticalScrollbar_; }
    void SetVerticalScrollbar(const Ref<Scrollbar>& bar) { LinkScrollbar(1, bar); }

    // (view min - content min) / (content size - view size) per axis, in view space; 0 on an
    // axis whose content is not longer than the view.
    Vector2 normalizedPosition() const;
    float horizontalNormalizedPosition() const { return NormalizedAxis(0); }
    float verticalNormalizedPosition() const { return NormalizedAxis(1); }
    // Moves the content; an axis that moved loses its velocity. Non-finite values are refused.
    void SetNormalizedPosition(const Vector2& value);
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedAxis(value, 0); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedAxis(value, 1); }

    // Content units per second.
    const Vector2& velocity() const { return velocity_; }
    void SetVelocity(const Vector2& v);
    bool dragging() const { return dragging_; }
    RectTransform* viewRect() const;

    void StopMovement() { velocity_ = {0, 0}; }

    // Raised in the late update, at most once per frame, when the content's or the view's
    // rectangle changed since the last one; carries the normalized position.
    ValueChangedEvent<Vector2> onValueChanged;

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

  private:
    struct Bounds {
        Rect view, content;
    };
    Bounds CurrentBounds() const;
    static float Normalized(const Bounds& b, int axis);
    float NormalizedAxis(int axis) const;
    void SetNormalizedAxis(float value, int axis);
    bool ValidWrite(float value, const char* what) const;
    // How far the content must move (view space) to lie within the bounds on each axis.
    Vector2 OutOfBounds(const Bounds& b, const Vector2& shift) const;
    // Moves the content by `delta` view-space units (only enabled axes).
    void MoveContent(Vector2 delta);
    bool LocalPointer(const PointerEventData& e, Vector2& local) const;
    void LinkScrollbar(int axis, const Ref<Scrollbar>& bar);
    void UnlinkScrollbars();
    void UpdateScrollbars(const Bounds& b);

    Vector2 velocity_{0, 0};
    bool dragging_ = false;
    Vector2 pointerStart_{0, 0};
    Vector2 dragStartMin_{0, 0}; // content min (view space) when the drag began
    Vector2 previousMin_{0, 0};
    bool havePrevious_ = false;
    Rect lastView_, lastContent_;
    bool haveLast_ = false;
    Ref<Scrollbar> horizontalScrollbar_, verticalScrollbar_;
    int barListener_[2] = {0, 0};
    mutable bool refusedLogged_ = false;
};

} // namespace engine
