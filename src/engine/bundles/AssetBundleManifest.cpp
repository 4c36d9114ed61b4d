/*
 * Turns the JSON list of a build's bundles into an indexed table and answers questions about
 * names, hashes and dependencies from it. Parse checks the text and hands the records to the
 * constructor, whose Index call builds the name map and a flat table of direct edges. The records
 * do not change after that, so the plain lookups read them without a lock. Only the walk in
 * GetAllDependencies writes shared scratch state, and it does so under walkLock_.
 */
#include "engine/bundles/AssetBundleManifest.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/data/Type.h"

namespace engine {

KALVORA_TYPE(engine::AssetBundleManifest, "engine", engine::Object);

AssetBundleManifest::AssetBundleManifest(std::vector<Record> records) : records_(std::move(records)) {
    SetName("AssetBundleManifest");
    Index();
}

AssetBundleManifest::~AssetBundleManifest() = default;

// Names and direct edges only: the complete lists are walked on demand, so loading stays
// linear in bundles plus edges.
void AssetBundleManifest::Index() {
    byName_.clear();
    byName_.reserve(records_.size());
    // Parse refuses repeated names, but records given straight to the constructor may hold them;
    // emplace then keeps the first.
    for (size_t i = 0; i < records_.size(); ++i)
        byName_.emplace(records_[i].name, i);
    // The leading 0 gives one offset more than there are records, so the last record has an end
    // too. With A needing B and C, B needing C, and C nothing, targets_ becomes 1, 2, 2 and
    // firstTarget_ becomes 0, 2, 3, 3.
    firstTarget_.assign(1, 0);
    firstTarget_.reserve(records_.size() + 1);
    targets_.clear();
    for (auto& r : records_) {
        for (auto& d : r.dependencies) {
            auto it = byName_.find(d);
            if (it != byName_.end()) targets_.push_back(uint32_t(it->second));
        }
        firstTarget_.push_back(uint32_t(targets_.size()));
    }
    marks_.assign(records_.size(), 0);
    stamp_ = 0;
}

const AssetBundleManifest::Record* AssetBundleManifest::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : &records_[it->second];
}

std::shared_ptr<AssetBundleManifest> AssetBundleManifest::Parse(std::string_view json, std::string* error) {
    auto fail = [&](const std::string& what) -> std::shared_ptr<AssetBundleManifest> {
        if (error) *error = "Malformed manifest: " + what;
        return nullptr;
    };
    // With exceptions switched off, a syntax error comes back as a discarded value instead of
    // being thrown.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded()) return fail("not JSON");
    if (!doc.is_object() || !doc.contains("bundles") || !doc["bundles"].is_array())
        return fail("expected an object with a \"bundles\" array");
    std::vector<Record> records;
    std::unordered_map<std::string, size_t> names;
    for (auto& b : doc["bundles"]) {
        if (!b.is_object() || !b.contains("name") || !b["name"].is_string() || !b.contains("hash") ||
            !b["hash"].is_string())
            return fail("every bundle needs a \"name\" and a \"hash\" text");
        Record r;
        r.name = b["name"].get<std::string>();
        auto hash = Hash128::Parse(b["hash"].get<std::string>());
        if (!hash) return fail("bundle '" + r.name + "' has a hash that is not 32 hex digits");
        r.hash = *hash;
        if (b.contains("dependencies")) {
            if (!b["dependencies"].is_array())
                return fail("dependencies of '" + r.name + "' must be an array");
            for (auto& d : b["dependencies"]) {
                if (!d.is_string()) return fail("dependencies of '" + r.name + "' must be texts");
                r.dependencies.push_back(d.get<std::string>());
            }
        }
        if (b.contains("variant")) r.hasVariant = b["variant"].is_boolean() && b["variant"].get<bool>();
        if (!names.emplace(r.name, records.size()).second)
            return fail("bundle '" + r.name + "' is listed twice");
        records.push_back(std::move(r));
    }
    // This check waits until all bundles are read, because a bundle may depend on one that is
    // listed after it.
    for (auto& r : records)
        for (auto& d : r.dependencies)
            if (!names.count(d))
                return fail("bundle '" + r.name + "' depends on '" + d + "', which is not listed");
    return New<AssetBundleManifest>(std::move(records));
}

std::string AssetBundleManifest::ToJson() const {
    nlohmann::ordered_json doc;
    doc["bundles"] = nlohmann::ordered_json::array();
    for (auto& r : records_) {
        nlohmann::ordered_json b;
        b["name"] = r.name;
        b["hash"] = r.hash.ToString();
        b["dependencies"] = r.dependencies;
        // Written only when set, since Parse reads a missing key as false.
        if (r.hasVariant) b["variant"] = true;
        doc["bundles"].push_back(std::move(b));
    }
    return doc.dump(1);
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> out;
    out.reserve(records_.size());
    for (auto& r : records_)
        out.push_back(r.name);
    return out;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundlesWithVariant() const {
    std::vector<std::string> out;
    for (auto& r : records_)
        if (r.hasVariant) out.push_back(r.name);
    return out;
}

Hash128 AssetBundleManifest::GetAssetBundleHash(std::string_view name) const {
    const Record* r = Find(name);
    return r ? r->hash : Hash128();
}

std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    if (it == byName_.end()) return {};
    const uint32_t start = uint32_t(it->second);
    std::vector<uint32_t> found;
    {
        std::lock_guard lock(walkLock_);
        if (++stamp_ == 0) { // the stamps wrapped: start the marks afresh
            std::fill(marks_.begin(), marks_.end(), 0);
            stamp_ = 1;
        }
        // The start is marked but not put into found, so a cycle cannot bring it back: with A
        // needing B and B needing A, the walk from A skips the edge back and returns only B.
        marks_[start] = stamp_;
        stack_.assign(1, start);
        while (!stack_.empty()) {
            const uint32_t at = stack_.back();
            stack_.pop_back();
            for (uint32_t e = firstTarget_[at]; e < firstTarget_[at + 1]; ++e) {
                const uint32_t to = targets_[e];
                if (marks_[to] == stamp_) continue;
                // Marking before the push lets a record enter the stack and the result at most
                // once, however many edges lead to it.
                marks_[to] = stamp_;
                stack_.push_back(to);
                found.push_back(to);
            }
        }
    }
    // Manifest order, so every caller sees the same order.
    std::sort(found.begin(), found.end());
    std::vector<std::string> out;
    out.reserve(found.size());
    for (uint32_t i : found)
        out.push_back(records_[i].name);
    return out;
}

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(std::string_view name) const {
    const Record* r = Find(name);
    return r ? r->dependencies : std::vector<std::string>{};
}

} // namespace engine
