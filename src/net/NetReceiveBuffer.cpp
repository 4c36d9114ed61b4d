/*
 * Keeps unread bytes between a read and a write index, with 0 <= read <= write <= capacity at all
 * times. The order of calls is Reserve, a write at the returned index, Submit, then Consume.
 * Reserve may move the bytes or swap the array, so pointers and indices taken earlier no longer
 * hold.
 */
#include "net/NetReceiveBuffer.h"

#include <algorithm>
#include <cstring>

#include "engine/support/Errors.h"

namespace Kalvora {

NetReceiveBuffer::NetReceiveBuffer(int32_t size) {
    if (size < 0)
        throw engine::ArgumentOutOfRangeException("Non-negative number required.\nParameter name: size");
    buffer_.resize(static_cast<std::size_t>(size));
}

int32_t NetReceiveBuffer::Reserve(int32_t n) {
    if (n < 0) throw engine::ArgumentOutOfRangeException("Non-negative number required.\nParameter name: n");
    if (Capacity() - writeIndex_ >= n) return writeIndex_;
    // With capacity 10, read 6, write 8 and n = 5 the tail of 2 is too short: the 2 unread bytes
    // move to the front and the array becomes 7 long.
    const int32_t unread = UnreadLength();
    const std::size_t need = static_cast<std::size_t>(unread) + static_cast<std::size_t>(n);
    if (need > buffer_.capacity()) {
        ByteArray next;
        next.reserve(std::max(need, buffer_.capacity() + buffer_.capacity() / 2));
        next.insert(next.end(), buffer_.begin() + readIndex_, buffer_.begin() + writeIndex_);
        next.resize(need);
        buffer_.swap(next);
    } else {
        // The storage is kept: shrinking never frees it and regrowing fits in it.
        if (unread > 0 && readIndex_ > 0)
            std::memmove(buffer_.data(), buffer_.data() + readIndex_, static_cast<std::size_t>(unread));
        // Resized after the move, because shrinking first could cut off unread bytes at the old
        // end.
        buffer_.resize(need);
    }
    readIndex_ = 0;
    writeIndex_ = unread;
    return writeIndex_;
}

bool NetReceiveBuffer::Submit(int32_t n) {
    // Summed in 64 bits, since the int32_t sum could overflow.
    const int64_t next = int64_t(writeIndex_) + n;
    if (n < 0 || next > Capacity()) {
        writeIndex_ = Capacity();
        return false;
    }
    writeIndex_ = static_cast<int32_t>(next);
    return true;
}

void NetReceiveBuffer::Consume(int32_t n) {
    const int64_t next = int64_t(readIndex_) + n;
    // Consuming past the write index counts as consuming everything.
    if (next >= writeIndex_) {
        readIndex_ = 0;
        writeIndex_ = 0;
    } else {
        readIndex_ = static_cast<int32_t>(next < 0 ? 0 : next);
    }
}

} // namespace Kalvora
