#pragma once
// Equality of lists element by element, usable as the hash and equality of a table keyed by
// lists. The hash is the exclusive-or of the element hashes, so order does not change it.
#include <cstddef>
#include <functional>
#include <vector>

#include "engine/support/Errors.h"

namespace Kalvora {

template <class T> class ListComparer {
  public:
    static const ListComparer& Default() {
        static const ListComparer instance;
        return instance;
    }

    bool Equals(const std::vector<T>& x, const std::vector<T>& y) const {
        if (x.size() != y.size()) return false;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (!(x[i] == y[i])) return false;
        return true;
    }
    // An absent list on either side is an argument error.
    bool Equals(const std::vector<T>* x, const std::vector<T>* y) const {
        if (!x || !y) throw engine::ArgumentNullException("Value cannot be null. list");
        return Equals(*x, *y);
    }

    std::size_t GetHashCode(const std::vector<T>& list) const {
        std::size_t hash = 0;
        for (const auto& item : list)
            hash ^= std::hash<T>()(item);
        return hash;
    }
    std::size_t GetHashCode(const std::vector<T>* list) const {
        if (!list)
            throw engine::NullReferenceException("Object reference not set to an instance of an object.");
        return GetHashCode(*list);
    }

    std::size_t operator()(const std::vector<T>& list) const { return GetHashCode(list); }
    bool operator()(const std::vector<T>& x, const std::vector<T>& y) const { return Equals(x, y); }
};

} // namespace Kalvora
