// The script host against plain baselines in the same run:
//   Startup: from the root's creation to "main.lua" done over a small content set, against
//            a bare state created, started and running the same main from memory.
//   FrameStep: the root's per-frame step (collect step, an empty "GameUpdate", the font
//            helper), against a raw protected call of an empty Lua function.
//   ScriptLoads: 1,000 scripts of 4 KiB in 10 bundles read through the loader and chunk
//            loaded, against chunk loading the same bytes from memory.
//   Cache: UtilGame.CacheData and GetCacheData from a script over 1,000 keys, against a Lua
//            table set and get of the same keys.
//   Md5File: MD5.GetMD5FromFile of 1 MB and 100 MB, against reading the file into memory.
//   CharacterCount / Substring: StringUtil over texts of 10, 10^3 and 10^5 characters,
//            against a hand-written loop over the UTF-8 bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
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
#include "host/HostSurface.h"
#include "host/LuaBundleLoader.h"
#include "host/ScriptUtilities.h"
#include "lua/LuaFileReader.h"
#include "lua/LuaState.h"
#include "script_api/LuaBinder.h"

namespace fs = std::filesystem;
using namespace Kalvora;

namespace {

// Host operations are timed beside barer counterparts, so the gap shows what the host adds.
// Package writes scripts, builds them into bundles and points the application paths at the result;
// WorldScope makes the world whose steps drive start-up and manifest loading. BoundState needs
// neither: it starts a Lua state that reads its scripts through MemoryReader. All three change
// process-wide state, so each benchmark holds them as locals. Package is declared ahead of
// WorldScope, so the world is gone before the files it reads are deleted.
const std::string kMain = "n = 0\nfunction GameUpdate() end\n";

// The folders must exist first, because opening a stream does not create them. The temporary
// stream closes at the end of its statement, so the text has left the stream's buffer on return.
void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The root comes from a build macro, so the source tree has to be present when the benchmarks run.
std::string StartScripts() {
    return (fs::path(KALVORA_SOURCE_ROOT) / "src/lua/scripts").lexically_normal().string();
}

// A package under a fresh temporary folder; `scripts` more script files of `size` bytes
// spread over `bundles` script bundles.
struct Package {
    fs::path root;
    // Names without folder or extension, such as "m13", the form handed to the loader's ReadFile.
    std::vector<std::string> modules;
    std::vector<std::vector<uint8_t>> sources;

