/*
 * Exercises the container helpers: a table that does not keep its values alive, filtered removal,
 * a comparer that lets lists act as keys, and a dictionary that passes through a list of pairs for
 * saving. Much of it concerns what remains after a failure, such as a refused insert, a filter
 * that throws or a repeated key on load. In the weak table an entry has three states, alive, dead
 * but still listed, and absent, and the queries tell them apart differently.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/DictionaryExtensions.h"
#include "core/ListComparer.h"
#include "core/SerializableDictionary.h"
#include "core/WeakDictionary.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

using Kalvora::DictionaryExtensions;
using Kalvora::ListComparer;
using Kalvora::SerializableDictionary;

namespace {
struct Asset {
    std::string name;
};
} // namespace

TEST(WeakDictionary, DeadAndAliveEntries) {
    WeakDictionary<std::string, Asset> dict;
    auto alive = std::make_shared<Asset>(Asset{"alive"});
    auto doomed = std::make_shared<Asset>(Asset{"doomed"});
    dict.Set("a", alive);
    dict.Set("d", doomed);
    // Drops the last owner. The table holds no share, so the entry for "d" is dead from here on
    // but still listed.
    doomed.reset();

    struct Row {
        const char* key;
        bool contains;
        bool tryGet;
    };
    const auto check = [&](const std::vector<Row>& rows) {
        for (const auto& row : rows) {
            // Starts non-null so that a failed lookup has to clear it; leaving the argument alone
            // would be caught.
            std::shared_ptr<Asset> out = std::make_shared<Asset>();
            EXPECT_EQ(dict.ContainsKey(row.key), row.contains) << row.key;
            EXPECT_EQ(dict.TryGetValue(row.key, out), row.tryGet) << row.key;
            EXPECT_EQ(out != nullptr, row.tryGet) << row.key;
        }
    };
    check({{"a", true, true}, {"d", true, false}, {"missing", false, false}});
    EXPECT_EQ(dict["a"], alive);
    EXPECT_EQ(dict["d"], nullptr);
    // Indexing does not insert: an absent key throws, whereas a dead entry gave null above.
    EXPECT_THROW(dict["missing"], engine::KeyNotFoundException);

    // A live entry refuses a new value; a dead one is re-targeted.
    try {
        dict.Set("a", std::make_shared<Asset>());
        FAIL() << "expected key exists";
    } catch (const engine::ArgumentException& e) {
        EXPECT_EQ(e.Message(), "key exists");
    }
    // The refused value must not have replaced the old one.
    EXPECT_EQ(dict["a"], alive);
    auto replacement = std::make_shared<Asset>(Asset{"new"});
    dict.Set("d", replacement);
    EXPECT_EQ(dict["d"], replacement);

    replacement.reset();
    // Collection removes the dead entry, so the key that was still contained before is now absent,
    // while the live one stays.
    dict.GC();
    check({{"a", true, true}, {"d", false, false}});
    EXPECT_TRUE(dict.Remove("a"));
    EXPECT_FALSE(dict.Remove("a"));
    // Removing an absent key in this form must pass without an exception.
    dict.TryRemove("a");
}

class WeakDictionaryEngineTest : public kalvora::test::EngineFixture {};

TEST_F(WeakDictionaryEngineTest, DestroyedEngineObjectIsADeadEntry) {
    WeakDictionary<int, engine::GameObject> dict;
    auto go = engine::GameObject::CreateDetached("template");
    dict.Set(1, go);
    std::shared_ptr<engine::GameObject> out;
    EXPECT_TRUE(dict.TryGetValue(1, out));
    // The local shared pointer still owns the object, so a check for an expired weak pointer alone
    // would call it alive. The table must also ask whether the engine object was destroyed.
    engine::Object::DestroyImmediate(go.get());
    EXPECT_FALSE(dict.TryGetValue(1, out)); // still in memory, but destroyed
    EXPECT_EQ(dict[1], nullptr);
    dict.GC();
    EXPECT_FALSE(dict.ContainsKey(1));
}

TEST(DictionaryExtensions, RemoveAllFilters) {
    const std::unordered_map<int, std::string> start = {{1, "a"}, {2, "bb"}, {3, "c"}, {4, "dd"}};
    struct Case {
        const char* name;
        std::function<bool(int, const std::string&)> filter;
        std::vector<int> left;
    };
    const std::vector<Case> cases = {
        {"all", [](int, const std::string&) { return true; }, {}},
        {"none", [](int, const std::string&) { return false; }, {1, 2, 3, 4}},
        {"by value", [](int, const std::string& v) { return v.size() == 2; }, {1, 3}},
    };
    for (const auto& c : cases) {
        auto dic = start;
        DictionaryExtensions::RemoveAll(dic, c.filter);
        std::vector<int> left;
        for (const auto& [k, v] : dic)
            left.push_back(k);
        // An unordered map has no fixed iteration order, so the remaining keys are sorted before
        // comparing.
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, c.left) << c.name;
    }
}

TEST(DictionaryExtensions, RaisingFilterLeavesTableUnchangedAndNestedCallsStayApart) {
    std::map<int, int> dic = {{1, 1}, {2, 2}, {3, 3}};
    // The map is walked in key order, so keys 1 and 2 are already accepted when key 3 throws. A
    // size of 3 afterwards shows that removal waits until the filter has seen the whole table.
    // Keys 1 and 2 left in the scratch list would be removed by the next call, which should take
    // just key 2.
    EXPECT_THROW(DictionaryExtensions::RemoveAll(dic,
                                                 [](int k, int) {
                                                     if (k == 3) throw std::runtime_error("filter");
                                                     return true;
                                                 }),
                 std::runtime_error);
    EXPECT_EQ(dic.size(), 3u);
    // The shared scratch list was emptied: the next call removes only what it accepts.
    DictionaryExtensions::RemoveAll(dic, [](int k, int) { return k == 2; });
    EXPECT_EQ(dic, (std::map<int, int>{{1, 1}, {3, 3}}));

    // A filter that sweeps another table with the same key type.
    std::map<int, int> inner = {{7, 7}, {8, 8}};
    // The inner sweep runs inside the filter for key 1 and again for key 3. By the second time the
    // outer call already holds key 1 as accepted, so an inner call that cleared or consumed the
    // same list would lose it, and 1 would survive.
    DictionaryExtensions::RemoveAll(dic, [&](int k, int) {
        DictionaryExtensions::RemoveAll(inner, [](int ik, int) { return ik == 8; });
        return k == 1;
    });
    EXPECT_EQ(dic, (std::map<int, int>{{3, 3}}));
    EXPECT_EQ(inner, (std::map<int, int>{{7, 7}}));
}

TEST(ListComparer, ElementwiseEqualityOrderFreeHash) {
    const auto& cmp = ListComparer<std::string>::Default();
    EXPECT_EQ(&cmp, &ListComparer<std::string>::Default());
    const std::vector<std::string> ab = {"a", "b"}, ba = {"b", "a"}, abc = {"a", "b", "c"}, empty;
    EXPECT_TRUE(cmp.Equals(ab, std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(cmp.Equals(ab, ba));
    EXPECT_FALSE(cmp.Equals(ab, abc));
    // Lists with the same items in another order share a hash but are not equal. That is allowed
    // for a hash; it costs a collision, not a wrong match.
    EXPECT_EQ(cmp.GetHashCode(ab), cmp.GetHashCode(ba));
    EXPECT_EQ(cmp.GetHashCode(empty), 0u);
    EXPECT_THROW(cmp.Equals(&ab, nullptr), engine::ArgumentException);
    EXPECT_THROW(cmp.GetHashCode(static_cast<const std::vector<std::string>*>(nullptr)),
                 engine::NullReferenceException);

    // Keys a table by lists.
    std::unordered_map<std::vector<std::string>, int, ListComparer<std::string>, ListComparer<std::string>>
        table;
    table[ab] = 1;
    table[ba] = 2;
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at({"a", "b"}), 1);
}

TEST(SerializableDictionary, SaveAndLoadKeepsPairsInOrder) {
    SerializableDictionary<std::string, int> dict;
    dict.emplace("z", 1);
    dict.emplace("a", 2);
    dict.emplace("m", 3);
    // Fills the pair list from the table; the keys come out as inserted (z, a, m), not sorted.
    dict.OnBeforeSerialize();
    ASSERT_EQ(dict.data.size(), 3u);
    EXPECT_EQ(dict.data[0].Key, "z");
    EXPECT_EQ(dict.data[2].Value, 3);

    SerializableDictionary<std::string, int> loaded;
    loaded.emplace("stale", 9);
    // Copying the pair list carries the saved state across without a real serializer.
    loaded.data = dict.data;
    // Rebuilds the table from the pairs and then empties the list. Earlier content is replaced,
    // not merged, so "stale" has to vanish.
    loaded.OnAfterDeserialize();
    EXPECT_TRUE(loaded.data.empty());
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_EQ(loaded.begin()->first, "z");
    EXPECT_EQ(loaded.at("m"), 3);
    EXPECT_EQ(loaded.count("stale"), 0u);

    SerializableDictionary<std::string, int> repeated;
    repeated.data = {{"k", 1}, {"k", 2}};
    // A repeated key is an error rather than a silent overwrite, and the list is not emptied when
    // loading fails.
    EXPECT_THROW(repeated.OnAfterDeserialize(), engine::ArgumentException);
    EXPECT_EQ(repeated.data.size(), 2u); // kept: nothing is lost
}
