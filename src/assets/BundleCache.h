#pragma once
// Where a bundle file comes from on the device: the on-device cache ("AssetCache" under the
// persistent data folder, files named "{name}-{hash}") first, then the files packed in the
// application package (listed in "file_list.txt" under "AssetBundle/"). Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "assets/ResAliasPathMap.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/content/Hash128.h"

namespace Kalvora {

using BundlePtr = std::shared_ptr<engine::AssetBundle>;
using BundleOpenRequest = std::shared_ptr<engine::AssetBundleCreateRequest>;

class BundleCache {
  public:
    // Reads the packed "file_list.txt"; a missing list raises the host's error.
    BundleCache();
    // With the packed list given as text (tools and tests).
    explicit BundleCache(std::string_view fileList);

    // Persistent data path + "AssetCache"; created on the first read, then remembered.
    const std::string& CacheFolder();
    std::string GetCacheFilePath(std::string_view name);
    std::string GetCachedBundlePath(std::string_view name, const engine::Hash128& hash);

    // The local file of a bundle version, or "" when it is not local (or the name is
    // refused: see BundleNames).
    std::string ResolveBundlePath(std::string_view name, const engine::Hash128& hash);
    std::string ResolveBundlePath(std::string_view name);
    // With the hash checks off: the exact version, else any cached version, else any packed
    // version. Only "{name}-" followed by a hash text counts as a version of the bundle.
    std::string ResolveBundlePathIgnoringHash(std::string_view name, const engine::Hash128& hash);

    bool IsCached(std::string_view name, const engine::Hash128& hash) {
        return !ResolveBundlePath(name, hash).empty();
    }
    bool IsPacked(std::string_view path) const;
    // The first listed packed path that begins with prefix; "" when none.
    std::string FindPackedByPrefix(std::string_view prefix) const;
    // The first listed "AssetBundle/{name}-{hash}" of the bundle; "" when none.
    std::string FindPackedVersion(std::string_view name) const;

    BundlePtr OpenBundle(std::string_view name);
    BundlePtr OpenBundle(std::string_view name, const engine::Hash128& hash, bool ignoreHash);
    BundleOpenRequest OpenBundleAsync(std::string_view name);
    BundleOpenRequest OpenBundleAsync(std::string_view name, const engine::Hash128& hash, bool ignoreHash);

    // "version.txt" of the cache, else the packed "AssetBundle/version.txt".
    std::string ReadVersion();
    // Replaces the cache's "version.txt" (atomically; the folder is made when missing).
    // False, with the error logged and in *error, when the file cannot be written.
    bool WriteVersion(std::string_view text, std::string* error = nullptr);

    void DeleteCacheFolder();
    void DeleteCacheFile(std::string_view name);
    void DeleteCachedBundle(std::string_view name, const engine::Hash128& hash);

    ResAliasPathMap& AliasMap() { return aliases_; }
    const std::vector<std::string>& PackedFiles() const { return packedOrder_; }

  private:
    void AddPackedList(std::string_view text);
    std::string PackedOpenPath(std::string_view packedPath) const;
    bool NameRefused(std::string_view name) const;

    std::string cacheFolder_;
    std::unordered_set<std::string> packedFiles_;
    std::vector<std::string> packedOrder_;
    // bundle name -> its first listed hashed packed path, for the ignore-hash fallback.
    std::unordered_map<std::string, std::string> firstPackedVersion_;
    ResAliasPathMap aliases_;
};

} // namespace Kalvora
