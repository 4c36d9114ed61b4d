/*
 * Resolves asset references to JSON documents in the package folder. Resolve turns away keys that
 * name a bundle, then looks in its cache and calls Load on a miss. Load checks the path before it
 * touches the disk and picks a loader by the document's "kalvora" member. Failures come back as
 * null.
 */
#include "PackageResolver.h"

#include "engine/content/Files.h"
#include "engine/content/Paths.h"
#include "engine/data/Document.h"
#include "engine/support/Console.h"

namespace kalvora::player {

bool PackageResolver::IsSafeRelativePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    size_t start = 0;
    // `<=` lets the loop see the empty part after a trailing slash, so "Scenes/" is refused like
    // "a//b".
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string_view part(path.data() + start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part)
            if (static_cast<unsigned char>(c) < 0x20) return false;
        start = end + 1;
    }
    return true;
}

std::shared_ptr<engine::Object> PackageResolver::Resolve(const engine::AssetKey& key, const engine::Type*) {
    // Bundle assets are not open yet when the boot scene is built: only package files resolve.
    if (!key.bundleName.empty()) {
        engine::Console::LogError("Boot scene: asset '" + key.bundleName + ":" + key.assetName +
                                  "' names a bundle; the boot scene can only reference package files");
        return nullptr;
    }
    if (auto it = loaded_.find(key.assetName); it != loaded_.end()) return it->second;
    auto object = Load(key.assetName);
    // Failures are not kept, so a later request reads the file again.
    if (object) loaded_[key.assetName] = object;
    return object;
}

std::shared_ptr<engine::Object> PackageResolver::Load(const std::string& path) {
    if (!IsSafeRelativePath(path)) {
        engine::Console::LogError("Boot scene: asset path '" + path +
                                  "' is not a plain path inside the package");
        return nullptr;
    }
    std::string error;
    auto text = engine::Files::ReadAllText(engine::Path::Combine(folder_, path), &error);
    if (!text) {
        engine::Console::LogError("Boot scene: can not read package file '" + path + "': " + error);
        return nullptr;
    }
    auto json = engine::Json::parse(*text, nullptr, false);
    // Stays empty unless the document is an object with a string "kalvora", so other documents
    // reach the refusal at the end.
    const std::string kind = json.is_object() && json.contains("kalvora") && json["kalvora"].is_string()
                                 ? json["kalvora"].get<std::string>()
                                 : std::string();
    // The loaders log their own refusal line.
    if (kind == "template") return engine::LoadTemplateJson(json, path, this);
    if (kind == "asset") return engine::LoadDataAsset(*text, path, this);
    engine::Console::LogError("Boot scene: package file '" + path + "' is not a template or asset document");
    return nullptr;
}

} // namespace kalvora::player
