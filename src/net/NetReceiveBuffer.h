#pragma once
// The network client's receive buffer: one byte array with a read and a write index. The
// socket writes into the region that Reserve hands out; everything else is main-thread only.
//
// The array's length is the capacity. When the free tail is too short, Reserve rearranges
// into an array of exactly (unread + n) bytes with the unread bytes first; the storage behind
// it is kept and reused, so steady traffic does not allocate once the largest need was seen.
#include <cstdint>
#include <vector>

namespace Kalvora {

using ByteArray = std::vector<uint8_t>;

class NetReceiveBuffer {
  public:
    explicit NetReceiveBuffer(int32_t size);

    // The current storage; its size is the capacity. It changes when the buffer rearranges.
    ByteArray& Buffer() { return buffer_; }
    const ByteArray& Buffer() const { return buffer_; }
    int32_t Capacity() const { return static_cast<int32_t>(buffer_.size()); }
    int32_t ReadIndex() const { return readIndex_; }
    int32_t WriteIndex() const { return writeIndex_; }
    int32_t UnreadLength() const { return writeIndex_ - readIndex_; }

    // The index at which the caller may write n bytes.
    int32_t Reserve(int32_t n);
    // Records n written bytes; false (and the write index clamped to the capacity) when they
    // would run past the array.
    bool Submit(int32_t n);
    // Marks n bytes read; once everything is read both indices return to 0.
    void Consume(int32_t n);

  private:
    ByteArray buffer_;
    int32_t readIndex_ = 0;
    int32_t writeIndex_ = 0;
};

} // namespace Kalvora
