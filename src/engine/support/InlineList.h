#pragma once
// A short list that keeps its first N elements inside the object and moves to the heap only
// beyond them: for the snapshots that walks over components and children take, so that
// activating or moving an ordinary object allocates nothing.
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

template <class T, std::size_t N> class InlineList {
  public:
    void push_back(T value) {
        if (size_ < N)
            inline_[size_] = std::move(value);
        else
            more_.push_back(std::move(value));
        ++size_;
    }
    std::size_t size() const { return size_; }
    T& operator[](std::size_t i) { return i < N ? inline_[i] : more_[i - N]; }

    template <class F> void ForEach(F&& f) {
        for (std::size_t i = 0; i < size_; ++i)
            f((*this)[i]);
    }

  private:
    std::array<T, N> inline_{};
    std::vector<T> more_;
    std::size_t size_ = 0;
};

} // namespace engine
