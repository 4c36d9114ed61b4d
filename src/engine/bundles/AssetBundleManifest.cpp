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

void AssetBundleManifest::Index() {
    byName_.clear();
    for (size_t i = 0; i < records_.size(); ++i)
        byName_.emplace(records_[i].name, i);
    // The complete list of each bundle: a walk over direct dependencies, then sorted into
    // manifest order so every caller sees the same order.
    all_.assign(records_.size(), {});
    for (size_t i = 0; i < records_.size(); ++i) {
        std::vector<bool> seen(records_.size(), false);
        std::vector<size_t> stack{i};
        seen[i] = true;
        while (!stack.empty()) {
            size_t at = stack.back();
            stack.pop_back();
            for (auto& d : records_[at].dependencies) {
                auto it = byName_.find(d);
                if (it == byName_.end() || seen[it->second]) continue;
                seen[it->second] = true;
                stack.push_back(it->second);
            }
        }
        for (size_t j = 0; j < records_.size(); ++j)
            if (j != i && seen[j]) all_[i].push_back(records_[j].name);
    }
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
    return it == byName_.end() ? std::vector<std::string>{} : all_[it->second];
}

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(std::string_view name) const {
    const Record* r = Find(name);
    return r ? r->dependencies : std::vector<std::string>{};
}

} // namespace engine
