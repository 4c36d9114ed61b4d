/*
 * Writes bundle files with BundleWriter, reads them back with BundleReader and then damages the
 * bytes in many ways to see them refused. Entries are added to the writer, turned into bytes or a
 * file, and looked up in the reader by full path or file name. The damage tests rely on the file
 * layout: a 40-byte header with its own checksum, the entry table right behind it, and a checksum
 * over everything before the last four bytes. A refused file must give a null reader together with
 * an error text.
 */
#include "engine/content/BundleFile.h"
#include "engine/content/Files.h"
#include "engine/content/TempFolder.h"
#include "engine/support/Console.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <random>

using engine::BundleReader;
using engine::BundleWriter;

namespace {

// Copies the bytes with their length, so a zero byte in a payload does not cut the text short.
std::string Text(std::span<const uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The same size and seed give the same bytes in every run, so a failure can be repeated.
std::vector<uint8_t> Pattern(size_t size, uint32_t seed) {
    std::vector<uint8_t> v(size);
    std::mt19937 rng(seed);
    for (auto& b : v)
        b = static_cast<uint8_t>(rng());
    return v;
}

// A small bundle of a few entries, as bytes.
std::vector<uint8_t> SmallBundle() {
    // Mixes an upper-case path, a script and an empty payload, and stays small enough for the
    // tests that try every position.
    BundleWriter w;
    w.Add("Assets/Game/UI/Login.prefab", "GameObject", "prefab-data");
    w.Add("assets/game/lua/main.lua.bytes", "TextAsset", "print('hi')");
    w.Add("assets/game/empty.txt", "TextAsset", "");
    return w.WriteToBytes();
}

// Expects a null reader and hands back the error for the caller to compare. The fixed name
// "b.bundle" is the one that appears in the expected messages.
std::string Refusal(std::vector<uint8_t> bytes) {
    std::string error;
    auto reader = BundleReader::FromBytes(std::move(bytes), "b.bundle", &error);
    EXPECT_EQ(reader, nullptr);
    return error;
}

} // namespace

TEST(BundleFile, RoundTripWithLookupByPathAndFileName) {
    testing_content::TempFolder dir;
    // Three megabytes plus seven, so the payload is large and does not end on a round boundary.
    const auto large = Pattern(3 * 1024 * 1024 + 7, 1);
    BundleWriter w;
    ASSERT_TRUE(w.Add("Assets/Game/UI/Login.prefab", "GameObject", "prefab-data"));
    ASSERT_TRUE(w.Add("assets\\game\\empty.txt", "TextAsset", ""));
    ASSERT_TRUE(w.Add("assets/game/tex/big.png", "Texture2D", large));
    ASSERT_TRUE(w.Add("assets/game/scenes/town.unity", "Scene", "scene"));
    ASSERT_TRUE(w.WriteToFile(dir / "ui.bundle"));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"ui.bundle"}); // no temporary file left

    std::string error;
    auto r = BundleReader::Open(dir / "ui.bundle", &error);
    ASSERT_NE(r, nullptr) << error;
    // Paths come back lower-cased and with forward slashes, in the order in which they were added.
    EXPECT_EQ(r->GetAllAssetNames(),
              (std::vector<std::string>{"assets/game/ui/login.prefab", "assets/game/empty.txt",
                                        "assets/game/tex/big.png", "assets/game/scenes/town.unity"}));

    struct Lookup {
        const char* name;
        const char* path; // nullptr: not found
    };
    // A name matches as a complete path or as a bare file name, ignoring case and the kind of
    // slash. Anything in between, like "ui/login.prefab", finds nothing.
    const Lookup lookups[] = {
        {"assets/game/ui/login.prefab", "assets/game/ui/login.prefab"},
        {"ASSETS/Game/UI/LOGIN.PREFAB", "assets/game/ui/login.prefab"},
        {"Login.prefab", "assets/game/ui/login.prefab"},
        {"TOWN.UNITY", "assets/game/scenes/town.unity"},
        {"assets\\game\\empty.txt", "assets/game/empty.txt"},
        {"login", nullptr},           // without extension
        {"ui/login.prefab", nullptr}, // a partial path is neither form
        {"", nullptr},
    };
    for (const Lookup& l : lookups) {
        SCOPED_TRACE(l.name);
        const engine::BundleEntry* e = r->Find(l.name);
        if (!l.path) {
            EXPECT_EQ(e, nullptr);
            continue;
        }
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->path, l.path);
    }
    EXPECT_EQ(r->Find("login.prefab")->typeName, "GameObject");
    EXPECT_EQ(Text(r->Payload("login.prefab")), "prefab-data");
    // An entry with no bytes still exists; Contains tells it apart from a name that is not there.
    ASSERT_TRUE(r->Contains("empty.txt"));
    EXPECT_TRUE(r->Payload("empty.txt").empty());
    auto big = r->Payload("big.png");
    // Asserted before the memcmp, which reads large.size() bytes from both sides.
    ASSERT_EQ(big.size(), large.size());
    EXPECT_EQ(std::memcmp(big.data(), large.data(), large.size()), 0);
    EXPECT_EQ(r->Find("big.png")->typeName, "Texture2D");
}

