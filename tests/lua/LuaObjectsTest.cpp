#include "LuaTestSupport.h"

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "lua/LuaGuard.h"
#include "lua/LuaObjects.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

using namespace Kalvora;

namespace {

struct Counter {
    static inline int alive = 0;
    Counter() { ++alive; }
    virtual ~Counter() { --alive; }
    int value = 0;
};
struct Logger : Counter {};   // declared below with Counter as base
struct Unwrapped : Logger {}; // never declared: reaches scripts as its nearest base

class Mover : public engine::Behaviour {};
class FastMover : public Mover {}; // not declared

class HostObjects : public kalvora::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        reader = std::make_unique<KalvoraTest::MemoryReader>();
        LuaFileReader::Install(reader.get());
        state = std::make_unique<LuaState>();
        state->Start();
        L = state->L();
        LuaTypes::Declare<Counter>("Kalvora.Counter");
        LuaTypes::Declare<Logger, Counter>("Kalvora.Logger");
        LuaTypes::Declare<engine::Component>("Component");
        LuaTypes::Declare<engine::Behaviour, engine::Component>("Behaviour");
        LuaTypes::Declare<Mover, engine::Behaviour>("Mover");
    }
    void TearDown() override {
        state.reset();
        reader.reset();
        EngineFixture::TearDown();
    }
    // Runs code with the value on top of the stack as global `v`.
    void SetGlobal(const char* name) { lua_setglobal(L, name); }
    bool Truth(const std::string& code) {
        state->DoString("result = " + code);
        lua_getglobal(L, "result");
        bool b = lua_toboolean(L, -1) != 0;
        lua_pop(L, 1);
        return b;
    }
    // The metatable the registry holds under `name` is the value's.
    bool HasClass(int index, const char* name) {
        lua_getmetatable(L, index);
        luaL_getmetatable(L, name);
        bool same = lua_rawequal(L, -1, -2) != 0;
        lua_pop(L, 2);
        return same;
    }
    void FullCollect() {
        lua_gc(L, LUA_GCCOLLECT, 0);
        state->Collect();
    }

    std::unique_ptr<KalvoraTest::MemoryReader> reader;
    std::unique_ptr<LuaState> state;
    lua_State* L = nullptr;
};

} // namespace

TEST_F(HostObjects, SameObjectPushesAsSameUserdataAndDestroyedEngineObjectsPushNil) {
    auto* go = engine::GameObject::Create("hero");
    auto* mover = go->AddComponent<Mover>();
    auto plain = std::make_shared<Logger>();

    LuaPushObject(L, mover);
    SetGlobal("a");
    LuaPushObject(L, engine::Ref<Mover>(mover));
    SetGlobal("b");
    LuaPushObject(L, plain);
    SetGlobal("p");
    LuaPushObject(L, std::shared_ptr<Counter>(plain)); // same object seen through its base
    SetGlobal("q");
    EXPECT_TRUE(Truth("rawequal(a, b) and rawequal(p, q) and not rawequal(a, p) and type(a) == 'userdata'"));

    lua_getglobal(L, "a");
    EXPECT_EQ(LuaHostStateAt(L, -1), LuaHostState::Alive);
    EXPECT_EQ(LuaToObject<engine::Component>(L, -1), mover);
    lua_pop(L, 1);

    engine::Object::DestroyImmediate(mover);
    LuaPushObject(L, mover); // still in memory until the frame ends, but destroyed
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_pop(L, 1);
    lua_getglobal(L, "a");
    EXPECT_EQ(LuaHostStateAt(L, -1), LuaHostState::Destroyed);
    try {
        LuaCheckAlive<Mover>(L, -1);
        FAIL() << "no exception";
    } catch (const engine::NullReferenceException& e) {
        EXPECT_NE(std::string(e.what()).find("has been destroyed"), std::string::npos) << e.what();
    }
    lua_pop(L, 1);
    Step(); // the engine frees the component; the userdata stays and reads as null
    lua_getglobal(L, "a");
    EXPECT_EQ(LuaHostStateAt(L, -1), LuaHostState::Destroyed);
    EXPECT_EQ(LuaCheckObject<Mover>(L, -1, "Mover"), nullptr);
    lua_pop(L, 1);
}

