// The list rules over the slot storage, each case run on a fresh list, on one whose slots
// hold uncompacted tombstones ahead of the case's nodes, after a compaction, and with the
// case's nodes straddling a chunk boundary.
#include "core/ListenerList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/support/Errors.h"

namespace {

using Kalvora::ListenerList;
using List = ListenerList<std::function<void()>>;

struct Fixture {
    List list;
    std::vector<List::NodePtr> nodes; // the case's nodes: A, B, C, ... then those added
    std::vector<List::NodePtr> padding;
    std::string trace;
    int pass = 0;
    bool cleared = false;

    // Listener `name`; `action` runs on the first pass only.
    void Add(char name, std::function<void(Fixture&)> action = {}) {
        nodes.push_back(list.AddLast([this, name, action] {
            trace += name;
            if (pass == 0 && action) action(*this);
        }));
    }
    std::string Pass() {
        trace.clear();
        list.Walk([](const std::function<void()>& f) { f(); });
        ++pass;
        return trace;
    }
};

enum class Layout { Fresh, Tombstones, Compacted, ChunkEdge };

void Prepare(Fixture& run, Layout layout) {
    auto pad = [&](int n) {
        for (int i = 0; i < n; ++i)
            run.padding.push_back(run.list.AddLast([] {}));
    };
    switch (layout) {
    case Layout::Fresh:
        break;
    case Layout::Tombstones: // one tombstone in ten: below the compaction threshold
        pad(10);
        run.list.Remove(run.padding[3]);
        ASSERT_EQ(run.list.SlotCount(), 10u);
        break;
    case Layout::Compacted:
        pad(100);
        for (int i = 0; i < 90; ++i)
            run.list.Remove(run.padding[std::size_t(i)]);
        ASSERT_EQ(run.list.Count(), 10u);
        ASSERT_LT(run.list.SlotCount(), 100u); // compacted between walks
        break;
    case Layout::ChunkEdge:
        pad(int(List::kChunk) - 2);
        break;
    }
}

struct Case {
    const char* name;
    const char* nodes; // added up front, in order
    char actor;        // the node whose first call acts
    std::function<void(Fixture&)> action;
    std::string first, second;
};

TEST(ListenerList, RulesHoldOverEveryStorageLayout) {
    auto at = [](Fixture& r, char name) { return r.nodes[std::size_t(name - 'A')]; };
    const std::vector<Case> cases = {
        {"a node removing itself", "ABC", 'B', [&](Fixture& r) { r.list.Remove(at(r, 'B')); }, "ABC", "AC"},
        {"a node removing the next one runs it once and ends the walk", "ABCD", 'A',
         [&](Fixture& r) { r.list.Remove(at(r, 'B')); }, "AB", "ACD"},
        {"a node removing one further on", "ABCD", 'A', [&](Fixture& r) { r.list.Remove(at(r, 'C')); }, "ABD",
         "ABD"},
        {"a node removing the one before it", "ABC", 'B', [&](Fixture& r) { r.list.Remove(at(r, 'A')); },
         "ABC", "BC"},
        {"adding from a middle node runs in the same walk", "AB", 'A', [](Fixture& r) { r.Add('D'); }, "ABD",
         "ABD"},
        {"adding from the last node waits for the next walk", "AB", 'B', [](Fixture& r) { r.Add('D'); }, "AB",
         "ABD"},
        {"removing the next node then adding: the walk still ends", "ABC", 'A',
         [&](Fixture& r) {
             r.list.Remove(at(r, 'B'));
             r.Add('D');
         },
         "AB", "ACD"},
        {"emptying the list from a node runs the read successor once", "ABC", 'A',
         [](Fixture& r) {
             r.list.Clear();
             r.cleared = true;
         },
         "AB", ""},
        {"a node removing itself and the rest", "ABC", 'B',
         [&](Fixture& r) {
             r.list.Remove(at(r, 'B'));
             r.list.Remove(at(r, 'C'));
         },
         "ABC", "A"},
    };
    for (Layout layout : {Layout::Fresh, Layout::Tombstones, Layout::Compacted, Layout::ChunkEdge}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " / layout " + std::to_string(int(layout)));
            Fixture run;
            Prepare(run, layout);
            const std::size_t before = run.list.Count();
            for (const char* n = c.nodes; *n; ++n)
                run.Add(*n, *n == c.actor ? c.action : nullptr);
            EXPECT_EQ(run.Pass(), c.first);
            EXPECT_EQ(run.Pass(), c.second);
            // Removing every node still linked once works; a second removal is refused.
            for (auto& node : run.nodes) {
                if (node->linked()) run.list.Remove(node);
                EXPECT_THROW(run.list.Remove(node), engine::InvalidOperationException);
            }
            EXPECT_EQ(run.list.Count(), run.cleared ? 0u : before);
        }
    }
}

