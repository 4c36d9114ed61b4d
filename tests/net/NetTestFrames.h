#pragma once
// The wire form of one message for the network tests: 4-byte little-endian body length, body.
#include <cstdint>

#include "net/NetReceiveBuffer.h"

namespace kalvora::test {

inline Kalvora::ByteArray Frame(const Kalvora::ByteArray& body) {
    Kalvora::ByteArray out;
    out.reserve(4 + body.size());
    const auto n = static_cast<uint32_t>(body.size());
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(n >> (8 * i)));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

} // namespace kalvora::test
