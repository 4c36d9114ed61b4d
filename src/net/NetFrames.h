#pragma once
// Cutting whole frames out of the receive buffer: a 4-byte little-endian body length, then the
// body. Each body is copied to the start of the message array (replaced by an array of exactly
// the body's length when it is too short, never shrunk) and handed to `onFrame` with the
// array and the body's length; bytes after that length are stale.
#include <cstdint>
#include <cstring>

#include "net/NetReceiveBuffer.h"

namespace Kalvora {

inline uint32_t ReadFrameLength(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

struct FrameCutResult {
    int Frames = 0;
    // True when a frame announced a body longer than the maximum: cutting stopped there.
    bool Oversized = false;
    uint32_t OversizedLength = 0;
};

// Cuts every whole frame in stream order; a partial frame stays for the next call. `onFrame`
// may throw: the frame is already consumed, and the error reaches the caller.
template <class OnFrame>
FrameCutResult CutFrames(NetReceiveBuffer& buffer, ByteArray& message, uint32_t maxBodyLength,
                         OnFrame&& onFrame) {
    FrameCutResult result;
    while (buffer.UnreadLength() >= 4) {
        const uint8_t* at = buffer.Buffer().data() + buffer.ReadIndex();
        const uint32_t n = ReadFrameLength(at);
        if (n > maxBodyLength) {
            result.Oversized = true;
            result.OversizedLength = n;
            return result;
        }
        if (uint64_t(buffer.UnreadLength()) < uint64_t(n) + 4) break;
        if (message.size() < n) message = ByteArray(n);
        if (n > 0) std::memcpy(message.data(), at + 4, n);
        buffer.Consume(static_cast<int32_t>(n + 4));
        ++result.Frames;
        onFrame(static_cast<const ByteArray&>(message), n);
    }
    return result;
}

} // namespace Kalvora
