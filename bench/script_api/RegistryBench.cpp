// The registry's cost: a new state filled with the whole script surface, against the same
// state with only the first milestone's classes (the engine's base classes, the framework
// core, asset and network classes), and against a bare started state (the cost both include).
#include "engine/runtime/World.h"
#include "lua/LuaFileReader.h"
#include "script_api/AssetWraps.h"
#include "script_api/CoreWraps.h"
#include "script_api/EngineWraps.h"
#include "script_api/LuaBinder.h"
#include "script_api/NetWraps.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

using namespace Kalvora;

namespace {

struct Scripts {
    Scripts() {
        auto dir = (std::filesystem::path(KALVORA_SOURCE_ROOT) / "src/lua/scripts").lexically_normal();
        reader = std::make_unique<LuaPlainFileReader>(std::vector<std::string>{dir.string()});
        LuaFileReader::Install(reader.get());
        engine::World::Create();
    }
    ~Scripts() {
        engine::World::Destroy();
        LuaFileReader::Install(nullptr);
    }
    std::unique_ptr<LuaPlainFileReader> reader;
};

void FirstMilestone(LuaState& s) {
    LuaBind::OpenModule(s, "");
    Engine_GameObjectWrap::Register(s);
    Engine_ComponentWrap::Register(s);
    Engine_BehaviourWrap::Register(s);
    Engine_TransformWrap::Register(s);
    Engine_ScriptableObjectWrap::Register(s);
    Kalvora_AssetIDWrap::Register(s);
    Kalvora_SchedulerWrap::Register(s);
    Kalvora_SignalHandleWrap::Register(s);
    Kalvora_AssetManagerWrap::Register(s);
    Kalvora_AssetBundleFileInfoWrap::Register(s);
    Kalvora_StreamingAssetsWrap::Register(s);
    Kalvora_ScriptablePoolWrap::Register(s);
    Kalvora_PrefabPoolWrap::Register(s);
    Kalvora_GameObjectPoolWrap::Register(s);
    Kalvora_SpritePoolWrap::Register(s);
    Kalvora_TexturePoolWrap::Register(s);
    Kalvora_MaterialPoolWrap::Register(s);
    Kalvora_InstantiateQueueWrap::Register(s);
    Kalvora_NetClientWrap::Register(s);
    LuaBind::CloseModule(s);
}

// 0: a bare started state; 1: the first milestone's classes; 2: the whole registry.
void Registry(benchmark::State& st) {
    Scripts scripts;
    for (auto _ : st) {
        LuaState s;
        s.Start();
        if (st.range(0) == 1) FirstMilestone(s);
        if (st.range(0) == 2) LuaBinder::Bind(s);
        benchmark::DoNotOptimize(s.L());
    }
}
BENCHMARK(Registry)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
