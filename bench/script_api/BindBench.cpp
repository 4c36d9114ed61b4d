// Binding functions against a hand-written binding of the same class over the raw Lua C API
// (luaL_checkudata for the receiver, luaL_check* for the arguments), as Lua loops of 10^6
// calls with the JIT on and off; the ratio Bound/Raw is the figure. Counters: allocs (heap
// allocations per call through operator new; 0 is the goal) and ns/call.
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

// The bodies do next to nothing, so the cost of crossing from Lua to C++ dominates the timings.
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

// A specialisation has to stand in a namespace enclosing the template and come before the first
// use that would instantiate it, so it sits here, ahead of the binding code. This is also why the
// types live in a named namespace of their own.
template <> inline constexpr bool Kalvora::LuaValueType<bindbench::BenchValue> = true;

namespace {
using bindbench::BenchObj;
using bindbench::BenchValue;

// Used both as the bound of the generated Lua loop and as the divisor of the counters, which keeps
// the per-call figures right if it changes.
constexpr int kCalls = 1000000;

// ---- raw baselines: a hand-written binding over the Lua C API ----
// The userdata holds a pointer to the object under its own metatable, and every function
// checks its receiver with luaL_checkudata and its arguments with luaL_check*.
constexpr const char* kRawMeta = "bench.RawObj";
constexpr const char* kRawPropMeta = "bench.RawProp";
constexpr const char* kRawValueMeta = "bench.RawValue";

// luaL_checkudata raises a Lua error and does not return when argument 1 has another metatable.
// The userdata holds only a pointer, hence the extra dereference.
BenchObj* RawSelf(lua_State* L) {
    return *static_cast<BenchObj**>(luaL_checkudata(L, 1, kRawMeta));
}
int RawSum(lua_State* L) {
    lua_pushinteger(L, luaL_checkinteger(L, 1) + luaL_checkinteger(L, 2));
    return 1;
}
int RawAdd(lua_State* L) {
    BenchObj* o = RawSelf(L);
    lua_pushinteger(L, o->Add(static_cast<int>(luaL_checkinteger(L, 2))));
    return 1;
}
// lua_type looks at the actual type, so the string '12' goes to PickText although
// luaL_checkinteger would convert it. A value that is neither number nor string raises an error in
// luaL_checkstring.
int RawPick(lua_State* L) {
    BenchObj* o = RawSelf(L);
    if (lua_type(L, 2) == LUA_TNUMBER)
        lua_pushinteger(L, o->PickNum(static_cast<int>(luaL_checkinteger(L, 2))));
    else
        lua_pushinteger(L, o->PickText(luaL_checkstring(L, 2)));
    return 1;
}
int RawBump(lua_State* L) {
    auto* v = *static_cast<BenchValue**>(luaL_checkudata(L, 1, kRawValueMeta));
    v->Bump(static_cast<int>(luaL_checkinteger(L, 2)));
    return 0;
}
// Passes the length along, so a string with embedded zero bytes comes back whole.
int RawEcho(lua_State* L) {
    size_t n = 0;
    const char* s = luaL_checklstring(L, 1, &n);
    lua_pushlstring(L, s, n);
    return 1;
}
// Properties: __index and __newindex compare the key, then fall back to the methods table.
BenchObj* RawPropSelf(lua_State* L) {
    return *static_cast<BenchObj**>(luaL_checkudata(L, 1, kRawPropMeta));
}
// Upvalue 1 is the methods table. The key is compared with the property first, then looked up raw,
// so an unknown name gives nil rather than an error.
int RawIndex(lua_State* L) {
    BenchObj* o = RawPropSelf(L);
    const char* k = luaL_checkstring(L, 2);
    if (std::strcmp(k, "value") == 0) {
        lua_pushinteger(L, o->value);
        return 1;
    }
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));
    return 1;
}
int RawNewIndex(lua_State* L) {
    BenchObj* o = RawPropSelf(L);
    const char* k = luaL_checkstring(L, 2);
    if (std::strcmp(k, "value") == 0) {
        o->value = static_cast<int>(luaL_checkinteger(L, 3));
        return 0;
    }
    // luaL_error never returns; the return only satisfies the signature. Unlike a read, a write to
    // an unknown field fails.
    return luaL_error(L, "no field %s", k);
}

