#pragma once
// The tweening package: tweens of a value through a getter and a setter (float or integer),
// and shortcut tweens bound to a target object (uniform local scale, size delta, anchored x
// or y, world position), on game (scaled) or unscaled time, with update and completion
// callbacks, killed one by one or all at once.
//
//   auto t = Tweens::To([&] { return alpha; }, [&](float v) { alpha = v; }, 1.0f, 0.25f);
//   t->SetEase(Ease::InOutQuad).SetUnscaledTime(true).OnComplete([] { ... });
//   Tweens::KillAll(); // nothing completes
//
// The default easing is out-quadratic (kDefaultEase); every easing is exactly 0 at the start
// and 1 at the end, and the last step writes the end value itself. Integer tweens round the
// eased value to the nearest integer (halves away from zero).
//
// A getter/setter tween has no target: it runs to completion (its setter decides what to
// touch). A shortcut tween ends quietly, without completing, at its first step after its
// target was destroyed.
//
// Tweens belong to the current world and advance once per frame in its input phase, right
// after the clocks: the first advance reads the start value. An error raised by a getter,
// setter or callback is logged with its full text and kills that tween only.
// Main thread only.
#include <functional>
#include <memory>

#include "engine/math/Vector.h"
#include "engine/scene/Object.h"

namespace engine {

class Transform;
class RectTransform;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad };
constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased fraction of t in [0, 1].
float Evaluate(Ease ease, float t);

class Tween {
  public:
    using Getter = std::function<float()>;
    using Setter = std::function<void(float)>;
    using Callback = std::function<void()>;

    Tween& SetEase(Ease ease);
    Tween& SetUnscaledTime(bool unscaled);
    Tween& OnUpdate(Callback callback);
    Tween& OnComplete(Callback callback);

    // Removes the tween; with complete it first jumps to the end value and calls its
    // completion callback. A tween that is no longer active is left alone.
    void Kill(bool complete = false);

    bool IsActive() const { return active_; }
    bool IsComplete() const { return completed_; }
    float Elapsed() const { return elapsed_; }
    float Duration() const { return duration_; }
    Ease GetEase() const { return ease_; }
    bool IsUnscaledTime() const { return unscaled_; }
    // The object a shortcut tween is bound to (null for getter/setter tweens).
    Object* target() const { return target_.raw(); }

    // The value steps: `capture` reads the start (first advance), `apply` writes the value at
    // an eased fraction (1 writes the end value exactly). Made by Tweens only.
    Tween(std::function<void()> capture, std::function<void(float)> apply, float duration, Object* target);

  private:
    friend class Tweens;
    friend struct TweenDriver; // the per-frame step
    // Advances by dt; returns false once the tween is done (completed or killed).
    bool Advance(float dt);
    void Finish();

    std::function<void()> capture_;
    std::function<void(float)> apply_;
    Callback onUpdate_, onComplete_;
    Ref<Object> target_;
    bool hasTarget_ = false;
    float duration_ = 0, elapsed_ = 0;
    Ease ease_ = kDefaultEase;
    bool unscaled_ = false, started_ = false, active_ = true, completed_ = false;
};

using TweenPtr = std::shared_ptr<Tween>;

class Tweens {
  public:
    using IntGetter = std::function<int()>;
    using IntSetter = std::function<void(int)>;

    // A tween of the value the getter and setter reach, to endValue over duration seconds (0
    // ends at the first advance). Raises ArgumentNullException for an empty getter or setter,
    // ArgumentOutOfRangeException for a negative or non-finite duration and
    // InvalidOperationException when no world exists.
    static TweenPtr To(Tween::Getter getter, Tween::Setter setter, float endValue, float duration);
    static TweenPtr ToInt(IntGetter getter, IntSetter setter, int endValue, float duration);

    // Shortcut tweens bound to their target (ArgumentNullException for a missing one).
    static TweenPtr ScaleTo(Transform* target, float endScale, float duration); // uniform local scale
    static TweenPtr SizeDeltaTo(RectTransform* target, Vector2 endValue, float duration);
    static TweenPtr AnchorPosXTo(RectTransform* target, float endValue, float duration);
    static TweenPtr AnchorPosYTo(RectTransform* target, float endValue, float duration);
    static TweenPtr MoveTo(Transform* target, Vector3 endPosition, float duration); // world position

    // Kills every active tween; with complete each first jumps to its end and completes.
    // Tweens made by those callbacks stay. Returns how many were killed.
    static int KillAll(bool complete = false);
    static int ActiveCount();

  private:
    static TweenPtr AnchorAxisTo(RectTransform* target, int axis, float endValue, float duration);
    static TweenPtr Add(std::function<void()> capture, std::function<void(float)> apply, float duration,
                        Object* target);
};

} // namespace engine
