// The script host against plain baselines in the same run:
//   Startup: from the root's creation to "main.lua" done over a small content set, against
//            a bare state created, started and running the same main from memory.
//   FrameStep: the root's per-frame step (collect step, an empty "GameUpdate", the font
//            helper), against a raw protected call of an empty Lua function.
//   ScriptLoads: 1,000 scripts of 4 KiB in 10 bundles read through the loader and chunk
//            loaded, against chunk loading the same bytes from memory.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "assets/AssetManager.h"
#include "assets/StreamingAssets.h"
#include "core/Scheduler.h"
#include "device/ChannelAgentHost.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/ContentBuilder.h"
#include "engine/content/Paths.h"
#include "engine/platform/PlayerActivity.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/support/Console.h"
#include "host/GameRoot.h"
#include "host/LuaBundleLoader.h"
#include "lua/LuaFileReader.h"
#include "lua/LuaState.h"

namespace fs = std::filesystem;
using namespace Kalvora;

namespace {

const std::string kMain = "n = 0\nfunction GameUpdate() end\n";

void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string StartScripts() {
    return (fs::path(KALVORA_SOURCE_ROOT) / "src/lua/scripts").lexically_normal().string();
}

// A package under a fresh temporary folder; `scripts` more script files of `size` bytes
// spread over `bundles` script bundles.
struct Package {
    fs::path root;
    std::vector<std::string> modules;
    std::vector<std::vector<uint8_t>> sources;

    Package(int scripts, int bundles, size_t size) {
        root = fs::temp_directory_path() / ("kalvora-hostbench-" + std::to_string(::getpid()));
        fs::remove_all(root);
        WriteText(root / "content/main/main.lua", kMain);
        std::string desc = R"({"scripts": [{"folder": "main", "bundle": "luajit/main"}, {"folder": ")" +
                           StartScripts() + R"(", "bundle": "luajit/kalvora"})";
        for (int b = 0; b < bundles; ++b)
            desc += R"(, {"folder": "s)" + std::to_string(b) + R"(", "bundle": "luajit/s)" +
                    std::to_string(b) + "\"}";
        desc += "]}";
        for (int i = 0; i < scripts; ++i) {
            std::string text = "local t = {}\n";
            while (text.size() < size)
                text += "t[#t + 1] = " + std::to_string(text.size()) + " -- padding line\n";
            text += "return t\n";
            std::string module = "m" + std::to_string(i);
            WriteText(root / "content" / ("s" + std::to_string(i % bundles)) / (module + ".lua"), text);
            modules.push_back(module);
            sources.emplace_back(text.begin(), text.end());
        }
        WriteText(root / "description.json", desc);
        engine::ContentBuildOptions o;
        o.contentFolder = (root / "content").string();
        o.descriptionPath = (root / "description.json").string();
        o.packageFolder = (root / "package").string();
        auto result = engine::ContentBuilder::Build(o);
        if (!result.ok) throw std::runtime_error(result.errors.empty() ? "build failed" : result.errors[0]);
        fs::create_directories(root / "data");
        engine::AppPaths::SetStreamingAssetsPath((root / "package").string());
        engine::AppPaths::SetPersistentDataPath((root / "data").string());
    }
    ~Package() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

struct WorldScope {
    WorldScope() {
        engine::Console::SetEcho(getenv("HOSTBENCH_ECHO") != nullptr);
        engine::Application::SetPlaying(true);
        engine::World::Create(std::make_shared<engine::ManualClock>());
        Scheduler::EnsureInstance();
        engine::PlayerActivity::Install();
        ChannelAgentHost::Install();
        StreamingAssets::Reset();
        AssetManager::ResetForTest();
    }
    ~WorldScope() {
        engine::World::Destroy();
        engine::AssetBundle::UnloadAllAssetBundles(true);
        AssetManager::ResetForTest();
        ChannelAgentHost::Uninstall();
        engine::Console::ClearCapture();
    }
    void Step() {
        engine::World::Current().Step(1.0f / 32.0f);
        engine::Console::ClearCapture();
    }
};

void BootScene() {
    engine::SceneManager::SetBuildScene(
        0, "Boot", [](engine::Scene&) { engine::GameObject::Create("GameRoot")->AddComponent<GameRoot>(); });
}

void BM_Startup_Root(benchmark::State& st) {
    Package package(4, 1, 512);
    WorldScope world;
    BootScene();
    engine::SceneManager::LoadScene(0);
    for (auto _ : st) {
        int frames = 0;
        do {
            world.Step();
        } while (!GameRoot::StartupDone() && !GameRoot::StartupFailed() && ++frames < 1000);
        if (!GameRoot::StartupDone()) {
            st.SkipWithError(("start-up did not finish: " + GameRoot::StartupError()).c_str());
            break;
        }
        st.PauseTiming();
        // A cold start each time: no root, no bundle open.
        engine::Object::Destroy(GameRoot::Instance()->gameObject());
        world.Step();
        engine::AssetBundle::UnloadAllAssetBundles(true);
        AssetManager::ResetForTest();
        engine::SceneManager::LoadScene(0);
        st.ResumeTiming();
    }
}
BENCHMARK(BM_Startup_Root)->Unit(benchmark::kMillisecond);

