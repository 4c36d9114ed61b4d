#include "LuaTestSupport.h"

#include <thread>

using namespace Kalvora;
using KalvoraTest::LuaFixture;

TEST_F(LuaFixture, ReferencesDroppedOnAnotherThreadAreFreedByNextCollect) {
    state->DoString("probe = setmetatable({}, { __mode = 'v' }); Held = function() end; probe[1] = Held");
    LuaFunction held = state->GetFunction("Held");
    state->DoString("Held = nil; collectgarbage('collect')");
    EXPECT_TRUE(Eval<bool>("result = probe[1] ~= nil")); // the reference keeps it alive

    std::thread([f = std::move(held)]() mutable { f.Reset(); }).join();
    EXPECT_EQ(state->PendingReleases(), 1u);
    EXPECT_TRUE(
        Eval<bool>("collectgarbage('collect'); result = probe[1] ~= nil")); // not freed before Collect
    state->Collect();
    EXPECT_EQ(state->PendingReleases(), 0u);
    EXPECT_TRUE(Eval<bool>("collectgarbage('collect'); result = probe[1] == nil"));
}

TEST_F(LuaFixture, CopiesShareOneSlotFreedWhenTheLastGoes) {
    state->DoString("function F() return 1 end");
    LuaFunction a = state->GetFunction("F");
    LuaFunction b = a;
    EXPECT_TRUE(a.SameAs(b));
    a.Reset();
    EXPECT_EQ(state->PendingReleases(), 0u);
    EXPECT_EQ(b.Call<int>(), 1);
    b.Reset();
    EXPECT_EQ(state->PendingReleases(), 1u);
}

TEST_F(LuaFixture, ReferencesOfDisposedStateAreInertAndLogOnce) {
    state->DoString("function F() return 5 end; T = { x = 3 }; function D(n) return n end");
    LuaFunction f = state->GetFunction("F");
    LuaTable t = state->GetTable("T");
    state->GetFunction("D"); // a reference dropped before Dispose
    state->LuaGetGlobal("D");
    LuaDelegate d = state->CreateDelegate(-1);
    state->LuaPop(1);
    EXPECT_EQ(t.Get<int>("x"), 3);
    state->Dispose();
    state->Dispose(); // twice is harmless
    engine::Console::ClearCapture();
    EXPECT_FALSE(f.IsAlive());
    EXPECT_EQ(f.Call<int>(), 0);
    f.Call();
    EXPECT_EQ(t.Get<int>("x"), 0);
    t.Set("x", 1);
    EXPECT_EQ(d.Invoke<int>(7), 0);
    // One line per reference, not per call.
    EXPECT_EQ(engine::Console::Captured().size(), 3u);
    // Dropping them after Dispose queues nothing and touches nothing.
    f.Reset();
    t.Reset();
    d = {};
    EXPECT_EQ(state->PendingReleases(), 0u);
    EXPECT_THROW(state->DoString("x = 1"), engine::InvalidOperationException);
}

TEST_F(LuaFixture, TableFieldsReadAndWrite) {
    state->DoString("Config = { name = 'kal', n = 4, list = { 1, 2, 3 }, f = function() return 9 end }");
    LuaTable config = state->GetTable("Config");
    EXPECT_EQ(config.Get<std::string>("name"), "kal");
    config.Set("n", 8);
    EXPECT_EQ(Eval<int>("result = Config.n"), 8);
    EXPECT_EQ(config.GetFunction("f").Call<int>(), 9);
    EXPECT_TRUE(config.GetFunction("name").IsEmpty());
    EXPECT_EQ(state->GetTable("Config.list").Length(), 3u);
    EXPECT_TRUE(state->GetTable("Nope").IsEmpty());
}

