// Jumps to a data index, snapping, the tween task and its curves.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ScrollRect.h"
#include "ui/SorvaneScroller.h"

namespace SorvaneUI::SorvaneScroller {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Undoes a tween's bookkeeping when its task ends without the finish step (its object was
// deactivated or destroyed): otherwise IsTweening, and for a snap the disabled inertia and the
// running-snap flag, would stay set for good.
struct TweenGuard {
    // Weak, so a suspended task does not keep its scroller alive. The raw pointer below may be
    // used only after this has been locked.
    std::weak_ptr<engine::Object> host;
    SorvaneScroller* scroller = nullptr;
    bool snap = false;
    // False outside the span in which the task owes a clean-up, which makes the destructor do
    // nothing before the tween starts and after its finish step begins.
    bool running = false;
    ~TweenGuard();
};

} // namespace

void SorvaneScroller::JumpToDataIndex(int32_t dataIndex, float scrollerOffset, float cellOffset,
                                      bool useSpacing, TweenType tweenType, float tweenTime,
                                      JumpCompleteDelegate jumpComplete) {
    // The two flags are shortcut and snap: this form may skip the movement, and it is not a snap.
    Jump(dataIndex, scrollerOffset, cellOffset, useSpacing, tweenType, tweenTime, std::move(jumpComplete),
         true, false);
}

void SorvaneScroller::JumpToDataIndexForce(int32_t dataIndex, float scrollerOffset, float cellOffset,
                                           bool useSpacing, TweenType tweenType, float tweenTime,
                                           JumpCompleteDelegate jumpComplete) {
    // With shortcut off, the check for all items being active is passed over and the position is
    // always computed.
    Jump(dataIndex, scrollerOffset, cellOffset, useSpacing, tweenType, tweenTime, std::move(jumpComplete),
         false, false);
}

void SorvaneScroller::Jump(int32_t dataIndex, float scrollerOffset, float cellOffset, bool useSpacing,
                           TweenType tweenType, float tweenTime, JumpCompleteDelegate jumpComplete,
                           bool shortcut, bool snap) {
    int32_t n = NumberOfCells();
    // Nothing to jump to: finish at once without moving.
    if (n <= 0 || (shortcut && StartDataIndex() == 0 && EndDataIndex() == n - 1)) {
        // The shortcut holds when the active range covers the data exactly, for example data
        // indices 0 to 4 of 5 items. This path sends no tweening event and leaves tweenGeneration_
        // alone.
        jumpComplete();
        return;
    }
    float cellOffsetPosition = 0;
    if (cellOffset != 0) {
        auto* d = Delegate();
        // The data source is asked by data index, as the size is the same in each loop copy.
        float cellSize = d ? d->GetCellViewSize(this, dataIndex) : 0.0f;
        if (useSpacing) {
            cellSize += spacing;
            // A cell with neighbours on both sides counts the spacing twice, the first and last
            // once. With size 100 and spacing 10, an inner cell measures 120 and an end cell 110.
            if (dataIndex > 0 && dataIndex < n - 1) cellSize += spacing;
        }
        cellOffsetPosition = cellSize * cellOffset;
    }
    // Adding the cell part moves the target forward; subtracting the view part moves it back so
    // the cell lands further into the view. For the 120 above, a cell offset of 0.5, a scroller
    // offset of 0.5 and a view of 400, this is 60 - 200 = -140.
    float offset = cellOffsetPosition - scrollerOffset * ViewLength();
    float target;
    if (loop) {
        target = 0;
        float best = 0;
        for (int32_t k = 0; k < 3; ++k) {
            // The same item in copy k. With 10 items of size 100, no spacing and no offset, data
            // index 2 gives candidates 200, 1200 and 2200.
            float candidate =
                GetScrollPositionForCellViewIndex(dataIndex + k * n, CellViewPositionEnum::Before) + offset;
            float distance = std::fabs(scrollPosition_ - candidate);
            // Keeps the copy closest to the current position; the first pass only seeds the
            // comparison. From 1900 the distances are 1700, 700 and 300, so 2200 wins. On a tie,
            // as from 1700, the later copy is taken.
            if (k == 0 || distance <= best) {
                best = distance;
                target = candidate;
            }
        }
    } else {
        target = GetScrollPositionForDataIndex(dataIndex, CellViewPositionEnum::Before) + offset;
    }
    // The furthest target is the start of the last cell. The lower bound of 0 also keeps the range
    // valid for the clamps below, since std::clamp requires its low limit not to exceed its high
    // one.
    float maxPosition = std::max(
        0.0f, GetScrollPositionForCellViewIndex(cellViewSizeArray_.Count - 1, CellViewPositionEnum::Before));
    target = std::clamp(target, 0.0f, maxPosition);
    // Removes the leading spacing that the enlarged cell size brought in. Continuing the example,
    // a cell starting at 1000 gives 860 and then 850; the view's middle is then at 1050, the
    // middle of a cell of size 100. The second clamp stops the subtraction from going below 0.
    if (useSpacing) target = std::clamp(target - spacing, 0.0f, maxPosition);

    // Raised for immediate jumps too. An older task still running is not stopped by this; it
    // merely no longer writes tweenTimeLeft_.
    uint32_t generation = ++tweenGeneration_;
    if (tweenType == TweenType::immediate || tweenTime == 0) {
        // No task: the finish step runs in this call.
        SetScrollPosition(target);
        // The position is already final when the callback runs. If the callback throws, the
        // tweening event is still sent before the exception goes on to the caller.
        try {
            jumpComplete();
        } catch (...) {
            SetTweening(false);
            throw;
        }
        SetTweening(false);
        return;
    }
    StartCoroutine(TweenPosition(tweenType, tweenTime, scrollPosition_, target, std::move(jumpComplete), snap,
                                 generation));
}

