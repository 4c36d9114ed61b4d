#pragma once
// The manifest of a build: every bundle's name, content hash and dependencies. It is the asset
// "AssetBundleManifest" of the manifest bundle "AssetBundle"; the content builder writes it
// as JSON (docs/content-builder.md). Lookups are by exact name. The object owns its data, so
// it stays usable after its bundle is unloaded with its objects kept.
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/content/Hash128.h"
#include "engine/scene/Object.h"

namespace engine {

class AssetBundleManifest : public Object {
  public:
    struct Record {
        std::string name;
        Hash128 hash;
        std::vector<std::string> dependencies; // direct, as written
        bool hasVariant = false;
    };

    AssetBundleManifest() = default;
    explicit AssetBundleManifest(std::vector<Record> records);
    ~AssetBundleManifest() override;

    // The JSON form; null with *error on a malformed text (bad hash, repeated name, a
    // dependency that names no bundle of the manifest).
    static std::shared_ptr<AssetBundleManifest> Parse(std::string_view json, std::string* error = nullptr);
    std::string ToJson() const;

    // Names in manifest order.
    std::vector<std::string> GetAllAssetBundles() const;
    std::vector<std::string> GetAllAssetBundlesWithVariant() const;
    // The zero (invalid) hash for a name the manifest does not hold.
    Hash128 GetAssetBundleHash(std::string_view name) const;
    // Direct and indirect dependencies, in manifest order, never the bundle itself (a cycle
    // ends where it closes). Empty for an unknown name.
    std::vector<std::string> GetAllDependencies(std::string_view name) const;
    std::vector<std::string> GetDirectDependencies(std::string_view name) const;

    const std::vector<Record>& records() const { return records_; }

  private:
    void Index();
    const Record* Find(std::string_view name) const;
    std::vector<Record> records_;
    std::unordered_map<std::string, size_t> byName_;
    // Direct dependencies by record index, flattened: record i's are
    // targets_[firstTarget_[i] .. firstTarget_[i + 1]). Unknown names are left out.
    std::vector<uint32_t> firstTarget_;
    std::vector<uint32_t> targets_;
    // The closure walk's reused state: a record is seen in this walk when its mark is the
    // walk's stamp. Guarded by walkLock_ (the manifest is read from loader threads too).
    mutable std::mutex walkLock_;
    mutable std::vector<uint32_t> marks_;
    mutable std::vector<uint32_t> stack_;
    mutable uint32_t stamp_ = 0;
};

} // namespace engine