    Package(int scripts, int bundles, size_t size) {
        // The process id keeps parallel runs apart. Within one process each Package uses the same
        // folder and clears it first, so two must not be alive at once.
        root = fs::temp_directory_path() / ("kalvora-hostbench-" + std::to_string(::getpid()));
        fs::remove_all(root);
        WriteText(root / "content/main/main.lua", kMain);
        // The start scripts' entry names the folder from StartScripts, which lies outside this
        // package's own content folder.
        std::string desc = R"({"scripts": [{"folder": "main", "bundle": "luajit/main"}, {"folder": ")" +
                           StartScripts() + R"(", "bundle": "luajit/kalvora"})";
        // Two entries are already in the list, so each addition can begin with a comma. Bundle 0
        // adds folder "s0" as "luajit/s0".
        for (int b = 0; b < bundles; ++b)
            desc += R"(, {"folder": "s)" + std::to_string(b) + R"(", "bundle": "luajit/s)" +
                    std::to_string(b) + "\"}";
        desc += "]}";
        for (int i = 0; i < scripts; ++i) {
            std::string text = "local t = {}\n";
            // Each padding line stores the current length, which keeps the lines different and the
            // Lua valid. For a size of 64 the text grows from 13 to 44 to 75 bytes, and the return
            // line makes it 84, so size is a lower bound.
            while (text.size() < size)
                text += "t[#t + 1] = " + std::to_string(text.size()) + " -- padding line\n";
            text += "return t\n";
            std::string module = "m" + std::to_string(i);
            // Scripts go round the bundles in turn: with 10 bundles, script 13 becomes s3/m13.lua.
            // The remainder needs at least one bundle whenever there are scripts.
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
        // A failed build throws the first error, so nothing is timed on an incomplete package.
        if (!result.ok) throw std::runtime_error(result.errors.empty() ? "build failed" : result.errors[0]);
        fs::create_directories(root / "data");
        // The paths are global and are set once the build has succeeded, so a Package must be
        // complete before anything looks up bundles or data through them.
        engine::AppPaths::SetStreamingAssetsPath((root / "package").string());
        engine::AppPaths::SetPersistentDataPath((root / "data").string());
    }
    ~Package() {
        // The error code overload reports a failed removal without throwing, since an exception
        // leaving a destructor would end the program.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

struct WorldScope {
    WorldScope() {
        // Echo depends on the variable being set at all; an empty value turns it on too.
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
        // The world goes first, so its objects are gone before the bundles they may use are
        // unloaded.
        engine::World::Destroy();
        engine::AssetBundle::UnloadAllAssetBundles(true);
        AssetManager::ResetForTest();
        ChannelAgentHost::Uninstall();
        engine::Console::ClearCapture();
    }
    void Step() {
        // 1/32 of a second is exact in binary, so 32 steps add up to one second without rounding.
        engine::World::Current().Step(1.0f / 32.0f);
        engine::Console::ClearCapture();
    }
};

// This just registers scene 0 and the function that creates the root object. LoadScene(0) has to
// follow before a root can appear.
void BootScene() {
    engine::SceneManager::SetBuildScene(
        0, "Boot", [](engine::Scene&) { engine::GameObject::Create("GameRoot")->AddComponent<GameRoot>(); });
}

// Each iteration starts with the scene load already requested, by the call above the loop or by
// the paused part of the previous iteration. The timed part is therefore the frames up to the end
// of start-up.
void BM_Startup_Root(benchmark::State& st) {
    Package package(4, 1, 512);
    WorldScope world;
    BootScene();
    engine::SceneManager::LoadScene(0);
    for (auto _ : st) {
        int frames = 0;
        // A failure or 1,000 frames, 31.25 seconds of world time, also ends the wait, so a stuck
        // start-up cannot hang the run.
        do {
            world.Step();
        } while (!GameRoot::StartupDone() && !GameRoot::StartupFailed() && ++frames < 1000);
        if (!GameRoot::StartupDone()) {
            st.SkipWithError(("start-up did not finish: " + GameRoot::StartupError()).c_str());
            // SkipWithError does not leave the loop by itself, so the break is needed.
            break;
        }
        st.PauseTiming();
        // A cold start each time: no root, no bundle open.
        engine::Object::Destroy(GameRoot::Instance()->gameObject());
        // This step gives the destroyed root a frame to go in before its bundles are unloaded
        // beneath it.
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
    // Names work with or without the extension, so "main" and "main.lua" both give kMain. Other
    // names are read from the start scripts folder, and a file that cannot be opened gives
    // nullopt, which keeps it distinct from an empty one.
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
    // The reader is installed by raw pointer, so it has to stay alive until the null install after
    // the loop.
    LuaFileReader::Install(&reader);
    for (auto _ : st) {
        // The state lives inside the iteration, so closing it counts in the time as well.
        LuaState state;
        state.Start();
        state.DoFile("main.lua");
        benchmark::DoNotOptimize(state.GetFunction("GameUpdate"));
    }
    LuaFileReader::Install(nullptr);
    engine::Console::ClearCapture();
}
BENCHMARK(BM_Startup_BareState)->Unit(benchmark::kMillisecond);

// Start-up is driven to its end through world steps before timing. The loop then calls FrameStep
// directly, which leaves the rest of a world step out of the measurement.
void BM_FrameStep_Root(benchmark::State& st) {
    Package package(1, 1, 64);
    WorldScope world;
    BootScene();
    engine::SceneManager::LoadScene(0);
    // The instance is tested along with the flag, because a root has to exist before its FrameStep
    // can be called.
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
    // luaL_ref pops the function and keeps it in the registry, so the loop fetches it by number
    // and pays for no global name look-up.
    int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    for (auto _ : st) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        // No arguments and no results: the call consumes the function, so the stack is level after
        // each iteration.
        lua_pcall(L, 0, 0, 0);
    }
    lua_close(L);
}
BENCHMARK(BM_FrameStep_RawCall);

constexpr int kScripts = 1000;

void BM_ScriptLoads_Loader(benchmark::State& st) {
    Package package(kScripts, 10, 4096);
    WorldScope world;
    // Set ahead of the manifest request, so the setting is in force for the whole load.
    AssetManager::SetIgnoreHashCheck(true);
    auto wait = AssetManager::LoadLocalManifest("AssetBundle");
    // The request moves forward with world steps. A null wait skips the loop, and 100 steps is the
    // limit.
    for (int i = 0; i < 100 && wait && wait->keepWaiting(); ++i)
        world.Step();
    LuaBundleLoader loader;
    // The load table is set up after the manifest wait and before the first ReadFile.
    loader.SetupLoadTable();
    lua_State* L = luaL_newstate();
    for (auto _ : st) {
        for (const auto& module : package.modules) {
            auto bytes = loader.ReadFile(module);
            // The chunk is loaded but never run, so the time covers reading and loading alone.
            if (!bytes || luaL_loadbuffer(L, reinterpret_cast<const char*>(bytes->data()), bytes->size(),
                                          module.c_str()) != 0) {
                st.SkipWithError("a script did not load");
                break;
            }
            // A successful load pushes one function; without this pop 1,000 of them would pile up
            // on the stack in each iteration.
            lua_pop(L, 1);
        }
    }
    st.SetItemsProcessed(st.iterations() * kScripts);
    lua_close(L);
}
BENCHMARK(BM_ScriptLoads_Loader)->Unit(benchmark::kMillisecond);

// Baseline: the same bytecode chunk loaded from memory.
void BM_ScriptLoads_Memory(benchmark::State& st) {
    // The arguments match the loader benchmark, so both load the same generated scripts.
    Package package(kScripts, 10, 4096);
    // Filled through the loader, so these are the bytes the bundles deliver and not the source
    // text. The vectors own their data and outlive the world in the scope below.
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

// --- utilities ---

// A started state with the host's surfaces bound, and 1,000 keys in the global "keys".
struct BoundState {
    // Declared before the state, so the reader is still alive whenever the state asks for a file.
    MemoryReader reader;
    std::unique_ptr<LuaState> state;
    BoundState() {
        // The reader has to be in place before Start, which loads its start script through it. The
        // stack is then emptied so that Bind begins from a known level.
        LuaFileReader::Install(&reader);
        InstallHostSurfaces();
        state = std::make_unique<LuaState>();
        state->Start();
        state->LuaSetTop(0);
        LuaBinder::Bind(*state);
        // The key strings are built once here, so neither cache benchmark times their
        // concatenation.
        state->DoString("keys = {} for i = 1, 1000 do keys[i] = 'key' .. i end");
    }
    ~BoundState() {
        // The state is closed while its reader is still installed; only then is the reader
        // withdrawn.
        state.reset();
        LuaFileReader::Install(nullptr);
        engine::Console::ClearCapture();
    }
};

void BM_Cache_UtilGame(benchmark::State& st) {
    BoundState b;
    // The loops run inside Lua, so C++ enters the script once per iteration. Locals hold the two
    // functions and the key table, which keeps name look-ups out of the loops. The sum, 500500
    // when each value comes back, makes use of what was read.
    b.state->DoString(R"(
        function run()
            local C, G, k = UtilGame.CacheData, UtilGame.GetCacheData, keys
            for i = 1, 1000 do C(k[i], i) end
            local s = 0
            for i = 1, 1000 do s = s + G(k[i]) end
            return s
        end)");
    // Declared after b, so the function handle is released before its state closes.
    LuaFunction run = b.state->GetFunction("run");
    for (auto _ : st)
        benchmark::DoNotOptimize(run.Call<double>());
    // One run makes 1,000 writes and 1,000 reads.
    st.SetItemsProcessed(st.iterations() * 2000);
}
BENCHMARK(BM_Cache_UtilGame);

void BM_Cache_LuaTable(benchmark::State& st) {
    BoundState b;
    // The table sits outside run and survives between calls, so the first call inserts the keys
    // and later ones overwrite them without growing it.
    b.state->DoString(R"(
        local t = {}
        function run()
            local k = keys
            for i = 1, 1000 do t[k[i]] = i end
            local s = 0
            for i = 1, 1000 do s = s + t[k[i]] end
            return s
        end)");
    LuaFunction run = b.state->GetFunction("run");
    for (auto _ : st)
        benchmark::DoNotOptimize(run.Call<double>());
    st.SetItemsProcessed(st.iterations() * 2000);
}
BENCHMARK(BM_Cache_LuaTable);

// A temporary file of exactly the given size, removed on destruction. The name holds just the
// process id, so one instance at a time may exist.
struct BigFile {
    fs::path path;
    explicit BigFile(int64_t bytes) {
        path = fs::temp_directory_path() / ("kalvora-md5bench-" + std::to_string(::getpid()));
        std::ofstream out(path, std::ios::binary);
        std::string chunk(1 << 20, 'k');
        // Whole 1 MiB chunks are written until the rest is smaller, when min cuts the last write:
        // 2.5 MiB goes out as 1, 1 and 0.5. The remainder may then drop below zero, which ends the
        // loop.
        for (int64_t left = bytes; left > 0; left -= static_cast<int64_t>(chunk.size()))
            out.write(chunk.data(), static_cast<std::streamsize>(std::min<int64_t>(left, chunk.size())));
    }
    ~BigFile() {
        std::error_code ec;
        fs::remove(path, ec);
    }
};

void BM_Md5File_Digest(benchmark::State& st) {
    // The argument counts MiB: 100 becomes 104,857,600 bytes.
    BigFile file(st.range(0) << 20);
    for (auto _ : st)
        benchmark::DoNotOptimize(MD5::GetMD5FromFile(file.path.string()));
    st.SetBytesProcessed(st.iterations() * (st.range(0) << 20));
}
BENCHMARK(BM_Md5File_Digest)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_Md5File_ReadOnly(benchmark::State& st) {
    BigFile file(st.range(0) << 20);
    // Allocated once outside the loop, so the baseline times opening and reading, not memory
    // growth.
    std::vector<char> buffer(st.range(0) << 20);
    for (auto _ : st) {
        // Opened afresh each time, so every read begins at the start of the file.
        std::ifstream in(file.path, std::ios::binary);
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        benchmark::DoNotOptimize(buffer.data());
    }
    st.SetBytesProcessed(st.iterations() * (st.range(0) << 20));
}
BENCHMARK(BM_Md5File_ReadOnly)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

// Characters mixing one-, three- and four-byte forms.
std::string MixedText(int64_t characters) {
    // Five pieces take 1, 3, 1, 4 and 1 bytes and 1, 1, 1, 2 and 1 UTF-16 units. Ten characters
    // are thus 20 bytes and 12 units.
    const char* pieces[] = {"a", "中", "b", "😀", "c"};
    std::string text;
    for (int64_t i = 0; i < characters; ++i)
        text += pieces[i % 5];
    return text;
}

// What a careful hand version does: one pass over the bytes, counting lead bytes and the
// second unit of four-byte characters.
int32_t HandCount(std::string_view text) {
    int32_t units = 0;
    for (unsigned char c : text)
        units += ((c & 0xC0) != 0x80) + (c >= 0xF0);
    return units;
}

// Turns a UTF-16 unit index into a byte offset. The first loop stops just past the lead byte that
// reaches the unit, and the second skips the rest of that character. In "a中b" unit 2 stops at byte
// 2 and moves on to 4, where "b" starts. An index inside a surrogate pair gives the offset after
// the whole character, and one past the end gives the text's size.
size_t HandOffset(std::string_view text, int32_t unit) {
    size_t i = 0;
    for (int32_t u = 0; i < text.size() && u < unit; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) != 0x80) u += 1 + (c >= 0xF0);
    }
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
        ++i;
    return i;
}

