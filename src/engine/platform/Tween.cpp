/*
 * Runs value tweens as pairs of functions: capture reads the start value and apply writes the
 * value for an eased fraction. The factory methods check their arguments, build the pair and pass
 * it to Add, which puts an active Tween in the current world's registry. A service in the input
 * phase then calls Advance on the listed tweens and afterwards removes the inactive ones. Ending a
 * tween just clears its active flag, so callbacks may kill tweens while the list is being walked.
 */
#include "engine/platform/Tween.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/scene/Transform.h"
#include "engine/support/Console.h"
#include "engine/support/Errors.h"

namespace engine {

// The clamps make both ends exact whatever the curve. At t = 0.5, InQuad gives 0.25 and OutQuad
// 0.75; InOutQuad joins two halves, with 0.125 at t = 0.25 and 0.875 at t = 0.75.
float Evaluate(Ease ease, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
    case Ease::Linear:
        break;
    }
    return t;
}

// Gives the service lambda below, which can't be named as a friend, access to the private Advance.
struct TweenDriver {
    static void Advance(Tween& tween, float dt) { tween.Advance(dt); }
};

namespace {

// The tweens of one world. The world's service owns it, so it goes with the world.
struct Registry {
    std::vector<TweenPtr> tweens;
};

std::weak_ptr<Registry> current;

std::shared_ptr<Registry> EnsureRegistry() {
    if (auto live = current.lock()) return live;
    World* world = World::TryCurrent();
    if (!world) throw InvalidOperationException("Tweens need a running world");
    auto registry = std::make_shared<Registry>();
    current = registry;
    world->AddService(FramePhase::Input, [registry] {
        const float dt = Time::deltaTime(), unscaledDt = Time::unscaledDeltaTime();
        auto& list = registry->tweens;
        // Tweens made during the walk start at the next frame.
        const std::size_t walked = list.size();
        // By index, since a callback that adds a tween can reallocate the vector. The raw pointer
        // stays valid because nothing is erased until the walk is over.
        for (std::size_t i = 0; i < walked; ++i) {
            Tween* tween = list[i].get();
            if (!tween->IsActive()) continue;
            try {
                TweenDriver::Advance(*tween, tween->IsUnscaledTime() ? unscaledDt : dt);
            } catch (const std::exception& e) {
                Console::LogException(e);
                // Without the kill, a tween that throws could throw and log again next frame.
                tween->Kill();
            }
        }
        std::erase_if(list, [](const TweenPtr& t) { return !t->IsActive(); });
    });
    return registry;
}

} // namespace

Tween::Tween(std::function<void()> capture, std::function<void(float)> apply, float duration, Object* target)
    : capture_(std::move(capture)), apply_(std::move(apply)), target_(target), hasTarget_(target != nullptr),
      duration_(duration) {}

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}
Tween& Tween::SetUnscaledTime(bool unscaled) {
    unscaled_ = unscaled;
    return *this;
}
Tween& Tween::OnUpdate(Callback callback) {
    onUpdate_ = std::move(callback);
    return *this;
}
Tween& Tween::OnComplete(Callback callback) {
    onComplete_ = std::move(callback);
    return *this;
}

bool Tween::Advance(float dt) {
    if (!active_) return false;
    // A null target_ alone could also mean a getter/setter tween, so hasTarget_ records that there
    // was one to lose.
    if (hasTarget_ && !target_) {
        active_ = false; // its target is gone: end quietly
        return false;
    }
    // Read late, so changes made between creation and the first step count towards the start
    // value.
    if (!started_) {
        capture_();
        started_ = true;
    }
    elapsed_ = std::min(elapsed_ + dt, duration_);
    // A zero duration is done at once, so the division below never sees 0 / 0.
    const bool done = elapsed_ >= duration_;
    apply_(done ? 1.0f : Evaluate(ease_, elapsed_ / duration_));
    if (onUpdate_ && active_) onUpdate_();
    // Also keeps completion from running twice: Kill(true) from a callback has already called
    // Finish.
    if (!active_) return false; // killed by its own callbacks
    if (done) Finish();
    return active_;
}

void Tween::Finish() {
    // The flags go first, so the callback sees a completed tween and a Kill from inside it returns
    // at once.
    active_ = false;
    completed_ = true;
    if (onComplete_) onComplete_();
}

void Tween::Kill(bool complete) {
    if (!active_) return;
    if (complete) {
        elapsed_ = duration_;
        // The value steps would go through a reference to a destroyed target, so they are skipped
        // then.
        if (!hasTarget_ || target_) {
            if (!started_) capture_();
            started_ = true;
            apply_(1.0f);
        }
        Finish();
    } else {
        active_ = false;
    }
}

