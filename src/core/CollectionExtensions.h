#pragma once
// Shuffles, duplicate removal and type-tested casts over arrays and lists. The shuffles draw
// from the engine's shared random source: main thread only.
#include <algorithm>
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/math/Random.h"
#include "engine/support/Errors.h"

namespace Kalvora {

namespace detail {

template <class T>
concept Hashable = requires(const T& v) {
    { std::hash<T>()(v) } -> std::convertible_to<std::size_t>;
};

template <class T> struct IsNullable : std::false_type {};
template <class T> struct IsNullable<T*> : std::true_type {};
template <class T> struct IsNullable<std::shared_ptr<T>> : std::true_type {};
template <class T> struct IsNullable<std::optional<T>> : std::true_type {};

template <class T> bool IsEmptyItem(const T& item) {
    if constexpr (IsNullable<T>::value)
        return !item;
    else
        return false;
}

// Distinct items in order of first occurrence, by T's equality.
template <class T> std::vector<T> Distinct(std::span<const T> items) {
    std::vector<T> out;
    if constexpr (Hashable<T>) {
        std::unordered_set<T> seen;
        for (const auto& item : items)
            if (seen.insert(item).second) out.push_back(item);
    } else {
        for (const auto& item : items)
            if (std::find(out.begin(), out.end(), item) == out.end()) out.push_back(item);
    }
    return out;
}

// Fisher-Yates: position i swaps with one drawn from [i, n), which gives every order the
// same chance.
template <class T> void Shuffle(std::span<T> items) {
    const int n = static_cast<int>(items.size());
    for (int i = 0; i < n; ++i) {
        const int j = engine::Random::Range(i, n);
        if (i != j) std::swap(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(j)]);
    }
}

} // namespace detail

class ArrayExtensions {
  public:
    template <class T> static void Shuffle(std::span<T> array) { detail::Shuffle(array); }
    template <class T> static void Shuffle(std::vector<T>& array) { detail::Shuffle(std::span<T>(array)); }

    // A new array of the distinct items; an empty item counts like any other.
    template <class T> static std::vector<T> RemoveDuplicate(std::span<const T> array) {
        return detail::Distinct(array);
    }
    template <class T> static std::vector<T> RemoveDuplicate(const std::vector<T>& array) {
        return detail::Distinct(std::span<const T>(array));
    }

    // Each item that is a U stays, any other becomes empty.
    template <class U, class T>
    static std::vector<std::shared_ptr<U>> Cast(const std::vector<std::shared_ptr<T>>& array) {
        std::vector<std::shared_ptr<U>> out;
        out.reserve(array.size());
        for (const auto& item : array)
            out.push_back(std::dynamic_pointer_cast<U>(item));
        return out;
    }
    template <class U, class T> static std::vector<U*> Cast(const std::vector<T*>& array) {
        std::vector<U*> out;
        out.reserve(array.size());
        for (T* item : array)
            out.push_back(dynamic_cast<U*>(item));
        return out;
    }
};

class ListExtensions {
  public:
    template <class T> static void Shuffle(std::vector<T>& array) { detail::Shuffle(std::span<T>(array)); }

    // Rewrites list to its distinct items. An empty item is an argument error and leaves the
    // list as it was.
    template <class T> static void RemoveDuplicate(std::vector<T>& list) {
        for (const auto& item : list)
            if (detail::IsEmptyItem(item)) throw engine::ArgumentNullException("Value cannot be null. item");
        list = detail::Distinct(std::span<const T>(list));
    }
};

} // namespace Kalvora
