#pragma once
// Asset references of the boot scene. The boot scene is shipped beside the bundles, like the
// scenes built into a phone package, so what it references (the loading screen) is a document
// file of the package too: {"$asset": {"bundleName": "", "assetName": "Scenes/Loading.json"}}
// names the file by its path relative to the package folder.
#include <map>
#include <memory>
#include <string>

#include "engine/data/AssetResolver.h"

namespace kalvora::player {

class PackageResolver : public engine::AssetResolver {
  public:
    explicit PackageResolver(std::string packageFolder) : folder_(std::move(packageFolder)) {}
    // Loaded once and kept: the boot scene is built again after every restart.
    std::shared_ptr<engine::Object> Resolve(const engine::AssetKey& key,
                                            const engine::Type* expected) override;

    // A relative path without empty, "." or ".." parts and without backslashes.
    static bool IsSafeRelativePath(const std::string& path);

  private:
    std::shared_ptr<engine::Object> Load(const std::string& path);

    std::string folder_;
    std::map<std::string, std::shared_ptr<engine::Object>> loaded_;
};

} // namespace kalvora::player