TweenPtr Tweens::Add(std::function<void()> capture, std::function<void(float)> apply, float duration,
                     Object* target) {
    // An infinite or NaN duration would keep the done test in Advance from succeeding. Checked
    // before the registry lookup, so a bad value is reported even without a world.
    if (!std::isfinite(duration) || duration < 0)
        throw ArgumentOutOfRangeException("duration must be a finite number of seconds, not " +
                                          std::to_string(duration));
    auto registry = EnsureRegistry();
    auto tween = std::make_shared<Tween>(std::move(capture), std::move(apply), duration, target);
    registry->tweens.push_back(tween);
    return tween;
}

namespace {

template <class V> V Lerp(const V& a, const V& b, float f) {
    return a + (b - a) * f;
}

// A tween between a start read by `get` and `end`, written through `set`.
template <class V, class Get, class Set> auto LerpSteps(Get get, Set set, V end) {
    // Shared because both lambdas need the same slot, and it must survive their being copied into
    // std::function.
    auto start = std::make_shared<V>();
    return std::pair{[get, start] { *start = get(); },
                     [set, start, end](float f) { set(f >= 1.0f ? end : Lerp(*start, end, f)); }};
}

template <class T> T* Require(T* target) {
    if (!target) throw ArgumentNullException("target");
    return target;
}

} // namespace

TweenPtr Tweens::To(Tween::Getter getter, Tween::Setter setter, float endValue, float duration) {
    if (!getter) throw ArgumentNullException("getter");
    if (!setter) throw ArgumentNullException("setter");
    auto [capture, apply] = LerpSteps(std::move(getter), std::move(setter), endValue);
    return Add(capture, apply, duration, nullptr);
}

TweenPtr Tweens::ToInt(IntGetter getter, IntSetter setter, int endValue, float duration) {
    if (!getter) throw ArgumentNullException("getter");
    if (!setter) throw ArgumentNullException("setter");
    auto start = std::make_shared<int>();
    return Add([getter = std::move(getter), start] { *start = getter(); },
               [setter = std::move(setter), start, endValue](float f) {
                   if (f >= 1.0f) return setter(endValue);
                   // Double holds any int exactly and keeps the subtraction free of int overflow.
                   // From 0 to 5 at f = 0.5 gives 2.5, which lround turns into 3.
                   const double v = *start + (double(endValue) - *start) * f;
                   setter(int(std::lround(v)));
               },
               duration, nullptr);
}

TweenPtr Tweens::ScaleTo(Transform* target, float endScale, float duration) {
    Require(target);
    Ref<Transform> t(target);
    auto [capture, apply] =
        LerpSteps([t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); },
                  Vector3{endScale, endScale, endScale});
    return Add(capture, apply, duration, target);
}

TweenPtr Tweens::SizeDeltaTo(RectTransform* target, Vector2 endValue, float duration) {
    Require(target);
    Ref<RectTransform> t(target);
    auto [capture, apply] =
        LerpSteps([t] { return t->sizeDelta(); }, [t](Vector2 v) { t->SetSizeDelta(v); }, endValue);
    return Add(capture, apply, duration, target);
}

TweenPtr Tweens::AnchorPosXTo(RectTransform* target, float endValue, float duration) {
    return AnchorAxisTo(target, 0, endValue, duration);
}

TweenPtr Tweens::AnchorPosYTo(RectTransform* target, float endValue, float duration) {
    return AnchorAxisTo(target, 1, endValue, duration);
}

// Axis 0 is x; any other value is y.
TweenPtr Tweens::AnchorAxisTo(RectTransform* target, int axis, float endValue, float duration) {
    Require(target);
    Ref<RectTransform> t(target);
    auto [capture, apply] =
        LerpSteps([t, axis] { return axis == 0 ? t->anchoredPosition().x : t->anchoredPosition().y; },
                  [t, axis](float v) {
                      // Rereads the whole position at each step, so one tween can drive x and
                      // another y of the same target without undoing each other.
                      Vector2 p = t->anchoredPosition();
                      (axis == 0 ? p.x : p.y) = v;
                      t->SetAnchoredPosition(p);
                  },
                  endValue);
    return Add(capture, apply, duration, target);
}

TweenPtr Tweens::MoveTo(Transform* target, Vector3 endPosition, float duration) {
    Require(target);
    Ref<Transform> t(target);
    auto [capture, apply] =
        LerpSteps([t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, endPosition);
    return Add(capture, apply, duration, target);
}

int Tweens::KillAll(bool complete) {
    auto registry = current.lock();
    if (!registry) return 0;
    int killed = 0;
    // By index over the tweens present now: completion callbacks may make new tweens.
    const std::size_t count = registry->tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy of the pointer: a completion callback that adds a tween may move the vector's
        // elements.
        TweenPtr tween = registry->tweens[i];
        if (!tween->IsActive()) continue;
        ++killed;
        tween->Kill(complete);
    }
    return killed;
}

int Tweens::ActiveCount() {
    auto registry = current.lock();
    if (!registry) return 0;
    int active = 0;
    // Killed tweens stay listed until the service's next cleanup, so the list's size would
    // overcount.
    for (const auto& t : registry->tweens)
        active += t->IsActive() ? 1 : 0;
    return active;
}

} // namespace engine