void BM_CharacterCount_StringUtil(benchmark::State& st) {
    const std::string text = MixedText(st.range(0));
    for (auto _ : st)
        benchmark::DoNotOptimize(StringUtil::GetCharacterCount(text));
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_CharacterCount_StringUtil)->Arg(10)->Arg(1000)->Arg(100000);

void BM_CharacterCount_Hand(benchmark::State& st) {
    const std::string text = MixedText(st.range(0));
    for (auto _ : st)
        benchmark::DoNotOptimize(HandCount(text));
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_CharacterCount_Hand)->Arg(10)->Arg(1000)->Arg(100000);

void BM_Substring_StringUtil(benchmark::State& st) {
    const std::string text = MixedText(st.range(0));
    // Counted before timing. The arguments are a start and a length in units: 10 characters have
    // 12 units, so the piece starts at 3 and is 6 long.
    const int32_t units = StringUtil::GetCharacterCount(text);
    for (auto _ : st)
        benchmark::DoNotOptimize(StringUtil::Substring(text, units / 4, units / 2));
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_Substring_StringUtil)->Arg(10)->Arg(1000)->Arg(100000);

void BM_Substring_Hand(benchmark::State& st) {
    const std::string text = MixedText(st.range(0));
    const int32_t units = HandCount(text);
    for (auto _ : st) {
        // Both offsets are found by walking from the front. For 10 characters, units 3 and 9 give
        // bytes 5 and 15, so 10 bytes are copied.
        const size_t from = HandOffset(text, units / 4), to = HandOffset(text, units / 4 + units / 2);
        benchmark::DoNotOptimize(text.substr(from, to - from));
    }
    // Items are characters, neither bytes nor units, so the rates of both substring benchmarks
    // compare directly.
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_Substring_Hand)->Arg(10)->Arg(1000)->Arg(100000);

} // namespace

// Supplies main. The benchmarks register themselves during static initialisation, so they are
// known before it runs.
BENCHMARK_MAIN();
