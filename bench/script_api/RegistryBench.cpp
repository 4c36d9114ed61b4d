// The registry's cost, as "Register lua type cost time" measures it at every start of the
// scripts: the complete registry against only the first milestone's classes (the framework's
// core and asset classes: AssetID, Scheduler, AssetManager and the pools, with their singleton
// bases), both into a fresh started Lua state; the baseline is starting the state alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "lua/LuaFileReader.h"
#include "lua/LuaState.h"
#include "script_api/AssetWraps.h"
#include "script_api/CoreWraps.h"
#include "script_api/LuaBind.h"
#include "script_api/LuaBinder.h"
#include "support/CountingNew.h"

namespace {

using namespace Kalvora;

enum class Registry { None, FirstMilestone, Complete };

void FirstMilestone(LuaState& s) {
    LuaBind::OpenModule(s, "");
    Kalvora_AssetIDWrap::Register(s);
    Kalvora_SchedulerWrap::Register(s);
    Kalvora_AssetManagerWrap::Register(s);
    Kalvora_AssetBundleFileInfoWrap::Register(s);
    Kalvora_ScriptablePoolWrap::Register(s);
    Kalvora_PrefabPoolWrap::Register(s);
    Kalvora_GameObjectPoolWrap::Register(s);
    Kalvora_SpritePoolWrap::Register(s);
    Kalvora_TexturePoolWrap::Register(s);
    Kalvora_InstantiateQueueWrap::Register(s);
    LuaBind::OpenModule(s, "Kalvora");
    Kalvora_Singleton_Kalvora_ScriptablePoolWrap::Register(s);
    Kalvora_Singleton_Kalvora_PrefabPoolWrap::Register(s);
    Kalvora_Singleton_Kalvora_GameObjectPoolWrap::Register(s);
    Kalvora_Singleton_Kalvora_SpritePoolWrap::Register(s);
    Kalvora_Singleton_Kalvora_TexturePoolWrap::Register(s);
    LuaBind::CloseModule(s);
    LuaBind::CloseModule(s);
}

void BM_Register(benchmark::State& st) {
    const auto registry = static_cast<Registry>(st.range(0));
    auto scripts = (std::filesystem::path(KALVORA_SOURCE_ROOT) / "src/lua/scripts").lexically_normal();
    LuaPlainFileReader reader(std::vector<std::string>{scripts.string()});
    LuaFileReader::Install(&reader);
    {
        kalvora::bench::AllocationCounter allocations(st);
        for (auto _ : st) {
            auto state = std::make_unique<LuaState>();
            state->Start();
            state->LuaSetTop(0);
            if (registry == Registry::FirstMilestone) FirstMilestone(*state);
            if (registry == Registry::Complete) LuaBinder::Bind(*state);
            benchmark::DoNotOptimize(state.get());
        }
    }
    LuaFileReader::Install(nullptr);
    st.SetLabel(registry == Registry::None       ? "state alone"
                : registry == Registry::Complete ? "complete"
                                                 : "first milestone");
}
BENCHMARK(BM_Register)
    ->Arg(int(Registry::None))
    ->Arg(int(Registry::FirstMilestone))
    ->Arg(int(Registry::Complete))
    ->Unit(benchmark::kMillisecond);

} // namespace
