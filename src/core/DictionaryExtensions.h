#pragma once
// Removal of every entry of a hash table that a filter accepts. The filter sees each entry
// once in the table's order; the removals happen after the walk, so a filter that raises
// leaves the table unchanged.
#include <vector>

namespace Kalvora {

class DictionaryExtensions {
  public:
    template <class Map, class Filter> static void RemoveAll(Map& dic, Filter&& filter) {
        using K = typename Map::key_type;
        auto& shared = Scratch<K>();
        // A filter that calls RemoveAll on a table with the same key type gets a list of its
        // own instead of emptying the outer call's.
        std::vector<K> own;
        auto& keys = shared.inUse ? own : shared.keys;
        const bool owner = !shared.inUse;
        shared.inUse = true;
        struct Release {
            std::vector<K>& keys;
            ScratchList<K>& shared;
            bool owner;
            ~Release() {
                keys.clear();
                if (owner) shared.inUse = false;
            }
        } release{keys, shared, owner};
        for (auto it = dic.begin(); it != dic.end(); ++it)
            if (filter(it->first, it->second)) keys.push_back(it->first);
        for (const auto& key : keys)
            dic.erase(key);
    }

  private:
    template <class K> struct ScratchList {
        std::vector<K> keys;
        bool inUse = false;
    };
    template <class K> static ScratchList<K>& Scratch() {
        static ScratchList<K> list;
        return list;
    }
};

} // namespace Kalvora