TEST_F(LuaFixture, DelegatesFromTheSameFunctionAndSelfCompareEqual) {
    state->DoString("function F() end; function G() end; A = {}; B = {}");
    lua_State* L = state->L();
    auto make = [&](const char* fn, const char* self) {
        lua_getglobal(L, fn);
        if (self) lua_getglobal(L, self);
        LuaDelegate d = self ? state->CreateDelegate(-2, -1) : state->CreateDelegate(-1);
        lua_settop(L, 0);
        return d;
    };
    LuaDelegate f1 = make("F", nullptr), f2 = make("F", nullptr), g = make("G", nullptr);
    LuaDelegate fa1 = make("F", "A"), fa2 = make("F", "A"), fb = make("F", "B"), fnil = make("F", "Missing");
    EXPECT_TRUE(f1 == f2);
    EXPECT_FALSE(f1 == g);
    EXPECT_TRUE(fa1 == fa2);
    EXPECT_FALSE(fa1 == fb);
    EXPECT_FALSE(fa1 == f1);
    EXPECT_FALSE(fnil == f1); // an explicit nil self is a different target
    EXPECT_TRUE(make("Missing", nullptr).IsEmpty());

    // A forgotten target gives way to a new one.
    f1 = {};
    f2 = {};
    state->Collect();
    EXPECT_FALSE(make("F", nullptr).IsEmpty());
}

TEST_F(LuaFixture, DelegateInvocationPassesSelfFirstAndRaisesScriptErrors) {
    state->DoString(R"(
        Counter = { total = 0 }
        function Counter.Add(self, n) self.total = self.total + n; return self.total end
        function First(a, b) return tostring(a) .. ',' .. tostring(b) end
        function Boom(n) error('boom ' .. n) end
    )");
    lua_State* L = state->L();
    lua_getglobal(L, "Counter");
    lua_getfield(L, -1, "Add");
    LuaDelegate add = state->CreateDelegate(-1, -2);
    lua_getglobal(L, "First");
    lua_pushnil(L);
    LuaDelegate withNil = state->CreateDelegate(-2, -1);
    lua_getglobal(L, "Boom");
    LuaDelegate boom = state->CreateDelegate(-1);
    lua_pushnumber(L, 1);
    EXPECT_THROW(state->CreateDelegate(-1), engine::ArgumentException);
    lua_getglobal(L, "First");
    lua_pushnumber(L, 1);
    EXPECT_THROW(state->CreateDelegate(-2, -1), engine::ArgumentException);
    lua_settop(L, 0);

    EXPECT_EQ(add.Invoke<int>(5), 5);
    EXPECT_EQ(add.Invoke<int>(int64_t{2}), 0) << "an int64 argument is a 64-bit value, not a number";
    EXPECT_EQ(withNil.Invoke<std::string>("x"), "nil,x");
    try {
        boom.Invoke(3);
        FAIL() << "no exception";
    } catch (const LuaException& e) {
        EXPECT_NE(std::string(e.what()).find("boom 3"), std::string::npos);
    }
    EXPECT_EQ(LuaDelegate().Invoke<int>(1), 0); // the do-nothing delegate
    EXPECT_EQ(state->LuaGetTop(), 0);
}