// Leaves the new userdata on the stack. It does not own the object, which must outlive every use
// from Lua, and the metatable must have been registered under this name beforehand.
void PushRaw(lua_State* L, void* object, const char* meta) {
    *static_cast<void**>(lua_newuserdata(L, sizeof(void*))) = object;
    luaL_getmetatable(L, meta);
    lua_setmetatable(L, -2);
}

// Members are destroyed in reverse order: the objects, then the Lua state, then the reader it was
// set up with. The raw userdata may outlast their objects for that moment because their metatables
// have no __gc that would touch the pointer.
struct World {
    std::unique_ptr<LuaPlainFileReader> reader;
    std::unique_ptr<LuaState> state;
    std::shared_ptr<BenchObj> obj = std::make_shared<BenchObj>();
    std::shared_ptr<BenchObj> rawObj = std::make_shared<BenchObj>();
    std::shared_ptr<BenchValue> value = std::make_shared<BenchValue>();
    std::shared_ptr<BenchValue> rawValue = std::make_shared<BenchValue>();

    World() {
        auto scripts = (std::filesystem::path(KALVORA_SOURCE_ROOT) / "src/lua/scripts").lexically_normal();
        reader = std::make_unique<LuaPlainFileReader>(std::vector<std::string>{scripts.string()});
        // The reader is installed before the state is created and started, so script loading can
        // already go through it.
        LuaFileReader::Install(reader.get());
        state = std::make_unique<LuaState>();
        state->Start();
        LuaState& s = *state;
        LuaBind::OpenModule(s, "");
        // Functions and variables bound from here to EndClass belong to this class, so each begin
        // needs its end before the next class opens.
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

        // The raw class: __index is the methods table (method calls); its property twin
        // reaches the same methods through __index and __newindex functions.
        luaL_newmetatable(L, kRawMeta);
        lua_newtable(L);
        lua_pushcfunction(L, RawAdd);
        lua_setfield(L, -2, "Add");
        lua_pushcfunction(L, RawPick);
        lua_setfield(L, -2, "Pick");
        // Pushes a second reference to the methods table, because lua_setfield pops the one it
        // stores and the property metatable below still needs the table.
        lua_pushvalue(L, -1);
        lua_setfield(L, -3, "__index");
        luaL_newmetatable(L, kRawPropMeta);
        // Swaps the new metatable beneath the methods table. lua_pushcclosure then pops the
        // methods table as the upvalue of RawIndex, which leaves the two metatables for the final
        // pop.
        lua_insert(L, -2);
        lua_pushcclosure(L, RawIndex, 1);
        lua_setfield(L, -2, "__index");
        lua_pushcfunction(L, RawNewIndex);
        lua_setfield(L, -2, "__newindex");
        lua_pop(L, 2);
        luaL_newmetatable(L, kRawValueMeta);
        lua_newtable(L);
        lua_pushcfunction(L, RawBump);
        lua_setfield(L, -2, "Bump");
        lua_setfield(L, -2, "__index");
        lua_pop(L, 1);
        PushRaw(L, rawObj.get(), kRawMeta);
        lua_setglobal(L, "ro");
        // Wraps the same object as ro under the other metatable, so method calls on ro avoid the
        // __index function that property access on rp goes through.
        PushRaw(L, rawObj.get(), kRawPropMeta);
        lua_setglobal(L, "rp");
        PushRaw(L, rawValue.get(), kRawValueMeta);
        lua_setglobal(L, "rv");
        lua_newtable(L);
        lua_pushcfunction(L, RawSum);
        lua_setfield(L, -2, "Sum");
        lua_pushcfunction(L, RawEcho);
        lua_setfield(L, -2, "Echo");
        lua_setglobal(L, "R");
    }
};

