/*
 * Makes hashes from data through Md5 and converts them to and from hex text, with Parse rejecting
 * malformed text by returning nullopt.
 */
#include "engine/content/Hash128.h"

#include "engine/content/Md5.h"

namespace engine {

Hash128 Hash128::OfBytes(const void* data, size_t size) {
    return FromBytes(Md5::OfBytes(data, size));
}

std::optional<Hash128> Hash128::Parse(std::string_view text) {
    if (text.size() != 32) return std::nullopt;
    std::array<uint8_t, 16> bytes{};
    for (size_t i = 0; i < 32; ++i) {
        const char c = text[i];
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else
            return std::nullopt;
        // The even position is the high half: "a3" first stores 0xA0, then ORs in 3 to give 0xA3.
        bytes[i / 2] = static_cast<uint8_t>(bytes[i / 2] | (i % 2 == 0 ? v << 4 : v));
    }
    return FromBytes(bytes);
}

std::string Hash128::ToString() const {
    return Md5::ToHex(bytes_);
}

} // namespace engine
