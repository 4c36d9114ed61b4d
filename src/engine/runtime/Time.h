#pragma once
// Time sources of the engine, all driven by one injectable clock.
// - time / deltaTime: game time, scaled by timeScale, quantised to the frame start.
// - unscaledTime / unscaledDeltaTime: the same without scaling.
// - realtimeSinceStartup: the clock itself, continuous (not frame-quantised).
// Tests use ManualClock: World::Step(dt) advances it by dt first, and it can be advanced on
// its own. Prefer deltas exact in binary (1/32 s) so sums stay exact.
#include <atomic>
#include <chrono>
#include <memory>

namespace engine {

class Clock {
  public:
    virtual ~Clock() = default;
    virtual double Now() const = 0; // seconds since the clock's start
};

class RealClock : public Clock {
  public:
    RealClock() : start_(std::chrono::steady_clock::now()) {}
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

  private:
    std::chrono::steady_clock::time_point start_;
};

class ManualClock : public Clock {
  public:
    double Now() const override { return now_.load(); }
    void Advance(double seconds) { now_.store(now_.load() + seconds); }
    void Set(double seconds) { now_.store(seconds); }

  private:
    std::atomic<double> now_{0.0};
};

class Time {
  public:
    static float time();
    static double timeAsDouble();
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static float timeScale();
    static void SetTimeScale(float scale); // negative is clamped to 0
    static int frameCount();
    static float timeSinceLevelLoad();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float step);
    static float fixedTime();
    // The fixed-step clock: the time of the fixed step running (or of the last one).
    static double fixedTimeAsDouble();
};

} // namespace engine