void SorvaneScroller::SetTweening(bool tweening) {
    // The field changes before the event, so a handler that reads IsTweening sees the new state.
    // The event is sent even when the value stays the same.
    isTweening_ = tweening;
    scrollerTweeningChanged(this, tweening);
}

engine::Routine SorvaneScroller::TweenPosition(TweenType tweenType, float time, float start, float end,
                                               JumpCompleteDelegate tweenComplete, bool snap,
                                               uint32_t generation) {
    // Lives in the coroutine's frame, so its destructor also runs when the frame is destroyed
    // while suspended at the co_await, a point from which no later line of this function would
    // execute.
    TweenGuard guard;
    guard.host = weak_from_this();
    guard.scroller = this;
    guard.snap = snap;
    // Stops any fling first, so the scroll rect's own movement does not compete with the positions
    // set below.
    SetVelocity({0, 0});
    SetTweening(true);
    guard.running = true;
    // Each task keeps its own elapsed time; the scroller's field mirrors the newest task.
    float elapsed = 0;
    if (generation == tweenGeneration_) tweenTimeLeft_ = 0;
    while (elapsed < time) {
        // The division is sound because the loop is entered only when time is above 0. The
        // fraction stays below 1, and the exact end is set after the loop. With a time of 0.5 and
        // steps of 0.2, the fractions are 0, 0.4 and 0.8.
        float newPosition = Ease(tweenType, start, end, elapsed / time);
        // Carries the overshoot past a jump trigger over to the other side. Moving forward with
        // the trigger at 2000 and the first loop position at 1000, 2030 becomes 1030. start and
        // end stay unwrapped, so the curve goes on in its own coordinates and later steps are
        // converted afresh.
        if (loop) {
            if (end > start && newPosition > loopLastJumpTrigger_)
                newPosition = loopFirstScrollPosition_ + (newPosition - loopLastJumpTrigger_);
            else if (start > end && newPosition < loopFirstJumpTrigger_)
                newPosition = loopLastScrollPosition_ - (loopFirstJumpTrigger_ - newPosition);
        }
        SetScrollPosition(newPosition);
        elapsed += engine::Time::unscaledDeltaTime();
        if (generation == tweenGeneration_) tweenTimeLeft_ = elapsed;
        co_await engine::NextFrame{};
    }
    // From here the finish step does the clean-up itself. Left set, the flag would make the guard
    // send a second tweening event when the frame is destroyed.
    guard.running = false;
    // Sets the exact end, which the loop does not reach and which curves such as easeOutExpo only
    // approach.
    SetScrollPosition(end);
    try {
        tweenComplete();
    } catch (...) {
        // Clears the tweening state on the error path too, as the guard has already been switched
        // off.
        SetTweening(false);
        throw;
    }
    SetTweening(false);
}