// Built on the first call, before any timing starts, and shared by all benchmarks. Object fields
// therefore carry over from one to the next.
World& TheWorld() {
    static World w;
    return w;
}
// Compiles the body into a Lua loop and times whole runs of it, so one benchmark iteration is
// kCalls calls and the cost of lua_pcall is spread over them.
void Run(benchmark::State& st, const char* body, bool jit) {
    World& w = TheWorld();
    // For the body x = o.value the loop reads: for i = 1, 1000000 do x = o.value end. Copying the
    // globals into locals first keeps global lookups out of the loop, and add, radd, sum and rsum
    // leave out the method lookup as well.
    std::string code = std::string(jit ? "jit.on()" : "jit.off()") +
                       " local o, v, ro, rp, rv, R, B, BV = o, v, ro, rp, rv, R, B, BV "
                       " local add, radd, sum, rsum = o.Add, ro.Add, B.Sum, R.Sum " +
                       "local x = 0 for i = 1, " + std::to_string(kCalls) + " do " + body + " end";
    w.state->DoString("bench_fn = function() " + code + " end");
    w.state->LuaGetGlobal("bench_fn");
    // luaL_ref pops the function and pins it in the registry, so each iteration fetches it by
    // integer key and not by global name.
    int ref = luaL_ref(w.state->L(), LUA_REGISTRYINDEX);
    long before = AllocationCount();
    for (auto _ : st) {
        lua_rawgeti(w.state->L(), LUA_REGISTRYINDEX, ref);
        if (lua_pcall(w.state->L(), 0, 0, 0) != 0) {
            // On failure lua_pcall leaves the message on the stack, so it is read before the pop.
            // SkipWithError does not leave the loop by itself, hence the break.
            st.SkipWithError(lua_tostring(w.state->L(), -1));
            lua_pop(w.state->L(), 1);
            break;
        }
    }
    st.counters["allocs"] =
        benchmark::Counter(double(AllocationCount() - before) / (double(st.iterations()) * kCalls));
    // The rate flag divides calls by elapsed seconds and the invert flag turns that into seconds
    // per call: 10^6 calls in 5 ms give 5e-9, that is 5 ns.
    st.counters["ns/call"] = benchmark::Counter(double(kCalls) * double(st.iterations()),
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    luaL_unref(w.state->L(), LUA_REGISTRYINDEX, ref);
    // The switch applies to the whole shared Lua state, so it is turned back on after a run with
    // the JIT off.
    w.state->DoString("jit.on()");
}

// Defines and registers a raw and a bound benchmark from two loop bodies. Argument 1 runs with the
// JIT on, 0 with it off.
#define PAIR(Name, Bound, Raw)                                                                               \
    void Name##_Bound(benchmark::State& st) {                                                                \
        Run(st, Bound, st.range(0) != 0);                                                                    \
    }                                                                                                        \
    void Name##_Raw(benchmark::State& st) {                                                                  \
        Run(st, Raw, st.range(0) != 0);                                                                      \
    }                                                                                                        \
    BENCHMARK(Name##_Raw)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);                                    \
    BENCHMARK(Name##_Bound)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The bare loop, to tell the call from the loop around it.
void EmptyLoop(benchmark::State& st) {
    Run(st, "x = i", st.range(0) != 0);
}
BENCHMARK(EmptyLoop)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Both bodies of a pair must do the same work, or their ratio says nothing about the binding.
PAIR(StaticCall, "x = B.Sum(i, 1)", "x = R.Sum(i, 1)")
PAIR(StaticCallHoisted, "x = sum(i, 1)", "x = rsum(i, 1)")
PAIR(InstanceMethod, "x = o:Add(i)", "x = ro:Add(i)")
PAIR(InstanceMethodHoisted, "x = add(o, i)", "x = radd(ro, i)")
PAIR(PropertyGet, "x = o.value", "x = rp.value")
PAIR(PropertySet, "o.value = i", "rp.value = i")
PAIR(PropertySetGet, "o.value = i x = o.value", "rp.value = i x = rp.value")
PAIR(OverloadTypeTest, "x = o:Pick(i)", "x = ro:Pick(i)")
PAIR(ValueTypeWriteBack, "v:Bump(1)", "rv:Bump(1)")
PAIR(StringInOut, "x = B.Echo('abc')", "x = R.Echo('abc')")

} // namespace

BENCHMARK_MAIN();
