// Pushing host objects into a state and collecting them, against a raw userdata push with a
// metatable (the Lua C API floor) in the same run. Counters: ns per push and whether the
// object map is back at its baseline after a full collection.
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
    for (auto _ : s) {
        LuaPushObject(L, item);
        lua_pop(L, 1);
    }
}
BENCHMARK(BM_HostObjectPushCached);

} // namespace