namespace {
TweenGuard::~TweenGuard() {
    if (!running) return;
    // Holding the shared pointer keeps the scroller's memory valid during the call below. An
    // object already destroyed gets no clean-up and sends no event.
    auto alive = host.lock();
    if (!alive || alive->IsDestroyed()) return;
    scroller->TweenEndedEarly(snap);
}
} // namespace

bool SorvaneScroller::BeingDestroyed() const {
    if (IsBeingDestroyed()) return true;
    // Walks up from the scroller's own game object to the root, because destroying any ancestor
    // also ends this scroller.
    for (const engine::GameObject* go = gameObject(); go; go = go->Parent())
        if (go->IsBeingDestroyed()) return true;
    return false;
}

void SorvaneScroller::TweenEndedEarly(bool snap) {
    // Handlers are not called while the scroller is going away, but the flags and the inertia are
    // still put back.
    bool quiet = BeingDestroyed();
    if (snap) {
        snapJumping_ = false;
        // The scroll rect is a separate object and may have been destroyed first, hence the
        // additional test.
        if (scrollRect_ && !scrollRect_->IsDestroyed()) scrollRect_->inertia = snapInertia_;
    }
    // Written directly instead of through SetTweening, so that the event can be left out. Neither
    // the jump's completion callback nor the snapped event runs for a tween cut short; the
    // position stays at its last step.
    isTweening_ = false;
    if (!quiet) scrollerTweeningChanged(this, false);
}

// ---- snapping ----

void SorvaneScroller::Snap() {
    StartSnap(0, false);
}

void SorvaneScroller::SnapTest(int32_t dataIndex) {
    StartSnap(dataIndex, true);
}

void SorvaneScroller::StartSnap(int32_t dataIndex, bool given) {
    int32_t n = NumberOfCells();
    // Leaves before any state changes, and keeps the modulo below from dividing by zero.
    if (n <= 0) return;
    // The flag, the saved inertia and both snap indices must be in place before Jump, because Jump
    // can call SnapJumpComplete before it returns.
    snapJumping_ = true;
    SetLinearVelocity(0);
    if (scrollRect_) {
        snapInertia_ = scrollRect_->inertia;
        scrollRect_->inertia = false;
    }
    float watch = scrollPosition_ + ViewLength() * std::clamp(snapWatchOffset, 0.0f, 1.0f);
    snapCellViewIndex_ = GetCellViewIndexAtPosition(watch);
    // Turns the watched cell into its item: with 10 items, cell 23 is data index 3. SnapTest
    // replaces only this index.
    snapDataIndex_ = given ? dataIndex : snapCellViewIndex_ % n;
    // The first true permits the no-movement shortcut, so a snap with everything in view still
    // completes and sends its event. The second marks the task as a snap for its guard.
    Jump(snapDataIndex_, snapJumpToOffset, snapCellCenterOffset, snapUseCellSpacing, snapTweenType,
         snapTweenTime, JumpCompleteDelegate([this] { SnapJumpComplete(); }), true, true);
}

void SorvaneScroller::SnapJumpComplete() {
    // The flag and the inertia are put back before the event, so a handler that starts another
    // snap saves the restored inertia setting and not the temporary false.
    snapJumping_ = false;
    if (scrollRect_) scrollRect_->inertia = snapInertia_;
    SorvaneScrollerCellView* view = nullptr;
    // In loop mode several active cells can show the same item; the first match in the active list
    // is reported. With no match, view stays null.
    for (int32_t i = 0; i < activeCellViews_.Count; ++i)
        if (activeCellViews_[i]->dataIndex == snapDataIndex_) {
            view = activeCellViews_[i];
            break;
        }
    scrollerSnapped(this, snapCellViewIndex_, snapDataIndex_, view);
}

// ---- curves ----

