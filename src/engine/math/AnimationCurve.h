#pragma once
// A float curve over time: keys with values and tangents, evaluated by cubic Hermite
// interpolation between neighbouring keys. Outside the keys' time range the pre- and post-wrap
// modes apply. Evaluate allocates nothing.
#include <utility>
#include <vector>

namespace engine {

// The engine's wrap-mode values (they are stored as these integers in data). Default, Once,
// Clamp and ClampForever all hold the end key's value.
enum class WrapMode : int { Default = 0, Once = 1, Clamp = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;  // slope arriving at the key
    float outTangent = 0.0f; // slope leaving the key
    int tangentMode = 0;     // editor information, kept but not interpreted

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
    constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_)
        : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
};

class AnimationCurve {
  public:
    AnimationCurve() = default;
    // The keys in any order; they are sorted by time (a repeated time keeps the first key).
    explicit AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

    WrapMode preWrapMode = WrapMode::Default;
    WrapMode postWrapMode = WrapMode::Default;

    // 0 with no key, the key's value with one. An infinite tangent on either side of a segment
    // makes it a step holding the earlier key's value.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    void SetKeys(std::vector<Keyframe> keys);
    int length() const { return static_cast<int>(keys_.size()); }
    // Throws IndexOutOfRangeException for a bad index.
    const Keyframe& operator[](int index) const;

    // Inserts keeping the keys sorted by time; returns the new key's index, or -1 (nothing
    // added) when a key already has that time. The (time, value) form adds zero tangents.
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    int AddKey(const Keyframe& key);
    // Replaces the key at index by `key` (re-sorting by its time); returns its new index, or
    // -1 (the curve unchanged) when another key has that time. Throws for a bad index.
    int MoveKey(int index, const Keyframe& key);
    // Throws IndexOutOfRangeException for a bad index.
    void RemoveKey(int index);
    void ClearKeys() { keys_.clear(); }

    // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd); one key when the
    // times are equal.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // An S-curve with flat ends between the two keys; one key when the times are equal.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

  private:
    float WrapTime(float time) const;
    std::vector<Keyframe> keys_;
};

bool operator==(const Keyframe& a, const Keyframe& b);
bool operator==(const AnimationCurve& a, const AnimationCurve& b);

} // namespace engine
