/*
 * Checks how a text of the form bundle:asset becomes an AssetID, and how ids compare, hash and
 * print. Parsing splits at the first colon only and keeps everything after it, blanks and further
 * colons included. Null and empty names are kept apart by parsing and equality, although IsEmpty
 * treats them alike. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "assets/AssetID.h"
#include "engine/support/Errors.h"

using engine::NString;
using Kalvora::AssetID;

TEST(AssetIDTest, ParseTable) {
    struct Case {
        NString text;
        NString bundle, asset;
        bool empty;
    };
    // One missing name is enough to make an id empty, as "a:" and ":b" show, while "a:b:c" gives
    // bundle "a" and asset "b:c".
    const Case cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, true},
        {std::string(), std::nullopt, std::nullopt, true},
        {std::string("a:b:c"), std::string("a"), std::string("b:c"), false},
        {std::string("a:"), std::string("a"), std::string(), true},
        {std::string(":b"), std::string(), std::string("b"), true},
        {std::string("ui/main: x.prefab"), std::string("ui/main"), std::string(" x.prefab"), false},
        {std::string("UI:X"), std::string("UI"), std::string("X"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or("<null>"));
        const AssetID id = AssetID::Parse(c.text);
        EXPECT_EQ(id.bundleName, c.bundle);
        EXPECT_EQ(id.assetName, c.asset);
        EXPECT_EQ(id.IsEmpty(), c.empty);
        if (engine::IsNullOrEmpty(c.text)) {
            EXPECT_FALSE(id.assetGUID.has_value());
            EXPECT_FALSE(id == AssetID::Empty); // null names are not the empty text
        } else {
            EXPECT_EQ(id.assetGUID, std::string());
        }
    }
    // A text that is not empty but has no colon is an error, not an empty id.
    try {
        AssetID::Parse("ab");
        FAIL() << "no error raised";
    } catch (const engine::FormatException& e) {
        EXPECT_EQ(e.Message(), "Can not parse AssetID.");
    }
}

TEST(AssetIDTest, EqualityIsOrdinalAndIgnoresTheGuid) {
    AssetID a("ui/main", "Login.prefab");
    AssetID b("ui/main", "Login.prefab");
    // Only the GUID differs from a, so neither equality nor the hash may take it in.
    b.assetGUID = std::string("0123");
    EXPECT_TRUE(a.Equals(b));
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    EXPECT_FALSE(a == AssetID("UI/main", "Login.prefab"));
    EXPECT_FALSE(a == AssetID("ui/main", "login.prefab"));
    EXPECT_FALSE(AssetID(std::string(), std::string("x")) == AssetID(nullptr, "x"));
    EXPECT_TRUE(AssetID(nullptr, "x") == AssetID(nullptr, "x"));

    // The combination rule: (h1 * 397) ^ h2 over the two name hashes.
    const uint32_t h1 = uint32_t(Kalvora::OrdinalTextHash(std::string("ui/main")));
    const uint32_t h2 = uint32_t(Kalvora::OrdinalTextHash(std::string("Login.prefab")));
    // Computed unsigned, because the product may overflow: unsigned arithmetic wraps, while signed
    // overflow is undefined.
    EXPECT_EQ(uint32_t(a.GetHashCode()), (h1 * 397u) ^ h2);

    std::unordered_set<AssetID> set{a, b, AssetID("ui/main", "login.prefab")};
    // a and b fall together; the name in lower case stays a separate entry.
    EXPECT_EQ(set.size(), 2u);

    auto* comparer = Kalvora::AssetIDComparer::Default();
    EXPECT_EQ(comparer, Kalvora::AssetIDComparer::Default());
    EXPECT_TRUE(comparer->Equals(a, b));
    EXPECT_EQ(comparer->GetHashCode(a), a.GetHashCode());
}

TEST(AssetIDTest, TextForms) {
    EXPECT_EQ(AssetID::Empty.ToString(), ": ");
    EXPECT_EQ(AssetID(nullptr, "x").ToString(), ": x");
    EXPECT_EQ(AssetID("b", "a").ToString(), "b: a");
    // The log form is not the parse form: the blank stays with the asset name.
    EXPECT_EQ(AssetID::Parse(AssetID("b", "a").ToString()).assetName, std::string(" a"));
    EXPECT_EQ(AssetID("b", "a").GetAssetPath(), "");
    // A default id has empty names, not the null ones that parsing an empty text gives.
    EXPECT_EQ(AssetID().bundleName, std::string());
    EXPECT_TRUE(AssetID().IsEmpty());
}
