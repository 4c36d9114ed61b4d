/*
 * Tests strict Base64 decoding and the LZMA mask decoder. Bytes makes a repeatable pattern,
 * PackMask compresses it and MaskText gives its text form; DecodeText reads the text, Decode the
 * packed bytes, both up to a cap on the output size. On failure the two layers differ:
 * DecodeBase64 keeps the old output, while MaskDecoder empties it.
 */
#include "engine/platform/MaskCodec.h"

#include <gtest/gtest.h>

#include "support/MaskMaker.h"

namespace {

using engine::MaskDecoder;
using kalvora::test::MaskText;
using kalvora::test::PackMask;

// The pattern repeats after 13 bytes (0, 7, 1, 8, 2 and so on), which makes it easy to compress
// and to rebuild for comparison.
std::vector<uint8_t> Bytes(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = uint8_t((i * 7) % 13);
    return v;
}

TEST(Base64, StrictDecode) {
    // Strict means one text per byte string. In "TR==" the R is 17, binary 010001: two bits
    // complete the M and the other four must be zero, as they are in "TQ==".
    struct Case {
        const char* text;
        bool ok;
        std::string bytes;
    } cases[] = {
        {"", true, ""},      {"TWFu", true, "Man"}, {"TWE=", true, "Ma"},
        {"TQ==", true, "M"}, {"TWFu\n", false, ""}, {"TWF", false, ""},
        {"TW=u", false, ""}, {"TR==", false, ""}, // stray low bits
        {"TWF-", false, ""}, {"====", false, ""},
    };
    for (const auto& c : cases) {
        // Filled beforehand, so that a failed decode that touches it, or a good one that merely
        // appends, shows up.
        std::vector<uint8_t> out{1, 2};
        std::string error;
        EXPECT_EQ(engine::DecodeBase64(c.text, out, error), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(std::string(out.begin(), out.end()), c.bytes) << c.text;
        } else {
            EXPECT_FALSE(error.empty());
            EXPECT_EQ(out, (std::vector<uint8_t>{1, 2})) << "output kept on failure";
        }
    }
    const std::string all = "\x00\xff\x10 any bytes";
    std::vector<uint8_t> back;
    std::string error;
    ASSERT_TRUE(engine::DecodeBase64(
        engine::EncodeBase64(reinterpret_cast<const uint8_t*>(all.data()), all.size()), back, error));
    EXPECT_EQ(std::string(back.begin(), back.end()), all);
}

TEST(MaskDecoder, RoundTripsAndReusesOneDecoder) {
    MaskDecoder decoder;
    // One decoder takes sizes far apart, so state left from one mask would spoil the next. The cap
    // equals the exact size.
    for (size_t n : {size_t(1), size_t(100), size_t(70000)}) {
        const auto cells = Bytes(n);
        std::vector<uint8_t> out;
        std::string error;
        ASSERT_TRUE(decoder.DecodeText(MaskText(PackMask(cells)), n, out, error)) << error;
        EXPECT_EQ(out, cells);
    }
}

TEST(MaskDecoder, FailuresLeaveNoOutput) {
    const auto cells = Bytes(4096);
    const auto packed = PackMask(cells);
    auto badProps = packed;
    // LZMA packs its three parameters into this byte, with 9 * 5 * 5 = 225 combinations, so 224 is
    // the largest valid value.
    badProps[0] = 225;
    auto truncated = packed;
    truncated.resize(packed.size() / 2);
    auto corrupt = packed;
    // Starts after the property byte and the four dictionary bytes, so these stay valid and the
    // damage lies behind them.
    for (size_t i = 5; i < corrupt.size(); ++i)
        corrupt[i] ^= 0x5a;
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        size_t cap;
        const char* fragment;
    } cases[] = {
        {"four bytes", {0x5d, 0, 0, 1}, 100, "input .lzma is too short"},
        {"properties 225", badProps, 8192, "properties"},
        {"truncated", truncated, 8192, "truncated"},
        {"corrupt", corrupt, 8192, ""},
        {"over the cap", packed, 4095, "more than 4095"},
    };
    MaskDecoder decoder;
    for (const auto& c : cases) {
        std::vector<uint8_t> out{9};
        std::string error;
        EXPECT_FALSE(decoder.Decode(c.data.data(), c.data.size(), c.cap, out, error)) << c.name;
        // The empty fragment of the corrupt case matches whatever message comes, since the spot
        // where decoding notices the damage is not fixed.
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.name << ": " << error;
        // The 9 put in beforehand must be gone, as must a partly decoded result.
        EXPECT_TRUE(out.empty()) << c.name;
    }
    // The same decoder still works afterwards; exactly the cap is allowed.
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_TRUE(decoder.Decode(packed.data(), packed.size(), 4096, out, error)) << error;
    EXPECT_EQ(out, cells);
}

TEST(MaskDecoder, ForgedDictionaryIsClampedToTheCap) {
    auto packed = PackMask(Bytes(1000));
    // 4 GiB - 1 of dictionary announced: the decoder must not try to reserve it.
    packed[1] = packed[2] = packed[3] = packed[4] = 0xff;
    MaskDecoder decoder;
    std::vector<uint8_t> out;
    std::string error;
    ASSERT_TRUE(decoder.Decode(packed.data(), packed.size(), 1000 + (1 << 20), out, error)) << error;
    EXPECT_EQ(out.size(), 1000u);
    // Shows that memory use was recorded at all, so the limit below is not met by a plain zero.
    EXPECT_GT(decoder.lastMemoryUsage(), 0u);
    // 8 MiB leaves room for a dictionary cut to the cap of about 1 MiB plus working tables, far
    // below the announced size.
    EXPECT_LT(decoder.lastMemoryUsage(), uint64_t(8) << 20);
}

} // namespace
