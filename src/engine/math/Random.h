#pragma once
// The engine's process-wide random source, main thread only. The generator is xorshift128
// (Marsaglia): state words x, y, z, w; each draw
//     t = x ^ (x << 11); x = y; y = z; z = w; w = w ^ (w >> 19) ^ t ^ (t >> 8)
// and yields w. InitState(seed) sets x = seed and each further word to the previous one
// times 1812433253 plus 1 (32-bit wrap-around). The same seed gives the same draws on every
// platform. At process start (and after Reset) the state is that of InitState(0).
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class Random {
  public:
    struct State {
        std::uint32_t x = 0, y = 0, z = 0, w = 0;
    };

    static void InitState(int seed);
    // Back to the start-of-process state (InitState(0)); for tests.
    static void Reset() { InitState(0); }
    static State state();
    // An all-zero state (which would only ever give zeros) is replaced by InitState(0).
    static void SetState(const State& state);

    // The next raw 32-bit draw.
    static std::uint32_t NextUInt();
    // Uniform in [0, 1], both ends included (23 bits of resolution).
    static float value();
    // Uniform in [min, max], both ends included; works with min > max too.
    static float Range(float min, float max);
    // Uniform in [min, max); min when max <= min.
    static int Range(int min, int max);

    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Quaternion rotation();
};

} // namespace engine
