// Bundle open (read + full validation) and a pass over every payload, against reading the
// same file with plain fread and the same pass, in the same run. The file is read once
// before timing, so both sides read from a warm file cache.
#include "engine/content/BundleFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace {

// Writes one bundle of 256 entries of 256 KB to the temp directory and times reading it back.
// BundlePath builds the file on its first call, which each benchmark makes outside its timed loop,
// and later calls return the same path. The plain read and the bundle reader both pass their bytes
// through Fold, so the two differ in how the data is reached and not in what is done with it. The
// lookup benchmark keeps one reader open and measures Find alone.
constexpr size_t kEntrySize = 256 * 1024;
constexpr size_t kEntries = 256; // 64 MB of payload

const std::string& BundlePath() {
    static const std::string path = [] {
        const std::string p = (std::filesystem::temp_directory_path() / "kalvora-bench-64mb.bundle").string();
        engine::BundleWriter w;
        std::vector<uint8_t> payload(kEntrySize);
        // The fixed seed gives the same payload bytes in every run of the program.
        std::mt19937 rng(7);
        for (size_t i = 0; i < kEntries; ++i) {
            for (auto& b : payload)
                b = static_cast<uint8_t>(rng());
            w.Add("assets/bench/entry" + std::to_string(i) + ".bytes", "TextAsset", payload);
        }
        if (!w.WriteToFile(p)) std::abort();
        return p;
    }();
    // The 64 MB file goes when the program ends.
    static const struct Remover {
        // Statics are destroyed in reverse order, so path is still alive here. The error_code
        // overload keeps a failed removal from throwing out of a destructor.
        ~Remover() {
            std::error_code ec;
            std::filesystem::remove(path, ec);
        }
    } remover;
    return path;
}

// XORs eight bytes at a time, then the tail byte by byte: for 20 bytes it takes words at 0 and 8,
// then bytes 16 to 19. The memcpy allows data of any alignment.
uint64_t Fold(const uint8_t* data, size_t size) {
    uint64_t acc = 0;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t w;
        std::memcpy(&w, data + i, 8);
        acc ^= w;
    }
    for (; i < size; ++i)
        acc ^= data[i];
    return acc;
}

void BM_PlainFreadBaseline(benchmark::State& state) {
    const std::string& path = BundlePath();
    const size_t size = std::filesystem::file_size(path);
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        // This form of new leaves the bytes uninitialised, so the baseline does not pay for a zero
        // fill.
        std::unique_ptr<uint8_t[]> buffer(new uint8_t[size]);
        const size_t got = std::fread(buffer.get(), 1, size, f);
        std::fclose(f);
        benchmark::DoNotOptimize(Fold(buffer.get(), got));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}

void BM_BundleOpenAndReadAll(benchmark::State& state) {
    const std::string& path = BundlePath();
    const size_t size = std::filesystem::file_size(path);
    for (auto _ : state) {
        auto reader = engine::BundleReader::Open(path);
        if (!reader) {
            state.SkipWithError("open failed");
            break;
        }
        uint64_t acc = 0;
        for (const engine::BundleEntry& e : reader->Entries()) {
            auto p = reader->Payload(e);
            acc ^= Fold(p.data(), p.size());
        }
        benchmark::DoNotOptimize(acc);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}

void BM_BundleLookupByFileName(benchmark::State& state) {
    // Static, so repeated calls of this function by the library reuse one open reader.
    static auto reader = engine::BundleReader::Open(BundlePath());
    size_t i = 0;
    const std::string names[] = {"entry7.bytes", "Assets/Bench/Entry200.bytes", "ENTRY31.BYTES",
                                 "missing.bytes"};
    // The mask 3 cycles through the four names, so the table must keep exactly four. The last one
    // matches no entry and times a miss.
    for (auto _ : state)
        benchmark::DoNotOptimize(reader->Find(names[i++ & 3]));
}

} // namespace

BENCHMARK(BM_PlainFreadBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BundleOpenAndReadAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BundleLookupByFileName);
BENCHMARK_MAIN();
