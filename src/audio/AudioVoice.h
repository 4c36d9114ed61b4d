#pragma once
// The voice handles of the audio manager: what callers hold (IAudioPlayer) and what the
// manager keeps (IAudioController). Slots in the order callers rely on.
#include <functional>
#include <memory>

#include "engine/math/Vector.h"
#include "engine/runtime/Coroutine.h"

namespace engine {
class Transform;
}

namespace Kalvora {

// The handle a play operation hands back. Never missing: the null voice stands in.
class IAudioPlayer {
  public:
    virtual ~IAudioPlayer() = default;
    // The voice is still sounding (a sequence voice: still running).
    virtual bool IsPlaying() const = 0;
    // A wait that is done once IsPlaying is false; the null voice gives none.
    virtual std::shared_ptr<engine::CustomYieldInstruction> WaitFinish() = 0;
    // Starts the voice's fade-out, or ends it at once when it has none.
    virtual void Stop() = 0;
};

// The manager's own view of a voice.
class IAudioController : public IAudioPlayer {
  public:
    // Seconds left of the clip: its length minus the time already played (clip seconds).
    virtual float LeftTime() const = 0;
    virtual void SetPosition(const engine::Vector3& world) = 0;
    // The voice follows the transform from its next update on.
    virtual void SetTransform(engine::Transform* trans) = 0;
    virtual void Play() = 0;
    // Once per frame while the voice plays.
    virtual void Update() = 0;
    // Once, when the manager retires the voice: counts back, source back to the pool.
    virtual void FinshAudio() = 0;
};

// A wait object over a condition, polled once per frame by the task phase.
class WaitUntilDone final : public engine::CustomYieldInstruction {
  public:
    explicit WaitUntilDone(std::function<bool()> done) : done_(std::move(done)) {}
    bool keepWaiting() override { return !done_(); }

  private:
    std::function<bool()> done_;
};

} // namespace Kalvora
