// Binding functions against hand-written raw Lua C API functions doing the same work, as
// Lua loops of 10^6 calls with the JIT on and off. Counters: allocs (heap allocations per
// call through operator new).
#include "lua/LuaFileReader.h"
#include "script_api/LuaBindCall.h"
#include "support/CountingNew.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>

using kalvora::bench::AllocationCount;

using namespace Kalvora;

namespace bindbench {

struct BenchObj {
    int value = 0;
    int Add(int x) { return value + x; }
    std::string PickInt(int) { return {}; }
    int PickNum(int x) { return x; }
    int PickText(std::string_view) { return 0; }
    static int Sum(int a, int b) { return a + b; }
    static std::string_view Echo(std::string_view s) { return s; }
};
struct BenchValue {
    int count = 0;
    void Bump(int by) { count += by; }
};
} // namespace bindbench

template <> inline constexpr bool Kalvora::LuaValueType<bindbench::BenchValue> = true;

namespace {
using bindbench::BenchObj;
using bindbench::BenchValue;

constexpr int kCalls = 1000000;

// ---- raw baselines ----
int RawSum(lua_State* L) {
    lua_pushinteger(L, static_cast<lua_Integer>(luaL_checknumber(L, 1)) +
                           static_cast<lua_Integer>(luaL_checknumber(L, 2)));
    return 1;
}
BenchObj* RawSelf(lua_State* L) {
    auto* o = LuaToObject<BenchObj>(L, 1);
    if (!o) luaL_error(L, "receiver");
    return o;
}
int RawAdd(lua_State* L) {
    BenchObj* o = RawSelf(L);
    lua_pushinteger(L, o->Add(static_cast<int>(luaL_checknumber(L, 2))));
    return 1;
}
int RawPick(lua_State* L) {
    BenchObj* o = RawSelf(L);
    if (lua_type(L, 2) == LUA_TNUMBER)
        lua_pushinteger(L, o->PickNum(static_cast<int>(lua_tonumber(L, 2))));
    else
        lua_pushinteger(L, o->PickText(luaL_checkstring(L, 2)));
    return 1;
}
int RawBump(lua_State* L) {
    auto* v = LuaToObject<BenchValue>(L, 1);
    if (!v) luaL_error(L, "receiver");
    v->Bump(static_cast<int>(luaL_checknumber(L, 2)));
    return 0;
}
int RawEcho(lua_State* L) {
    size_t n = 0;
    const char* s = luaL_checklstring(L, 1, &n);
    lua_pushlstring(L, s, n);
    return 1;
}
// Property access by key compare, as a hand-written __index/__newindex does it.
int RawIndex(lua_State* L) {
    const char* k = lua_tostring(L, 2);
    if (k && std::strcmp(k, "value") == 0) {
        lua_pushinteger(L, RawSelf(L)->value);
        return 1;
    }
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));
    return 1;
}
int RawNewIndex(lua_State* L) {
    const char* k = lua_tostring(L, 2);
    if (k && std::strcmp(k, "value") == 0) {
        RawSelf(L)->value = static_cast<int>(luaL_checknumber(L, 3));
        return 0;
    }
    return luaL_error(L, "no field");
}

struct World {
    std::unique_ptr<LuaPlainFileReader> reader;
    std::unique_ptr<LuaState> state;
    std::shared_ptr<BenchObj> obj = std::make_shared<BenchObj>();
    std::shared_ptr<BenchObj> rawObj = std::make_shared<BenchObj>();
    std::shared_ptr<BenchValue> value = std::make_shared<BenchValue>();

