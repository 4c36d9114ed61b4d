/*
 * Keeps a scrollbar's value and size within 0..1 and lays its handle out from them. Every setter
 * ends in UpdateHandle, which writes the handle's anchors, so the handle scales with its track.
 * Only SetValue can raise the change event.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "engine/scene/Transform.h"

namespace engine {

namespace {
float Clamp01(float v) {
    // Infinity gives 0, not 1, and so does NaN, which std::clamp would let through.
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
} // namespace

void Scrollbar::SetValue(float value) {
    Set(value, true);
}
void Scrollbar::SetValueWithoutNotify(float value) {
    Set(value, false);
}
void Scrollbar::Set(float value, bool notify) {
    value = Clamp01(value);
    // Compared after clamping, so writing 2 to a bar already at 1 raises nothing.
    if (value == value_) return;
    value_ = value;
    UpdateHandle();
    if (notify) onValueChanged.Invoke(value_);
}
void Scrollbar::SetSize(float size) {
    size_ = Clamp01(size);
    UpdateHandle();
}
void Scrollbar::SetDirection(Direction direction) {
    direction_ = direction;
    UpdateHandle();
}
void Scrollbar::SetHandleRect(const Ref<RectTransform>& handle) {
    handleRect_ = handle;
    UpdateHandle();
}

// The handle spans [v (1 - size), v (1 - size) + size] of the track, from the direction's
// start edge.
void Scrollbar::UpdateHandle() {
    RectTransform* handle = handleRect_.get();
    if (!handle) return;
    const int axis = direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
    const bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    float lo = value_ * (1 - size_), hi = lo + size_;
    // Value 0.25 with size 0.2 spans 0.2..0.4, reversed 0.6..0.8. The pair is built first, so both
    // ends use the old values.
    if (reversed) std::tie(lo, hi) = std::pair{1 - hi, 1 - lo};
    Vector2 mn{0, 0}, mx{1, 1};
    (axis == 0 ? mn.x : mn.y) = lo;
    (axis == 0 ? mx.x : mx.y) = hi;
    handle->SetAnchorMin(mn);
    handle->SetAnchorMax(mx);
}

} // namespace engine
