#pragma once
// A max-heap over a growable array: Top and Pop give the item the comparer ranks highest.
// Layout: the root is at 0, its only child at 1; below that the parent of i is i / 2 and the
// children of i are 2i and 2i + 1. Enumeration walks the storage order, not priority order.
// Items are moved, never swapped, while sifting; nothing allocates apart from the doubling.
#include <functional>
#include <utility>
#include <vector>

#include "engine/support/Errors.h"

namespace Kalvora {

template <class T> class PriorityQueue {
  public:
    // Three-way: negative, zero or positive. Empty means T's default ordering.
    using Comparer = std::function<int(const T&, const T&)>;

    // A snapshot of the storage and count at the time it was made; valid while the queue
    // keeps its array (until it grows).
    struct Enumerator {
        const T* array = nullptr;
        int count = 0;
        int index = -1;

        bool MoveNext() {
            if (index >= count) return false;
            ++index;
            return index < count;
        }
        const T& Current() const { return array[index]; }
        void Reset() { index = -1; }
        void Dispose() {}
    };

    PriorityQueue() : PriorityQueue(16, Comparer()) {}
    explicit PriorityQueue(int capacity) : PriorityQueue(capacity, Comparer()) {}
    explicit PriorityQueue(Comparer comparer) : PriorityQueue(16, std::move(comparer)) {}
    PriorityQueue(int capacity, Comparer comparer) : comparer_(std::move(comparer)) {
        if (capacity < 0) throw engine::ArgumentOutOfRangeException("capacity must not be negative");
        if (!comparer_) comparer_ = DefaultCompare;
        heap_.resize(static_cast<size_t>(capacity));
    }

    int Count() const { return count_; }
    // Length of the storage array.
    int Capacity() const { return static_cast<int>(heap_.size()); }

    // Storage order; slots from Count up to the capacity hold default values.
    const T& operator[](int index) const {
        if (index < 0 || index >= Capacity())
            throw engine::IndexOutOfRangeException("Index was outside the bounds of the array.");
        return heap_[static_cast<size_t>(index)];
    }

    void Push(T v) {
        if (count_ == Capacity()) {
            // A queue made with capacity 0 would never grow by doubling its count.
            const int grown = count_ > 0 ? count_ * 2 : 1;
            heap_.resize(static_cast<size_t>(grown));
        }
        heap_[static_cast<size_t>(count_)] = std::move(v);
        ++count_;
        SiftUp(count_ - 1);
    }

    const T& Top() const {
        if (count_ == 0) throw engine::InvalidOperationException("The PriorityQueue is empty.");
        return heap_[0];
    }

    T Pop() {
        if (count_ == 0) throw engine::InvalidOperationException("The PriorityQueue is empty.");
        T top = std::move(heap_[0]);
        --count_;
        if (count_ > 0) heap_[0] = std::move(heap_[static_cast<size_t>(count_)]);
        // The vacated slot keeps nothing alive.
        heap_[static_cast<size_t>(count_)] = T();
        if (count_ > 0) SiftDown(0);
        return top;
    }

    // Keeps the array; the slots are reset so that they hold on to nothing.
    void Clear() {
        for (int i = 0; i < count_; ++i)
            heap_[static_cast<size_t>(i)] = T();
        count_ = 0;
    }

    Enumerator GetEnumerator() const { return Enumerator{heap_.data(), count_, -1}; }
    const T* begin() const { return heap_.data(); }
    const T* end() const { return heap_.data() + count_; }

  private:
    static int DefaultCompare(const T& a, const T& b) {
        if (a < b) return -1;
        if (b < a) return 1;
        return 0;
    }

    void SiftUp(int n) {
        T item = std::move(heap_[static_cast<size_t>(n)]);
        while (n > 0) {
            const int p = n / 2;
            if (comparer_(item, heap_[static_cast<size_t>(p)]) <= 0) break;
            heap_[static_cast<size_t>(n)] = std::move(heap_[static_cast<size_t>(p)]);
            n = p;
        }
        heap_[static_cast<size_t>(n)] = std::move(item);
    }

    void SiftDown(int n) {
        T item = std::move(heap_[static_cast<size_t>(n)]);
        for (;;) {
            int c = 2 * n;
            if (c >= count_) break;
            // From the root, c is the item's own slot: heap[1] against the item decides.
            const T& atC = c == n ? item : heap_[static_cast<size_t>(c)];
            if (c + 1 < count_ && comparer_(heap_[static_cast<size_t>(c + 1)], atC) > 0) ++c;
            if (c == n) break;
            if (comparer_(item, heap_[static_cast<size_t>(c)]) >= 0) break;
            heap_[static_cast<size_t>(n)] = std::move(heap_[static_cast<size_t>(c)]);
            n = c;
        }
        heap_[static_cast<size_t>(n)] = std::move(item);
    }

    Comparer comparer_;
    std::vector<T> heap_;
    int count_ = 0;
};

} // namespace Kalvora
