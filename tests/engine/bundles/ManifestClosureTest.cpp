// Complete dependency lists walked on demand with reused walk state: repeated and interleaved
// queries give the same lists, in manifest order, on a long chain with a back edge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/bundles/AssetBundleManifest.h"

namespace {

TEST(ManifestClosure, RepeatedQueriesOnALongChainGiveTheSameLists) {
    using R = engine::AssetBundleManifest::Record;
    constexpr int kN = 3000;
    std::vector<R> records;
    for (int i = 0; i < kN; ++i) {
        R r{"b" + std::to_string(i), engine::Hash128(1, 2, 3, 4), {}};
        if (i + 1 < kN) r.dependencies.push_back("b" + std::to_string(i + 1));
        records.push_back(std::move(r));
    }
    records.back().dependencies = {"b" + std::to_string(kN / 2), "missing"}; // a cycle, an unknown name
    engine::AssetBundleManifest m(std::move(records));
    auto expected = [](int from) {
        std::vector<std::string> out;
        for (int i = std::min(from + 1, kN / 2); i < kN; ++i)
            if (i != from) out.push_back("b" + std::to_string(i));
        return out;
    };
    for (int round = 0; round < 2; ++round)
        for (int from : {0, kN - 1, kN / 2, 7, kN / 2 + 1}) {
            SCOPED_TRACE(from);
            EXPECT_EQ(m.GetAllDependencies("b" + std::to_string(from)), expected(from));
        }
}

} // namespace
