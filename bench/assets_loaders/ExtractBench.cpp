// First-start extraction and the pooled raw-image loader:
// - extraction throughput of one archive (10 files of 1 MB, 1,000 files of 1 KB) through
//   UnzipFile, against libzip reading the same entries into memory, and into plain files;
// - the longest frame while UnzipAssetBundle extracts six such archives, two a frame;
// - an identity switch of Kalvora::LoadRawImage between two pooled textures, against the
//   bare TexturePool Load + Free of the same textures (time and heap allocations).
#include <benchmark/benchmark.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assets/AssetManager.h"
#include "assets/AssetPools.h"
#include "assets/LoadRawImage.h"
#include "assets/ReferenceDict.h"
#include "assets/StreamingAssets.h"
#include "assets/UnzipAssetBundle.h"
#include "core/Scheduler.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/ContentBuilder.h"
#include "engine/content/Files.h"
#include "engine/content/Paths.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/PlayerActivity.h"
#include "engine/runtime/World.h"
#include "engine/support/Console.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIObject.h"
#include "support/CountingNew.h"

using kalvora::bench::AllocationCounter;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 32.0f;

// A world with the scheduler and a package and data folder of its own.
struct Env {
    fs::path root;
    explicit Env(const std::string& tag) {
        if (engine::World::TryCurrent()) engine::World::Destroy();
        engine::Console::Reset();
        root =
            fs::temp_directory_path() / ("kalvora-loaders-bench-" + tag + "-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "package");
        fs::create_directories(root / "data");
        engine::AppPaths::SetStreamingAssetsPath((root / "package").string());
        engine::AppPaths::SetPersistentDataPath((root / "data").string());
        engine::JavaHost::Reset();
        engine::PlayerActivity::Reset();
        Kalvora::StreamingAssets::Reset();
        engine::World::Create();
        Kalvora::Scheduler::EnsureInstance();
    }
    ~Env() {
        Kalvora::AssetPools::ResetForTest();
        ::ReferenceDict::ResetForTest();
        Kalvora::AssetManager::ResetForTest();
        engine::AssetBundle::WaitForPendingReads(std::chrono::seconds(5));
        engine::AssetBundle::UnloadAllAssetBundles(true);
        Kalvora::StreamingAssets::Reset();
        engine::JavaHost::Reset();
        engine::World::Destroy();
        engine::AppPaths::Reset();
        engine::Console::Reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::string Package(const std::string& name) const { return (root / "package" / name).string(); }
    static void Frame() { engine::World::Current().Step(kDt); }
};

// An archive of `files` deflated entries of `size` bytes each (varied content); its bytes.
int64_t MakeArchive(const std::string& path, int files, size_t size, std::vector<std::string>& keep) {
    int code = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    keep.reserve(keep.size() + files);
    for (int i = 0; i < files; ++i) {
        std::string content(size, '\0');
        uint32_t x = 2463534242u + uint32_t(i);
        for (auto& c : content) {
            x ^= x << 13, x ^= x >> 17, x ^= x << 5;
            c = char('a' + (x % 16)); // compressible, not trivially
        }
        keep.push_back(std::move(content));
        const std::string name = "AssetBundle/d/f" + std::to_string(i) + ".bundle";
        zip_file_add(z, name.c_str(), zip_source_buffer(z, keep.back().data(), keep.back().size(), 0), 0);
    }
    zip_close(z);
    return int64_t(files) * int64_t(size);
}

void ExtractArgs(benchmark::internal::Benchmark* b) {
    b->Args({10, 1 << 20})->Args({1000, 1 << 10})->Unit(benchmark::kMillisecond)->UseRealTime();
}

void BM_Extract_UnzipFile(benchmark::State& state) {
    Env env("unzip");
    std::vector<std::string> keep;
    const auto bytes = MakeArchive(env.Package("a.zip"), int(state.range(0)), size_t(state.range(1)), keep);
    const std::string out = (env.root / "data/AssetCache").string();
    fs::create_directories(out + "/d");
    for (auto _ : state) {
        bool ok = false;
        UnzipAssetBundle::UnzipFile(env.Package("a.zip"), out, "", ok);
        if (!ok) state.SkipWithError("extraction failed");
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_Extract_UnzipFile)->Apply(ExtractArgs);

// Baseline: libzip reads every entry into memory through the same 2048-byte buffer.
void BM_Extract_LibzipToMemory(benchmark::State& state) {
    Env env("libzip");
    std::vector<std::string> keep;
    const auto bytes = MakeArchive(env.Package("a.zip"), int(state.range(0)), size_t(state.range(1)), keep);
    std::vector<uint8_t> memory;
    uint8_t buffer[2048];
    for (auto _ : state) {
        int code = 0;
        zip_t* z = zip_open(env.Package("a.zip").c_str(), ZIP_RDONLY, &code);
        const zip_int64_t n = zip_get_num_entries(z, 0);
        for (zip_int64_t i = 0; i < n; ++i) {
            zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
            memory.clear();
            for (zip_int64_t r; (r = zip_fread(f, buffer, sizeof buffer)) > 0;)
                memory.insert(memory.end(), buffer, buffer + r);
            zip_fclose(f);
            benchmark::DoNotOptimize(memory.data());
        }
        zip_discard(z);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_Extract_LibzipToMemory)->Apply(ExtractArgs);

// A second baseline: libzip with plain files written in place (no temporary name, no checks),
// to tell the file system's share from ours.
void BM_Extract_LibzipToFiles(benchmark::State& state) {
    Env env("files");
    std::vector<std::string> keep;
    const auto bytes = MakeArchive(env.Package("a.zip"), int(state.range(0)), size_t(state.range(1)), keep);
    const std::string out = (env.root / "data/AssetCache").string();
    fs::create_directories(out + "/d");
    uint8_t buffer[2048];
    for (auto _ : state) {
        int code = 0;
        zip_t* z = zip_open(env.Package("a.zip").c_str(), ZIP_RDONLY, &code);
        const zip_int64_t n = zip_get_num_entries(z, 0);
        for (zip_int64_t i = 0; i < n; ++i) {
            std::string name = zip_get_name(z, zip_uint64_t(i), 0);
            name.erase(0, 12); // "AssetBundle/"
            std::FILE* file = std::fopen((out + "/" + name).c_str(), "wb");
            zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
            for (zip_int64_t r; (r = zip_fread(f, buffer, sizeof buffer)) > 0;)
                std::fwrite(buffer, 1, size_t(r), file);
            zip_fclose(f);
            std::fclose(file);
        }
        zip_discard(z);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_Extract_LibzipToFiles)->Apply(ExtractArgs);

// Six archives through the frame step; the longest frame and the whole run.
void BM_Extract_LongestFrame(benchmark::State& state) {
    Env env("frames");
    std::vector<std::string> keep;
    std::string list;
    for (int a = 0; a < 6; ++a) {
        const std::string name = std::to_string(a) + ".zip";
        MakeArchive(env.Package(name), int(state.range(0)), size_t(state.range(1)), keep);
        list += name + " AssetBundle/d/f0.bundle\n";
    }
    engine::Files::WriteAllText(env.Package("zip_list.txt"), list);
    double longest = 0;
    for (auto _ : state) {
        fs::remove_all(env.root / "data/AssetCache");
        bool done = false;
        UnzipAssetBundle unzip;
        unzip.Start([&] { done = true; });
        while (!done) {
            const auto start = Clock::now();
            Env::Frame();
            longest =
                std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    }
    state.counters["longest_frame_ms"] = longest;
}
BENCHMARK(BM_Extract_LongestFrame)->Apply(ExtractArgs)->Iterations(3);

// Two pooled 64 x 64 textures, each held once for the whole run so that every load is a hit.
struct TextureEnv : Env {
    std::shared_ptr<engine::Texture> held[2];
    bool ok = false;
    TextureEnv() : Env("textures") {
        const auto content = root / "content";
        fs::create_directories(content / "tex");
        engine::Texture2D picture(64, 64);
        picture.Apply();
        const auto png = picture.EncodeToPNG();
        engine::Files::WriteAllBytes((content / "tex/a.png").string(), png);
        engine::Files::WriteAllBytes((content / "tex/b.png").string(), png);
        engine::Files::WriteAllText((content / "description.json").string(),
                                    R"({"bundles": [{"name": "tex", "files": ["tex/*"]}]})");
        engine::ContentBuildOptions o;
        o.contentFolder = content.string();
        o.descriptionPath = (content / "description.json").string();
        o.packageFolder = (root / "package").string();
        if (!engine::ContentBuilder::Build(o).ok) return;
        auto manifest = Kalvora::AssetManager::LoadLocalManifest("AssetBundle");
        for (int i = 0; i < 2000 && manifest && manifest->keepWaiting(); ++i) {
            Frame();
            engine::AssetBundle::WaitForPendingReads(std::chrono::seconds(5));
        }
        Kalvora::AssetManager::SetIgnoreHashCheck(true);
        for (int t = 0; t < 2; ++t) {
            Kalvora::TexturePool::Instance().Load(
                Id(t), [this, t](const std::shared_ptr<engine::Texture>& x) { held[t] = x; }, true);
            for (int i = 0; i < 2000 && !held[t]; ++i) {
                Frame();
                engine::AssetBundle::WaitForPendingReads(std::chrono::seconds(5));
            }
        }
        ok = held[0] && held[1];
    }
    static Kalvora::AssetID Id(int t) { return Kalvora::AssetID("tex", t ? "b.png" : "a.png"); }
};

void BM_LoadRawImage_Switch(benchmark::State& state) {
    TextureEnv env;
    if (!env.ok) {
        state.SkipWithError("textures did not load");
        return;
    }
    auto* image = engine::CreateUIObject("Picture")->AddComponent<engine::RawImage>();
    auto* loader = image->gameObject()->AddComponent<Kalvora::LoadRawImage>();
    loader->SetIsSync(true);
    const Kalvora::AssetID ids[2] = {TextureEnv::Id(0), TextureEnv::Id(1)};
    int t = 0;
    {
        AllocationCounter allocs(state, "allocs_per_switch");
        for (auto _ : state) {
            t ^= 1;
            loader->SetAsset(ids[t]);
        }
    }
    if (image->texture() != env.held[t].get()) state.SkipWithError("the switch did not show the texture");
}
BENCHMARK(BM_LoadRawImage_Switch);

// Baseline: the same hold-one-at-a-time pattern straight on the pool.
void BM_TexturePool_LoadFree(benchmark::State& state) {
    TextureEnv env;
    if (!env.ok) {
        state.SkipWithError("textures did not load");
        return;
    }
    auto& pool = Kalvora::TexturePool::Instance();
    const Kalvora::AssetID ids[2] = {TextureEnv::Id(0), TextureEnv::Id(1)};
    std::shared_ptr<engine::Texture> current;
    int t = 0;
    {
        AllocationCounter allocs(state, "allocs_per_switch");
        for (auto _ : state) {
            t ^= 1;
            if (current) pool.Free(current, false);
            current.reset();
            pool.Load(
                ids[t], [&current](const std::shared_ptr<engine::Texture>& x) { current = x; }, true);
        }
    }
    if (current) pool.Free(current, false);
}
BENCHMARK(BM_TexturePool_LoadFree);

} // namespace
