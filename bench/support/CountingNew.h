#pragma once
// Every benchmark program links one replaced global operator new that counts heap
// allocations on every thread, so release builds report allocations per call, pass or frame.
#include <benchmark/benchmark.h>

#include <string>

namespace kalvora::bench {

// Heap allocations made by this program so far, on every thread.
long long AllocationCount();

// Counts the allocations made while it lives (put it just before the timed loop) and reports
// them as the counter `name`, per iteration divided by `perIteration` (calls per iteration).
class AllocationCounter {
  public:
    explicit AllocationCounter(::benchmark::State& state, std::string name = "allocs",
                               double perIteration = 1)
        : state_(state), name_(std::move(name)), per_(perIteration), start_(AllocationCount()) {}
    ~AllocationCounter() {
        const double n = double(AllocationCount() - start_);
        const double iterations = double(state_.iterations() > 0 ? state_.iterations() : 1);
        state_.counters[name_] = ::benchmark::Counter(n / (iterations * per_));
    }
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

  private:
    ::benchmark::State& state_;
    std::string name_;
    double per_;
    long long start_;
};

} // namespace kalvora::bench
