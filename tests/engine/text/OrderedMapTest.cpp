/*
 * Checks that iterating an ordered map follows insertion order through an erase, a re-insertion
 * and an update.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/support/OrderedMap.h"

TEST(OrderedMap, IteratesInInsertionOrderAcrossErase) {
    engine::OrderedMap<std::string, int> map;
    // The right side is evaluated before the insertion, so the stored sizes are c 0, a 1, b 2, d
    // 3.
    for (const char* key : {"c", "a", "b", "d"})
        map[key] = static_cast<int>(map.size());
    map.erase("a");
    map["a"] = 9; // a re-inserted key goes last
    map["c"] = 7; // an update keeps its place
    std::vector<std::string> keys;
    std::vector<int> values;
    for (const auto& [k, v] : map) {
        keys.push_back(k);
        values.push_back(v);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"c", "b", "d", "a"}));
    EXPECT_EQ(values, (std::vector<int>{7, 2, 3, 9}));
}
