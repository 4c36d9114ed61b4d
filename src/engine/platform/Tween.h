#pragma once
// The tweening package, as far as the framework uses it so far: float tweens through a
// getter and a setter, linear or in-out quadratic easing, on game (scaled) or unscaled time,
// with update and completion callbacks, killed one by one or all at once.
//
//   auto t = Tweens::To([&] { return alpha; }, [&](float v) { alpha = v; }, 1.0f, 0.25f);
//   t->SetEase(Ease::InOutQuad).SetUnscaledTime(true).OnComplete([] { ... });
//   Tweens::KillAll(); // nothing completes
//
// Tweens belong to the current world and advance once per frame in its input phase, right
// after the clocks: the first advance reads the start value from the getter. An error raised
// by a getter, setter or callback is logged with its full text and kills that tween only.
// Main thread only.
#include <functional>
#include <memory>

namespace engine {

enum class Ease { Linear, InOutQuad };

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

    // Made by Tweens::To only.
    Tween(Getter getter, Setter setter, float endValue, float duration);

  private:
    friend class Tweens;
    friend struct TweenDriver; // the per-frame step
    // Advances by dt; returns false once the tween is done (completed or killed).
    bool Advance(float dt);
    void Finish();

    Getter getter_;
    Setter setter_;
    Callback onUpdate_, onComplete_;
    float startValue_ = 0, endValue_ = 0, duration_ = 0, elapsed_ = 0;
    Ease ease_ = Ease::Linear;
    bool unscaled_ = false, started_ = false, active_ = true, completed_ = false;
};

using TweenPtr = std::shared_ptr<Tween>;

class Tweens {
  public:
    // A tween of the value the getter and setter reach, to endValue over duration seconds (0
    // ends at the first advance). Raises ArgumentNullException for an empty getter or setter,
    // ArgumentOutOfRangeException for a negative or non-finite duration and
    // InvalidOperationException when no world exists.
    static TweenPtr To(Tween::Getter getter, Tween::Setter setter, float endValue, float duration);

    // Kills every active tween; with complete each first jumps to its end and completes.
    // Tweens made by those callbacks stay. Returns how many were killed.
    static int KillAll(bool complete = false);
    static int ActiveCount();
};

} // namespace engine
