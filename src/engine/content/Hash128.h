#pragma once
// A 128-bit content hash: the identity of one bundle version. Its text form (32 lower-case
// hex digits, the 16 bytes in order) names cache files, packed files and download URLs.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Hash128 {
  public:
    constexpr Hash128() = default;
    // Word i holds bytes 4i..4i+3, little-endian.
    constexpr Hash128(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3) {
        const uint32_t w[4] = {w0, w1, w2, w3};
        for (int i = 0; i < 4; ++i)
            for (int b = 0; b < 4; ++b)
                bytes_[i * 4 + b] = static_cast<uint8_t>(w[i] >> (8 * b));
    }
    static constexpr Hash128 FromBytes(const std::array<uint8_t, 16>& bytes) {
        Hash128 h;
        h.bytes_ = bytes;
        return h;
    }

    // The digest of a bundle file's bytes (MD5).
    static Hash128 OfBytes(const void* data, size_t size);

    // Exactly 32 hex digits. Upper-case digits are accepted and read as their lower-case
    // value (hand-edited lists stay usable); the text form is always lower case.
    static std::optional<Hash128> Parse(std::string_view text);

    // Valid means not all zero: the zero hash stands for "no hash".
    constexpr bool IsValid() const {
        for (uint8_t b : bytes_)
            if (b != 0) return true;
        return false;
    }
    std::string ToString() const;
    constexpr uint32_t Word(int index) const {
        const int o = index * 4;
        return uint32_t(bytes_[o]) | uint32_t(bytes_[o + 1]) << 8 | uint32_t(bytes_[o + 2]) << 16 |
               uint32_t(bytes_[o + 3]) << 24;
    }
    constexpr const std::array<uint8_t, 16>& Bytes() const { return bytes_; }

    friend constexpr bool operator==(const Hash128&, const Hash128&) = default;
    friend constexpr auto operator<=>(const Hash128&, const Hash128&) = default;

  private:
    std::array<uint8_t, 16> bytes_{};
};

} // namespace engine

template <> struct std::hash<engine::Hash128> {
    size_t operator()(const engine::Hash128& h) const noexcept {
        uint64_t lo = uint64_t(h.Word(0)) | uint64_t(h.Word(1)) << 32;
        uint64_t hi = uint64_t(h.Word(2)) | uint64_t(h.Word(3)) << 32;
        // The words are already digest bits; one mix keeps 32-bit size_t spread too.
        uint64_t x = lo ^ (hi * 0x9E3779B97F4A7C15ull);
        return static_cast<size_t>(x ^ (x >> 32));
    }
};
