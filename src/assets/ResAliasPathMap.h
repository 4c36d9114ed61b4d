#pragma once
// The alias map of packed files: a listed packed path -> the packed file actually opened.
// Owned by the asset manager; the bundle cache reads it when it builds packed open paths.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Kalvora {

using AliasTable = std::unordered_map<std::string, std::string>;

class ResAliasPathMap {
  public:
    ResAliasPathMap() : map_(std::make_shared<AliasTable>()) {}

    // Reads "AssetBundle/res_alias_path_map.txt" from the streaming-assets folder when it
    // is a plain file there, adding to the entries already present.
    void LoadAliasResPathMap();
    // Uses the caller's very table from now on (not a copy). Null means an empty table.
    void SetResAliasPathMap(std::shared_ptr<AliasTable> table);
    // path unchanged while the map is empty; else with '\\' read as '/', mapped when listed.
    std::string GetAliasResPath(std::string_view path) const;
    const std::shared_ptr<AliasTable>& Table() const { return map_; }

  private:
    std::shared_ptr<AliasTable> map_;
};

} // namespace Kalvora
