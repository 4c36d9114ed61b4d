#pragma once
// MD5 digests of bytes and files (content hashes and the scripts' MD5 utilities). Only a
// crypto library without MD5 (a FIPS-only build) makes these throw std::runtime_error.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Md5 {
  public:
    using Digest = std::array<uint8_t, 16>;

    static Digest OfBytes(const void* data, size_t size);
    static Digest OfText(std::string_view text) { return OfBytes(text.data(), text.size()); }
    // The whole file's digest; nullopt with an error text when it cannot be read.
    static std::optional<Digest> OfFile(const std::string& path, std::string* error = nullptr);

    // Two lower-case hex digits per byte, in digest order.
    static std::string ToHex(const Digest& digest);
    static std::string HexOfBytes(const void* data, size_t size) { return ToHex(OfBytes(data, size)); }
    static std::string HexOfText(std::string_view text) { return ToHex(OfText(text)); }
    static std::optional<std::string> HexOfFile(const std::string& path, std::string* error = nullptr);
};

} // namespace engine