float SorvaneScroller::Ease(TweenType type, float start, float end, float t) {
    switch (type) {
    // Jump handles this type without a task, so the case matters only to direct callers of Ease.
    case TweenType::immediate:
        return end;
    case TweenType::linear:
        return linear(start, end, t);
    case TweenType::spring:
        return spring(start, end, t);
    case TweenType::easeInQuad:
        return easeInQuad(start, end, t);
    case TweenType::easeOutQuad:
        return easeOutQuad(start, end, t);
    case TweenType::easeInOutQuad:
        return easeInOutQuad(start, end, t);
    case TweenType::easeInCubic:
        return easeInCubic(start, end, t);
    case TweenType::easeOutCubic:
        return easeOutCubic(start, end, t);
    case TweenType::easeInOutCubic:
        return easeInOutCubic(start, end, t);
    case TweenType::easeInQuart:
        return easeInQuart(start, end, t);
    case TweenType::easeOutQuart:
        return easeOutQuart(start, end, t);
    case TweenType::easeInOutQuart:
        return easeInOutQuart(start, end, t);
    case TweenType::easeInQuint:
        return easeInQuint(start, end, t);
    case TweenType::easeOutQuint:
        return easeOutQuint(start, end, t);
    case TweenType::easeInOutQuint:
        return easeInOutQuint(start, end, t);
    case TweenType::easeInSine:
        return easeInSine(start, end, t);
    case TweenType::easeOutSine:
        return easeOutSine(start, end, t);
    case TweenType::easeInOutSine:
        return easeInOutSine(start, end, t);
    case TweenType::easeInExpo:
        return easeInExpo(start, end, t);
    case TweenType::easeOutExpo:
        return easeOutExpo(start, end, t);
    case TweenType::easeInOutExpo:
        return easeInOutExpo(start, end, t);
    case TweenType::easeInCirc:
        return easeInCirc(start, end, t);
    case TweenType::easeOutCirc:
        return easeOutCirc(start, end, t);
    case TweenType::easeInOutCirc:
        return easeInOutCirc(start, end, t);
    case TweenType::easeInBounce:
        return easeInBounce(start, end, t);
    case TweenType::easeOutBounce:
        return easeOutBounce(start, end, t);
    case TweenType::easeInOutBounce:
        return easeInOutBounce(start, end, t);
    case TweenType::easeInBack:
        return easeInBack(start, end, t);
    case TweenType::easeOutBack:
        return easeOutBack(start, end, t);
    case TweenType::easeInOutBack:
        return easeInOutBack(start, end, t);
    case TweenType::easeInElastic:
        return easeInElastic(start, end, t);
    case TweenType::easeOutElastic:
        return easeOutElastic(start, end, t);
    case TweenType::easeInOutElastic:
        return easeInOutElastic(start, end, t);
    }
    return linear(start, end, t); // a value read from outside the enumeration
}

float SorvaneScroller::linear(float start, float end, float val) {
    val = std::clamp(val, 0.0f, 1.0f);
    return start + (end - start) * val;
}

float SorvaneScroller::spring(float start, float end, float val) {
    val = std::clamp(val, 0.0f, 1.0f);
    // A damped sine added to the plain fraction. It can pass the end on the way: at 0.5 the factor
    // is about 1.05, so a move from 0 to 100 stands near 105. At 1 the sine term is multiplied by
    // zero and the result is the end itself.
    float t = (std::sin(val * kPi * (0.2f + 2.5f * val * val * val)) * std::pow(1.0f - val, 2.2f) + val) *
              (1.0f + 1.2f * (1.0f - val));
    return start + (end - start) * t;
}

float SorvaneScroller::easeInQuad(float start, float end, float t) {
    return (end - start) * t * t + start;
}
float SorvaneScroller::easeOutQuad(float start, float end, float t) {
    return -(end - start) * t * (t - 2) + start;
}
float SorvaneScroller::easeInOutQuad(float start, float end, float t) {
    float c = end - start;
    t *= 2;
    if (t < 1) return c / 2 * t * t + start;
    t -= 1;
    // After the shift t runs from 0 to 1 again, and the halves meet in the middle: at an input of
    // 0.5 this gives c / 2. At 0.75 it gives 0.875 of the way.
    return -c / 2 * (t * (t - 2) - 1) + start;
}

