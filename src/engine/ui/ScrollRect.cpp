/*
 * Moves a content rectangle behind a view. Every move, whether from a drag, the wheel, a scrollbar
 * or the late update, is worked out as a shift in view space and applied by MoveContent, so the
 * content's own position is the only scroll position. While a drag is on, the late update only
 * measures its speed; otherwise it runs the elastic return and the inertia. It then feeds the
 * scrollbars and raises the change event, and linked scrollbars write back through
 * SetNormalizedAxis.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"
#include "engine/support/Console.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {
// Content not longer than the view by more than this reads normalized 0 and does not scroll.
constexpr float kMinHidden = 1e-3f;
// Inertia below this speed (units per second) stops; an elastic return this close lands.
constexpr float kStopSpeed = 1.0f;
constexpr float kLandDistance = 0.01f;

float Min(const Rect& r, int axis) {
    return axis == 0 ? r.xMin() : r.yMin();
}
float Size(const Rect& r, int axis) {
    return axis == 0 ? r.width : r.height;
}
} // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

ScrollRect::Bounds ScrollRect::CurrentBounds() const {
    RectTransform* view = viewRect();
    RectTransform* c = content.get();
    if (!view || !c) return {};
    // Both rectangles are in view space, so they can be compared directly even when the content is
    // scaled or sits under another parent.
    return {view->rect(), RectTransformUtility::RectInSpace(c, view)};
}

float ScrollRect::Normalized(const Bounds& b, int axis) {
    const float hidden = Size(b.content, axis) - Size(b.view, axis);
    if (!(hidden > kMinHidden)) return 0;
    // For a view 0..100 and content -50..250, 200 units are hidden and (0 + 50) / 200 reads 0.25.
    return (Min(b.view, axis) - Min(b.content, axis)) / hidden;
}

float ScrollRect::NormalizedAxis(int axis) const {
    return Normalized(CurrentBounds(), axis);
}

Vector2 ScrollRect::normalizedPosition() const {
    const Bounds b = CurrentBounds();
    return {Normalized(b, 0), Normalized(b, 1)};
}

bool ScrollRect::ValidWrite(float value, const char* what) const {
    if (std::isfinite(value)) return true;
    // Position and velocity share this flag, so one scroll rect logs only its first refusal.
    if (!refusedLogged_) {
        refusedLogged_ = true;
        Console::LogWarning(std::string("ScrollRect refused a non-finite ") + what, this);
    }
    return false;
}

void ScrollRect::SetNormalizedPosition(const Vector2& value) {
    // Both axes are checked before either is written, so a bad y cannot leave x already moved.
    if (!ValidWrite(value.x, "normalized position") || !ValidWrite(value.y, "normalized position")) return;
    SetNormalizedAxis(value.x, 0);
    SetNormalizedAxis(value.y, 1);
}

void ScrollRect::SetNormalizedAxis(float value, int axis) {
    if (!ValidWrite(value, "normalized position") || !content) return;
    const Bounds b = CurrentBounds();
    const float hidden = Size(b.content, axis) - Size(b.view, axis);
    if (!(hidden > kMinHidden)) return;
    // Normalized solved for the content's min edge, minus where that edge is now. The value is not
    // clamped: above 1 or below 0 it moves the content past its bounds.
    const float delta = Min(b.view, axis) - value * hidden - Min(b.content, axis);
    if (std::fabs(delta) <= 1e-4f) return;
    Vector2 shift{0, 0};
    shift[axis] = delta;
    MoveContent(shift);
    velocity_[axis] = 0;
}

void ScrollRect::SetVelocity(const Vector2& v) {
    if (!ValidWrite(v.x, "velocity") || !ValidWrite(v.y, "velocity")) return;
    velocity_ = v;
}

// A content shorter than the view counts as the view-long span around its pivot, so it rests
// with its pivot's share of the gap on each side (pivot 0: its min edge on the view's).
Vector2 ScrollRect::OutOfBounds(const Bounds& b, const Vector2& shift) const {
    // With a view 0..100 and content 10..50 at pivot 0.5, the gap is 60 and the content counts as
    // -20..80. The result is 20, which moves it to 30..70, centred.
    const RectTransform* c = content.get();
    const Vector2 pivot = c ? c->pivot() : Vector2{0.5f, 0.5f};
    Vector2 over{0, 0};
    for (int axis = 0; axis < 2; ++axis) {
        float cmin = Min(b.content, axis) + shift[axis];
        float cmax = cmin + Size(b.content, axis);
        const float vmin = Min(b.view, axis), vmax = vmin + Size(b.view, axis);
        const float gap = (vmax - vmin) - (cmax - cmin);
        if (gap > 0) cmin -= gap * pivot[axis], cmax += gap * (1 - pivot[axis]);
        over[axis] = cmin > vmin ? vmin - cmin : (cmax < vmax ? vmax - cmax : 0);
    }
    return over;
}

void ScrollRect::MoveContent(Vector2 delta) {
    RectTransform* c = content.get();
    RectTransform* view = viewRect();
    if (!c || !view || (delta.x == 0 && delta.y == 0)) return;
    Vector2 local = delta;
    Transform* parent = c->parent();
    // The anchored position is in the parent's units, so a view-space shift goes through world
    // space unless the view is itself the parent.
    if (parent != view) {
        const Vector3 world = view->TransformVector({delta.x, delta.y, 0});
        local = Vector2(parent ? parent->InverseTransformVector(world) : world);
    }
    c->SetAnchoredPosition(c->anchoredPosition() + local);
}

bool ScrollRect::LocalPointer(const PointerEventData& e, Vector2& local) const {
    RectTransform* view = viewRect();
    return view && RectTransformUtility::ScreenPointToLocalPointInRectangle(view, e.position,
                                                                            e.pressEventCamera.get(), local);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    // A press stops a gliding content at once, before it is known whether a drag follows.
    velocity_ = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsActive() || !content) return;
    if (!LocalPointer(e, pointerStart_)) return;
    // The drag is measured from this pair, the pointer and the content's min edge at its start.
    dragStartMin_ = CurrentBounds().content.min();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.button != PointerButton::Left || !IsActive() || !content) return;
    Vector2 local;
    if (!LocalPointer(e, local)) return;
    const Bounds b = CurrentBounds();
    Vector2 shift{0, 0};
    const bool enabled[2] = {horizontal, vertical};
    // The target comes from the drag's start and not from the last event, so rounding, clamping
    // and stretching do not add up, and the content meets the pointer again when it comes back
    // within bounds.
    for (int axis = 0; axis < 2; ++axis)
        if (enabled[axis])
            shift[axis] = dragStartMin_[axis] + local[axis] - pointerStart_[axis] - Min(b.content, axis);
    if (movementType != MovementType::Unrestricted) {
        // First the full way back to the bounds is found; clamped takes all of it. Elastic gives
        // part back: an overstretch of 100 in a view of 100 is shown as 50.
        const Vector2 over = OutOfBounds(b, shift);
        for (int axis = 0; axis < 2; ++axis) {
            const float o = over[axis], v = Size(b.view, axis);
            // Elastic: an overstretch s is shown as s V / (|s| + V), never past one view.
            if (movementType == MovementType::Elastic && v > 0)
                shift[axis] += o - o * v / (std::fabs(o) + v);
            else
                shift[axis] += o;
        }
    }
    MoveContent(shift);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!IsActive() || !content) return;
    Vector2 d = e.scrollDelta;
    // A one-axis view takes the larger wheel axis.
    if (vertical && !horizontal) d = {0, std::fabs(d.x) > std::fabs(d.y) ? d.x : d.y};
    if (horizontal && !vertical) d = {std::fabs(d.y) > std::fabs(d.x) ? d.y : d.x, 0};
    Vector2 shift{d.x * scrollSensitivity, -d.y * scrollSensitivity}; // wheel up shows what is above
    // The correction is added before the move, so a clamped content never shows past its edge. An
    // elastic one may overshoot here and is brought back by the late update.
    if (movementType == MovementType::Clamped) shift = shift + OutOfBounds(CurrentBounds(), shift);
    MoveContent(shift);
}

void ScrollRect::OnEnable() {
    // Makes the next late update raise the change event even if nothing moved, and keeps a move
    // made while disabled from being measured as drag speed.
    haveLast_ = false;
    havePrevious_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {0, 0};
}

void ScrollRect::OnDestroy() {
    UnlinkScrollbars();
}

void ScrollRect::LateUpdate() {
    if (!content || !viewRect()) return;
    const float dt = Time::unscaledDeltaTime();
    Bounds b = CurrentBounds();
    const bool enabled[2] = {horizontal, vertical};
    if (!dragging_ && dt > 0) {
        const Vector2 over = OutOfBounds(b, {0, 0});
        Vector2 shift{0, 0};
        for (int axis = 0; axis < 2; ++axis) {
            float& v = velocity_[axis];
            // The elastic return comes before inertia and runs on disabled axes too. It clears the
            // velocity, so a glide ends once it has crossed the edge.
            if (movementType == MovementType::Elastic && over[axis] != 0) {
                // The remaining distance shrinks by exp(-dt / elasticity) per frame.
                float remaining = elasticity > 0 ? over[axis] * std::exp(-dt / elasticity) : 0;
                // The exponential alone never reaches 0; without this landing the content would
                // creep on and keep raising the change event.
                if (std::fabs(remaining) < kLandDistance) remaining = 0;
                shift[axis] = over[axis] - remaining;
                v = 0;
            } else if (inertia && enabled[axis]) {
                // The power makes the slowdown independent of frame rate: two frames of 0.5 s
                // multiply to the same factor as one of 1 s.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < kStopSpeed) v = 0;
                shift[axis] = v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            const Vector2 o = OutOfBounds(b, shift);
            for (int axis = 0; axis < 2; ++axis)
                if (o[axis] != 0) shift[axis] += o[axis], velocity_[axis] = 0;
        }
        if (shift.x != 0 || shift.y != 0) {
            MoveContent(shift);
            // The bounds are read again so that the scrollbars and the event below report the
            // content after its move.
            b = CurrentBounds();
        }
    }
    const Vector2 min = b.content.min();
    if (dragging_ && inertia && dt > 0 && havePrevious_) {
        // The drag's speed, smoothed over about a tenth of a second.
        const float k = std::min(1.0f, 10 * dt);
        velocity_ = velocity_ + ((min - previousMin_) / dt - velocity_) * k;
    }
    previousMin_ = min;
    havePrevious_ = true;
    // Runs before the early return, so a scrollbar linked while nothing moves still gets its size
    // and value.
    UpdateScrollbars(b);
    if (haveLast_ && b.view == lastView_ && b.content == lastContent_) return;
    haveLast_ = true;
    // Stored before the event is raised, so a listener that moves the content causes another event
    // in the next late update.
    lastView_ = b.view;
    lastContent_ = b.content;
    onValueChanged.Invoke({Normalized(b, 0), Normalized(b, 1)});
}

void ScrollRect::UpdateScrollbars(const Bounds& b) {
    Scrollbar* bars[2] = {horizontalScrollbar_.get(), verticalScrollbar_.get()};
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = bars[axis];
        if (!bar) continue;
        const float c = Size(b.content, axis);
        bar->SetSize(c > 0 ? Size(b.view, axis) / c : 1);
        // A notifying write would come back through the linked listener as a scroll request and
        // could clear the velocity.
        bar->SetValueWithoutNotify(Normalized(b, axis));
    }
}

void ScrollRect::LinkScrollbar(int axis, const Ref<Scrollbar>& bar) {
    Ref<Scrollbar>& slot = axis == 0 ? horizontalScrollbar_ : verticalScrollbar_;
    // The old scrollbar must lose its listener before the slot is overwritten, or it would go on
    // moving this content.
    if (Scrollbar* old = slot.get()) old->onValueChanged.RemoveListener(barListener_[axis]);
    barListener_[axis] = 0;
    slot = bar;
    if (Scrollbar* b = slot.get()) {
        Ref<ScrollRect> self(this);
        barListener_[axis] = b->onValueChanged.AddListener([self, axis](float v) {
            if (ScrollRect* s = self.get()) s->SetNormalizedAxis(v, axis);
        });
    }
}

void ScrollRect::UnlinkScrollbars() {
    LinkScrollbar(0, nullptr);
    LinkScrollbar(1, nullptr);
}

} // namespace engine
