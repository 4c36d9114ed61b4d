/*
 * Checks how a Signal calls its listeners and how the handles returned by Add remove them.
 * Listeners run in the order they were added, and a handle takes out its own entry. The tests
 * change the list from inside an invocation, pass arguments, let listeners raise, and use handles
 * after the list was cleared or the signal destroyed. No engine frame is involved, so plain tests
 * without the fixture are enough.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Signal.h"
#include "engine/support/Errors.h"

using namespace Kalvora;

namespace {

using Trace = std::vector<std::string>;

// `first` and `second` are the names expected from two invocations in a row; the change is made
// during the first.
struct SignalCase {
    const char* name;
    int listeners; // A, B, C added up front
    // Called by listener `who` during the first invocation.
    std::function<void(Signal&, std::vector<SignalHandle>&, Trace&, int)> during;
    Trace first, second;
};

// Invoke reads the next listener before it calls the current one, and the cases below follow from
// that.
TEST(SignalTest, ListChangesDuringAnInvocationFollowTheSuccessorReadFirst) {
    const std::vector<SignalCase> cases = {
        {"a listener disposing its own handle",
         2,
         [](Signal&, std::vector<SignalHandle>& h, Trace&, int who) {
             if (who == 0) h[0].Dispose();
         },
         {"A", "B"},
         {"B"}},
        {"a listener added in the middle runs in the same invocation",
         2,
         [](Signal& s, std::vector<SignalHandle>& h, Trace& t, int who) {
             // While A runs, B's successor has not been read yet, so the walk from B finds C.
             if (who == 0) h.push_back(s.Add([&t](const SignalArgs&) { t.push_back("C"); }));
         },
         {"A", "B", "C"},
         {"A", "B", "C"}},
        {"a listener added by the last one waits for the next invocation",
         2,
         [](Signal& s, std::vector<SignalHandle>& h, Trace& t, int who) {
             // The end of the list was already read when B adds C.
             if (who == 1) h.push_back(s.Add([&t](const SignalArgs&) { t.push_back("C"); }));
         },
         {"A", "B"},
         {"A", "B", "C"}},
        {"disposing the next listener runs it once and ends the invocation",
         3,
         [](Signal&, std::vector<SignalHandle>& h, Trace&, int who) {
             // B runs once more because it was already read, but its link to C is cut, so C waits
             // for the second invocation.
             if (who == 0) h[1].Dispose();
         },
         {"A", "B"},
         {"A", "C"}},
        {"clearing from a listener still runs the successor already read",
         3,
         [](Signal& s, std::vector<SignalHandle>&, Trace&, int who) {
             if (who == 0) s.Clear();
         },
         {"A", "B"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Signal signal;
        Trace trace;
        std::vector<SignalHandle> handles;
        bool first = true;
        const char* names[] = {"A", "B", "C"};
        for (int i = 0; i < c.listeners; ++i) {
            handles.push_back(signal.Add([&, i](const SignalArgs&) {
                trace.push_back(names[i]);
                // Limits the change to the first invocation; repeating it would, for example, add
                // another C.
                if (first) c.during(signal, handles, trace, i);
            }));
        }
        signal.Invoke();
        first = false;
        EXPECT_EQ(trace, c.first);
        trace.clear();
        signal.Invoke();
        EXPECT_EQ(trace, c.second);
    }
}

TEST(SignalTest, HandlesDisposeOnceAndGoStaleAfterClear) {
    Signal never;
    never.Invoke({1});
    never.Clear(); // no list: nothing

    Signal signal;
    int calls = 0;
    SignalDelegate same = [&](const SignalArgs&) { ++calls; };
    auto h1 = signal.Add(same);
    // The same delegate added twice makes two entries, each with its own handle: both calls count,
    // and disposing h1 leaves h2's entry at work.
    auto h2 = signal.Add(same);
    signal.Invoke();
    EXPECT_EQ(calls, 2);
    h1.Dispose();
    h1.Dispose(); // second: nothing
    EXPECT_TRUE(h1.disposed());
    signal.Invoke();
    EXPECT_EQ(calls, 3);

    signal.Clear();
    // h2 was never disposed itself; its entry was dropped by Clear. That raises, while a repeated
    // Dispose on one handle is ignored.
    EXPECT_THROW(h2.Dispose(), engine::InvalidOperationException);
    signal.Invoke();
    EXPECT_EQ(calls, 3);
    SignalHandle().Dispose(); // an empty handle: nothing
}

TEST(SignalTest, InvokePassesTheArgumentsAndCatchesNothing) {
    Signal signal;
    Trace trace;
    signal.Add([&](const SignalArgs& args) {
        ASSERT_EQ(args.size(), 2u);
        // any_cast needs the exact stored type, so the caller passes a std::string and not a
        // literal, which would be stored as a const char pointer.
        trace.push_back(std::any_cast<std::string>(args[0]) + std::to_string(std::any_cast<int>(args[1])));
    });
    signal.Add([&](const SignalArgs&) { throw engine::ArgumentException("listener failed"); });
    signal.Add([&](const SignalArgs&) { trace.push_back("after"); });
    // The exception leaves Invoke at the second listener, so the third is not reached and the
    // trace holds "x7" alone.
    EXPECT_THROW(signal.Invoke({std::string("x"), 7}), engine::ArgumentException);
    EXPECT_EQ(trace, (Trace{"x7"}));

    Signal withEmpty;
    // Add accepts an empty delegate; the error comes when Invoke reaches it, before the listener
    // behind it.
    withEmpty.Add(SignalDelegate());
    withEmpty.Add([&](const SignalArgs&) { trace.push_back("never"); });
    EXPECT_THROW(withEmpty.Invoke(), engine::NullReferenceException);
    EXPECT_EQ(trace.size(), 1u);
}

TEST(SignalTest, AHandleOutlivingItsSignalStillDisposes) {
    SignalHandle handle;
    {
        Signal signal;
        handle = signal.Add([](const SignalArgs&) {});
    }
    EXPECT_NO_THROW(handle.Dispose()); // the handle keeps the listener list alive
    EXPECT_TRUE(handle.disposed());
}

} // namespace
