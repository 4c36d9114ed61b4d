#pragma once
// A hash table that the serializer stores as an array of pairs: OnBeforeSerialize fills
// `data` from the table (in its order), OnAfterDeserialize rebuilds the table from `data`
// and drops it.
#include <string>
#include <utility>
#include <vector>

#include "engine/support/Errors.h"
#include "engine/support/OrderedMap.h"

namespace Kalvora {

template <class K, class V> class SerializableDictionary : public engine::OrderedMap<K, V> {
  public:
    struct Pair {
        K Key{};
        V Value{};
    };

    std::vector<Pair> data;

    void OnBeforeSerialize() {
        data.clear();
        data.reserve(this->size());
        for (const auto& [key, value] : *this)
            data.push_back(Pair{key, value});
    }

    // A repeated key raises ArgumentException; `data` is kept then, so nothing is lost.
    void OnAfterDeserialize() {
        this->clear();
        for (const auto& pair : data)
            if (!this->emplace(pair.Key, pair.Value).second)
                throw engine::ArgumentException("An item with the same key has already been added.");
        data.clear();
        data.shrink_to_fit();
    }
};

} // namespace Kalvora