float SorvaneScroller::easeInCubic(float start, float end, float t) {
    return (end - start) * t * t * t + start;
}
float SorvaneScroller::easeOutCubic(float start, float end, float t) {
    // Shifting t to -1..0 lets the power fall to zero at the end, which turns the ease-in shape
    // into an ease-out. At 0.5 the result is 1 - 0.125 = 0.875 of the way.
    t -= 1;
    return (end - start) * (t * t * t + 1) + start;
}
float SorvaneScroller::easeInOutCubic(float start, float end, float t) {
    float c = end - start;
    t *= 2;
    if (t < 1) return c / 2 * t * t * t + start;
    t -= 2;
    return c / 2 * (t * t * t + 2) + start;
}

float SorvaneScroller::easeInQuart(float start, float end, float t) {
    return (end - start) * t * t * t * t + start;
}
float SorvaneScroller::easeOutQuart(float start, float end, float t) {
    t -= 1;
    // The sign is flipped compared with the cubic and quintic forms because an even power of the
    // negative t is positive. At 0.5 this gives 1 - 0.0625 = 0.9375 of the way.
    return -(end - start) * (t * t * t * t - 1) + start;
}
float SorvaneScroller::easeInOutQuart(float start, float end, float t) {
    float c = end - start;
    t *= 2;
    if (t < 1) return c / 2 * t * t * t * t + start;
    t -= 2;
    return -c / 2 * (t * t * t * t - 2) + start;
}

float SorvaneScroller::easeInQuint(float start, float end, float t) {
    return (end - start) * t * t * t * t * t + start;
}
float SorvaneScroller::easeOutQuint(float start, float end, float t) {
    t -= 1;
    return (end - start) * (t * t * t * t * t + 1) + start;
}
float SorvaneScroller::easeInOutQuint(float start, float end, float t) {
    float c = end - start;
    t *= 2;
    if (t < 1) return c / 2 * t * t * t * t * t + start;
    t -= 2;
    return c / 2 * (t * t * t * t * t + 2) + start;
}

float SorvaneScroller::easeInSine(float start, float end, float t) {
    float c = end - start;
    return -c * std::cos(t * (kPi / 2)) + c + start;
}
float SorvaneScroller::easeOutSine(float start, float end, float t) {
    return (end - start) * std::sin(t * (kPi / 2)) + start;
}
float SorvaneScroller::easeInOutSine(float start, float end, float t) {
    return -(end - start) / 2 * (std::cos(kPi * t) - 1) + start;
}

float SorvaneScroller::easeInExpo(float start, float end, float t) {
    // Does not begin exactly at start: at t = 0 the power is 1/1024, so a move from 0 to 1000
    // opens at about 0.98.
    return (end - start) * std::pow(2.0f, 10 * (t - 1)) + start;
}
float SorvaneScroller::easeOutExpo(float start, float end, float t) {
    // The mirror case: at t = 1 it is still 1/1024 of the distance short of the end.
    return (end - start) * (-std::pow(2.0f, -10 * t) + 1) + start;
}
float SorvaneScroller::easeInOutExpo(float start, float end, float t) {
    float c = end - start;
    t *= 2;
    if (t < 1) return c / 2 * std::pow(2.0f, 10 * (t - 1)) + start;
    t -= 1;
    return c / 2 * (-std::pow(2.0f, -10 * t) + 2) + start;
}

float SorvaneScroller::easeInCirc(float start, float end, float t) {
    // The square root needs t within -1..1; beyond that it gives NaN. At 0.6 the root is 0.8, so
    // the value is 0.2 of the way.
    return -(end - start) * (std::sqrt(1 - t * t) - 1) + start;
}
float SorvaneScroller::easeOutCirc(float start, float end, float t) {
    t -= 1;
    return (end - start) * std::sqrt(1 - t * t) + start;
}
float SorvaneScroller::easeInOutCirc(float start, float end, float t) {
    float c = end - start;
    t *= 2;
    if (t < 1) return -c / 2 * (std::sqrt(1 - t * t) - 1) + start;
    t -= 2;
    return c / 2 * (std::sqrt(1 - t * t) + 1) + start;
}