    World() {
        auto scripts = (std::filesystem::path(KALVORA_SOURCE_ROOT) / "src/lua/scripts").lexically_normal();
        reader = std::make_unique<LuaPlainFileReader>(std::vector<std::string>{scripts.string()});
        LuaFileReader::Install(reader.get());
        state = std::make_unique<LuaState>();
        state->Start();
        LuaState& s = *state;
        LuaBind::OpenModule(s, "");
        LuaBeginClass<BenchObj>(s, "B", "B", "");
        LuaBind::Function(s, "Add", LuaMethod<&BenchObj::Add>);
        LuaBind::Function(s, "Pick", LuaOverloads<M<&BenchObj::PickNum>, M<&BenchObj::PickText>>);
        LuaBind::Function(s, "Sum", LuaStatic<&BenchObj::Sum>);
        LuaBind::Function(s, "Echo", LuaStatic<&BenchObj::Echo>);
        LuaBind::Variable(s, "value", LuaGetter<&BenchObj::value>, LuaSetter<&BenchObj::value>);
        LuaBind::EndClass(s);
        LuaBeginClass<BenchValue>(s, "BV", "BV", "", LuaBindKind::ValueType);
        LuaBind::Function(s, "Bump", LuaMethod<&BenchValue::Bump>);
        LuaBind::EndClass(s);
        LuaBind::CloseModule(s);
        lua_State* L = s.L();
        LuaPushObject(L, obj);
        lua_setglobal(L, "o");
        LuaPushObject(L, value);
        lua_setglobal(L, "v");

        // The raw class: its own metatable (host marker and all, from the object map).
        const LuaTypeInfo& rawInfo = LuaTypes::Declare<RawHolder, BenchObj>("Raw");
        s.Objects()->RegisterClass(rawInfo);
        lua_newtable(L); // methods
        lua_pushcfunction(L, RawAdd);
        lua_setfield(L, -2, "Add");
        lua_pushcfunction(L, RawPick);
        lua_setfield(L, -2, "Pick");
        lua_pushvalue(L, -1);
        lua_setfield(L, -3, "__index");
        lua_pop(L, 1);
        lua_pop(L, 1);
        const LuaTypeInfo& propInfo = LuaTypes::Declare<PropHolder, BenchObj>("RawProp");
        s.Objects()->RegisterClass(propInfo);
        lua_newtable(L);
        lua_pushcclosure(L, RawIndex, 1);
        lua_setfield(L, -2, "__index");
        lua_pushcfunction(L, RawNewIndex);
        lua_setfield(L, -2, "__newindex");
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushcfunction(L, RawSum);
        lua_setfield(L, -2, "Sum");
        lua_pushcfunction(L, RawEcho);
        lua_setfield(L, -2, "Echo");
        lua_pushcfunction(L, RawBump);
        lua_setfield(L, -2, "Bump");
        lua_setglobal(L, "R");
    }
    struct RawHolder : BenchObj {};
    struct PropHolder : BenchObj {};
};

World& TheWorld() {
    static World w;
    static bool pushed = [] {
        lua_State* L = w.state->L();
        LuaPushObject(L, std::make_shared<World::RawHolder>());
        lua_setglobal(L, "ro");
        LuaPushObject(L, std::make_shared<World::PropHolder>());
        lua_setglobal(L, "po");
        return true;
    }();
    (void)pushed;
    return w;
}

void Run(benchmark::State& st, const char* body, bool jit) {
    World& w = TheWorld();
    std::string code = std::string(jit ? "jit.on()" : "jit.off()") +
                       " local o, v, ro, po, R, B, BV = o, v, ro, po, R, B, BV " + "local x = 0 for i = 1, " +
                       std::to_string(kCalls) + " do " + body + " end";
    w.state->DoString("bench_fn = function() " + code + " end");
    w.state->LuaGetGlobal("bench_fn");
    int ref = luaL_ref(w.state->L(), LUA_REGISTRYINDEX);
    long before = AllocationCount();
    for (auto _ : st) {
        lua_rawgeti(w.state->L(), LUA_REGISTRYINDEX, ref);
        if (lua_pcall(w.state->L(), 0, 0, 0) != 0) {
            st.SkipWithError(lua_tostring(w.state->L(), -1));
            lua_pop(w.state->L(), 1);
            break;
        }
    }
    st.counters["allocs"] =
        benchmark::Counter(double(AllocationCount() - before) / (double(st.iterations()) * kCalls));
    st.counters["ns/call"] = benchmark::Counter(double(kCalls) * double(st.iterations()),
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    luaL_unref(w.state->L(), LUA_REGISTRYINDEX, ref);
    w.state->DoString("jit.on()");
}

#define PAIR(Name, Bound, Raw)                                                                               \
    void Name##_Bound(benchmark::State& st) {                                                                \
        Run(st, Bound, st.range(0) != 0);                                                                    \
    }                                                                                                        \
    void Name##_Raw(benchmark::State& st) {                                                                  \
        Run(st, Raw, st.range(0) != 0);                                                                      \
    }                                                                                                        \
    BENCHMARK(Name##_Raw)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);                                    \
    BENCHMARK(Name##_Bound)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

PAIR(StaticCall, "x = B.Sum(i, 1)", "x = R.Sum(i, 1)")
PAIR(InstanceMethod, "x = o:Add(i)", "x = ro:Add(i)")
PAIR(PropertyGet, "x = o.value", "x = po.value")
PAIR(PropertySet, "o.value = i", "po.value = i")
PAIR(OverloadTypeTest, "x = o:Pick(i)", "x = ro:Pick(i)")
PAIR(ValueTypeWriteBack, "v:Bump(1)", "R.Bump(v, 1)")
PAIR(StringInOut, "x = B.Echo('abc')", "x = R.Echo('abc')")

} // namespace

BENCHMARK_MAIN();