TEST(ListenerList, NullAndForeignHandlesAreRefused) {
    List a, b;
    auto node = a.AddLast([] {});
    EXPECT_THROW(a.Remove(nullptr), engine::ArgumentNullException);
    EXPECT_THROW(b.Remove(node), engine::InvalidOperationException);
    a.Clear();
    EXPECT_FALSE(node->linked());
    EXPECT_THROW(a.Remove(node), engine::InvalidOperationException);
}

// A callback goes when its node leaves the list, unless a walk holds it then: the node being
// called, or the one read as its successor, keeps its callback until the walk lets go.
TEST(ListenerList, CallbacksAreReleasedWhenNoWalkHoldsThem) {
    List list;
    auto token = [] { return std::make_shared<int>(0); };
    std::weak_ptr<int> self, next, far;
    List::NodePtr nSelf, nNext, nFar;
    bool selfAliveAfterRemove = false, nextAliveWhenCalled = false, farGoneAtOnce = false;
    {
        auto tSelf = token(), tNext = token(), tFar = token();
        self = tSelf, next = tNext, far = tFar;
        nSelf = list.AddLast([&, tSelf] {
            list.Remove(nSelf);
            selfAliveAfterRemove = !self.expired();
            list.Remove(nNext);
            list.Remove(nFar);
            farGoneAtOnce = far.expired();
        });
        nNext = list.AddLast([&, tNext] { nextAliveWhenCalled = !next.expired(); });
        nFar = list.AddLast([tFar] {});
    }
    list.Walk([](const std::function<void()>& f) { f(); });
    EXPECT_TRUE(selfAliveAfterRemove);
    EXPECT_TRUE(nextAliveWhenCalled);
    EXPECT_TRUE(farGoneAtOnce);
    EXPECT_TRUE(self.expired());
    EXPECT_TRUE(next.expired());
    EXPECT_EQ(list.SlotCount(), 0u); // every slot was a tombstone: compacted after the walk
}

// A walk inside a walk (a signal raised from its own listener) sees the same rules, and a
// node the outer walk holds keeps its callback through the inner one.
TEST(ListenerList, NestedWalksShareTheRules) {
    List list;
    std::string trace;
    int depth = 0;
    auto walk = [&] {
        ++depth;
        list.Walk([](const std::function<void()>& f) { f(); });
        --depth;
    };
    List::NodePtr a, b, c;
    a = list.AddLast([&] {
        trace += depth == 1 ? "a" : "A";
        if (depth == 1) walk();
    });
    b = list.AddLast([&] {
        trace += depth == 1 ? "b" : "B";
        if (depth == 2) list.Remove(b);
    });
    c = list.AddLast([&] { trace += depth == 1 ? "c" : "C"; });
    walk();
    // Inner: A (no recursion at depth 2), B removes itself, C. Outer: a had read b as its
    // successor before the inner walk removed it, so b runs once more and the walk ends.
    EXPECT_EQ(trace, "aABCb");
    trace.clear();
    walk();
    EXPECT_EQ(trace, "aACc");
}

// A walk that catches removes each node whose call failed and goes on (the scheduler's
// failed listener); a node that removed itself before failing is not removed again, and a
// node it had read as its successor still runs once.
TEST(ListenerList, ACatchingWalkRemovesFailedNodesAndGoesOn) {
    List list;
    std::string trace, failed;
    List::NodePtr a, b, c, d;
    a = list.AddLast([&] {
        trace += 'a';
        throw 1;
    });
    b = list.AddLast([&] {
        trace += 'b';
        list.Remove(b);
        list.Remove(c);
        throw 2;
    });
    c = list.AddLast([&] { trace += 'c'; });
    d = list.AddLast([&] { trace += 'd'; });
    auto walk = [&] {
        list.Walk([](const std::function<void()>& f) { f(); },
                  [&](const std::function<void()>&) {
                      try {
                          throw;
                      } catch (int e) {
                          failed += char('0' + e);
                      }
                  });
    };
    walk();
    EXPECT_EQ(trace, "abc"); // c was b's read successor: it runs once and the walk ends
    EXPECT_EQ(failed, "12");
    EXPECT_FALSE(a->linked());
    EXPECT_FALSE(b->linked());
    trace.clear();
    walk();
    EXPECT_EQ(trace, "d");
    EXPECT_EQ(list.Count(), 1u);
}

} // namespace