TEST_F(LuaFixture, MulticastStopsAtThrowingSubscriber) {
    state->DoString(R"(
        log = {}
        function A(n) log[#log + 1] = 'a' .. n end
        function Bad() error('stop') end
        function C(n) log[#log + 1] = 'c' .. n end
    )");
    lua_State* L = state->L();
    LuaMulticastDelegate event;
    for (const char* name : {"A", "Bad", "C"}) {
        lua_getglobal(L, name);
        event.Add(state->CreateDelegate(-1));
        lua_pop(L, 1);
    }
    EXPECT_THROW(event.Invoke(1), LuaException);
    EXPECT_EQ(Eval<std::string>("result = table.concat(log, ',')"), "a1");
    lua_getglobal(L, "Bad");
    EXPECT_TRUE(event.Remove(state->CreateDelegate(-1)));
    lua_pop(L, 1);
    event.Invoke(2);
    EXPECT_EQ(Eval<std::string>("result = table.concat(log, ',')"), "a1,a2,c2");
}

TEST_F(LuaFixture, ByteBufferReachesScriptWithItsExactLength) {
    state->DoString("function Receive(s) got = s; return #s end");
    const uint8_t bytes[] = {'a', 0, 'b', 0, 0, 0xff, 'z'};
    LuaFunction receive = state->GetFunction("Receive");
    EXPECT_EQ(receive.Call<int>(LuaByteBuffer{bytes, 5}), 5);
    EXPECT_TRUE(Eval<bool>(R"(result = got == "a\0b\0\0")"));
    state->PushBuffer(bytes, sizeof bytes);
    state->LuaSetGlobal("whole");
    EXPECT_TRUE(Eval<bool>(R"(result = whole == "a\0b\0\0\255z")"));
    state->PushBuffer(nullptr, 0);
    EXPECT_TRUE(lua_isnil(state->L(), -1));
    state->LuaPop(1);
    state->DoString("function Same(s) return s end");
    auto copy = state->GetFunction("Same").Call<std::vector<uint8_t>>(LuaByteBuffer{bytes, sizeof bytes});
    EXPECT_EQ(copy, std::vector<uint8_t>(bytes, bytes + sizeof bytes));
}

TEST_F(LuaFixture, Int64ValuesCrossExactlyAndDoArithmetic) {
    state->DoString("function Id(v) return v end; function Kind(v) return type(v) end");
    LuaFunction id = state->GetFunction("Id");
    for (int64_t v : {INT64_MIN, int64_t{-1}, int64_t{0}, int64_t{9007199254740993}, INT64_MAX})
        EXPECT_EQ(id.Call<int64_t>(v), v);
    for (uint64_t v : {uint64_t{0}, uint64_t{18446744073709551615u}, uint64_t{9007199254740993u}})
        EXPECT_EQ(id.Call<uint64_t>(v), v);
    EXPECT_EQ(state->GetFunction("Kind").Call<std::string>(int64_t{1}), "userdata");

    struct Case {
        const char* expr;
        const char* text;
    } cases[] = {
        {"int64.new('9007199254740993') + 1", "9007199254740994"},
        {"int64.new('9223372036854775807') + 1", "-9223372036854775808"},
        {"int64.new(-7) / 2", "-3"},
        {"int64.new(-7) % 3", "2"},
        {"int64.new('-9223372036854775808') / -1", "-9223372036854775808"},
        {"-int64.new(5) * 3", "-15"},
        {"10 - int64.new(3)", "7"},
        {"uint64.new('18446744073709551615') + 1", "0"},
        {"uint64.new(7) / 2", "3"},
        {"'v=' .. int64.new(-2)", "v=-2"},
        {"int64.new(3) == int64.new(3)", "true"},
        {"int64.new(-1) < uint64.new(0)", "true"},
        {"uint64.new('18446744073709551615') > int64.new(1)", "true"},
        {"int64.new(2) <= int64.new(2)", "true"},
        {"int64.tonumber(int64.new(-12))", "-12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Eval<std::string>(std::string("result = tostring(") + c.expr + ")"), c.text) << c.expr;

    const char* errors[][2] = {{"int64.new(1) / 0", "division by zero"},
                               {"int64.new('12x')", "invalid 64-bit integer text"},
                               {"uint64.new('-1')", "invalid 64-bit integer text"},
                               {"int64.new(1e300)", "out of the 64-bit integer range"},
                               {"int64.new(1) + {}", "arithmetic on a table value"}};
    for (auto& e : errors) {
        try {
            state->DoString(std::string("local x = ") + e[0]);
            ADD_FAILURE() << e[0];
        } catch (const LuaException& ex) {
            EXPECT_NE(std::string(ex.what()).find(e[1]), std::string::npos) << ex.what();
        }
    }
}
