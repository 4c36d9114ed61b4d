// Pushing host objects into a state and collecting them, against a raw userdata push with a
// metatable (the Lua C API floor) in the same run, and fetching a receiver in a C function
// called from a Lua loop, against a hand-written luaL_checkudata fetch. Counters: ns per push
// or call, allocs per push or call (operator new), and whether the object map is back at its
// baseline after a full collection.
#include "Allocations.h"
#include "lua/LuaObjects.h"
#include "lua/LuaState.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace Kalvora;

namespace {

struct Item {
    int value = 0;
};
constexpr int kCount = 1000000;

void BM_RawUserdataPush(benchmark::State& s) {
    LuaState state;
    lua_State* L = state.L();
    luaL_newmetatable(L, "bench.raw");
    lua_pop(L, 1);
    for (auto _ : s) {
        for (int i = 0; i < kCount; ++i) {
            *static_cast<int*>(lua_newuserdata(L, sizeof(int))) = i;
            luaL_getmetatable(L, "bench.raw");
            lua_setmetatable(L, -2);
            lua_pop(L, 1);
        }
        lua_gc(L, LUA_GCCOLLECT, 0);
    }
    s.counters["ns_per_push"] = benchmark::Counter(double(kCount) * s.iterations(),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RawUserdataPush)->Unit(benchmark::kMillisecond);

// New objects each push (allocation, map entry, cache insert), then a full collection.
void BM_HostObjectPushAndCollect(benchmark::State& s) {
    LuaState state;
    lua_State* L = state.L();
    state.Objects()->RegisterClass<Item>();
    lua_pop(L, 1);
    size_t baseline = state.Objects()->Count();
    bool atBaseline = true;
    for (auto _ : s) {
        for (int i = 0; i < kCount; ++i) {
            LuaPushObject(L, std::make_shared<Item>());
            lua_pop(L, 1);
        }
        lua_gc(L, LUA_GCCOLLECT, 0);
        state.Collect();
        atBaseline = atBaseline && state.Objects()->Count() == baseline;
    }
    s.counters["ns_per_push"] = benchmark::Counter(double(kCount) * s.iterations(),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    s.counters["map_at_baseline"] = atBaseline ? 1 : 0;
}
BENCHMARK(BM_HostObjectPushAndCollect)->Unit(benchmark::kMillisecond);

// The same object pushed again: the cached userdata is returned.
void BM_HostObjectPushCached(benchmark::State& s) {
    LuaState state;
    lua_State* L = state.L();
    auto item = std::make_shared<Item>();
    LuaPushObject(L, item);
    lua_setglobal(L, "held");
    long before = BenchAllocations();
    for (auto _ : s) {
        LuaPushObject(L, item);
        lua_pop(L, 1);
    }
    s.counters["allocs"] = double(BenchAllocations() - before) / double(s.iterations());
}
BENCHMARK(BM_HostObjectPushCached);

// Receiver fetch: a C function called 10^6 times from a Lua loop, JIT on (1) and off (0).
struct Fetched : Item {};
constexpr const char* kRawMeta = "bench.fetch";
int RawFetch(lua_State* L) {
    auto* item = *static_cast<Item**>(luaL_checkudata(L, 1, kRawMeta));
    lua_pushinteger(L, item->value);
    return 1;
}
int HostFetch(lua_State* L) {
    auto* item = LuaToObject<Fetched>(L, 1);
    if (!item) return luaL_argerror(L, 1, "Fetched expected");
    lua_pushinteger(L, item->value);
    return 1;
}
void FetchLoop(benchmark::State& s, bool host) {
    LuaState state;
    lua_State* L = state.L();
    auto item = std::make_shared<Fetched>();
    if (host) {
        state.Objects()->RegisterClass<Fetched>();
        lua_pop(L, 1);
        LuaPushObject(L, item);
    } else {
        luaL_newmetatable(L, kRawMeta);
        lua_pop(L, 1);
        *static_cast<Item**>(lua_newuserdata(L, sizeof(Item*))) = item.get();
        luaL_getmetatable(L, kRawMeta);
        lua_setmetatable(L, -2);
    }
    lua_setglobal(L, "obj");
    lua_pushcfunction(L, host ? HostFetch : RawFetch);
    lua_setglobal(L, "fetch");
    std::string code = std::string(s.range(0) ? "jit.on()" : "jit.off()") +
                       " local fetch, obj, x = fetch, obj, 0 for i = 1, 1000000 do x = fetch(obj) end";
    luaL_loadstring(L, code.c_str());
    int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    long before = BenchAllocations();
    for (auto _ : s) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        if (lua_pcall(L, 0, 0, 0) != 0) {
            s.SkipWithError(lua_tostring(L, -1));
            break;
        }
    }
    s.counters["allocs"] = double(BenchAllocations() - before) / (double(s.iterations()) * 1e6);
    s.counters["ns/call"] = benchmark::Counter(1e6 * double(s.iterations()),
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
void BM_ReceiverFetch_Raw(benchmark::State& s) {
    FetchLoop(s, false);
}
void BM_ReceiverFetch_Host(benchmark::State& s) {
    FetchLoop(s, true);
}
BENCHMARK(BM_ReceiverFetch_Raw)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReceiverFetch_Host)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