float SorvaneScroller::easeOutBounce(float start, float end, float t) {
    float c = end - start;
    // This is 2.75 squared, so the first parabola reaches exactly 1 at t = 1 / 2.75. Changing one
    // number without the other would make the pieces jump where they meet.
    constexpr float k = 7.5625f;
    if (t < 1 / 2.75f) return c * (k * t * t) + start;
    if (t < 2 / 2.75f) {
        // Each later piece is centred on its lowest point and touches 1 at both edges. Here the
        // low is 0.75, and at the edges the offset of 0.5 / 2.75 adds 0.25. The next two pieces
        // dip to 0.9375 and 0.984375.
        t -= 1.5f / 2.75f;
        return c * (k * t * t + 0.75f) + start;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return c * (k * t * t + 0.9375f) + start;
    }
    t -= 2.625f / 2.75f;
    return c * (k * t * t + 0.984375f) + start;
}
float SorvaneScroller::easeInBounce(float start, float end, float t) {
    float c = end - start;
    // Plays the ease-out bounce backwards and subtracts it from the full distance, so the small
    // bounces come first. The inner call starts from 0, and start is added once, here.
    return c - easeOutBounce(0, c, 1 - t) + start;
}
float SorvaneScroller::easeInOutBounce(float start, float end, float t) {
    float c = end - start;
    // Each half runs a full bounce over half the distance; the second half adds c * 0.5, so both
    // meet at the middle.
    if (t < 0.5f) return easeInBounce(0, c, t * 2) * 0.5f + start;
    return easeOutBounce(0, c, t * 2 - 1) * 0.5f + c * 0.5f + start;
}

float SorvaneScroller::easeInBack(float start, float end, float t) {
    constexpr float s = 1.70158f;
    // Negative while (s + 1) * t is below s, so the value first backs away from the end. From 0 to
    // 100 it stands at about -8.8 when t is 0.5.
    return (end - start) * t * t * ((s + 1) * t - s) + start;
}
float SorvaneScroller::easeOutBack(float start, float end, float t) {
    constexpr float s = 1.70158f;
    t -= 1;
    // The mirrored shape, which passes the end and returns: from 0 to 100 it is at about 108.8
    // when t is 0.5.
    return (end - start) * (t * t * ((s + 1) * t + s) + 1) + start;
}
float SorvaneScroller::easeInOutBack(float start, float end, float t) {
    // The larger constant offsets the halved distance of each side. At t = 0.25 a move from 0 to
    // 100 stands near -10.
    constexpr float s = 1.70158f * 1.525f;
    float c = end - start;
    t *= 2;
    if (t < 1) return c / 2 * (t * t * ((s + 1) * t - s)) + start;
    t -= 2;
    return c / 2 * (t * t * ((s + 1) * t + s) + 2) + start;
}

namespace {
constexpr float kElasticPeriod = 0.3f;
// A quarter of the period, so that the wave is -1 at t = 0. Both halves of the elastic curves rely
// on that value to meet start, end and the midpoint.
constexpr float kElasticPhase = kElasticPeriod / 4;
float ElasticWave(float t) {
    return std::sin((t - kElasticPhase) * (2 * kPi) / kElasticPeriod);
}
} // namespace

float SorvaneScroller::easeInElastic(float start, float end, float t) {
    float c = end - start;
    // The formula leaves a small remainder here, as 2 to the power -10 is not zero, so both ends
    // are returned directly.
    if (t == 0) return start;
    if (t == 1) return end;
    t -= 1;
    return -(c * std::pow(2.0f, 10 * t) * ElasticWave(t)) + start;
}
float SorvaneScroller::easeOutElastic(float start, float end, float t) {
    float c = end - start;
    if (t == 0) return start;
    if (t == 1) return end;
    // Swings round the end with shrinking width. At 0.15 the wave is at its peak of 1 and the
    // power about 0.354, so a move from 0 to 100 reaches about 135.
    return c * std::pow(2.0f, -10 * t) * ElasticWave(t) + c + start;
}
float SorvaneScroller::easeInOutElastic(float start, float end, float t) {
    float c = end - start;
    if (t == 0) return start;
    if (t == 1) return end;
    t = t * 2 - 1;
    // t now runs from -1 to 1. At 0 the wave is -1, so this branch tends to half the distance and
    // the one below starts there.
    if (t < 0) return -0.5f * c * std::pow(2.0f, 10 * t) * ElasticWave(t) + start;
    return 0.5f * c * std::pow(2.0f, -10 * t) * ElasticWave(t) + c + start;
}

} // namespace SorvaneUI::SorvaneScroller
