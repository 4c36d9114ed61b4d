#include "engine/platform/Tween.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/support/Console.h"
#include "engine/support/Errors.h"

namespace engine {

float Evaluate(Ease ease, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
    case Ease::InOutQuad:
        return t < 0.5f ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
    case Ease::Linear:
        break;
    }
    return t;
}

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
        for (std::size_t i = 0; i < walked; ++i) {
            Tween* tween = list[i].get();
            if (!tween->IsActive()) continue;
            try {
                TweenDriver::Advance(*tween, tween->IsUnscaledTime() ? unscaledDt : dt);
            } catch (const std::exception& e) {
                Console::LogException(e);
                tween->Kill();
            }
        }
        std::erase_if(list, [](const TweenPtr& t) { return !t->IsActive(); });
    });
    return registry;
}

} // namespace

Tween::Tween(Getter getter, Setter setter, float endValue, float duration)
    : getter_(std::move(getter)), setter_(std::move(setter)), endValue_(endValue), duration_(duration) {}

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
    if (!started_) {
        startValue_ = getter_();
        started_ = true;
    }
    elapsed_ = std::min(elapsed_ + dt, duration_);
    const bool done = elapsed_ >= duration_;
    const float fraction = done ? 1.0f : Evaluate(ease_, elapsed_ / duration_);
    setter_(done ? endValue_ : startValue_ + (endValue_ - startValue_) * fraction);
    if (onUpdate_ && active_) onUpdate_();
    if (!active_) return false; // killed by its own callbacks
    if (done) Finish();
    return active_;
}

void Tween::Finish() {
    active_ = false;
    completed_ = true;
    if (onComplete_) onComplete_();
}

void Tween::Kill(bool complete) {
    if (!active_) return;
    if (complete) {
        elapsed_ = duration_;
        setter_(endValue_);
        Finish();
    } else {
        active_ = false;
    }
}

TweenPtr Tweens::To(Tween::Getter getter, Tween::Setter setter, float endValue, float duration) {
    if (!getter) throw ArgumentNullException("getter");
    if (!setter) throw ArgumentNullException("setter");
    if (!std::isfinite(duration) || duration < 0)
        throw ArgumentOutOfRangeException("duration must be a finite number of seconds, not " +
                                          std::to_string(duration));
    auto registry = EnsureRegistry();
    auto tween = std::make_shared<Tween>(std::move(getter), std::move(setter), endValue, duration);
    registry->tweens.push_back(tween);
    return tween;
}

int Tweens::KillAll(bool complete) {
    auto registry = current.lock();
    if (!registry) return 0;
    int killed = 0;
    // By index over the tweens present now: completion callbacks may make new tweens.
    const std::size_t count = registry->tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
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
    for (const auto& t : registry->tweens)
        active += t->IsActive() ? 1 : 0;
    return active;
}

} // namespace engine
