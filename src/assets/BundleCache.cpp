/*
 * Turns a bundle name, with or without a hash, into a file path and hands that path to the
 * engine's loader. The resolve functions test for a file in the cache folder, then look the name
 * up in a set filled once from the packed list. An empty path means "not local", and the open
 * functions turn it into null. Resolving and deleting refuse a bad name before any path is built
 * from it, while the two cache path getters join whatever they are given.
 */
#include "assets/BundleCache.h"

#include "assets/BundleNames.h"
#include "assets/StreamingAssets.h"
#include "core/LogSystem.h"
#include "engine/content/Files.h"
#include "engine/content/Paths.h"

namespace Kalvora {

namespace {

// The logger is fetched on the first call, not during static initialization, and then kept for the
// life of the program.
const LoggerPtr& Log() {
    static const LoggerPtr logger = LogSystem::GetLogger("BundleCache");
    return logger;
}

// The closing '/' counts in the lengths below: size() is 12.
constexpr std::string_view kPackedRoot = "AssetBundle/";

} // namespace

BundleCache::BundleCache() {
    AddPackedList(StreamingAssets::ReadAllText("file_list.txt"));
}

BundleCache::BundleCache(std::string_view fileList) {
    AddPackedList(fileList);
}

// An entry is handled before the loop tests for the end, so a last line without '\n' still counts.
void BundleCache::AddPackedList(std::string_view text) {
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        std::string entry(text.substr(start, end == std::string_view::npos ? text.npos : end - start));
        // A repeated line fails the insert and is skipped whole, so packedOrder_ holds each entry
        // once, at its first place.
        if (packedFiles_.insert(entry).second) {
            // "AssetBundle/{name}-{32 hex}": remember the first version listed per name.
            if (entry.size() > kPackedRoot.size() + 33 &&
                entry.compare(0, kPackedRoot.size(), kPackedRoot) == 0) {
                // 33 is the '-' plus 32 digits. "AssetBundle/ui/main-" with 32 digits is 52 long,
                // so dash is 19 and the key is the 7 characters from 12 on, "ui/main". The size
                // test above leaves at least one character for the name.
                const size_t dash = entry.size() - 33;
                if (entry[dash] == '-' && BundleNames::IsHashText(std::string_view(entry).substr(dash + 1)))
                    firstPackedVersion_.emplace(entry.substr(kPackedRoot.size(), dash - kPackedRoot.size()),
                                                entry);
            }
            // The move comes last: the set took its own copy, and the map above still had to read
            // entry.
            packedOrder_.push_back(std::move(entry));
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

const std::string& BundleCache::CacheFolder() {
    // Empty means not worked out yet. The path is stored before the folder is made, so a failed
    // creation is logged once and not tried again here.
    if (cacheFolder_.empty()) {
        cacheFolder_ = engine::Path::Combine(engine::AppPaths::persistentDataPath(), "AssetCache");
        std::string error;
        if (!engine::Files::CreateDirectory(cacheFolder_, &error))
            Log()->LogError("Can not create the cache folder {0}: {1}", cacheFolder_, error);
    }
    return cacheFolder_;
}

std::string BundleCache::GetCacheFilePath(std::string_view name) {
    return engine::Path::Combine(CacheFolder(), name);
}

// The file name has the same "{name}-{hash}" form that IsHashedName looks for when the hash is
// ignored.
std::string BundleCache::GetCachedBundlePath(std::string_view name, const engine::Hash128& hash) {
    std::string file(name);
    file += '-';
    file += hash.ToString();
    return engine::Path::Combine(CacheFolder(), file);
}

// True means stop: the reason is already logged, so callers just return.
bool BundleCache::NameRefused(std::string_view name) const {
    if (auto why = BundleNames::Check(name)) {
        Log()->LogError(*why);
        return true;
    }
    return false;
}

// Lookups use the path as listed; the alias map is applied only here, once the file is about to be
// opened. Asking IsPacked about an aliased path would miss the list.
std::string BundleCache::PackedOpenPath(std::string_view packedPath) const {
    return engine::Path::Combine(engine::AppPaths::streamingAssetsPath(),
                                 aliases_.GetAliasResPath(packedPath));
}

std::string BundleCache::ResolveBundlePath(std::string_view name, const engine::Hash128& hash) {
    if (NameRefused(name)) return std::string();
    std::string cached = GetCachedBundlePath(name, hash);
    if (engine::Files::FileExists(cached)) return cached;
    std::string packed(kPackedRoot);
    packed += name;
    packed += '-';
    packed += hash.ToString();
    // Asks the list, not the disk, so the text built above must match a listed entry exactly.
    if (IsPacked(packed)) return PackedOpenPath(packed);
    return std::string();
}

// Looks for a file called just by the name; a cached "{name}-{hash}" of the same bundle is not
// considered.
std::string BundleCache::ResolveBundlePath(std::string_view name) {
    if (NameRefused(name)) return std::string();
    std::string cached = GetCacheFilePath(name);
    if (engine::Files::FileExists(cached)) return cached;
    std::string packed(kPackedRoot);
    packed += name;
    if (IsPacked(packed)) return PackedOpenPath(packed);
    return std::string();
}

std::string BundleCache::ResolveBundlePathIgnoringHash(std::string_view name, const engine::Hash128& hash) {
    std::string exact = ResolveBundlePath(name, hash);
    // A refused name also gives an empty path, and the call above has logged it. IsSafe tests
    // again without a second log line.
    if (!exact.empty() || !BundleNames::IsSafe(name)) return exact;
    const std::string file = GetCacheFilePath(name);
    // A name may hold folders: for "ui/main" the "ui" folder inside the cache is listed and its
    // files are compared with "main".
    const std::string folder = engine::Path::GetDirectoryName(file);
    const std::string base = engine::Path::GetFileName(name);
    if (engine::Files::DirectoryExists(folder)) {
        // The first match in listing order wins, whichever version it is. For "main", a file
        // "main-menu-{hash}" does not match.
        for (const std::string& path : engine::Files::ListFiles(folder, "*"))
            if (BundleNames::IsHashedName(engine::Path::GetFileName(path), base)) return path;
    }
    std::string packed = FindPackedVersion(name);
    return packed.empty() ? std::string() : PackedOpenPath(packed);
}

// Only a path holding '\\' is normalized; any other must equal a listed entry byte for byte.
bool BundleCache::IsPacked(std::string_view path) const {
    if (path.find('\\') == std::string_view::npos) return packedFiles_.count(std::string(path)) != 0;
    return packedFiles_.count(engine::Path::Normalize(path)) != 0;
}

// Scans in list order, so the cost grows with the list. An entry shorter than the prefix does not
// match.
std::string BundleCache::FindPackedByPrefix(std::string_view prefix) const {
    const std::string p = engine::Path::Normalize(prefix);
    for (const std::string& entry : packedOrder_)
        if (entry.compare(0, p.size(), p) == 0) return entry;
    return std::string();
}

std::string BundleCache::FindPackedVersion(std::string_view name) const {
    auto it = firstPackedVersion_.find(std::string(name));
    return it == firstPackedVersion_.end() ? std::string() : it->second;
}

BundlePtr BundleCache::OpenBundle(std::string_view name) {
    const std::string path = ResolveBundlePath(name);
    return path.empty() ? nullptr : engine::AssetBundle::LoadFromFile(path);
}

// With ignoreHash the bundle opened may be of another version than hash names.
BundlePtr BundleCache::OpenBundle(std::string_view name, const engine::Hash128& hash, bool ignoreHash) {
    const std::string path =
        ignoreHash ? ResolveBundlePathIgnoringHash(name, hash) : ResolveBundlePath(name, hash);
    return path.empty() ? nullptr : engine::AssetBundle::LoadFromFile(path);
}

// Null means no local file was found, so no load was begun; BundleTask reports that as "not in the
// cache".
BundleOpenRequest BundleCache::OpenBundleAsync(std::string_view name) {
    const std::string path = ResolveBundlePath(name);
    return path.empty() ? nullptr : engine::AssetBundle::LoadFromFileAsync(path);
}

BundleOpenRequest BundleCache::OpenBundleAsync(std::string_view name, const engine::Hash128& hash,
                                               bool ignoreHash) {
    const std::string path =
        ignoreHash ? ResolveBundlePathIgnoringHash(name, hash) : ResolveBundlePath(name, hash);
    return path.empty() ? nullptr : engine::AssetBundle::LoadFromFileAsync(path);
}

// A cached file that exists but cannot be read is logged, and the packed version is returned in
// its place.
std::string BundleCache::ReadVersion() {
    const std::string file = engine::Path::Combine(CacheFolder(), "version.txt");
    if (engine::Files::FileExists(file)) {
        std::string error;
        if (auto text = engine::Files::ReadAllText(file, &error)) return *text;
        Log()->LogError("Can not read {0}: {1}", file, error);
    }
    return StreamingAssets::ReadAllText("AssetBundle/version.txt");
}

bool BundleCache::WriteVersion(std::string_view text, std::string* error) {
    // Kept locally so that the reason can be logged even when the caller passes no error string.
    std::string why;
    const std::string& folder = CacheFolder();
    // The folder may have been deleted with the cache since it was first made.
    if (!engine::Files::CreateDirectory(folder, &why) ||
        !engine::Files::WriteAllText(engine::Path::Combine(folder, "version.txt"), text, &why)) {
        Log()->LogError("Write version failed: {0}", why);
        if (error) *error = why;
        return false;
    }
    return true;
}

// cacheFolder_ stays set, so CacheFolder will not make the folder again afterwards; code that
// writes must create it, as WriteVersion does. A folder already gone is no error.
void BundleCache::DeleteCacheFolder() {
    const std::string& folder = CacheFolder();
    std::string error;
    if (engine::Files::DirectoryExists(folder) && !engine::Files::DeleteDirectory(folder, &error))
        Log()->LogError("Can not delete the cache folder {0}: {1}", folder, error);
}

// Only the cached copy goes: if the same name is packed, the next resolve returns the packed file.
void BundleCache::DeleteCacheFile(std::string_view name) {
    if (NameRefused(name)) return;
    engine::Files::DeleteFile(GetCacheFilePath(name));
}

// Removes this one version; files of the same bundle with other hashes stay.
void BundleCache::DeleteCachedBundle(std::string_view name, const engine::Hash128& hash) {
    if (NameRefused(name)) return;
    engine::Files::DeleteFile(GetCachedBundlePath(name, hash));
}

} // namespace Kalvora
