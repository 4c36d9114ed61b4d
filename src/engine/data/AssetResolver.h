#pragma once
// How documents reach assets: the bundle layer supplies a resolver; tests use the map one.
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/data/Field.h"
#include "engine/data/Type.h"

namespace engine {

class AssetResolver {
  public:
    virtual ~AssetResolver() = default;
    // The asset named by `key`, or null when unknown. `expected` is the field's type (the
    // loader checks the result against it).
    virtual std::shared_ptr<Object> Resolve(const AssetKey& key, const Type* expected) = 0;
};

// Assets by (bundle name, asset name). A key without a bundle name matches an asset of that
// name when exactly one bundle has one.
class MapAssetResolver : public AssetResolver {
  public:
    void Add(const std::string& bundleName, const std::string& assetName, std::shared_ptr<Object> asset) {
        assets_[{bundleName, assetName}] = std::move(asset);
    }
    std::shared_ptr<Object> Resolve(const AssetKey& key, const Type*) override {
        if (!key.bundleName.empty()) {
            auto it = assets_.find({key.bundleName, key.assetName});
            return it == assets_.end() ? nullptr : it->second;
        }
        std::shared_ptr<Object> found;
        for (auto& [k, v] : assets_)
            if (k.second == key.assetName) {
                if (found) return nullptr;
                found = v;
            }
        return found;
    }

  private:
    std::map<std::pair<std::string, std::string>, std::shared_ptr<Object>> assets_;
};

} // namespace engine
