/*
 * Swaps bytes with shifts and masks, building the 64-bit form from two 32-bit reversals; applying
 * a function twice returns the original value.
 */
#pragma once
// Byte order reversal of 16-, 32- and 64-bit unsigned integers.
#include <cstdint>

namespace Kalvora {

class Endian {
  public:
    static constexpr std::uint16_t ReverseBytes(std::uint16_t v) {
        // The shifts work on v widened to int, so the cast must drop the upper bits: 0x1234 gives
        // 0x123412, kept as 0x3412.
        return static_cast<std::uint16_t>((v >> 8) | (v << 8));
    }
    static constexpr std::uint32_t ReverseBytes(std::uint32_t v) {
        return (v >> 24) | ((v >> 8) & 0x0000FF00u) | ((v << 8) & 0x00FF0000u) | (v << 24);
    }
    static constexpr std::uint64_t ReverseBytes(std::uint64_t v) {
        return (static_cast<std::uint64_t>(ReverseBytes(static_cast<std::uint32_t>(v))) << 32) |
               ReverseBytes(static_cast<std::uint32_t>(v >> 32));
    }
};

} // namespace Kalvora
