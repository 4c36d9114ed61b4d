/*
 * Answers time queries from the current World's TimeState, with neutral defaults when there is no
 * world. The setters do nothing then.
 */
#include "engine/runtime/Time.h"

#include <cmath>

#include "engine/runtime/World.h"

namespace engine {

namespace {
World::TimeState* T() {
    auto* w = World::TryCurrent();
    return w ? &w->time : nullptr;
}
} // namespace

float Time::time() {
    return T() ? float(T()->time) : 0.0f;
}
double Time::timeAsDouble() {
    return T() ? T()->time : 0.0;
}
float Time::deltaTime() {
    return T() ? T()->deltaTime : 0.0f;
}
float Time::unscaledTime() {
    return T() ? float(T()->unscaledTime) : 0.0f;
}
float Time::unscaledDeltaTime() {
    return T() ? T()->unscaledDeltaTime : 0.0f;
}
float Time::realtimeSinceStartup() {
    return float(realtimeSinceStartupAsDouble());
}
double Time::realtimeSinceStartupAsDouble() {
    auto* w = World::TryCurrent();
    // Reads the clock at each call, so it moves within a frame: a clock at 12.5 with realStart 2.0
    // gives 10.5.
    return w ? w->clock().Now() - w->time.realStart : 0.0;
}
float Time::timeScale() {
    return T() ? T()->timeScale : 1.0f;
}
void Time::SetTimeScale(float scale) {
    if (T()) T()->timeScale = scale < 0 ? 0 : scale;
}
int Time::frameCount() {
    return T() ? T()->frameCount : 0;
}
float Time::timeSinceLevelLoad() {
    // Subtracts before narrowing to float, so a short time in a level stays precise after a long
    // run.
    return T() ? float(T()->time - T()->levelStart) : 0.0f;
}
float Time::fixedDeltaTime() {
    return T() ? T()->fixedDeltaTime : 0.02f;
}
void Time::SetFixedDeltaTime(float step) {
    // Zero, negative, infinite and NaN steps are ignored and the old step stays.
    if (T() && step > 0 && std::isfinite(step)) T()->fixedDeltaTime = step;
}
float Time::fixedTime() {
    return T() ? float(T()->fixedTime) : 0.0f;
}
double Time::fixedTimeAsDouble() {
    return T() ? T()->fixedTime : 0.0;
}

} // namespace engine
