/*
 * Builds length-prefixed frames in packets that are recycled through a last-in, first-out pool. A
 * packet goes through Get, SetData, sending and Release, and its ownership moves with the
 * unique_ptr. SetData has to run after each Get, because a recycled packet still holds its former
 * frame and length.
 */
#include "net/NetSendPacket.h"

#include <cstring>
#include <limits>
#include <vector>

#include "engine/support/Errors.h"

namespace Kalvora {

namespace {

std::vector<std::unique_ptr<NetSendPacket>>& Pool() {
    // Allocated once and never deleted, so the pool still exists for a release during static
    // destruction.
    static auto* pool = [] {
        auto* p = new std::vector<std::unique_ptr<NetSendPacket>>();
        p->reserve(NetSendPacket::PoolCapacity);
        return p;
    }();
    return *pool;
}

} // namespace

std::unique_ptr<NetSendPacket> NetSendPacket::Get() {
    auto& pool = Pool();
    if (pool.empty()) return std::make_unique<NetSendPacket>();
    auto packet = std::move(pool.back());
    pool.pop_back();
    return packet;
}

void NetSendPacket::Release(std::unique_ptr<NetSendPacket> packet) {
    if (!packet) return;
    auto& pool = Pool();
    if (pool.size() >= PoolCapacity) return;
    packet->Offset = 0;
    packet->State = nullptr;
    pool.push_back(std::move(packet));
}

std::size_t NetSendPacket::PoolCount() {
    return Pool().size();
}
void NetSendPacket::ClearPool() {
    Pool().clear();
}

void NetSendPacket::SetData(std::span<const uint8_t> data) {
    // Leaves room for the 4-byte prefix, so the whole frame's length fits the int32_t that Length
    // returns.
    if (data.size() > std::numeric_limits<int32_t>::max() - 4u)
        throw engine::ArgumentOutOfRangeException(
            "The message is too long for one frame.\nParameter name: data");
    const std::size_t frame = data.size() + 4;
    if (!stream_) {
        stream_.emplace();
        stream_->reserve(frame);
    }
    // Growing only: a shorter frame keeps the longer storage.
    if (stream_->size() < frame) stream_->resize(frame);
    const auto n = static_cast<uint32_t>(data.size());
    uint8_t* out = stream_->data();
    // A body of 300 bytes (0x12C) gets the prefix 2C 01 00 00.
    out[0] = static_cast<uint8_t>(n);
    out[1] = static_cast<uint8_t>(n >> 8);
    out[2] = static_cast<uint8_t>(n >> 16);
    out[3] = static_cast<uint8_t>(n >> 24);
    // An empty span may carry a null pointer, which memcpy must not be given.
    if (!data.empty()) std::memcpy(out + 4, data.data(), data.size());
    length_ = frame;
}

} // namespace Kalvora
