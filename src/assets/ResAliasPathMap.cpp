/*
 * Redirects packed file paths through a table that can be filled from a text file or supplied
 * whole by a caller. Loading writes into whichever table is current, so a table handed over
 * earlier receives the file's entries too. A lookup normalises the path before it searches, so an
 * entry is found only when its key is stored in that normalised form.
 */
#include "assets/ResAliasPathMap.h"

#include <vector>

#include "engine/content/Files.h"
#include "engine/content/Paths.h"
#include "engine/support/Console.h"

namespace Kalvora {

void ResAliasPathMap::LoadAliasResPathMap() {
    const std::string file =
        engine::Path::Combine(engine::AppPaths::streamingAssetsPath(), "AssetBundle/res_alias_path_map.txt");
    if (!engine::Files::FileExists(file)) return;
    engine::Console::Log("[LoadAliasResPathMap] start load " + file);
    std::string error;
    auto lines = engine::Files::ReadAllLines(file, &error);
    if (!lines) {
        engine::Console::LogError("[LoadAliasResPathMap] error " + error);
        return;
    }
    for (const std::string& line : *lines) {
        // For "ui/a ui/b" the blank is at index 4 and no second one follows, so "AssetBundle/ui/a"
        // maps to "AssetBundle/ui/b". A repeated first word overwrites the earlier entry.
        const size_t blank = line.find(' ');
        // Exactly two non-empty words: an empty one would alias a file to the folder itself.
        const bool two = blank != std::string::npos && blank > 0 && blank + 1 < line.size() &&
                         line.find(' ', blank + 1) == std::string::npos;
        if (!two) {
            engine::Console::LogError("[LoadAliasResPathMap] error " + line);
            continue;
        }
        (*map_)["AssetBundle/" + line.substr(0, blank)] = "AssetBundle/" + line.substr(blank + 1);
    }
    engine::Console::Log("[LoadAliasResPathMap] load succ, count: " + std::to_string(map_->size()));
}

void ResAliasPathMap::SetResAliasPathMap(std::shared_ptr<AliasTable> table) {
    // Null becomes a fresh table because the other methods dereference map_ without a check.
    map_ = table ? std::move(table) : std::make_shared<AliasTable>();
}

std::string ResAliasPathMap::GetAliasResPath(std::string_view path) const {
    if (map_->empty()) return std::string(path);
    std::string converted = engine::Path::Normalize(path);
    auto it = map_->find(converted);
    return it == map_->end() ? converted : it->second;
}

} // namespace Kalvora