// A refused entry must leave the writer usable and unchanged, which the count of one at the end
// confirms.
TEST(BundleFile, WriterRefusesBadEntriesAndEmptyBundleRoundTrips) {
    BundleWriter w;
    std::string error;
    EXPECT_TRUE(w.Add("a/x.txt", "TextAsset", "1"));
    EXPECT_FALSE(w.Add("A/X.TXT", "TextAsset", "2", &error)); // same path once lower-cased
    EXPECT_NE(error.find("a/x.txt"), std::string::npos);
    EXPECT_FALSE(w.Add("", "TextAsset", "2"));
    EXPECT_FALSE(w.Add("a/y.txt", "", "2"));
    // The table stores the path length in two bytes, so 70000 characters exceed the limit of
    // 65535.
    EXPECT_FALSE(w.Add(std::string(70000, 'a'), "TextAsset", "2"));
    EXPECT_EQ(w.EntryCount(), 1u);

    // A writer without entries still produces a valid file, which is different from a file of zero
    // bytes.
    auto empty = BundleReader::FromBytes(BundleWriter().WriteToBytes(), "empty", &error);
    ASSERT_NE(empty, nullptr) << error;
    EXPECT_TRUE(empty->Entries().empty());
}

// The messages are compared closely because each cause has its own text. The text file is longer
// than the 40-byte header, so it is refused for its content and not for its length.
TEST(BundleFile, RefusesForeignEmptyMissingAndOtherVersions) {
    testing_content::TempFolder dir;
    std::string error;
    dir.Put("empty.bundle", "");
    dir.Put("text.bundle", "just some text that is long enough to hold a header, surely it is");
    EXPECT_EQ(BundleReader::Open(dir / "empty.bundle", &error), nullptr);
    EXPECT_EQ(error, "Bundle file '" + (dir / "empty.bundle") + "' is empty");
    EXPECT_EQ(BundleReader::Open(dir / "text.bundle", &error), nullptr);
    EXPECT_EQ(error, "File '" + (dir / "text.bundle") + "' is not a bundle file");
    EXPECT_EQ(BundleReader::Open(dir / "none.bundle", &error), nullptr);
    EXPECT_NE(error.find("cannot be read"), std::string::npos);

    // Another format version with a consistent header: refused by version, not as corrupt.
    auto v2 = SmallBundle();
    // Byte 8 is the lowest byte of the format version.
    v2[8] = 2;
    // The header checksum covers the first 32 bytes and is stored right behind them, lowest byte
    // first. Without this repair the change would count as damage. The checksum at the file's end
    // is left stale, so the version must be judged before it.
    const uint32_t crc = static_cast<uint32_t>(crc32_z(0, v2.data(), 32));
    for (int i = 0; i < 4; ++i)
        v2[32 + i] = uint8_t(crc >> (8 * i));
    EXPECT_EQ(Refusal(v2), "Bundle file 'b.bundle' has format version 2; this build reads version 1");

    auto longer = SmallBundle();
    longer.push_back(0);
    EXPECT_EQ(Refusal(longer), "Bundle file 'b.bundle' has unexpected bytes after its end");

    // The engine-style load reports on the console and gives null.
    engine::Console::Reset();
    EXPECT_EQ(BundleReader::LoadFromFile(dir / "text.bundle"), nullptr);
    EXPECT_TRUE(engine::Console::CapturedContains("is not a bundle file"));
    engine::Console::Reset();
}

