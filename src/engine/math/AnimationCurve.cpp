/*
 * Keeps a list of keys ordered by time without repeats and samples it between the two keys around
 * a given time. SetKeys sorts and drops repeats, AddKey inserts at the sorted place and MoveKey
 * goes back through AddKey; the binary searches in AddKey and Evaluate depend on that order, so
 * new code that writes keys_ must keep it. Evaluate brings an outside time into range with
 * WrapTime, then hands one segment to Hermite.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/math/Mathf.h"
#include "engine/support/Errors.h"

namespace engine {

namespace {

bool ByTime(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

void CheckIndex(int index, std::size_t count) {
    if (index < 0 || static_cast<std::size_t>(index) >= count)
        throw IndexOutOfRangeException("Key index " + std::to_string(index) +
                                       " is out of range for a curve of " + std::to_string(count) + " keys");
}

float Hermite(const Keyframe& k0, const Keyframe& k1, float time) {
    const float span = k1.time - k0.time;
    if (!(span > 0.0f)) return k0.value;
    // Checked before the polynomial because an infinite tangent times a zero weight, as at s = 0,
    // would give NaN.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    const float s = (time - k0.time) / span;
    const float s2 = s * s, s3 = s2 * s;
    // Tangents are slopes per unit of time while s runs from 0 to 1 over the segment, so they are
    // scaled by its length. With flat tangents, values 0 and 1 and s = 0.25, the result is 3 *
    // 0.0625 - 2 * 0.015625 = 0.15625.
    const float m0 = k0.outTangent * span, m1 = k1.inTangent * span;
    return (2.0f * s3 - 3.0f * s2 + 1.0f) * k0.value + (s3 - 2.0f * s2 + s) * m0 +
           (-2.0f * s3 + 3.0f * s2) * k1.value + (s3 - s2) * m1;
}

} // namespace

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    // The sort must be stable: unique keeps the first of each run of equal times, which is then
    // the first one the caller gave.
    std::stable_sort(keys.begin(), keys.end(), ByTime);
    keys.erase(std::unique(keys.begin(), keys.end(),
                           [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
               keys.end());
    keys_ = std::move(keys);
}

const Keyframe& AnimationCurve::operator[](int index) const {
    CheckIndex(index, keys_.size());
    return keys_[static_cast<std::size_t>(index)];
}

int AnimationCurve::AddKey(const Keyframe& key) {
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key, ByTime);
    if (at != keys_.end() && at->time == key.time) return -1;
    const auto inserted = keys_.insert(at, key);
    return static_cast<int>(inserted - keys_.begin());
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    CheckIndex(index, keys_.size());
    // Look for a clash before erasing, so that a refused move leaves the curve as it was. The
    // key's own old time is no clash.
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (static_cast<int>(i) != index && keys_[i].time == key.time) return -1;
    keys_.erase(keys_.begin() + index);
    return AddKey(key);
}

void AnimationCurve::RemoveKey(int index) {
    CheckIndex(index, keys_.size());
    keys_.erase(keys_.begin() + index);
}

float AnimationCurve::WrapTime(float time) const {
    const float first = keys_.front().time, last = keys_.back().time;
    const float span = last - first;
    // Evaluate calls this only for a time outside the keys, so a time not before the first key
    // lies after the last.
    const WrapMode mode = time < first ? preWrapMode : postWrapMode;
    // A zero span would make Repeat divide by zero. For keys from 0 to 2 and time 2.5, Loop gives
    // 0.5 and PingPong 1.5; the other modes fall through to the clamp.
    if (span > 0.0f) {
        if (mode == WrapMode::Loop) return first + Mathf::Repeat(time - first, span);
        if (mode == WrapMode::PingPong) return first + Mathf::PingPong(time - first, span);
    }
    return Mathf::Clamp(time, first, last);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (keys_.size() == 1) return keys_.front().value;
    if (std::isnan(time)) return keys_.front().value;
    if (time < keys_.front().time || time > keys_.back().time) time = WrapTime(time);
    // The segment whose end is the first key later than time.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    // A time equal to the last key's has no later key and ends here. A time equal to an inner
    // key's starts the segment after it, so a step changes value exactly at its key.
    if (next == keys_.end()) return keys_.back().value;
    if (next == keys_.begin()) return keys_.front().value;
    return Hermite(*(next - 1), *next, time);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    // With both tangents equal to the slope the cubic reduces to a line. The slope also holds when
    // timeEnd is before timeStart, since the constructor sorts the keys.
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve(
        {Keyframe(timeStart, valueStart, slope, slope), Keyframe(timeEnd, valueEnd, slope, slope)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    return AnimationCurve({Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({Keyframe(timeStart, value), Keyframe(timeEnd, value)});
}

bool operator==(const Keyframe& a, const Keyframe& b) {
    return a.time == b.time && a.value == b.value && a.inTangent == b.inTangent &&
           a.outTangent == b.outTangent && a.tangentMode == b.tangentMode;
}

bool operator==(const AnimationCurve& a, const AnimationCurve& b) {
    return a.preWrapMode == b.preWrapMode && a.postWrapMode == b.postWrapMode && a.keys() == b.keys();
}

} // namespace engine
