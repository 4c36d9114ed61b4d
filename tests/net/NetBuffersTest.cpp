/*
 * Checks the byte-level parts of the network client without opening a connection. Received bytes
 * go into a NetReceiveBuffer by reserve, write and submit; CutFrames then takes whole frames out
 * of it and hands each body over in a reused message array. On the sending side a pooled
 * NetSendPacket puts a four-byte length, least significant byte first, before the body. The
 * remaining tests cover the order and equality rules of event listeners, the listener helpers, the
 * keep-alive bytes and the formatting of hardware addresses.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/NetClient.h"
#include "net/NetClientExtensions.h"
#include "net/NetFrames.h"
#include "net/NetReceiveBuffer.h"
#include "net/NetSendPacket.h"
#include "net/NetTestFrames.h"
#include "net/NetworkInfo.h"

using namespace Kalvora;

namespace {

using kalvora::test::Frame;

// A repeatable pattern in which neighbouring bytes differ by 7 modulo 256, so shifted, lost or
// swapped bytes show up in a comparison.
ByteArray Body(std::size_t n, uint8_t seed) {
    ByteArray b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>(seed + i * 7);
    return b;
}

// Feeds bytes the way the client does: reserve a chunk, write at most a chunk, submit.
void Receive(NetReceiveBuffer& buffer, const uint8_t* data, std::size_t n) {
    // Reserve can move the unread bytes and change the storage, so the data pointer is taken after
    // it and not kept from one receive to the next.
    const int32_t at = buffer.Reserve(NetClient::ReceiveChunkSize);
    ASSERT_LE(n, std::size_t(NetClient::ReceiveChunkSize));
    std::memcpy(buffer.Buffer().data() + at, data, n);
    ASSERT_TRUE(buffer.Submit(static_cast<int32_t>(n)));
}

// Keeps the receive buffer and message array alive between receives, so a frame that arrives in
// pieces is completed by a later Feed.
struct Cutter {
    NetReceiveBuffer buffer{NetClient::ReceiveBufferSize};
    ByteArray message = ByteArray(NetClient::MessageBufferSize);
    std::vector<ByteArray> frames;
    FrameCutResult last;

    // Returns the number of frames completed by this receive, which is 0 while a header or body is
    // still partial. The body is copied out up to length, because the message array may be longer
    // than the body and is written again for the next frame.
    int Feed(const ByteArray& bytes, std::size_t from, std::size_t n) {
        Receive(buffer, bytes.data() + from, n);
        last = CutFrames(buffer, message, NetClient::DefaultMaxBodyLength,
                         [&](const ByteArray& m, uint32_t length) {
                             EXPECT_GE(m.size(), length);
                             frames.emplace_back(m.begin(), m.begin() + length);
                         });
        return last.Frames;
    }
};

} // namespace

TEST(NetReceiveBufferTest, ReserveSubmitConsumeFollowTheTable) {
    NetReceiveBuffer b(4096);
    EXPECT_EQ(b.Capacity(), 4096);
    EXPECT_EQ(b.Reserve(2048), 0);
    EXPECT_TRUE(b.Submit(2048));
    EXPECT_EQ(b.UnreadLength(), 2048);
    // Consuming everything resets both indices: the next reserve needs no rearranging.
    const uint8_t* storage = b.Buffer().data();
    b.Consume(2048);
    EXPECT_EQ(b.ReadIndex(), 0);
    EXPECT_EQ(b.UnreadLength(), 0);
    EXPECT_EQ(b.Reserve(2048), 0);
    EXPECT_EQ(b.Buffer().data(), storage);
    EXPECT_EQ(b.Capacity(), 4096);

    // Consuming past the write index also resets.
    EXPECT_TRUE(b.Submit(10));
    b.Consume(50);
    EXPECT_EQ(b.ReadIndex(), 0);
    EXPECT_EQ(b.WriteIndex(), 0);

    // Submit past the capacity clamps and refuses.
    EXPECT_TRUE(b.Submit(4000));
    // The write index is at 4000, so 97 more would make 4097, one past the capacity. The index
    // stops at 4096 and the result is false.
    EXPECT_FALSE(b.Submit(97));
    EXPECT_EQ(b.WriteIndex(), 4096);
}

TEST(NetReceiveBufferTest, RearrangingKeepsUnreadBytesAndFollowsTheNeed) {
    NetReceiveBuffer b(4096);
    // 100 unread bytes at index 3900.
    EXPECT_EQ(b.Reserve(4000), 0);
    ASSERT_TRUE(b.Submit(4000));
    for (int i = 0; i < 100; ++i)
        b.Buffer()[std::size_t(3900 + i)] = static_cast<uint8_t>(i + 1);
    b.Consume(3900);
    ASSERT_EQ(b.ReadIndex(), 3900);
    ASSERT_EQ(b.UnreadLength(), 100);

    // Only 96 bytes are free after index 4000, so the 100 unread bytes move to the front and
    // writing goes on at index 100. The new capacity is exactly what is needed, 100 + 2048 = 2148,
    // which here is less than the 4096 before.
    EXPECT_EQ(b.Reserve(2048), 100);
    EXPECT_EQ(b.Capacity(), 2148);
    EXPECT_EQ(b.ReadIndex(), 0);
    EXPECT_EQ(b.UnreadLength(), 100);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(b.Buffer()[std::size_t(i)], i + 1) << i;

    // Growth: a frame longer than the capacity grows the buffer one chunk at a time.
    ASSERT_TRUE(b.Submit(2048));
    // The buffer is now full with 2148 unread bytes and nothing can be moved out of the way, so
    // the capacity grows by the 2048 asked for.
    EXPECT_EQ(b.Reserve(2048), 2148);
    EXPECT_EQ(b.Capacity(), 2148 + 2048);
}

TEST(NetSendPacketTest, FrameBytesAndReuseOfALongerStream) {
    NetSendPacket::ClearPool();
    auto p = NetSendPacket::Get();
    EXPECT_EQ(p->Length(), 0);
    EXPECT_EQ(p->Buffer(), nullptr);

    const ByteArray body = Body(300, 1);
    p->SetData(body);
    // Four header bytes plus the 300 of the body. 300 is 0x012C, so the header reads 2C 01 00 00.
    ASSERT_EQ(p->Length(), 304);
    const uint8_t* d = p->Data();
    EXPECT_EQ(d[0], 300 & 0xFF); // least significant first
    EXPECT_EQ(d[1], 300 >> 8);
    EXPECT_EQ(d[2], 0);
    EXPECT_EQ(d[3], 0);
    EXPECT_EQ(0, std::memcmp(d + 4, body.data(), body.size()));

    p->Offset = 17;
    p->State = [] {};
    NetSendPacket::Release(std::move(p));
    // The pool was cleared at the start, so this is the packet just released. Its offset and
    // callback must have been reset, or the next send would start at byte 17 and run a stale
    // callback.
    auto again = NetSendPacket::Get();
    EXPECT_EQ(again->Offset, 0);
    EXPECT_TRUE(again->State.IsEmpty());
    const ByteArray shorter = {9, 8, 7};
    again->SetData(shorter);
    // Length() tells how many bytes belong to the frame; the array behind it can be longer and
    // still hold bytes of an earlier one.
    EXPECT_EQ(again->Length(), 7);
    EXPECT_GE(again->Buffer()->size(), 304u); // the longer array stays
    EXPECT_EQ(again->Data()[0], 3);
    EXPECT_EQ(again->Data()[6], 7);

    // An empty body is a valid zero-length frame.
    again->SetData({});
    EXPECT_EQ(again->Length(), 4);
    EXPECT_EQ(again->Data()[0], 0);
}

TEST(NetSendPacketTest, PoolKeepsAtMostEightIdlePackets) {
    NetSendPacket::ClearPool();
    std::vector<std::unique_ptr<NetSendPacket>> made;
    for (int i = 0; i < 9; ++i)
        made.push_back(NetSendPacket::Get());
    // These addresses serve for comparison only and must not be dereferenced: the packet dropped
    // by the full pool is already destroyed.
    std::vector<NetSendPacket*> raw;
    for (auto& p : made)
        raw.push_back(p.get());
    for (auto& p : made)
        NetSendPacket::Release(std::move(p));
    EXPECT_EQ(NetSendPacket::PoolCount(), 8u); // the ninth was dropped

    std::vector<std::unique_ptr<NetSendPacket>> got;
    for (int i = 0; i < 8; ++i) {
        got.push_back(NetSendPacket::Get());
        // Packets 0 to 7 were kept in order of release, so the first Get returns number 7 and the
        // eighth returns number 0.
        EXPECT_EQ(got.back().get(), raw[std::size_t(7 - i)]); // last in, first out
    }
    EXPECT_EQ(NetSendPacket::PoolCount(), 0u);
    auto fresh = NetSendPacket::Get();
    EXPECT_NE(fresh, nullptr);
    NetSendPacket::ClearPool();
}

TEST(NetFramesTest, CutsFramesAsTheyArrive) {
    struct Case {
        const char* name;
        std::vector<ByteArray> bodies;
        std::vector<std::size_t> splits; // receive sizes; the rest in one last receive
        // Has one entry more than splits, for the last receive. In the final case the stream is 14
        // + 7 = 21 bytes: 2 bytes are half a header, the next 12 complete the first frame, and the
        // last 7 are the second.
        std::vector<int> framesPerReceive;
    };
    const std::vector<Case> cases = {
        {"zero-length body", {{}}, {}, {1}},
        {"three frames in one receive", {Body(5, 1), Body(0, 2), Body(40, 3)}, {}, {3}},
        {"header apart from its body in two parts", {Body(100, 4)}, {4, 50}, {0, 0, 1}},
        {"header split in itself", {Body(10, 5), Body(3, 6)}, {2, 12}, {0, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ByteArray stream;
        for (const auto& b : c.bodies) {
            const ByteArray f = Frame(b);
            stream.insert(stream.end(), f.begin(), f.end());
        }
        Cutter cut;
        std::size_t at = 0;
        std::vector<int> per;
        for (std::size_t n : c.splits) {
            per.push_back(cut.Feed(stream, at, n));
            at += n;
        }
        per.push_back(cut.Feed(stream, at, stream.size() - at));
        EXPECT_EQ(per, c.framesPerReceive);
        EXPECT_EQ(cut.frames, c.bodies);
        EXPECT_EQ(cut.buffer.UnreadLength(), 0);
    }
}

TEST(NetFramesTest, LargeBodyGrowsTheMessageArrayAndASmallOneReusesIt) {
    Cutter cut;
    const ByteArray big = Body(20000, 9);
    const ByteArray stream = [&] {
        ByteArray s = Frame(big);
        const ByteArray small = Frame(Body(10, 200));
        s.insert(s.end(), small.begin(), small.end());
        return s;
    }();
    std::vector<uint32_t> lengths;
    std::vector<std::size_t> arraySizes;
    std::size_t at = 0;
    while (at < stream.size()) {
        const std::size_t n = std::min<std::size_t>(2048, stream.size() - at);
        // The stream is 20004 + 14 = 20018 bytes, so nine full receives bring 18432. The tenth
        // brings the last 1572 bytes of the big frame together with the whole small one.
        Receive(cut.buffer, stream.data() + at, n);
        at += n;
        CutFrames(cut.buffer, cut.message, NetClient::DefaultMaxBodyLength,
                  [&](const ByteArray& m, uint32_t length) {
                      lengths.push_back(length);
                      arraySizes.push_back(m.size());
                  });
    }
    EXPECT_EQ(lengths, (std::vector<uint32_t>{20000, 10}));
    // The array grows to the big body's size and does not shrink for the 10-byte one, so a
    // listener has to go by length and not by the array's size.
    EXPECT_EQ(arraySizes, (std::vector<std::size_t>{20000, 20000}));
    // The small body sits at the start; the big body's bytes stay after it.
    EXPECT_EQ(0, std::memcmp(cut.message.data() + 10, big.data() + 10, 100));
    EXPECT_EQ(cut.message[0], 200);
}

TEST(NetFramesTest, OversizedLengthStopsCutting) {
    NetReceiveBuffer buffer(64);
    ByteArray message(16);
    // A complete frame holding 'x', then a bare header of 0x01 + 0x04 * 256 = 1025, one over the
    // limit passed below. The length alone is enough to stop, with no body byte received, and the
    // frame before it is still delivered.
    const ByteArray stream = {1, 0, 0, 0, 'x', 0x01, 0x04, 0, 0};
    const int32_t at = buffer.Reserve(int32_t(stream.size()));
    std::memcpy(buffer.Buffer().data() + at, stream.data(), stream.size());
    buffer.Submit(int32_t(stream.size()));
    int frames = 0;
    const auto r = CutFrames(buffer, message, 1024, [&](const ByteArray&, uint32_t) { ++frames; });
    EXPECT_EQ(frames, 1);
    EXPECT_TRUE(r.Oversized);
    EXPECT_EQ(r.OversizedLength, 1025u);
}

TEST(NetFramesTest, RandomSplitsYieldTheSameFrames) {
    // The fixed seed makes each run draw the same sizes and splits, so a failing round can be
    // repeated.
    std::mt19937 rng(20261230);
    for (int round = 0; round < 40; ++round) {
        std::vector<ByteArray> bodies;
        ByteArray stream;
        const int count = 1 + int(rng() % 30);
        for (int i = 0; i < count; ++i) {
            // Mostly small, sometimes past the message array and the receive buffer.
            const std::size_t n = rng() % 8 == 0 ? 16384 + rng() % 30000 : rng() % 300;
            bodies.push_back(Body(n, static_cast<uint8_t>(rng())));
            const ByteArray f = Frame(bodies.back());
            stream.insert(stream.end(), f.begin(), f.end());
        }
        Cutter cut;
        std::size_t at = 0;
        while (at < stream.size()) {
            // At least 1 byte, so the loop always advances, and at most 2048, since Receive
            // asserts that the data fits in one chunk.
            const std::size_t n = std::min<std::size_t>(1 + rng() % 2048, stream.size() - at);
            cut.Feed(stream, at, n);
            at += n;
            ASSERT_FALSE(cut.last.Oversized);
        }
        ASSERT_EQ(cut.frames, bodies) << "round " << round;
        ASSERT_EQ(cut.buffer.UnreadLength(), 0);
    }
}

TEST(NetEventTest, AddRemoveAndGuardedInvoke) {
    NetEvent<void(int)> event;
    std::vector<std::string> calls;
    NetDelegate<void(int)> a = [&](int v) { calls.push_back("a" + std::to_string(v)); };
    NetDelegate<void(int)> thrower = [&](int) { throw std::runtime_error("boom"); };
    NetDelegate<void(int)> b = [&](int v) { calls.push_back("b" + std::to_string(v)); };
    event.Add(a);
    event.Add(thrower);
    event.Add(b);
    event.Add(a);
    event.Add(nullptr); // an empty delegate adds nothing
    EXPECT_EQ(event.Count(), 4u);

    int errors = 0;
    event.InvokeGuarded([&](std::exception_ptr) { ++errors; }, 1);
    // The handler takes the exception and the listeners after the thrower still run, in the order
    // they were added; a listener added twice is called twice.
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a1"}));
    EXPECT_EQ(errors, 1);

    calls.clear();
    EXPECT_THROW(event.Invoke(2), std::runtime_error); // unguarded: later listeners miss it
    EXPECT_EQ(calls, (std::vector<std::string>{"a2"}));

    // Removal takes the most recent equal entry; copies are equal, fresh lambdas are not.
    EXPECT_TRUE(event.Remove(a));
    EXPECT_TRUE(event.Remove(thrower));
    EXPECT_FALSE(event.Remove(NetDelegate<void(int)>([](int) {})));
    calls.clear();
    event.Invoke(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a3", "b3"}));

    // Keyed delegates (one script function wrapped twice) compare equal.
    auto key = std::make_shared<int>(0);
    auto k1 = NetDelegate<void(int)>::WithKey([](int) {}, key);
    auto k2 = NetDelegate<void(int)>::WithKey([](int) {}, key);
    EXPECT_TRUE(k1 == k2);
    event.Add(k1);
    EXPECT_TRUE(event.Remove(k2));
    EXPECT_EQ(event.Count(), 2u);
}

TEST(NetClientExtensionsTest, ListenMessageWrapsEachCallAndHandsExactBytes) {
    NetClient client;
    std::vector<std::string> got;
    NetClientExtensions::ReceiveMessageDelegate fn = [&](std::span<const uint8_t> bytes) {
        got.emplace_back(bytes.begin(), bytes.end());
    };
    auto h1 = NetClientExtensions::ListenMessage(client, fn);
    auto h2 = NetClientExtensions::ListenMessage(client, fn);
    // Each call registers its own wrapper, even for the same function, so a handle removes exactly
    // the registration it came from.
    EXPECT_FALSE(h1 == h2);
    EXPECT_EQ(client.ReceiveEvent().Count(), 2u);

    // Only the first 4 of the 6 bytes are the message. The trailing x bytes stand for leftovers in
    // a reused array and must not reach the listener, while the zero byte inside the message must.
    const ByteArray message = {'h', 'i', 0, '!', 'x', 'x'};
    client.ReceiveEvent().Invoke(message, 4);
    EXPECT_EQ(got, (std::vector<std::string>{std::string("hi\0!", 4), std::string("hi\0!", 4)}));

    NetClientExtensions::UnlistenMessage(client, h1);
    EXPECT_EQ(client.ReceiveEvent().Count(), 1u);
    NetClientExtensions::UnlistenMessage(client, h2);
    EXPECT_EQ(client.ReceiveEvent().Count(), 0u);

    NetClient::DisconnectDelegate d = [] {};
    auto handle = NetClientExtensions::ListenDisconnect(client, d);
    // A disconnect listener needs no wrapper, so the handle equals the delegate itself.
    EXPECT_TRUE(handle == d);
    EXPECT_EQ(client.DisconnectEvent().Count(), 1u);
    NetClientExtensions::UnlistenDisconnect(client, handle);
    EXPECT_EQ(client.DisconnectEvent().Count(), 0u);
}

TEST(NetClientTest, KeepAliveValueBytes) {
    const auto bytes = NetClient::KeepAliveValues(1, 5000, 1000);
    // Three 32-bit values, least significant byte first: 1, then 5000 = 0x1388 as 88 13, then 1000
    // = 0x03E8 as E8 03.
    const std::array<uint8_t, 12> expected = {0x01, 0, 0, 0, 0x88, 0x13, 0, 0, 0xE8, 0x03, 0, 0};
    EXPECT_EQ(bytes, expected);
}

TEST(NetworkInfoTest, FirstNonEmptyHardwareAddress) {
    struct Case {
        std::vector<std::vector<uint8_t>> addresses;
        std::string expected;
    };
    // Empty and all-zero addresses are skipped, and the first one left is written as two
    // upper-case hex digits per byte without separators. With none left the result is an empty
    // string.
    const std::vector<Case> cases = {
        {{}, ""},
        {{{}, {0x00, 0x1A, 0x2b, 0xC3, 0x04, 0xFF}}, "001A2BC304FF"},
        {{{0, 0, 0, 0, 0, 0}, {0xAB, 0x01}}, "AB01"}, // the loopback's zero address names nothing
        {{{0xDE, 0xAD}, {0xBE, 0xEF}}, "DEAD"},
        {{{}, {}}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NetworkInfo::FirstHardwareAddress(c.addresses), c.expected);
    // The address depends on the machine running the test, so only its characters are checked; an
    // empty result passes too.
    const std::string mac = NetworkInfo::GetMacAddress();
    for (char ch : mac)
        EXPECT_TRUE((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F')) << mac;
}