TEST_F(HostObjects, ObjectsCarryTheirClassOrNearestRegisteredBaseAndWarnOncePerType) {
    std::vector<std::string> warnings;
    LuaTypes::SetFallbackHook(
        [&](const std::string& type, const std::string& as) { warnings.push_back(type + ">" + as); });
    state->Objects()->RegisterClass<Counter>();
    lua_pop(L, 1);
    state->Objects()->RegisterClass<engine::Behaviour>();
    lua_pop(L, 1);

    LuaPushObject(L, std::make_shared<Logger>()); // Logger has no class of its own here
    EXPECT_TRUE(HasClass(-1, "Kalvora.Counter"));
    LuaPushObject(L, std::make_shared<Logger>());
    auto* go = engine::GameObject::Create("g");
    LuaPushObject(L, static_cast<engine::Component*>(go->AddComponent<FastMover>()));
    EXPECT_TRUE(HasClass(-1, "Behaviour"));
    EXPECT_NE(LuaToObject<Mover>(L, -1), nullptr); // the dynamic type is kept
    state->Objects()->RegisterClass<Logger>();
    lua_pop(L, 1);
    LuaPushObject(L, std::make_shared<Logger>());
    EXPECT_TRUE(HasClass(-1, "Kalvora.Logger"));
    lua_settop(L, 0);
    LuaTypes::SetFallbackHook({});
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "Kalvora.Logger>Kalvora.Counter");
    EXPECT_TRUE(warnings[1].ends_with("FastMover>Behaviour")) << warnings[1]; // Mover has no class here
}

TEST_F(HostObjects, ChecksAcceptTheClassAndDerivedAndNameWhatWasGiven) {
    auto logger = std::make_shared<Logger>();
    auto counter = std::make_shared<Counter>();
    LuaPushObject(L, logger);  // 1
    LuaPushObject(L, counter); // 2
    lua_pushnumber(L, 3);      // 3
    lua_pushnil(L);            // 4
    EXPECT_EQ(LuaCheckObject<Counter>(L, 1, "Kalvora.Counter"), logger.get());
    EXPECT_EQ(LuaToShared<Counter>(L, 1).get(), logger.get());
    EXPECT_EQ(LuaCheckObject<Logger>(L, 4, "Kalvora.Logger"), nullptr);
    struct Case {
        int index;
        std::string message;
    } cases[] = {{2, "Kalvora.Logger expected, got Kalvora.Counter"},
                 {3, "Kalvora.Logger expected, got number"}};
    for (const auto& c : cases) {
        try {
            LuaCheckObject<Logger>(L, c.index, "Kalvora.Logger");
            ADD_FAILURE() << c.message;
        } catch (const engine::ArgumentException& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    EXPECT_THROW(LuaCheckAlive<Logger>(L, 4), engine::NullReferenceException);
    lua_settop(L, 0);
}

TEST_F(HostObjects, MillionPushesReturnTheMapToItsBaselineAfterAFullCollection) {
    FullCollect();
    size_t baseline = state->Objects()->Count();
    int aliveBefore = Counter::alive;
    auto kept = std::make_shared<Counter>();
    LuaPushObject(L, kept);
    SetGlobal("kept");
    // 32-bit builds push in rounds with a full collection between them. Their suite runs under
    // qemu-user 7.2, whose in-place mremap shrink also unmaps what lies just above the shrunk
    // mapping; 32-bit LuaJIT's allocator shrinks its heap that way once over 2 MB of it is free,
    // which a million collected userdata at once are. Rounds keep each release under that.
    constexpr int pushes = 1000000;
    constexpr int round = sizeof(void*) == 4 ? 20000 : pushes;
    for (int done = 0; done < pushes; done += round) {
        if (done) FullCollect();
        for (int i = 0; i < round; ++i) {
            LuaPushObject(L, std::make_shared<Counter>());
            lua_pop(L, 1);
        }
    }
    EXPECT_GT(state->Objects()->Count(), baseline);
    FullCollect();
    EXPECT_EQ(state->Objects()->Count(), baseline + 1); // only the one a script still holds
    EXPECT_EQ(state->Objects()->PendingDrops(), 0u);
    EXPECT_EQ(Counter::alive, aliveBefore + 1);
    lua_pushnil(L);
    SetGlobal("kept");
    kept.reset();
    EXPECT_EQ(Counter::alive, aliveBefore + 1); // the map still owns it until collected
    FullCollect();
    EXPECT_EQ(state->Objects()->Count(), baseline);
    EXPECT_EQ(Counter::alive, aliveBefore);
}

TEST_F(HostObjects, DisposeReleasesEveryHostObject) {
    int aliveBefore = Counter::alive;
    LuaPushObject(L, std::make_shared<Counter>());
    SetGlobal("held");
    state->Dispose();
    EXPECT_EQ(Counter::alive, aliveBefore);
}
