#pragma once
// The map to use wherever table order or enumeration order matters: iteration follows
// insertion order, as the platform's dictionaries enumerate when nothing is removed.
// erase() keeps the order of the remaining entries but is O(n) (it shifts the entries
// after the erased one); prefer it anyway, unordered_erase() would reorder.
#include <functional>

#include <tsl/ordered_map.h>

namespace engine {

template <class K, class V, class Hash = std::hash<K>, class Eq = std::equal_to<K>>
using OrderedMap = tsl::ordered_map<K, V, Hash, Eq>;

} // namespace engine
