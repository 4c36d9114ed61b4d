#pragma once
// Timers on the scheduler's frame listeners, counting the game's scaled frame time (so they
// stop while the time scale is 0); their resolution is one frame. A registered timer keeps
// itself alive until it ends, whether or not the caller keeps the returned pointer.
//
//   auto timer = RepeatedTimer::Repeat(0.5f, [] { Blink(); });
//   timer->SetSpeed(2);   // every 0.25 s
//   timer->Dispose();
#include <memory>

#include "core/Scheduler.h"

namespace Kalvora {

class RepeatedTimer : public std::enable_shared_from_this<RepeatedTimer> {
  public:
    // First run after `interval`, then every `interval` (zero or negative: every pass).
    static std::shared_ptr<RepeatedTimer> Repeat(float interval, Action task);
    // First run after `delay`, then every `interval`.
    static std::shared_ptr<RepeatedTimer> Repeat(float delay, float interval, Action task);

    float LeftTime() const { return leftTime_; }
    float RepeatTime() const { return repeatTime_; }
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    bool running() const { return handle_.linked(); }

    // Ends the timer; on a timer that has already ended it does nothing.
    void Dispose();

    // Use Repeat.
    RepeatedTimer(float delay, float interval, Action task);

  private:
    void Tick();
    FrameListenerHandle handle_;
    float leftTime_;
    float repeatTime_;
    float speed_ = 1;
    Action task_;
};

class DelayTimer : public std::enable_shared_from_this<DelayTimer> {
  public:
    // Runs the task once, after `delay` seconds of game time (0: in the first pass).
    static std::shared_ptr<DelayTimer> Delay(float delay, Action task);

    float delay() const { return delay_; }
    float LeftTime() const { return leftTime_; }
    bool running() const { return handle_.linked(); }
    // Ends the timer; on a timer that has already run or ended it does nothing.
    void Dispose();

    // Use Delay.
    DelayTimer(float delay, Action task);

  private:
    void Tick();
    FrameListenerHandle handle_;
    float delay_;
    float leftTime_;
    Action task_;
};

} // namespace Kalvora
