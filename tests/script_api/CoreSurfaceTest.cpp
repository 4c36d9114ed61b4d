// The scheduler and signal handle as scripts use them, through the real binding registry and a
// stepped engine world.
#include "core/Scheduler.h"
#include "core/Signal.h"
#include "engine/platform/Tween.h"
#include "lua/LuaTestSupport.h"
#include "script_api/LuaBinder.h"
#include "support/FrameworkFixture.h"

#include <gtest/gtest.h>

using namespace Kalvora;
using namespace KalvoraTest;

namespace {

// Runs Lua chunks against the scheduler, signal handles and tweens while C++ steps the world and
// checks the native side. A script reports a broken expectation through check, which appends to
// the global failures table, and Run returns that table as text, so an empty string means nothing
// has failed so far. Globals live on between the Run calls of one test, which lets a later chunk
// inspect what callbacks did during the steps in between.
class CoreSurface : public kalvora::test::FrameworkFixture {
  protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        reader = std::make_unique<MemoryReader>();
        LuaFileReader::Install(reader.get());
        state = std::make_unique<LuaState>();
        state->Start();
        LuaBinder::Bind(*state);
        // check(cond, what) collects failures; err(f, ...) gives the error text of a call, or "".
        state->DoString(R"(
            failures = {}
            function check(c, what) if not c then failures[#failures + 1] = what end end
            function err(f, ...) local ok, e = pcall(f, ...); return ok and '' or tostring(e) end
        )");
    }
    void TearDown() override {
        // The state closes before the reader, which was installed by raw pointer, and before the
        // base fixture takes the world down.
        state.reset();
        reader.reset();
        // Bind installs the process-wide fallback warning; later tests in this program expect
        // the state before any Bind.
        LuaTypes::SetFallbackHook({});
        FrameworkFixture::TearDown();
    }
    // Runs a chunk and returns the failures collected so far, one per line.
    std::string Run(const std::string& code) {
        // The failures table is not cleared here, so a check that failed once shows up again in
        // later Run calls of the same test.
        state->DoString(code);
        // The doubled backslash leaves the escape for Lua to read; a real line break inside a
        // quoted Lua string would not compile.
        state->DoString("result = table.concat(failures, '\\n')");
        state->LuaGetGlobal("result");
        std::string v = LuaTo<std::string>(state->L(), -1);
        state->LuaPop(1);
        return v;
    }
    std::unique_ptr<MemoryReader> reader;
    std::unique_ptr<LuaState> state;
};

TEST_F(CoreSurface, SchedulerListenersTasksAndDelaysRunInTheirFrames) {
    EXPECT_EQ(Run(R"(
        log = {}
        function put(x) return function() log[#log + 1] = x end end
        frames = 0
        handle = Scheduler.AddFrameListener(function() frames = frames + 1 end)
        failing = Scheduler.AddFrameListener(System.Action(function() error('listener boom') end))
        Scheduler.PostTask(put('posted'))
        Scheduler.Delay(put('next'))
        Scheduler.Delay(put('late'), 0.5)
        check(type(handle) == 'userdata', 'AddFrameListener gives a handle')
        check(err(Scheduler.Delay, put('x'), 'soon'):find('number expected, got string', 1, true), 'Delay refuses a text time')
        check(err(Scheduler.Delay):find("no overload for method takes '0' arguments", 1, true) ~= nil or
              err(Scheduler.Delay):find('invalid arguments to method: Kalvora.Scheduler.Delay', 1, true) ~= nil,
              'Delay without arguments fails')
    )"),
              "");
    // One step must run the listener once, then the posted task and the delay without a time, in
    // that order; the timed delay has to stay out of the log.
    Step(1);
    EXPECT_EQ(Run(R"(
        check(frames == 1, 'listener ran once, got ' .. frames)
        check(table.concat(log, ',') == 'posted,next', 'first frame: ' .. table.concat(log, ','))
    )"),
              "");
    EXPECT_TRUE(LogContains("listener boom")) << "a failing listener is logged";
    // Counted after the first step, when the failing listener is already gone, so an equal count
    // later shows that the working one stayed attached.
    const size_t listeners = Scheduler::FrameListenerCount();
    Step(15); // half a second at 1/32 s per frame, plus one
    // The frames so far are 1 + 15 = 16, and 16 / 32 s is exactly the 0.5 s delay. Two more keep
    // the check from resting on which side of that boundary the task runs.
    Step(2);
    EXPECT_EQ(Scheduler::FrameListenerCount(), listeners)
        << "the failing listener was removed in the first frame";
    EXPECT_EQ(Run(R"(
        check(log[3] == 'late', 'the delayed task ran after its time: ' .. table.concat(log, ','))
        check(#log == 3, 'each task ran once')
        Scheduler.RemoveFrameListener(handle)
        before = frames
        check(err(Scheduler.RemoveFrameListener, handle) ~= '', 'removing twice fails')
        check(err(Scheduler.RemoveFrameListener, nil) ~= '', 'removing nil fails')
    )"),
              "");
    // The script copied frames into before right after the removal, so a listener still attached
    // would raise frames above it during these steps.
    Step(3);
    EXPECT_EQ(Run("check(frames == before, 'removed listener stays silent')"), "");
}

// A wait object opened by hand: a coroutine that waits on it is held as long as open is false, so
// the test decides when the task may end.
struct Gate : engine::CustomYieldInstruction {
    bool open = false;
    bool keepWaiting() override { return !open; }
};

TEST_F(CoreSurface, RunCoroutineTakesWaitObjectsAndRefusesOtherValues) {
    auto first = std::make_shared<Gate>();
    auto second = std::make_shared<Gate>();
    // The conversion makes the push see the engine's base type and not the test's own Gate.
    // Ownership is still shared with first, so opening it later reaches the object the script is
    // waiting on.
    LuaPushObject(state->L(), std::shared_ptr<engine::CustomYieldInstruction>(first));
    state->LuaSetGlobal("first");
    LuaPushObject(state->L(), std::shared_ptr<engine::CustomYieldInstruction>(second));
    state->LuaSetGlobal("second");
    EXPECT_EQ(Run(R"(
        task = Scheduler.RunCoroutine(first)
        stopped = Scheduler.RunCoroutine(second)
        check(type(task) == 'userdata', 'RunCoroutine gives the task handle')
        Scheduler.StopShcCoroutine(stopped)
        check(err(Scheduler.RunCoroutine, 'text'):find('Type expected, got string', 1, true), 'a text is refused')
        check(err(Scheduler.RunCoroutine, {}):find('Type expected, got table', 1, true), 'a table is refused')
        check(err(Scheduler.RunCoroutine, nil) ~= '', 'nil is no task to run')
        check(err(Scheduler.StopShcCoroutine, nil) == '', 'stopping nil does nothing')
    )"),
              "");
    state->LuaGetGlobal("task");
    // Holding a shared pointer keeps the coroutine alive on the C++ side, so isDone can still be
    // asked after the task has finished.
    auto task = LuaToShared<engine::Coroutine>(state->L(), -1);
    state->LuaPop(1);
    ASSERT_NE(task, nullptr);
    Step(2);
    EXPECT_FALSE(task->isDone()) << "the task waits on its wait object";
    // From here keepWaiting returns false, which lets the task finish within the next two steps.
    first->open = true;
    Step(2);
    EXPECT_TRUE(task->isDone());
    LuaPushObject(state->L(), Scheduler::EnsureInstance());
    state->LuaSetGlobal("sched");
    EXPECT_EQ(Run(R"(
        check(sched == sched and tostring(sched) ~= nil, 'metamethods of the component')
    )"),
              "");
}

TEST_F(CoreSurface, SignalHandleDisposeRemovesItsListenerOnce) {
    Signal signal;
    int calls = 0;
    // Shared ownership makes the script's h and the test's handle one object, so disposed() below
    // sees what the script did.
    auto handle = std::make_shared<SignalHandle>(signal.Add([&](const SignalArgs&) { ++calls; }));
    LuaPushObject(state->L(), handle);
    state->LuaSetGlobal("h");
    // Brings calls to 1 while the listener is attached; the Invoke after Dispose must leave it
    // there.
    signal.Invoke();
    // Dispose is fetched with a dot and its receiver passed by hand, so err can run it under pcall
    // and also try a receiver of the wrong type.
    EXPECT_EQ(Run(R"(
        check(tostring(h):find('SignalHandle', 1, true), 'text form names the class: ' .. tostring(h))
        h:Dispose()
        check(err(h.Dispose, h) == '', 'a second Dispose does nothing')
        check(err(h.Dispose, 'x'):find('expected, got string', 1, true), 'the receiver is checked')
        check(err(function() return SignalHandle.New end):find('New does not exist in Kalvora.SignalHandle', 1, true),
              'no constructor')
    )"),
              "");
    signal.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(handle->disposed());
}

TEST_F(CoreSurface, ScriptsKillTheTweensThatToolkitCallsReturn) {
    float a = 0, b = 0;
    auto plain = engine::Tweens::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f);
    auto completed = engine::Tweens::To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f);
    LuaPushObject(state->L(), plain);
    lua_setglobal(state->L(), "plain");
    LuaPushObject(state->L(), completed);
    lua_setglobal(state->L(), "completed");
    // Both kills happen before any step, so neither tween has moved by time: the plain kill must
    // leave a at 0, and the one given true must bring b to its end value of 1.
    EXPECT_EQ(Run(R"(
        plain:Kill()
        completed:Kill(true)
        check(err(function() plain:Kill('soon') end) ~= '', 'a bad argument is refused')
    )"),
              "");
    // Four frames at 1/32 s make 0.125 s, short of a full run, so b at 1 comes from Kill(true) and
    // not from time passing.
    Step(4);
    EXPECT_FALSE(plain->IsActive());
    EXPECT_FLOAT_EQ(a, 0.0f);
    EXPECT_TRUE(completed->IsComplete());
    EXPECT_FLOAT_EQ(b, 1.0f);
}

} // namespace
