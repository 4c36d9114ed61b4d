#pragma once
// The checked-in member table and the comparison of a bind listing against it, shared by the
// registry test and the host's test (the host hands in the members of its own classes).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "script_api/LuaBind.h"

namespace KalvoraTest {

inline std::string ConformanceFile(const char* name) {
    return (std::filesystem::path(KALVORA_SOURCE_ROOT) / "tests/script_api/data" / name).string();
}

inline std::vector<std::vector<std::string>> ReadConformanceTable(const char* name) {
    std::ifstream in(ConformanceFile(name));
    std::vector<std::vector<std::string>> rows;
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, '\t'))
            cells.push_back(cell);
        if (!line.empty() && line.back() == '\t') cells.emplace_back();
        rows.push_back(cells);
    }
    return rows;
}

// The classes whose members the script host hands in (absent where the host is not linked).
inline const std::set<std::string>& HostSurfaceClasses() {
    static const std::set<std::string> classes = {"GameRoot",   "UtilGame", "MD5",           "MD52",
                                                  "StringUtil", "IosAudit", "Engine.UI.Text"};
    return classes;
}

// Every class of the member table is bound with exactly its rows, in order; `only` limits the
// check to those classes, `skip` leaves those out.
inline void ExpectMembersAsTabled(const std::vector<Kalvora::LuaBindRow>& rows,
                                  const std::set<std::string>* only = nullptr,
                                  const std::set<std::string>* skip = nullptr) {
    std::map<std::string, std::vector<std::string>> bound;
    for (const auto& r : rows)
        if (!r.items.empty()) bound[r.modulePath.empty() ? r.name : r.modulePath + "." + r.name] = r.items;
    // Nested delegate constructors registered later, in a reopened class table, follow the
    // class's own items.
    for (const auto& r : rows)
        if (r.action == "delegate" && bound.count(r.modulePath)) bound[r.modulePath].push_back(r.name);
    std::map<std::string, std::vector<std::string>> expected;
    for (const auto& m : ReadConformanceTable("members.tsv"))
        expected[m[0]].push_back(m[1]);
    for (const auto& [cls, members] : expected) {
        if (only && !only->count(cls)) continue;
        if (skip && skip->count(cls)) continue;
        auto it = bound.find(cls);
        if (it == bound.end()) {
            ADD_FAILURE() << cls << " is listed with members but none is bound";
            continue;
        }
        EXPECT_EQ(it->second, members) << cls;
    }
}

} // namespace KalvoraTest