// Baseline: the same start script and main, from memory, on a bare state.
class MemoryReader : public LuaFileReader {
  public:
    std::optional<std::vector<uint8_t>> ReadFile(const std::string& name) override {
        std::string file = name.ends_with(".lua") ? name : name + ".lua";
        if (file == "main.lua") return std::vector<uint8_t>(kMain.begin(), kMain.end());
        std::ifstream in(fs::path(StartScripts()) / file, std::ios::binary);
        if (!in) return std::nullopt;
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
};

void BM_Startup_BareState(benchmark::State& st) {
    MemoryReader reader;
    LuaFileReader::Install(&reader);
    for (auto _ : st) {
        LuaState state;
        state.Start();
        state.DoFile("main.lua");
        benchmark::DoNotOptimize(state.GetFunction("GameUpdate"));
    }
    LuaFileReader::Install(nullptr);
    engine::Console::ClearCapture();
}
BENCHMARK(BM_Startup_BareState)->Unit(benchmark::kMillisecond);

void BM_FrameStep_Root(benchmark::State& st) {
    Package package(1, 1, 64);
    WorldScope world;
    BootScene();
    engine::SceneManager::LoadScene(0);
    for (int i = 0; i < 1000 && !(GameRoot::Instance() && GameRoot::StartupDone()); ++i)
        world.Step();
    GameRoot* root = GameRoot::Instance();
    if (!root || !GameRoot::StartupDone()) {
        st.SkipWithError(root ? ("start-up did not finish: " + GameRoot::StartupError()).c_str() : "no root");
        return;
    }
    for (auto _ : st)
        root->FrameStep();
}
BENCHMARK(BM_FrameStep_Root);

void BM_FrameStep_RawCall(benchmark::State& st) {
    lua_State* L = luaL_newstate();
    luaL_dostring(L, "function GameUpdate() end");
    lua_getglobal(L, "GameUpdate");
    int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    for (auto _ : st) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        lua_pcall(L, 0, 0, 0);
    }
    lua_close(L);
}
BENCHMARK(BM_FrameStep_RawCall);

constexpr int kScripts = 1000;

void BM_ScriptLoads_Loader(benchmark::State& st) {
    Package package(kScripts, 10, 4096);
    WorldScope world;
    AssetManager::SetIgnoreHashCheck(true);
    auto wait = AssetManager::LoadLocalManifest("AssetBundle");
    for (int i = 0; i < 100 && wait && wait->keepWaiting(); ++i)
        world.Step();
    LuaBundleLoader loader;
    loader.SetupLoadTable();
    lua_State* L = luaL_newstate();
    for (auto _ : st) {
        for (const auto& module : package.modules) {
            auto bytes = loader.ReadFile(module);
            if (!bytes || luaL_loadbuffer(L, reinterpret_cast<const char*>(bytes->data()), bytes->size(),
                                          module.c_str()) != 0) {
                st.SkipWithError("a script did not load");
                break;
            }
            lua_pop(L, 1);
        }
    }
    st.SetItemsProcessed(st.iterations() * kScripts);
    lua_close(L);
}
BENCHMARK(BM_ScriptLoads_Loader)->Unit(benchmark::kMillisecond);

// Baseline: the same bytecode chunk loaded from memory.
void BM_ScriptLoads_Memory(benchmark::State& st) {
    Package package(kScripts, 10, 4096);
    std::vector<std::vector<uint8_t>> chunks;
    {
        WorldScope world;
        AssetManager::SetIgnoreHashCheck(true);
        auto wait = AssetManager::LoadLocalManifest("AssetBundle");
        for (int i = 0; i < 100 && wait && wait->keepWaiting(); ++i)
            world.Step();
        LuaBundleLoader loader;
        loader.SetupLoadTable();
        for (const auto& module : package.modules)
            chunks.push_back(loader.ReadFile(module).value_or(std::vector<uint8_t>{}));
    }
    lua_State* L = luaL_newstate();
    for (auto _ : st) {
        for (const auto& s : chunks) {
            if (luaL_loadbuffer(L, reinterpret_cast<const char*>(s.data()), s.size(), "m") != 0) {
                st.SkipWithError("a script did not load");
                break;
            }
            lua_pop(L, 1);
        }
    }
    st.SetItemsProcessed(st.iterations() * kScripts);
    lua_close(L);
}
BENCHMARK(BM_ScriptLoads_Memory)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
