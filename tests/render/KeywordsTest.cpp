// Keyword sets, the keyword-name table and the cached property ids.
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/Shader.h"
#include "engine/runtime/RunOnLoad.h"
#include "engine/support/Errors.h"
#include "render/ShaderKeywords.h"
#include "support/FrameworkFixture.h"

using Kalvora::ShaderKeywords;

namespace {

using Keywords = kalvora::test::FrameworkFixture;

// Collects the set in the order its enumerator gives, so comparing the result checks the order as
// well as the content.
std::vector<int> Indices(const ShaderKeywords& set) {
    std::vector<int> out;
    for (int i : set)
        out.push_back(i);
    return out;
}

TEST_F(Keywords, MaskOperationsAsATable) {
    struct Case {
        const char* name;
        void (*apply)(ShaderKeywords&);
        std::vector<int> expected;
        bool asserts;
    };
    // An index outside 0 to 31 is logged, but a bit is still set: the one given by the index's low
    // five bits. 32 & 31 is 0 and -1 & 31 is 31, which gives the last two rows.
    const Case cases[] = {
        {"default is empty", [](ShaderKeywords&) {}, {}, false},
        {"2, 0, 31 enumerate ascending",
         [](ShaderKeywords& k) {
             k.SetKeyword(2);
             k.SetKeyword(0);
             k.SetKeyword(31);
         },
         {0, 2, 31},
         false},
        {"set twice is one bit",
         [](ShaderKeywords& k) {
             k.SetKeyword(5);
             k.SetKeyword(5);
         },
         {5},
         false},
        {"unset of an absent index changes nothing",
         [](ShaderKeywords& k) {
             k.SetKeyword(4);
             k.UnsetKeyword(7);
         },
         {4},
         false},
        {"toggle twice restores",
         [](ShaderKeywords& k) {
             k.SetKeyword(1);
             k.ToggleKeyword(3);
             k.ToggleKeyword(3);
         },
         {1},
         false},
        {"32 asserts and sets 0", [](ShaderKeywords& k) { k.SetKeyword(32); }, {0}, true},
        {"-1 asserts and sets 31", [](ShaderKeywords& k) { k.SetKeyword(-1); }, {31}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is emptied per row, or the message from an out-of-range row would count for the
        // rows after it.
        ClearLog();
        ShaderKeywords k;
        c.apply(k);
        EXPECT_EQ(Indices(k), c.expected);
        EXPECT_EQ(k.IsEmpty(), c.expected.empty());
        EXPECT_EQ(LogContains("out of range"), c.asserts);
    }
    // The same two bits are set in opposite order; equality must depend on the mask alone.
    ShaderKeywords a, b;
    a.SetKeyword(0);
    a.SetKeyword(9);
    b.SetKeyword(9);
    b.SetKeyword(0);
    EXPECT_TRUE(a.Equals(b));
    // The hash is the mask itself, here 1 + 512 = 513.
    EXPECT_EQ(a.GetHashCode(), (1 << 0) | (1 << 9));
    EXPECT_TRUE(a.HasKeyword(0));
    // Asking for an absent index that is within range is an ordinary question and must not log.
    ClearLog();
    EXPECT_FALSE(a.HasKeyword(1));
    EXPECT_FALSE(LogContains("out of range"));
    // The walk works on the mask as it was when the enumerator was made.
    auto e = a.GetEnumerator();
    a.UnsetKeyword(9);
    // Keyword 9 was removed after the enumerator was made, yet the walk still yields 0 and then 9
    // before it ends.
    ASSERT_TRUE(e.MoveNext());
    ASSERT_TRUE(e.MoveNext());
    EXPECT_EQ(e.Current(), 9);
    EXPECT_FALSE(e.MoveNext());
}

TEST_F(Keywords, NamesAfterTheRunOnceHookAndOutOfRangeNamesRaise) {
    // The names are read after the run-once hooks; the reset lets those hooks run again even if an
    // earlier test has already run them.
    engine::RunOnLoad::ResetForTest();
    engine::RunOnLoad::RunAfterFirstScene();
    EXPECT_EQ(ShaderKeywords::GetKeywordName(0), "ENABLE_MAIN_COLOR");
    EXPECT_EQ(ShaderKeywords::GetKeywordName(2), "ENABLE_RIM");
    EXPECT_EQ(ShaderKeywords::GetKeywordName(3), "");
    // The name table differs from the mask operations: an index out of range is logged and also
    // throws, with no wrapping to a valid slot.
    EXPECT_THROW(ShaderKeywords::GetKeywordName(32), engine::IndexOutOfRangeException);
    EXPECT_THROW(ShaderKeywords::SetKeywordName(-1, "X"), engine::IndexOutOfRangeException);
    EXPECT_TRUE(LogContains("out of range"));
    // -1 wraps to 31 in a mask, so this slot is read to show that the failed SetKeywordName did
    // not write there.
    EXPECT_EQ(ShaderKeywords::GetKeywordName(31), "");
}

TEST_F(Keywords, PropertyIdsAreLookedUpOnce) {
    // Cached ids last for the whole process. Without the reset an earlier test could already have
    // filled the cache, and no lookup would be counted.
    ShaderProperty::ResetForTest();
    const int before = engine::Shader::propertyLookups();
    const int id = ShaderProperty::MainColor();
    EXPECT_EQ(ShaderProperty::MainColor(), id);
    // Two calls to MainColor cost one lookup. The count is compared before the test calls
    // PropertyToID itself.
    EXPECT_EQ(engine::Shader::propertyLookups(), before + 1);
    EXPECT_EQ(id, engine::Shader::PropertyToID("_MainColor"));
    EXPECT_EQ(ShaderProperty::RimIntensity(), engine::Shader::PropertyToID("_RimIntensity"));
}

} // namespace
