/*
 * Checks a priority queue both through its public calls and through the raw array behind it.
 * Storage copies the live items in array order and leaves the queue alone, while Drain pops until
 * nothing is left and so shows rank order. The tests cover heap layout, pop order against a plain
 * vector, a custom comparer, growth, errors on an empty queue, release of popped items and indexed
 * access.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "core/PriorityQueue.h"
#include "engine/support/Errors.h"

using Kalvora::PriorityQueue;

namespace {

std::vector<int> Storage(const PriorityQueue<int>& q) {
    return std::vector<int>(q.begin(), q.end());
}

// Count is asked first because Pop throws on an empty queue. The caller's queue is empty
// afterwards.
std::vector<int> Drain(PriorityQueue<int>& q) {
    std::vector<int> out;
    while (q.Count() > 0)
        out.push_back(q.Pop());
    return out;
}

} // namespace

// Slot 0 has slot 1 as its single child, and slots 2 and 3 hang below slot 1. Pushing 1, 2, 3
// gives 3, 2, 1 because the 3 enters at slot 2 and climbs past slot 1 to the root. With slots 1
// and 2 both under the root it would be 3, 1, 2.
TEST(PriorityQueue, StorageOrderFollowsTheRootWithOneChildLayout) {
    struct Case {
        std::vector<int> pushes;
        std::vector<int> storage;
        std::vector<int> afterOnePop;
    };
    const std::vector<Case> cases = {
        {{9, 5, 3}, {9, 5, 3}, {5, 3}},
        {{9, 5, 3, 4}, {9, 5, 3, 4}, {5, 4, 3}},
        {{1, 2, 3}, {3, 2, 1}, {2, 1}},
        // An equal item stays below its parent.
        {{7, 7, 7}, {7, 7, 7}, {7, 7}},
        {{4}, {4}, {}},
    };
    for (const auto& c : cases) {
        PriorityQueue<int> q;
        for (int v : c.pushes)
            q.Push(v);
        EXPECT_EQ(Storage(q), c.storage);
        q.Pop();
        EXPECT_EQ(Storage(q), c.afterOnePop);
    }
}

TEST(PriorityQueue, PopsInPriorityOrderAgainstASortedReference) {
    PriorityQueue<int> q;
    for (int v : {5, 1, 9, 3})
        q.Push(v);
    EXPECT_EQ(q.Top(), 9);
    EXPECT_EQ(Drain(q), (std::vector<int>{9, 5, 3, 1}));

    // Interleaved pushes and pops, duplicates included.
    std::mt19937 rng(7);
    PriorityQueue<int> big(2);
    std::vector<int> reference;
    for (int step = 0; step < 2000; ++step) {
        // Pushing about twice as often as popping makes the queue outgrow its capacity of 2, and
        // the fixed seed repeats the same steps in every run.
        if (reference.empty() || rng() % 3 != 0) {
            const int v = static_cast<int>(rng() % 50);
            big.Push(v);
            reference.push_back(v);
        } else {
            auto top = std::max_element(reference.begin(), reference.end());
            ASSERT_EQ(big.Pop(), *top);
            reference.erase(top);
        }
        ASSERT_EQ(big.Count(), static_cast<int>(reference.size()));
    }
    // Sorting through reverse iterators leaves the vector in descending order, the order in which
    // Drain returns items.
    std::sort(reference.rbegin(), reference.rend());
    EXPECT_EQ(Drain(big), reference);
}

TEST(PriorityQueue, CustomComparerDecidesTheRank) {
    // A positive result ranks the first argument higher: for 1 against 5 it is 4, so 1 leaves
    // first.
    PriorityQueue<int> q([](const int& a, const int& b) { return b - a; }); // smallest first
    for (int v : {5, 1, 9, 3})
        q.Push(v);
    EXPECT_EQ(Drain(q), (std::vector<int>{1, 3, 5, 9}));
}

TEST(PriorityQueue, CapacityDoublesAndZeroCapacityStillGrows) {
    PriorityQueue<int> q;
    EXPECT_EQ(q.Capacity(), 16);
    for (int i = 0; i < 17; ++i)
        q.Push(i);
    EXPECT_EQ(q.Capacity(), 32);

    // Doubling zero would stay zero, so the first push has to make room for one; the next two
    // pushes take the capacity to 2 and then 4.
    PriorityQueue<int> zero(0);
    zero.Push(4);
    EXPECT_EQ(zero.Capacity(), 1);
    zero.Push(8);
    zero.Push(6);
    EXPECT_EQ(zero.Capacity(), 4);
    EXPECT_EQ(Drain(zero), (std::vector<int>{8, 6, 4}));

    EXPECT_THROW(PriorityQueue<int>(-1), engine::ArgumentOutOfRangeException);
}

TEST(PriorityQueue, EmptyQueueRaisesAndStaysUnchanged) {
    PriorityQueue<int> q;
    // Pass 0 tries Top and pass 1 tries Pop; both must fail with the same message.
    for (int pass = 0; pass < 2; ++pass) {
        try {
            pass == 0 ? (void)q.Top() : (void)q.Pop();
            FAIL() << "expected an error";
        } catch (const engine::InvalidOperationException& e) {
            EXPECT_EQ(e.Message(), "The PriorityQueue is empty.");
        }
        EXPECT_EQ(q.Count(), 0);
    }
    q.Push(3);
    EXPECT_EQ(q.Pop(), 3);
    EXPECT_EQ(q.Count(), 0);
    EXPECT_THROW(q.Pop(), engine::InvalidOperationException);
}

TEST(PriorityQueue, PopAndClearKeepNothingAliveAndClearReusesTheArray) {
    using Item = std::shared_ptr<int>;
    PriorityQueue<Item> q([](const Item& a, const Item& b) { return *a - *b; });
    std::vector<std::weak_ptr<int>> watch;
    for (int v : {2, 8, 5}) {
        auto item = std::make_shared<int>(v);
        watch.push_back(item);
        // Moving the pointer in makes the queue its sole owner, so the weak pointers expire as
        // soon as no slot holds the item.
        q.Push(std::move(item));
    }
    EXPECT_EQ(*q.Pop(), 8); // the returned item is dropped at once
    EXPECT_TRUE(watch[1].expired());
    for (int i = 0; i < q.Capacity(); ++i)
        if (i >= q.Count()) {
            EXPECT_EQ(q[i], nullptr) << "slot " << i;
        }

    const Item* storage = q.begin();
    const int capacity = q.Capacity();
    q.Clear();
    EXPECT_EQ(q.Count(), 0);
    EXPECT_TRUE(watch[0].expired());
    EXPECT_TRUE(watch[2].expired());
    q.Push(std::make_shared<int>(1));
    EXPECT_EQ(q.begin(), storage);
    EXPECT_EQ(q.Capacity(), capacity);
}

TEST(PriorityQueue, IndexAndEnumeratorWalkStorage) {
    PriorityQueue<int> q(4);
    for (int v : {9, 5, 3})
        q.Push(v);
    EXPECT_EQ(q[2], 3);
    // Indexing is bounded by the capacity of 4, not by the count of 3.
    EXPECT_EQ(q[3], 0); // inside the array, beyond the items
    EXPECT_THROW(q[4], engine::IndexOutOfRangeException);
    EXPECT_THROW(q[-1], engine::IndexOutOfRangeException);

    auto e = q.GetEnumerator();
    std::vector<int> seen;
    while (e.MoveNext())
        seen.push_back(e.Current());
    EXPECT_EQ(seen, (std::vector<int>{9, 5, 3}));
    EXPECT_FALSE(e.MoveNext()); // stays at the end
    e.Reset();
    ASSERT_TRUE(e.MoveNext());
    EXPECT_EQ(e.Current(), 9);
}
