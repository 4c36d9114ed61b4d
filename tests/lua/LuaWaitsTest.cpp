/*
 * Runs Lua coroutine bodies against an engine stepped by hand and checks on which frame a wait
 * lets them go on. The fixture registers the waits on a host component, and scripts report through
 * mark, which appends a tag and frame number to a global log. A test starts a body with Run,
 * advances with Step and compares Log() with the expected string. The frame function must be
 * registered before a script calls mark, which looks it up at call time.
 */
#include "LuaTestSupport.h"

#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "lua/LuaDebugLog.h"
#include "lua/LuaObjects.h"
#include "lua/LuaWaits.h"
#include "support/EngineFixture.h"

using namespace Kalvora;

namespace {

class Root : public engine::Behaviour {};

// A wait whose end the test controls: it holds the coroutine until open is set, and polls counts
// how often it was asked.
struct Gate : engine::CustomYieldInstruction {
    bool open = false;
    int polls = 0;
    bool keepWaiting() override {
        ++polls;
        return !open;
    }
};

class Waits : public kalvora::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        reader = std::make_unique<KalvoraTest::MemoryReader>();
        LuaFileReader::Install(reader.get());
        state = std::make_unique<LuaState>();
        state->Start();
        go = engine::GameObject::Create("root");
        root = go->AddComponent<Root>();
        LuaWaits::Register(*state, root);
        LuaTypes::Declare<Gate, engine::CustomYieldInstruction>("Gate");
        // mark(tag) records "tag@frame"; frame() reads the engine's frame count.
        state->DoString(
            "log = {} base = 0 function mark(t) log[#log + 1] = t .. '@' .. (frame() - base) end");
    }
    void TearDown() override {
        // The state goes before the reader, because Install was handed a raw pointer to an object
        // this fixture owns.
        state.reset();
        reader.reset();
        EngineFixture::TearDown();
    }
    std::string Log() {
        lua_State* L = state->L();
        state->DoString("result = table.concat(log, ' ')");
        lua_getglobal(L, "result");
        // Lua owns the characters and guarantees them only while the value is on the stack, so
        // they are copied before the pop.
        std::string s = lua_tostring(L, -1);
        lua_pop(L, 1);
        return s;
    }
    // Returns at the body's first wait, or at its end if it never waits. The assert turns an error
    // raised before that point into a LuaException; later errors come up inside Step and do not
    // reach this call. The global co is overwritten each time.
    void Run(const std::string& body) {
        state->DoString("co = coroutine.create(function() " + body + " end) assert(coroutine.resume(co))");
    }

    std::unique_ptr<KalvoraTest::MemoryReader> reader;
    std::unique_ptr<LuaState> state;
    engine::GameObject* go = nullptr;
    Root* root = nullptr;
};

int Frame(lua_State* L) {
    lua_pushinteger(L, engine::Time::frameCount());
    return 1;
}

} // namespace

TEST_F(Waits, EachWaitResumesWhenTheEngineWaitOfItsNameWould) {
    lua_register(state->L(), "frame", Frame);
    struct Case {
        const char* body;
        int frames;
        const char* log;
    } cases[] = {
        // 1/32 s frames: 0.1 s of game time has passed at the 4th frame.
        {"mark('a') WaitForSeconds(0.1) mark('b') WaitForSeconds(0) mark('c')", 6, "a@0 b@4 c@5"},
        {"mark('a') Yield() mark('b') Yield(nil) mark('c')", 3, "a@0 b@1 c@2"},
        // Started between frames: the end of the next frame, then of the one after.
        {"mark('a') WaitForEndOfFrame() mark('b') WaitForEndOfFrame() mark('c')", 3, "a@0 b@1 c@2"},
        {"mark('a') WaitForFixedUpdate() mark('b')", 3, "a@0 b@1"},
    };
    for (const auto& c : cases) {
        state->DoString("log = {} base = frame()");
        Run(c.body);
        Step(c.frames);
        EXPECT_EQ(Log(), c.log) << c.body;
        EXPECT_EQ(LuaWaits::WaitingCount(*state), 0u);
    }
}

TEST_F(Waits, WaitForSecondsNeverResumesWhileTimeStands) {
    lua_register(state->L(), "frame", Frame);
    engine::Time::SetTimeScale(0);
    Run("WaitForSeconds(0.05) mark('late')");
    Step(20);
    EXPECT_EQ(Log(), "");
    engine::Time::SetTimeScale(1);
    Step(3);
    // Twenty frames pass without game time. The next adds 1/32 = 0.03125 s, short of 0.05, and the
    // one after makes it 0.0625 s, hence frame 22.
    EXPECT_EQ(Log(), "late@22");
}

TEST_F(Waits, YieldOnAWaitObjectPollsOncePerFrameAndGoesOnAtOnceWhenDone) {
    lua_register(state->L(), "frame", Frame);
    auto gate = std::make_shared<Gate>();
    auto done = std::make_shared<Gate>();
    done->open = true;
    LuaPushObject(state->L(), gate);
    lua_setglobal(state->L(), "gate");
    LuaPushObject(state->L(), done);
    lua_setglobal(state->L(), "done");
    Run("Yield(done) mark('done') Yield(gate) mark('gate')");
    EXPECT_EQ(Log(), "done@0");
    Step(2);
    EXPECT_EQ(gate->polls, 3); // at the yield, then once a frame
    gate->open = true;
    Step();
    EXPECT_EQ(Log(), "done@0 gate@3");
    EXPECT_THROW(Run("Yield({})"), LuaException);
}

TEST_F(Waits, StopCoroutineAndHostDestructionEndWaitsWithoutResuming) {
    lua_register(state->L(), "frame", Frame);
    Run("WaitForSeconds(0.05) mark('stopped')");
    // The next Run replaces co, so the thread is kept under a second name.
    state->DoString("stopped = co");
    Run("Yield() mark('one') Yield() mark('two')");
    state->DoString("StopCoroutine(stopped)");
    Step();
    EXPECT_EQ(Log(), "one@1");
    engine::Object::DestroyImmediate(root);
    Step(5);
    EXPECT_EQ(Log(), "one@1");
    EXPECT_EQ(LuaWaits::WaitingCount(*state), 0u);
}

TEST_F(Waits, MisuseIsAClearErrorAndScriptErrorsAfterAResumeAreLogged) {
    lua_register(state->L(), "frame", Frame);
    // coroutine.resume returns an error instead of raising it, so the second script raises it
    // again with error(e) for DoString to throw.
    struct Case {
        const char* code;
        const char* fragment;
    } cases[] = {
        {"WaitForSeconds(1)", "must be called from inside a coroutine"},
        {"co = coroutine.create(function() WaitForSeconds('x') end) local ok, e = coroutine.resume(co) "
         "error(e)",
         "number expected, got string"},
        {"StopCoroutine(5)", "thread expected, got number"},
    };
    for (const auto& c : cases) {
        try {
            state->DoString(c.code);
            ADD_FAILURE() << c.code;
        } catch (const LuaException& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
    ClearLog();
    // The first resume succeeds and the error comes up during Step, outside any DoString, so the
    // log is where it must appear, once and with its traceback.
    Run("Yield() error('after the wait')");
    Step();
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("after the wait"), std::string::npos);
    EXPECT_NE(ErrorLines()[0].find("stack traceback"), std::string::npos);
}

TEST_F(Waits, DebugLogReadsTheEngineFrameCount) {
    Step(3);
    LuaDebugLog::Log("hello");
    EXPECT_TRUE(LogContains("-3: hello"));
}
