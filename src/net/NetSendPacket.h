#pragma once
// One outgoing frame (4-byte little-endian body length, then the body) and how much of it the
// socket has accepted. Idle packets wait in a small process-wide pool with their storage, so
// steady sending allocates nothing. Main-thread only (the pool has no lock).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "net/NetDelegate.h"
#include "net/NetReceiveBuffer.h"

namespace Kalvora {

using NetSendDelegate = NetDelegate<void()>;

class NetSendPacket {
  public:
    static constexpr std::size_t PoolCapacity = 8;

    // An idle packet from the pool, or a new one when the pool is empty.
    static std::unique_ptr<NetSendPacket> Get();
    // Back to the pool (offset and state cleared, storage kept) unless it already holds
    // PoolCapacity packets; then the packet is dropped.
    static void Release(std::unique_ptr<NetSendPacket> packet);
    static std::size_t PoolCount();
    static void ClearPool();

    // Writes the frame for `data`: the body length as 4 bytes, least significant first, then
    // the body. The storage is made on first use and reused after.
    void SetData(std::span<const uint8_t> data);

    // The storage (it may be longer than the frame); null without storage.
    const ByteArray* Buffer() const { return stream_ ? &*stream_ : nullptr; }
    const uint8_t* Data() const { return stream_ ? stream_->data() : nullptr; }
    // Bytes of the frame (body + 4); 0 without storage.
    int32_t Length() const { return stream_ ? static_cast<int32_t>(length_) : 0; }
    // The storage's own capacity (for tests of reuse).
    std::size_t StorageCapacity() const { return stream_ ? stream_->capacity() : 0; }

    int32_t Offset = 0;
    NetSendDelegate State;

  private:
    std::optional<ByteArray> stream_;
    std::size_t length_ = 0;
};

} // namespace Kalvora
