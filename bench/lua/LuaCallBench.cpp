// C++ calling script functions through the layer's references and delegates, each against
// the same call made with the raw Lua C API in the same run. Counter: allocs per call.
#include "Allocations.h"
#include "lua/LuaState.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace Kalvora;

namespace {

// Each function reads or updates the global n, so a call has an effect that carries into the next.
// Count is the one that returns a value, which gives the string-to-number case its result.
const char* kScript = R"(
    n = 0
    function NoArg() n = n + 1 end
    function OneBool(b) if b then n = n + 1 end end
    function OneString(s) n = n + #s end
    function Count(s) return n end
    function AddInt(i) n = n + i end
)";

struct Fixture {
    Fixture() {
        state.DoString(kScript);
        L = state.L();
    }
    // A registry reference to a global, as a hand-written binding would keep it.
    int RawRef(const char* name) {
        // luaL_ref pops the value that lua_getglobal pushed, so the stack ends at the height it
        // started from.
        lua_getglobal(L, name);
        return luaL_ref(L, LUA_REGISTRYINDEX);
    }
    LuaState state;
    lua_State* L = nullptr;
    std::string arg = "collect";
};

// Built on the first call and shared by the benchmarks here, so the script's n and the registry
// keep their contents from one benchmark to the next.
Fixture& F() {
    static Fixture f;
    return f;
}

// Returning 1 hands back the value on top of the stack, which is the error message itself, so
// lua_pcall gets a handler that adds no work of its own.
int Traceback(lua_State*) {
    return 1;
}

// Raw baseline: traceback handler and function both taken from the registry.
template <int Kind> void BM_Raw(benchmark::State& s) {
    lua_State* L = F().L;
    static const char* names[] = {"NoArg", "OneBool", "OneString", "Count"};
    int ref = F().RawRef(names[Kind]);
    lua_pushcfunction(L, Traceback);
    int tb = luaL_ref(L, LUA_REGISTRYINDEX);
    const std::string& arg = F().arg;
    for (auto _ : s) {
        // The handler lands at base + 1, the function at base + 2 and an argument at base + 3.
        // lua_pcall removes the function and arguments but leaves the handler, so the stack is cut
        // back to base on each pass.
        int base = lua_gettop(L);
        lua_rawgeti(L, LUA_REGISTRYINDEX, tb);
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        int nargs = 0, nres = 0;
        if constexpr (Kind == 1) lua_pushboolean(L, 1), nargs = 1;
        if constexpr (Kind >= 2) lua_pushlstring(L, arg.data(), arg.size()), nargs = 1;
        if constexpr (Kind == 3) nres = 1;
        if (lua_pcall(L, nargs, nres, base + 1) != 0) s.SkipWithError("error");
        if constexpr (Kind == 3) benchmark::DoNotOptimize(lua_tonumber(L, -1));
        lua_settop(L, base);
    }
}

template <int Kind> void BM_Ref(benchmark::State& s) {
    static const char* names[] = {"NoArg", "OneBool", "OneString", "Count"};
    LuaFunction f = F().state.GetFunction(names[Kind]);
    const std::string& arg = F().arg;
    // Read after the function lookup, so the cost of GetFunction stays out of the per-call figure.
    long before = BenchAllocations();
    for (auto _ : s) {
        if constexpr (Kind == 0) f.Call();
        if constexpr (Kind == 1) f.Call(true);
        if constexpr (Kind == 2) f.Call(arg);
        if constexpr (Kind == 3) benchmark::DoNotOptimize(f.Call<double>(arg));
    }
    s.counters["allocs"] = double(BenchAllocations() - before) / double(s.iterations());
}

void BM_Raw_DelegateInt(benchmark::State& s) {
    lua_State* L = F().L;
    int ref = F().RawRef("AddInt");
    lua_pushcfunction(L, Traceback);
    int tb = luaL_ref(L, LUA_REGISTRYINDEX);
    int i = 0;
    for (auto _ : s) {
        int base = lua_gettop(L);
        lua_rawgeti(L, LUA_REGISTRYINDEX, tb);
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        // The increment comes first, then the mask: the arguments run 1, 2, up to 7, then 0 when i
        // is 8, and repeat. BM_Delegate_Int sends the same sequence.
        lua_pushnumber(L, ++i & 7);
        if (lua_pcall(L, 1, 0, base + 1) != 0) s.SkipWithError("error");
        lua_settop(L, base);
    }
}

void BM_Delegate_Int(benchmark::State& s) {
    lua_State* L = F().L;
    lua_getglobal(L, "AddInt");
    // The delegate is made from the function on top of the stack, so the pop has to come after it.
    LuaDelegate d = F().state.CreateDelegate(-1);
    lua_pop(L, 1);
    int i = 0;
    long before = BenchAllocations();
    for (auto _ : s)
        d.Invoke(++i & 7);
    s.counters["allocs"] = double(BenchAllocations() - before) / double(s.iterations());
}

} // namespace

BENCHMARK(BM_Raw<0>)->Name("NoArg/raw");
BENCHMARK(BM_Ref<0>)->Name("NoArg/LuaFunction");
BENCHMARK(BM_Raw<1>)->Name("OneBool/raw");
BENCHMARK(BM_Ref<1>)->Name("OneBool/LuaFunction");
BENCHMARK(BM_Raw<2>)->Name("OneString/raw");
BENCHMARK(BM_Ref<2>)->Name("OneString/LuaFunction");
BENCHMARK(BM_Raw<3>)->Name("StringToNumber/raw");
BENCHMARK(BM_Ref<3>)->Name("StringToNumber/LuaFunction");
BENCHMARK(BM_Raw_DelegateInt)->Name("IntArg/raw_pcall");
BENCHMARK(BM_Delegate_Int)->Name("IntArg/LuaDelegate");
BENCHMARK_MAIN();
