// The quality budget as traces of its callbacks ("E:" on, "D:" off), and a seeded random run
// against a small model of the same rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "render/QualityBudget.h"
#include "support/EngineFixture.h"

namespace {

class QualityBudgetTest : public kalvora::test::EngineFixture {
  protected:
    // The enable callback of an item that fits runs before AddPayload returns. One that does not
    // fit is told at once through its disable callback, so a parked item shows up as "D:" without
    // an earlier "E:".
    QualityBudget::HandlePtr Add(QualityBudget& b, int priority, int payload, const std::string& name) {
        return b.AddPayload(
            priority, payload, [this, name] { trace.push_back("E:" + name); },
            [this, name] { trace.push_back("D:" + name); });
    }
    // Returns the events since the previous call and clears them, so each expectation covers one
    // step. Some tests call it only to discard what came before.
    std::string Trace() {
        std::string out;
        for (const auto& t : trace)
            out += (out.empty() ? "" : " ") + t;
        trace.clear();
        return out;
    }
    std::vector<std::string> trace;
};

TEST_F(QualityBudgetTest, AddingEnablesParksOrMakesRoom) {
    // Second row: 6 + 6 exceeds 10, but the 4 free plus the 6 held by the lower priority make 10,
    // more than the 6 needed, so a goes and b comes. Third row: the same room of 10 is not more
    // than a payload of 10, so b is parked. The comparison is strict.
    struct Row {
        const char* name;
        std::vector<std::pair<int, int>> adds; // (priority, payload), named a, b, c ...
        std::string trace;
        int payload;
    } rows[] = {
        {"equal priority never makes room", {{1, 10}, {1, 1}}, "E:a D:b", 10},
        {"a higher priority takes the room of a lower one", {{1, 6}, {2, 6}}, "E:a D:a E:b", 6},
        {"room equal to the payload parks", {{1, 6}, {2, 10}}, "E:a D:b", 6},
        {"a payload of 0 always fits", {{1, 10}, {0, 0}}, "E:a E:b", 10},
        {"oldest of the lowest priority goes first",
         {{1, 3}, {1, 3}, {2, 3}, {3, 5}},
         "E:a E:b E:c D:a E:d",
         11},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The first letter of the row name picks the budget, so renaming a row can change its
        // result. In the "oldest" row d needs 5, and with 12 the other items must drop from 9 to 7
        // or less, which removing a alone achieves.
        QualityBudget b(row.name[0] == 'o' ? 12 : 10);
        char name = 'a';
        // The returned handle is dropped: the budget keeps an item without it, and the handle only
        // serves for removal.
        for (auto [priority, payload] : row.adds)
            Add(b, priority, payload, std::string(1, name++));
        EXPECT_EQ(Trace(), row.trace);
        EXPECT_EQ(b.Payload(), row.payload);
    }
}

TEST_F(QualityBudgetTest, SetBudgetMovesItemsFirstInFirstOut) {
    QualityBudget b(10);
    Add(b, 1, 3, "a");
    Add(b, 1, 3, "b");
    Add(b, 2, 4, "c");
    EXPECT_EQ(Trace(), "E:a E:b E:c");
    // Lowering takes the lowest priority first and its oldest item first: 10 - 3 - 3 = 4, which
    // fits, so c stays.
    b.SetBudget(4);
    EXPECT_EQ(Trace(), "D:a D:b");
    EXPECT_EQ(b.Payload(), 4);
    b.SetBudget(3);
    EXPECT_EQ(Trace(), "D:c");
    // Raising: highest parked priority first, oldest first within it.
    b.SetBudget(7);
    EXPECT_EQ(Trace(), "E:c E:a");
    EXPECT_EQ(b.Payload(), 7);
    b.SetBudget(7);
    EXPECT_EQ(Trace(), "");
    // A parked item that does not fit blocks the ones behind it, even one that would fit.
    QualityBudget blocked(5);
    Add(blocked, 1, 5, "x");
    Add(blocked, 3, 9, "big");
    // small needs 1, and removing x makes room for it. big needs 9, more than the total budget of
    // 5, so it was parked without disturbing x.
    Add(blocked, 2, 1, "small");
    EXPECT_EQ(Trace(), "E:x D:big D:x E:small");
    // big heads the parked items and 1 + 9 exceeds 7, so the walk stops there, although x would
    // fit with 1 + 5.
    blocked.SetBudget(7);
    EXPECT_EQ(Trace(), "");
    EXPECT_EQ(blocked.Payload(), 1);
}

TEST_F(QualityBudgetTest, RemovalsRunNoCallback) {
    QualityBudget b(10);
    auto a = Add(b, 1, 6, "a");
    auto parked = Add(b, 1, 6, "p");
    auto c = Add(b, 2, 4, "c");
    Trace();
    // The parked item would now fit, as 4 + 6 = 10, but a removal only frees the room.
    b.RemovePayload(a);
    EXPECT_EQ(b.Payload(), 4);
    EXPECT_EQ(Trace(), ""); // nothing re-enabled until the next SetBudget
    EXPECT_EQ(b.parkedPriorities(), 1u);
    b.RemovePayload(parked);
    EXPECT_EQ(b.parkedPriorities(), 0u);
    // A priority whose last item is gone no longer counts, so only that of c is left.
    EXPECT_EQ(b.enabledPriorities(), 1u);
    // Removed twice, or handed to another budget: nothing.
    QualityBudget other(10);
    b.RemovePayload(a);
    // The refusal leaves c with its own budget, where it is still counted and can be removed
    // later.
    other.RemovePayload(c);
    b.RemovePayload(nullptr);
    EXPECT_EQ(b.Payload(), 4);
    EXPECT_EQ(other.Payload(), 0);
    b.RemovePayload(c);
    EXPECT_EQ(b.Payload(), 0);
    EXPECT_EQ(b.enabledPriorities(), 0u);
}

TEST_F(QualityBudgetTest, CallbacksThatFailOrReEnterAreContained) {
    QualityBudget b(10);
    b.AddPayload(
        1, 5, [] { throw std::runtime_error("enable failed"); }, [] {});
    // The exception is logged and does not reach the caller, and the item counts as enabled
    // although its callback failed.
    EXPECT_EQ(b.Payload(), 5);
    EXPECT_TRUE(LogContains("enable failed"));
    QualityBudget::HandlePtr inner;
    b.AddPayload(
        2, 1,
        [&] {
            // A budget refuses changes from inside its own callbacks: the add returns null and
            // SetBudget leaves the limit at 10. Removing the null handle then does nothing and
            // logs nothing.
            inner = b.AddPayload(
                3, 1, [] {}, [] {});
            b.SetBudget(0);
            b.RemovePayload(inner);
        },
        [] {});
    EXPECT_EQ(inner, nullptr);
    EXPECT_EQ(b.Payload(), 6);
    EXPECT_EQ(b.Budget(), 10);
    EXPECT_EQ(ErrorLines().size(), 3u); // the failure, then two refusals
    // Sums are 64-bit: a huge payload cannot wrap into a fit.
    Add(b, 9, INT32_MAX, "huge");
    EXPECT_EQ(Trace(), "D:huge");
    EXPECT_EQ(b.Payload(), 6);
}

// The same rules over plain vectors, to check the real one step by step.
struct Model {
    struct Item {
        int id, priority, payload;
        bool on;
        // Stamped anew whenever the item is turned on or off, so "oldest" means longest in its
        // present state, not first added.
        long order;
    };
    int64_t budget;
    std::vector<Item> items;
    long clock = 0;
    int64_t Sum() const {
        int64_t s = 0;
        for (const auto& i : items)
            if (i.on) s += i.payload;
        return s;
    }
    // Finds the next item to turn off (on, lowest) or to bring back (not on, highest), with ties
    // going to the smaller order. Returns null when no item is in the asked state; the pointer is
    // good only until the item list changes.
    Item* Pick(bool on, bool lowest) {
        Item* best = nullptr;
        for (auto& i : items) {
            if (i.on != on) continue;
            if (!best || (lowest ? i.priority < best->priority : i.priority > best->priority) ||
                (i.priority == best->priority && i.order < best->order))
                best = &i;
        }
        return best;
    }
    void Down(int64_t limit) {
        while (Sum() > limit)
            if (Item* i = Pick(true, true)) {
                i->on = false;
                i->order = clock++;
            } else {
                break;
            }
    }
    void Add(int id, int priority, int payload) {
        Item item{id, priority, payload, true, clock++};
        // The new item is not in the list yet, so Sum covers only the others. Room is the free
        // part plus all enabled items of strictly lower priority.
        if (Sum() + payload > budget) {
            int64_t room = budget - Sum();
            for (const auto& i : items)
                if (i.on && i.priority < priority) room += i.payload;
            if (room > payload)
                Down(budget - payload);
            else
                item.on = false;
        }
        items.push_back(item);
    }
    void Set(int64_t b) {
        budget = b;
        if (Sum() > b) return Down(b);
        // Also runs when the limit is unchanged or lowered without being exceeded, which is how
        // room left by a removal gets used.
        while (Item* i = Pick(false, false)) {
            if (Sum() + i->payload > b) break;
            i->on = true;
            i->order = clock++;
        }
    }
};

TEST_F(QualityBudgetTest, RandomRunMatchesTheModel) {
    // The standard fixes this generator's output for a given seed, and plain remainders are used
    // instead of the library's distributions, whose results may differ between implementations. A
    // failing step can therefore be repeated anywhere.
    std::mt19937 random(20260101);
    QualityBudget b(50);
    Model model{50, {}};
    std::map<int, bool> state;
    std::vector<std::pair<int, QualityBudget::HandlePtr>> handles;
    for (int step = 0, next = 0; step < 2000; ++step) {
        const int op = int(random() % 10);
        if (op < 6) {
            // Small ranges make equal priorities and payloads of 0 frequent, which are the cases
            // where the order rules matter.
            const int id = next++, priority = int(random() % 5), payload = int(random() % 20);
            handles.emplace_back(id, b.AddPayload(
                                         priority, payload, [&state, id] { state[id] = true; },
                                         [&state, id] { state[id] = false; }));
            model.Add(id, priority, payload);
        } else if (op < 8 && !handles.empty()) {
            const size_t k = random() % handles.size();
            b.RemovePayload(handles[k].second);
            const int id = handles[k].first;
            // The search always finds its item, because handles and model gain and lose the same
            // ids together.
            model.items.erase(std::find_if(model.items.begin(), model.items.end(),
                                           [id](const Model::Item& i) { return i.id == id; }));
            // Removal runs no callback, so the entry has to be dropped by hand.
            state.erase(id);
            handles.erase(handles.begin() + long(k));
        } else {
            const int limit = int(random() % 100);
            b.SetBudget(limit);
            model.Set(limit);
        }
        ASSERT_EQ(b.payload64(), model.Sum()) << "step " << step;
        ASSERT_LE(b.payload64(), int64_t(b.Budget())) << "step " << step;
        // Compares what the callbacks last reported, not just the sums: two different sets of
        // items can have equal sums. An item that had no callback reads as off.
        for (const auto& i : model.items)
            ASSERT_EQ(state[i.id], i.on) << "step " << step << " item " << i.id;
    }
}

} // namespace
