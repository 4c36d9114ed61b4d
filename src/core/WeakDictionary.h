#pragma once
// A table whose values are held weakly: an entry whose object has gone (freed, or an engine
// object that is destroyed) is dead. Dead entries stay until overwritten, removed or swept by
// GC. Main thread only.
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/support/Errors.h"

template <class K, class V> class WeakDictionary {
  public:
    WeakDictionary() = default;

    // The live object of key's entry, or null when the entry is dead. A missing key raises
    // KeyNotFoundException.
    std::shared_ptr<V> Get(const K& key) const {
        auto it = map_.find(key);
        if (it == map_.end())
            throw engine::KeyNotFoundException("The given key was not present in the dictionary.");
        return Live(it->second);
    }
    std::shared_ptr<V> operator[](const K& key) const { return Get(key); }

    // A dead entry is re-targeted; a live one raises ArgumentException "key exists".
    void Set(const K& key, const std::shared_ptr<V>& value) {
        auto it = map_.find(key);
        if (it == map_.end()) {
            map_.emplace(key, std::weak_ptr<V>(value));
            return;
        }
        if (Live(it->second)) throw engine::ArgumentException("key exists");
        it->second = value;
    }

    bool TryGetValue(const K& key, std::shared_ptr<V>& value) const {
        auto it = map_.find(key);
        value = it == map_.end() ? nullptr : Live(it->second);
        return value != nullptr;
    }
    // True for dead entries too.
    bool ContainsKey(const K& key) const { return map_.find(key) != map_.end(); }
    bool Remove(const K& key) { return map_.erase(key) > 0; }
    void TryRemove(const K& key) { map_.erase(key); }

    // Removes every dead entry (collected first, removed after the walk).
    void GC() {
        std::vector<K> dead;
        for (const auto& [key, ref] : map_)
            if (!Live(ref)) dead.push_back(key);
        for (const auto& key : dead)
            map_.erase(key);
    }

  private:
    static std::shared_ptr<V> Live(const std::weak_ptr<V>& ref) {
        auto p = ref.lock();
        if constexpr (std::is_base_of_v<engine::Object, V>) {
            if (p && static_cast<const engine::Object*>(p.get())->IsDestroyed()) return nullptr;
        }
        return p;
    }

    std::unordered_map<K, std::weak_ptr<V>> map_;
};
