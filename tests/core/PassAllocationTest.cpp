// A scheduler pass with no delayed task waiting allocates nothing. This program's global
// operator new counts every allocation.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "core/Scheduler.h"
#include "core/Signal.h"
#include "support/FrameworkFixture.h"

namespace {
std::atomic<long long> gAllocations{0};
} // namespace

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
// Kept out of line: inlined, the free() would meet a pointer the compiler knows came from
// operator new and be reported as a mismatched pair, though this new is malloc underneath.
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace Kalvora;

class PassAllocationTest : public kalvora::test::FrameworkFixture {
  protected:
    void Pass() { static_cast<engine::Behaviour*>(Scheduler::EnsureInstance())->Update(); }
};

TEST_F(PassAllocationTest, APassWithoutDelayedTasksAllocatesNothing) {
    int calls = 0;
    FrameListenerHandle self;
    for (int i = 0; i < 500; ++i)
        Scheduler::AddFrameListener([&calls] { ++calls; });
    auto queue = [&calls] {
        for (int i = 0; i < 8; ++i) {
            Scheduler::Delay([&calls] { ++calls; });
            Scheduler::PostTask([&calls] { ++calls; });
        }
    };
    queue();
    Pass(); // the lists reach their working capacity
    for (int round = 0; round < 3; ++round) {
        queue();
        const long long before = gAllocations.load();
        Pass();
        EXPECT_EQ(gAllocations.load() - before, 0) << "round " << round;
    }
    EXPECT_EQ(calls, 4 * (500 + 16));

    Signal signal;
    for (int i = 0; i < 100; ++i)
        signal.Add([&calls](const SignalArgs&) { ++calls; });
    const SignalArgs args;
    const long long before = gAllocations.load();
    signal.Invoke(args);
    EXPECT_EQ(gAllocations.load() - before, 0);
}

} // namespace
