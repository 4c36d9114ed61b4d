// The MO reader and the plural rule: msgfmt-built catalogues in both byte orders, refused
// data, and a seeded mutation run over the fixtures (the fuzz target's body).
#include <gtest/gtest.h>

#include <random>

#include "engine/platform/MoCatalog.h"
#include "engine/support/Errors.h"
#include "ui_visuals/i18n/MoFixtures.h"
#include "ui_visuals/i18n/MoFuzz.h"

using engine::MoCatalog;
using engine::PluralForms;

namespace {

// The Russian, Chinese and English fixtures cover a rule with three forms, a rule with one form
// and no rule at all. An id without an entry comes back as the source text, so a missing
// translation still shows something.
TEST(MoCatalog, BothByteOrdersGiveTheSameLookups) {
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "big endian" : "little endian");
        auto mo = MoCatalog::Load(kalvora::test::CompileMo(kalvora::test::kRussianPo, big));
        EXPECT_EQ(mo->GetString("Hello"), "Привет");
        EXPECT_EQ(mo->GetString("Missing"), "Missing");
        EXPECT_EQ(mo->GetParticularString("menu", "Open"), "Открыть");
        // An empty context is not the same as no context. The fixture has "Open" only under "menu"
        // and under the empty context, so the plain lookup below finds nothing and returns the id.
        EXPECT_EQ(mo->GetParticularString("", "Open"), "Открыть без контекста") << "context key \\u0004Open";
        EXPECT_EQ(mo->GetString("Open"), "Open") << "no entry without a context";
        EXPECT_EQ(mo->GetParticularPluralString("menu", "file", "files", 3), "файла");
        EXPECT_EQ(mo->plural().nplurals(), 3);
        // 11 ends in 1 but fails n%100!=11, and 1 is not in 2 to 4, so it takes form 2. 22 ends in
        // 2 and 22%100 is at least 20, so it takes form 1.
        const std::pair<int64_t, const char*> forms[] = {{1, "яблоко"}, {2, "яблока"},  {5, "яблок"},
                                                         {11, "яблок"}, {21, "яблоко"}, {22, "яблока"},
                                                         {25, "яблок"}};
        for (const auto& [n, form] : forms)
            EXPECT_EQ(mo->GetPluralString("apple", "apples", n), form) << n;
        // An id without an entry picks between the two source strings by n != 1. The catalogue's
        // own rule gives index 2 for 5, and there is no third source string for that.
        EXPECT_EQ(mo->GetPluralString("pear", "pears", 5), "pears");
        EXPECT_EQ(mo->GetPluralString("pear", "pears", 1), "pear");
    }
    auto zh = MoCatalog::Load(kalvora::test::CompileMo(kalvora::test::kChinesePo));
    for (int64_t n : {0, 1, 2, 5, 100})
        EXPECT_EQ(zh->GetPluralString("apple", "apples", n), "苹果") << n;
    auto en = MoCatalog::Load(kalvora::test::CompileMo(kalvora::test::kEnglishPo));
    EXPECT_EQ(en->plural().Index(1), 0) << "no rule: two forms, n != 1";
    EXPECT_EQ(en->plural().Index(2), 1);
}

TEST(MoCatalog, RefusedDataNamesWhatIsWrong) {
    const auto good = kalvora::test::CompileMo(kalvora::test::kRussianPo);
    // Copies the good catalogue and overwrites one 32-bit field, low byte first, which is the
    // order CompileMo gives by default. Each row then has a single defect, so the refusal can be
    // tied to it.
    auto with = [&](size_t at, uint32_t value) {
        auto bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
        return bytes;
    };
    // The header word at 12 is the position of the table of original strings, whose entries are a
    // length and then an offset; originals + 4 is thus the first string's offset. The top byte is
    // widened first because shifting it by 24 as an int could reach the sign bit.
    const size_t originals = good[12] | good[13] << 8 | good[14] << 16 | size_t{good[15]} << 24;
    // Only the charset label changes; the fixture's text is plain ASCII, so the refusal comes from
    // the declared name and not from the bytes.
    std::string latin1 = kalvora::test::kEnglishPo;
    latin1.replace(latin1.find("UTF-8"), 5, "ISO-8859-1");
    // ASCII is a subset of UTF-8, so this label has to load; the last line of the test checks it.
    std::string ascii = kalvora::test::kEnglishPo;
    ascii.replace(ascii.find("UTF-8"), 5, "ASCII");
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* why;
    } rows[] = {
        {"empty", {}, "shorter than its header"},
        {"truncated header", std::vector<uint8_t>(good.begin(), good.begin() + 20),
         "shorter than its header"},
        {"bad magic", with(0, 0x12345678), "bad magic"},
        {"revision 2", with(4, 2u << 16), "unknown revision"},
        {"count past the end", with(8, 0x10000000), "do not fit"},
        {"table past the end", with(12, static_cast<uint32_t>(good.size())), "do not fit"},
        {"string past the end", with(originals + 4, static_cast<uint32_t>(good.size() + 1)),
         "outside the data"},
        {"truncated strings", std::vector<uint8_t>(good.begin(), good.end() - 40), "outside the data"},
        {"latin-1", kalvora::test::CompileMo(latin1), "is not UTF-8"},
    };
    for (const auto& row : rows) {
        try {
            MoCatalog::Load(row.bytes);
            // Reached only when Load returns. The failure is not fatal, so the remaining rows
            // still run.
            ADD_FAILURE() << row.name << " was accepted";
        } catch (const engine::FormatException& e) {
            EXPECT_NE(std::string(e.what()).find(row.why), std::string::npos) << row.name << ": " << e.what();
        }
    }
    EXPECT_EQ(MoCatalog::Load(kalvora::test::CompileMo(ascii))->GetString("Hello"), "Hello!");
}

