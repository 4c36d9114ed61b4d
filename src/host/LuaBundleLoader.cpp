#include "host/LuaBundleLoader.h"

#include <algorithm>

#include "assets/AssetManager.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/support/Console.h"
#include "engine/text/Ascii.h"

namespace Kalvora {

namespace {

// Opens the bundle locally (one reference) and loads the text asset; `acquired` tells whether
// the reference was taken, so that exactly that one is given back.
std::shared_ptr<engine::TextAsset> LoadText(std::string_view bundleName, std::string_view assetName,
                                            bool& acquired) {
    acquired = false;
    auto bundle = AssetManager::LoadBundleLocal(bundleName);
    if (!bundle) return nullptr;
    acquired = true;
    return bundle->LoadAsset<engine::TextAsset>(assetName);
}

} // namespace

LuaBundleLoader::LuaBundleLoader() {
    LuaFileReader::Install(this);
}

LuaBundleLoader::~LuaBundleLoader() = default;

std::string LuaBundleLoader::SuffixedName(std::string_view fileName) {
    std::string name(fileName);
    if (!name.ends_with(".lua")) name += ".lua";
    if (!name.ends_with(".bytes")) name += ".bytes";
    return name;
}

std::string LuaBundleLoader::AssetKey(std::string_view fileName) {
    return engine::AsciiLower(std::string(AssetPrefxi) + SuffixedName(fileName));
}

size_t LuaBundleLoader::ParseLookup(std::string_view text,
                                    std::unordered_map<std::string, std::string>& into) {
    size_t added = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // A text written with CRLF line ends must not give bundle names ending in '\r'.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        size_t blank = line.find(' ');
        if (blank != std::string_view::npos && line.find(' ', blank + 1) == std::string_view::npos) {
            into.insert_or_assign(std::string(line.substr(0, blank)), std::string(line.substr(blank + 1)));
            ++added;
        }
        start = end + 1;
    }
    return added;
}

bool LuaBundleLoader::SetupLoadTableByLookupFile() {
    bool acquired = false;
    auto text = LoadText(LookupBundleName, AssetBundleLookupFile, acquired);
    if (acquired) AssetManager::UnloadAsseBundle(LookupBundleName);
    if (!text) return false;
    lookup.clear();
    size_t added = ParseLookup(text->text(), lookup);
    engine::Resources::UnloadAsset(text.get());
    engine::Console::Log("SetupLoadTableByLookupFile lookup count:" + std::to_string(lookup.size()));
    return added > 0;
}

void LuaBundleLoader::SetupLoadTableBySerarchBundles() {
    const auto& manifest = AssetManager::Manifest();
    if (!manifest) {
        engine::Console::LogError("SetupLoadTable failed: no asset bundle manifest.");
        return;
    }
    lookup.clear();
    for (const std::string& name : manifest->GetAllAssetBundles()) {
        if (!name.starts_with(AssetBundlePrefix)) continue;
        auto bundle = AssetManager::LoadBundleLocal(name);
        if (!bundle) {
            engine::Console::LogError("The bunlde " + name + " is not existed.");
            continue;
        }
        // The scanned bundle stays open on the loader's account; once per bundle.
        if (!held_.insert(name).second) AssetManager::UnloadAsseBundle(name);
        for (const std::string& asset : bundle->GetAllAssetNames())
            lookup.insert_or_assign(asset, name);
    }
}

void LuaBundleLoader::SetupLoadTable() {
    if (!SetupLoadTableByLookupFile()) SetupLoadTableBySerarchBundles();
}

std::optional<std::vector<uint8_t>> LuaBundleLoader::ReadFile(const std::string& fileName) {
    const std::string suffixed = SuffixedName(fileName);
    const std::string key = engine::AsciiLower(std::string(AssetPrefxi) + suffixed);
    auto found = lookup.find(key);
    if (found == lookup.end()) {
        engine::Console::LogError("Load lua file failed: " + suffixed + ", bundle is not existed.");
        return std::nullopt;
    }
    const std::string& bundleName = found->second;
    bool acquired = false;
    auto text = LoadText(bundleName, key, acquired);
    if (acquired) AssetManager::UnloadAsseBundle(bundleName);
    if (!text) {
        engine::Console::LogError("Load lua file failed: " + suffixed + ", can not load asset fomr bundle.");
        return std::nullopt;
    }
    std::vector<uint8_t> bytes = text->bytes();
    engine::Resources::UnloadAsset(text.get());
    return bytes;
}

void LuaBundleLoader::PruneLuaBundles() {
    std::unordered_set<std::string> held;
    held.swap(held_);
    for (const std::string& name : held)
        AssetManager::UnloadAsseBundle(name);
}

} // namespace Kalvora