TEST(BundleFile, RefusesEveryTruncationAndEveryFlippedByte) {
    const auto good = SmallBundle();
    ASSERT_NE(BundleReader::FromBytes(good, "b.bundle"), nullptr);
    // Starts at 1 because a length of zero is reported as empty, not as truncated.
    for (size_t len = 1; len < good.size(); ++len) {
        SCOPED_TRACE(len);
        EXPECT_EQ(Refusal({good.begin(), good.begin() + std::ptrdiff_t(len)}),
                  "Bundle file 'b.bundle' is truncated");
    }
    // The file is small, so every byte and every bit position can be tried.
    for (size_t i = 0; i < good.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            auto bad = good;
            // The exclusive-or changes exactly one bit, so the damaged copy can never equal the
            // original.
            bad[i] ^= uint8_t(1u << bit);
            const std::string error = Refusal(bad);
            ASSERT_FALSE(error.empty()) << "byte " << i << " bit " << bit;
        }
    }
}

// Feeds 4000 damaged inputs, a quarter of each kind, and accepts two outcomes: a refusal with a
// message, or a reader over bytes that are still the original.
TEST(BundleFile, RandomMutationsGiveOnlyCleanRefusals) {
    BundleWriter w;
    // Payload sizes run 0, 37, 74 up to 185, so the set includes an empty entry.
    for (int i = 0; i < 6; ++i)
        w.Add("assets/f" + std::to_string(i) + ".bytes", "TextAsset", Pattern(size_t(i) * 37, uint32_t(i)));
    const auto good = w.WriteToBytes();
    // A fixed seed keeps the sequence of mutations the same from run to run.
    std::mt19937 rng(20261230);
    int accepted = 0;
    for (int round = 0; round < 4000; ++round) {
        std::vector<uint8_t> bytes;
        switch (round % 4) {
        case 0: // a few flipped bytes
            bytes = good;
            // One to four bytes are overwritten with random values. A new value can equal the old
            // one, about once in 256 for a single byte, and that is how an input may stay intact.
            for (int k = 1 + int(rng() % 4); k > 0; --k)
                bytes[rng() % bytes.size()] = uint8_t(rng());
            break;
        case 1: // cut and garbage appended
            bytes.assign(good.begin(), good.begin() + std::ptrdiff_t(rng() % good.size()));
            for (int k = int(rng() % 64); k > 0; --k)
                bytes.push_back(uint8_t(rng()));
            break;
        case 2: // pure garbage behind a real header
            // Keeping the 40 header bytes lets the reader get past its header checks, so the
            // garbage reaches the later ones.
            bytes.assign(good.begin(), good.begin() + 40);
            bytes.resize(40 + rng() % 600);
            for (size_t k = 40; k < bytes.size(); ++k)
                bytes[k] = uint8_t(rng());
            break;
        default: // pure garbage
            bytes.resize(rng() % 300);
            for (auto& b : bytes)
                b = uint8_t(rng());
            break;
        }
        std::string error;
        auto r = BundleReader::FromBytes(bytes, "fuzz", &error);
        if (r) {
            ++accepted; // only possible when the mutation left the bytes as they were
            EXPECT_EQ(bytes, good);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
    // Roughly one unchanged input is to be expected in 4000 rounds; the limit leaves wide room for
    // chance.
    EXPECT_LT(accepted, 40);
}

TEST(BundleFile, CraftedTableWithMatchingChecksumIsRefused) {
    // A file whose checksums are right but whose entry points past the payload area: the
    // reader must still refuse it rather than hand out memory beyond the file.
    BundleWriter w;
    w.Add("a.txt", "TextAsset", "abc");
    auto bytes = w.WriteToBytes();
    // Adds up the header, the path length, "a.txt", the type length, "TextAsset" and the eight
    // bytes before the size: 40 + 2 + 5 + 2 + 9 + 8 = 66. Another path or type name in this test
    // would move the field.
    const size_t sizeField = 40 + 2 + 5 + 2 + 9 + 8; // the entry's size in the table
    // Raises the lowest byte of the size from 3 to 255, far more than the small file holds.
    bytes[sizeField] = 0xFF;
    // The closing checksum is computed again over the changed bytes; otherwise the reader would
    // stop there and the range check would not be reached.
    const uint32_t crc = static_cast<uint32_t>(crc32_z(0, bytes.data(), bytes.size() - 4));
    for (int i = 0; i < 4; ++i)
        bytes[bytes.size() - 4 + size_t(i)] = uint8_t(crc >> (8 * i));
    EXPECT_EQ(Refusal(bytes), "Bundle file 'b.bundle' is corrupt (entry outside the payload area)");
}