TEST(PluralForms, ArithmeticIsDefinedForEveryInput) {
    struct Row {
        const char* rule;
        int64_t n;
        int64_t value;
    };
    // The wrapping row: 2 * (2^63 - 1) is 2^64 - 2, which is -2 in 64 bits. The row after it
    // divides the smallest value by -1, which overflows in C++, and expects the smallest value
    // back. The last row is -12 + 3 * 2 = -6.
    const Row rows[] = {
        {"n / 0", 7, 0},
        {"n % 0", 7, 0},
        {"n * 9223372036854775807", 2, -2}, // wraps
        {"(0 - 9223372036854775807 - 1) / (0 - 1)", 0, INT64_MIN},
        {"n > 1 ? n - 1 : !n", 0, 1},
        {"n == 1 || n == 2 && 0", 2, 0},
        {"-n + 3 * (n % 10)", 12, -6},
    };
    for (const Row& r : rows) {
        auto forms = PluralForms::ParseExpression(r.rule, 3);
        // Evaluate gives the raw value of the expression, so results such as -6 are fine with
        // three forms; Index is the call that limits the result to a form.
        ASSERT_TRUE(forms) << r.rule;
        EXPECT_EQ(forms->Evaluate(r.n), r.value) << r.rule;
    }
    // Form indexes out of range give form 0.
    auto forms = PluralForms::Parse("nplurals=2; plural=n;");
    ASSERT_TRUE(forms);
    EXPECT_EQ(forms->Index(1), 1);
    EXPECT_EQ(forms->Index(2), 0);
    EXPECT_EQ(forms->Index(-1), 0);

    std::string deep(PluralForms::kMaxDepth + 10, '(');
    deep += "n" + std::string(PluralForms::kMaxDepth + 10, ')');
    std::string error;
    EXPECT_FALSE(PluralForms::ParseExpression(deep, 2, &error));
    EXPECT_NE(error.find("nests deeper"), std::string::npos) << error;
    // A flat chain has no parentheses, yet 2001 operands are refused as well, so long input is
    // bounded along with deep input.
    std::string longChain = "n";
    for (int i = 0; i < 2000; ++i)
        longChain += "+n";
    EXPECT_FALSE(PluralForms::ParseExpression(longChain, 2));
    for (const char* bad : {"", "n +", "(n", "n ? 1", "x", "1 2", "n === 1"})
        EXPECT_FALSE(PluralForms::ParseExpression(bad, 2)) << bad;
    // Parse takes the whole header value and needs both parts: a count of at least 1 and a rule.
    for (const char* bad : {"plural=n;", "nplurals=0; plural=0;", "nplurals=x; plural=0;", "nplurals=2;"})
        EXPECT_FALSE(PluralForms::Parse(bad)) << bad;
}

TEST(MoCatalog, MutatedCataloguesLoadOrFailCleanly) {
    // Every truncation, then seeded bit flips and word overwrites; run under the sanitizers.
    const auto seed = kalvora::test::CompileMo(kalvora::test::kRussianPo, true);
    // The bounds take in the empty buffer and the complete catalogue.
    for (size_t n = 0; n <= seed.size(); ++n)
        kalvora::test::FuzzMoCatalog(seed.data(), n);
    // The standard fixes the sequence of mt19937, and the values are reduced with % instead of a
    // library distribution, so a failing round repeats on other platforms.
    std::mt19937 random(20261230);
    for (int round = 0; round < 3000; ++round) {
        auto bytes = seed;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            const size_t at = random() % bytes.size();
            // An edit flips one bit or overwrites up to four bytes; the bound on k stops an
            // overwrite near the end from running past the buffer.
            if (random() % 2)
                bytes[at] ^= static_cast<uint8_t>(1u << (random() % 8));
            else
                for (size_t k = 0; k < 4 && at + k < bytes.size(); ++k)
                    bytes[at + k] = static_cast<uint8_t>(random());
        }
        kalvora::test::FuzzMoCatalog(bytes.data(), bytes.size());
    }
}

} // namespace
