// Text generation and glyph look-up.
// - Generating N characters (10, 10^3, 10^5; wrapped lines of words) with the fixed-advance
//   face and with DejaVu Sans, against the plain baseline: a loop writing four vertices per
//   character into a reserved array. The counter "allocs" is heap allocations per
//   regeneration of the unchanged-length text after warm-up (the goal is 0).
// - Character info of glyphs already in the atlas, against a hash-map find over the same code
//   points.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/content/Files.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/TextGenerator.h"
#include "support/CountingNew.h"

namespace {

std::string Words(int64_t n) {
    static const char* kWords[] = {"lorem ", "ipsum ",       "dolor ",     "sit ",
                                   "amet, ", "consectetur ", "adipiscing "};
    std::string s;
    for (int i = 0; int64_t(s.size()) < n; ++i)
        s += kWords[i % 7];
    s.resize(size_t(n));
    return s;
}

std::shared_ptr<engine::Font> MakeFont(bool dejaVu) {
    if (!dejaVu) return engine::Font::CreateFixedAdvance("Fixed");
    auto program = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    auto bytes = engine::Files::ReadAllBytes((program / "Fonts" / "DejaVuSans.ttf").string());
    return engine::Font::CreateFromBytes(
        "DejaVu", std::make_shared<const std::vector<uint8_t>>(bytes ? *bytes : std::vector<uint8_t>{}));
}

void BM_Generate(benchmark::State& state, bool dejaVu) {
    auto font = MakeFont(dejaVu);
    const std::string text = Words(state.range(0));
    engine::TextGenerationSettings s;
    s.font = font.get();
    s.fontSize = 16;
    s.generationExtents = {400, 1e9f};
    engine::TextGenerator gen;
    gen.Populate(text, s); // warm: glyphs in the atlas, buffers sized
    gen.Invalidate();
    gen.Populate(text, s);
    long long allocs = 0, runs = 0;
    for (auto _ : state) {
        gen.Invalidate();
        const long long before = kalvora::bench::AllocationCount();
        gen.Populate(text, s);
        allocs += kalvora::bench::AllocationCount() - before;
        ++runs;
        benchmark::DoNotOptimize(gen.verts().data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["allocs"] = double(allocs) / double(runs ? runs : 1);
}
BENCHMARK_CAPTURE(BM_Generate, fixed, false)->Arg(10)->Arg(1000)->Arg(100000);
BENCHMARK_CAPTURE(BM_Generate, dejavu, true)->Arg(10)->Arg(1000)->Arg(100000);

void Push(std::vector<engine::UIVertex>& verts, const engine::Vector3& p, const engine::Color32& c,
          const engine::Vector2& uv) {
    engine::UIVertex& v = verts.emplace_back();
    v.position = p;
    v.color = c;
    v.uv0 = uv;
}

// Baseline: four vertices per character into a reserved array.
void BM_PlainQuads(benchmark::State& state) {
    const std::string text = Words(state.range(0));
    std::vector<engine::UIVertex> verts;
    verts.reserve(text.size() * 4);
    const engine::Color32 color(255, 255, 255, 255);
    for (auto _ : state) {
        verts.clear();
        float x = 0;
        for (char c : text) {
            const float x1 = x + 10.0f, y0 = float(c & 3);
            Push(verts, engine::Vector3(x, y0 + 8, 0), color, engine::Vector2(0, 1));
            Push(verts, engine::Vector3(x1, y0 + 8, 0), color, engine::Vector2(1, 1));
            Push(verts, engine::Vector3(x1, y0 - 2, 0), color, engine::Vector2(1, 0));
            Push(verts, engine::Vector3(x, y0 - 2, 0), color, engine::Vector2(0, 0));
            x = x1;
        }
        benchmark::DoNotOptimize(verts.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainQuads)->Arg(10)->Arg(1000)->Arg(100000);

constexpr int kLookups = 1000;

void BM_CharacterInfo(benchmark::State& state) {
    auto font = MakeFont(true);
    const std::string text = Words(kLookups);
    font->RequestCharactersInTexture(text, 16);
    engine::CharacterInfo info;
    for (auto _ : state) {
        for (char c : text)
            benchmark::DoNotOptimize(font->GetCharacterInfo(char32_t(c), info, 16));
        benchmark::DoNotOptimize(info);
    }
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_CharacterInfo);

// Baseline: a hash-map find of the same code points.
void BM_HashMapFind(benchmark::State& state) {
    const std::string text = Words(kLookups);
    std::unordered_map<char32_t, int> advances;
    for (char c : text)
        advances.emplace(char32_t(c), int(c) & 15);
    int sum = 0;
    for (auto _ : state) {
        for (char c : text) {
            auto it = advances.find(char32_t(c));
            sum += it == advances.end() ? 0 : it->second;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_HashMapFind);

} // namespace
