/*
 * Keeps one generator state in g_state, shared by all callers. NextUInt reaches it through
 * Current, which seeds it on first use, and advances it by one step. The float Range stretches
 * value, which keeps 23 bits of a draw, and the shape functions combine Range calls, rejecting and
 * redrawing until a point fits. Adding or reordering draws therefore changes what later callers
 * get from the same seed.
 */
#include "engine/math/Random.h"

namespace engine {

namespace {

Random::State g_state;
bool g_initialised = false;

Random::State& Current() {
    if (!g_initialised) Random::InitState(0);
    return g_state;
}

} // namespace

void Random::InitState(int seed) {
    g_state.x = static_cast<std::uint32_t>(seed);
    // The added 1 means a zero word is followed by 1, so no seed can give the all-zero state.
    g_state.y = g_state.x * 1812433253u + 1u;
    g_state.z = g_state.y * 1812433253u + 1u;
    g_state.w = g_state.z * 1812433253u + 1u;
    g_initialised = true;
}

Random::State Random::state() {
    return Current();
}

void Random::SetState(const State& state) {
    if (state.x == 0 && state.y == 0 && state.z == 0 && state.w == 0) {
        InitState(0);
        return;
    }
    g_state = state;
    g_initialised = true;
}

std::uint32_t Random::NextUInt() {
    State& s = Current();
    const std::uint32_t t = s.x ^ (s.x << 11);
    s.x = s.y;
    s.y = s.z;
    s.z = s.w;
    s.w = s.w ^ (s.w >> 19) ^ t ^ (t >> 8);
    return s.w;
}

float Random::value() {
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f;
}

float Random::Range(float min, float max) {
    const float t = value();
    // Written so that t = 0 and t = 1 give min and max exactly.
    return min * (1.0f - t) + max * t;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Subtracting in 64 bits keeps wide ranges from overflowing int. Range(-2, 3) has span 5, so a
    // draw of 7 leaves remainder 2 and returns 0.
    const std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(static_cast<std::int64_t>(min) + NextUInt() % span);
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        // Braces evaluate left to right, so x takes the first draw and y the second; a
        // parenthesised call would leave that order unspecified.
        const Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        const Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        const Vector3 p = insideUnitSphere();
        const float length = p.magnitude();
        // Redraws very short vectors, whose division by length would be imprecise or divide by
        // zero.
        if (length > 1e-3f) return p / length;
    }
}

Quaternion Random::rotation() {
    for (;;) {
        const Quaternion q{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        const float n = Quaternion::Dot(q, q);
        // Dropping points outside the unit 4D ball removes the corners of the cube, which would
        // favour some rotations.
        if (n <= 1.0f && n > 1e-6f) return Quaternion::Normalize(q);
    }
}

} // namespace engine
