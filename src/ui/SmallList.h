#pragma once
// A growable array that never shrinks: the scroller's size, offset and cell-view lists. The
// backing array starts at 64 elements and doubles; Clear keeps the elements and the memory, so
// a reload of the same size allocates nothing. The indexer checks against the array length,
// not Count (slots past Count hold what was last stored there).
#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "engine/support/Errors.h"

namespace SorvaneUI {

template <class T> class SmallList {
  public:
    std::unique_ptr<T[]> data;
    int32_t Count = 0;

    int32_t Capacity() const { return capacity_; }

    T& operator[](int32_t i) {
        Check(i);
        return data[i];
    }
    const T& operator[](int32_t i) const {
        Check(i);
        return data[i];
    }

    void Clear() { Count = 0; }
    T First() const { return Count == 0 ? T{} : data[0]; }
    T Last() const { return Count == 0 ? T{} : data[Count - 1]; }

    void Add(T item) {
        if (data == nullptr || Count == capacity_) ResizeArray();
        data[Count++] = std::move(item);
    }
    void AddStart(T item) { Insert(std::move(item), 0); }
    void Insert(T item, int32_t index) {
        if (data == nullptr || Count == capacity_) ResizeArray();
        Check(index);
        for (int32_t i = Count; i > index; --i)
            data[i] = std::move(data[i - 1]);
        data[index] = std::move(item);
        ++Count;
    }
    T RemoveStart() { return RemoveAt(0); }
    T RemoveAt(int32_t index) {
        if (data == nullptr || Count == 0) return T{};
        Check(index);
        T item = std::move(data[index]);
        for (int32_t i = index; i < Count - 1; ++i)
            data[i] = std::move(data[i + 1]);
        --Count;
        data[Count] = T{};
        return item;
    }
    T Remove(const T& item) {
        for (int32_t i = 0; i < Count; ++i)
            if (data[i] == item) return RemoveAt(i);
        return T{};
    }
    T RemoveEnd() {
        if (data == nullptr || Count == 0) return T{};
        --Count;
        T item = std::move(data[Count]);
        data[Count] = T{};
        return item;
    }
    bool Contains(const T& item) const {
        for (int32_t i = 0; i < Count; ++i)
            if (data[i] == item) return true;
        return false;
    }

  private:
    void Check(int32_t i) const {
        if (i < 0 || i >= capacity_)
            throw engine::IndexOutOfRangeException("Index was outside the bounds of the array.");
    }
    void ResizeArray() {
        int32_t size = data == nullptr ? 64 : std::max(capacity_ * 2, 64);
        auto next = std::make_unique<T[]>(static_cast<size_t>(size));
        for (int32_t i = 0; i < capacity_; ++i)
            next[i] = std::move(data[i]);
        data = std::move(next);
        capacity_ = size;
    }
    int32_t capacity_ = 0;
};

} // namespace SorvaneUI
