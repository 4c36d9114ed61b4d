/*
 * Checks that a 128-bit hash survives the trip from text to four 32-bit words and back, and that
 * MD5 gives its published digests for text, byte buffers and files. The tests tie the two
 * together: hashing bytes into a Hash128 must print the same hex string as the MD5 helper. A
 * temporary folder supplies a real file for the file digest, and a missing path for the failure
 * case.
 */
#include "engine/content/Hash128.h"
#include "engine/content/Md5.h"
#include "engine/content/TempFolder.h"

#include <gtest/gtest.h>

#include <unordered_set>

using engine::Hash128;
using engine::Md5;

TEST(Hash128, TextRoundTripAndRefusals) {
    struct Case {
        const char* text;
        const char* expected; // nullptr: refused
    };
    const Case cases[] = {
        {"900150983cd24fb0d6963f7d28e17f72", "900150983cd24fb0d6963f7d28e17f72"},
        {"900150983CD24FB0D6963F7D28E17F72",
         "900150983cd24fb0d6963f7d28e17f72"}, // upper case read, printed lower
        {"00000000000000000000000000000000", "00000000000000000000000000000000"},
        {"", nullptr},
        {"900150983cd24fb0d6963f7d28e17f7", nullptr},   // 31 digits
        {"900150983cd24fb0d6963f7d28e17f720", nullptr}, // 33 digits
        {"900150983cd24fb0d6963f7d28e17fg2", nullptr},  // non-hex
        {"900150983cd24fb0d6963f7d28e17f7 ", nullptr},  // trailing blank
        {"0x0150983cd24fb0d6963f7d28e17f72", nullptr},
        {"-00150983cd24fb0d6963f7d28e17f72", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = Hash128::Parse(c.text);
        // A refused text must give an empty optional, so the loop moves on before anything
        // dereferences it.
        if (!c.expected) {
            EXPECT_FALSE(parsed.has_value());
            continue;
        }
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->ToString(), c.expected);
        // For the upper case row this parses the lower case output, so both spellings must end as
        // equal hashes.
        EXPECT_EQ(Hash128::Parse(parsed->ToString()), parsed);
    }
}

TEST(Hash128, ValidityWordsEqualityAndHashing) {
    EXPECT_FALSE(Hash128().IsValid());
    EXPECT_EQ(Hash128().ToString(), std::string(32, '0'));
    const Hash128 h(0x04030201u, 0x08070605u, 0x0c0b0a09u, 0x100f0e0du);
    EXPECT_TRUE(h.IsValid());
    // Each word prints its low byte first: 0x04030201 becomes 01020304.
    EXPECT_EQ(h.ToString(), "0102030405060708090a0b0c0d0e0f10");
    EXPECT_EQ(h.Word(0), 0x04030201u);
    EXPECT_EQ(h.Word(3), 0x100f0e0du);
    EXPECT_TRUE(Hash128(0, 0, 0, 1).IsValid()); // one bit anywhere makes it valid
    // Only the lowest bit of the last word differs (0x0d against 0x0c), so equality has to look at
    // that word too.
    EXPECT_NE(h, Hash128(0x04030201u, 0x08070605u, 0x0c0b0a09u, 0x100f0e0cu));

    std::unordered_set<Hash128> set{h, Hash128::OfBytes("a", 1), Hash128::OfBytes("b", 1)};
    EXPECT_EQ(set.size(), 3u);
    // The lookup uses an equal hash built from text, which is found only if std::hash agrees with
    // operator==.
    EXPECT_EQ(set.count(*Hash128::Parse(h.ToString())), 1u);
}

TEST(Md5, KnownDigestsOfBytesTextAndFiles) {
    // RFC 1321 test suite values.
    EXPECT_EQ(Md5::HexOfText(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5::HexOfText("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // These 80 digits exceed one 64-byte MD5 block, so the digest must carry its state into a
    // second block.
    EXPECT_EQ(
        Md5::HexOfText("12345678901234567890123456789012345678901234567890123456789012345678901234567890"),
        "57edf4a22be3c955ac49da2e2107b67a");
    // The bundle hash is the same digest.
    EXPECT_EQ(Hash128::OfBytes("abc", 3).ToString(), "900150983cd24fb0d6963f7d28e17f72");
    // First four digest bytes read little-endian: the scripts' 32-bit reduction.
    EXPECT_EQ(Hash128::OfBytes("abc", 3).Word(0), 2555380112u);

    testing_content::TempFolder dir;
    std::string big(300000, 'x'); // spans several read blocks
    dir.Put("f.bin", big);
    EXPECT_EQ(Md5::HexOfFile(dir / "f.bin"), Md5::HexOfBytes(big.data(), big.size()));

    std::string error;
    // A failed read gives an empty optional and puts the file name in the message. The error
    // pointer may be left out, as in the call above.
    EXPECT_FALSE(Md5::HexOfFile(dir / "missing.bin", &error).has_value());
    EXPECT_NE(error.find("missing.bin"), std::string::npos);
}
