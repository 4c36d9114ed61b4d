// Translated and spaced texts against plain baselines in the same run:
//   LanguageSwitch: 1,000 translated labels rewritten by one announcement, against setting the
//                   same 1,000 texts by hand (time and allocations per text).
//   AddText: a rich text group cutting 1,000 characters into pieces (time, pieces made).
//   LetterSpacing / TextExpand: moving the glyphs of a 1,000-character label, against a bare
//                   loop moving the same vertices (allocations per rebuild once warm).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Font.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/FontUpdateTracker.h"
#include "engine/ui/MeshBuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"
#include "support/CountingNew.h"
#include "ui/FlowLayoutGroup.h"
#include "ui_visuals/I18N.h"
#include "ui_visuals/RichTextGroup.h"
#include "ui_visuals/TextI18N.h"
#include "ui_visuals/UITextSpacing.h"

using namespace engine;

namespace {

// Fixture for one run, owning the canvas and the font shared by its labels. Raw Text pointers
// handed out by Label are valid only while it lives.
struct TextWorld {
    TextWorld() {
        World::Create();
        Screen::SetResolution(1280, 720);
        canvas = CreateUIObject("Canvas");
        canvas->AddComponent<Canvas>();
        font = Font::CreateFixedAdvance("Fixed");
    }
    ~TextWorld() {
        // The translations are reset while the world and its listening labels still exist; the
        // world goes next, and the shared UI state after it.
        Kalvora::I18N::ResetForTest();
        World::Destroy();
        CanvasUpdate::ResetForTest();
        FontUpdateTracker::Reset();
        Kalvora::UIVertexListPool::ResetForTest();
    }
    // The default width leaves 20 units for each of 1,000 characters, so the long glyph label has
    // ample room on one line.
    Text* Label(const std::string& text, float width = 20000) {
        GameObject* go = CreateUIObject("Label", canvas->transform());
        dynamic_cast<RectTransform*>(go->transform())->SetSizeDelta({width, 50});
        auto* t = go->AddComponent<Text>();
        t->SetFont(font);
        t->SetFontSize(10);
        t->SetText(text);
        return t;
    }
    GameObject* canvas = nullptr;
    std::shared_ptr<Font> font;
};

// A catalogue translating "text i" (with an empty context, as the labels ask) to `prefix` i.
std::vector<uint8_t> Catalogue(int count, const std::string& prefix) {
    std::vector<std::pair<std::string, std::string>> entries{
        {"", "Content-Type: text/plain; charset=UTF-8\n"}};
    for (int i = 0; i < count; ++i)
        entries.emplace_back(std::string(1, '\x04') + "text " + std::to_string(i),
                             prefix + std::to_string(i));
    // Puts the empty header key first and the rest in byte order, so "text 10" comes before "text
    // 2".
    std::sort(entries.begin(), entries.end());
    const auto n = static_cast<uint32_t>(entries.size());
    // Header of 28 bytes plus 16 per entry for the two tables: 1,000 texts and the header entry
    // make 16,044 bytes. Header words not written below stay zero.
    std::vector<uint8_t> out(28 + 16 * size_t{n});
    auto put = [&](size_t at, uint32_t v) { std::memcpy(out.data() + at, &v, 4); };
    put(0, 0x950412de);
    put(8, n);
    put(12, 28);
    put(16, 28 + 8 * n);
    for (int table = 0; table < 2; ++table)
        for (uint32_t i = 0; i < n; ++i) {
            const std::string& s = table == 0 ? entries[i].first : entries[i].second;
            put(28 + (table == 0 ? 0 : 8 * n) + 8 * i, static_cast<uint32_t>(s.size()));
            // Taken before the string is appended, when the end of the buffer is where it will
            // start.
            put(28 + (table == 0 ? 0 : 8 * n) + 8 * i + 4, static_cast<uint32_t>(out.size()));
            out.insert(out.end(), s.begin(), s.end());
            out.push_back(0);
        }
    return out;
}

void BM_LanguageSwitch_TextI18N(benchmark::State& state) {
    TextWorld world;
    const auto ru = Catalogue(1000, "русский "), zh = Catalogue(1000, "中文 ");
    for (int i = 0; i < 1000; ++i) {
        Text* t = world.Label("");
        // The object is inactive while the component is added, so its text key is already set when
        // the object is activated.
        t->gameObject()->SetActive(false);
        t->gameObject()->AddComponent<Kalvora::TextI18N>()->text = "text " + std::to_string(i);
        t->gameObject()->SetActive(true);
    }
    bool flip = false;
    long long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Loading is kept out of the timing. The same flag picks the catalogue and the language
        // below, so each pass changes both, starting with Chinese.
        Kalvora::I18N::LoadMO(flip ? ru : zh);
        // Taken after loading, so the catalogue's own allocations are not charged to the switch.
        const long long before = kalvora::bench::AllocationCount();
        state.ResumeTiming();
        // No table: the listeners are told at once.
        Kalvora::I18N::SetLanguage(flip ? SystemLanguage::Russian : SystemLanguage::ChineseSimplified);
        // The clock stops before the counter is read, which keeps the bookkeeping out of the
        // measured time.
        state.PauseTiming();
        allocations += kalvora::bench::AllocationCount() - before;
        state.ResumeTiming();
        flip = !flip;
    }
    // Divides by passes times labels: 6,000 allocations over two passes are 3 per text.
    state.counters["allocs/text"] = double(allocations) / (double(state.iterations()) * 1000);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_LanguageSwitch_TextI18N)->Unit(benchmark::kMicrosecond);

void BM_LanguageSwitch_Hand(benchmark::State& state) {
    TextWorld world;
    std::vector<Text*> labels;
    std::vector<std::string> a, b;
    for (int i = 0; i < 1000; ++i) {
        labels.push_back(world.Label(""));
        // The strings equal the catalogue translations and are built ahead, so the loop does not
        // time making them.
        a.push_back("русский " + std::to_string(i));
        b.push_back("中文 " + std::to_string(i));
    }
    bool flip = false;
    {
        kalvora::bench::AllocationCounter allocations(state, "allocs/text", 1000);
        for (auto _ : state) {
            // Alternating the sets gives each label a text different from the one it holds, so no
            // pass writes an unchanged string.
            const auto& texts = flip ? a : b;
            for (size_t i = 0; i < labels.size(); ++i)
                labels[i]->SetText(texts[i]);
            flip = !flip;
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_LanguageSwitch_Hand)->Unit(benchmark::kMicrosecond);

void BM_AddText_1000(benchmark::State& state) {
    TextWorld world;
    GameObject* go = CreateUIObject("Rich", world.canvas->transform());
    go->AddComponent<Kalvora::FlowLayoutGroup>()->workingRowWidth = 300;
    auto* group = go->AddComponent<Kalvora::RichTextGroup>();
    Text* prefab = world.Label("", 100);
    // The prefab serves only as the template for the pieces, so it is kept inactive.
    prefab->gameObject()->SetActive(false);
    group->textPrefab = Ref<Text>(prefab);
    // A single tagged run without spaces, so there is no word boundary at which to cut it.
    const std::string text = "<color=#ff0000>" + std::string(1000, 'a') + "</color>";
    double pieces = 0;
    for (auto _ : state) {
        group->AddText(text);
        state.PauseTiming();
        // Must be read before Clear. Only the last pass's count is reported, and each pass adds
        // the same text to a cleared group.
        pieces = static_cast<double>(group->CreatedObjects().size());
        group->Clear();
        // Advances the world once after Clear, outside the timing, so that the next pass does not
        // start in the same frame as the clean-up.
        World::Current().Step(0.01f);
        state.ResumeTiming();
    }
    state.counters["pieces"] = pieces;
}
BENCHMARK(BM_AddText_1000)->Unit(benchmark::kMicrosecond);

// The glyph stream of a laid-out label of 1,000 characters.
struct Glyphs {
    // Borrows the label from the world, so the world must be declared first and outlive it. The
    // canvas update has to run before the renderer's vertices and indices are read.
    explicit Glyphs(TextWorld& world) {
        text = world.Label(std::string(1000, 'x'));
        CanvasUpdate::Run();
        MeshBuilder builder;
        for (const auto& v : text->canvasRenderer().vertices)
            builder.AddVertex(v);
        const auto& indices = text->canvasRenderer().indices;
        // Takes whole triangles only; fewer than three indices left over are skipped.
        for (size_t i = 0; i + 2 < indices.size(); i += 3)
            builder.AddTriangle(indices[i], indices[i + 1], indices[i + 2]);
        // Expands the indexed triangles into a flat list with three vertices each. A glyph drawn
        // as one quad thus takes six places in a row, which BM_MoveGlyphs_Hand relies on.
        builder.GetTriangleStream(stream);
    }
    Text* text = nullptr;
    Kalvora::UIVertexList stream;
};

void BM_LetterSpacing_1000Glyphs(benchmark::State& state) {
    TextWorld world;
    Glyphs glyphs(world);
    auto* effect = glyphs.text->gameObject()->AddComponent<Kalvora::UILetterSpacing>();
    Kalvora::UIVertexList list = glyphs.stream;
    effect->ModifyVertices(list, *glyphs.text, 0.1f); // warm the effect's buffers
    {
        kalvora::bench::AllocationCounter allocations(state);
        for (auto _ : state) {
            // Puts the original positions back so that offsets do not add up over the passes. It
            // writes over existing elements without allocating, which requires the list to keep at
            // least the stream's length.
            std::copy(glyphs.stream.begin(), glyphs.stream.end(), list.begin());
            benchmark::DoNotOptimize(effect->ModifyVertices(list, *glyphs.text, 0.1f));
        }
    }
}
BENCHMARK(BM_LetterSpacing_1000Glyphs);

void BM_TextExpand_1000Glyphs(benchmark::State& state) {
    TextWorld world;
    Glyphs glyphs(world);
    auto* effect = glyphs.text->gameObject()->AddComponent<Kalvora::UITextExpand>();
    Kalvora::UIVertexList list = glyphs.stream;
    // An untimed first call, so that buffers the effect fills on first use do not count as
    // allocations per rebuild.
    effect->ModifyVertices(list, *glyphs.text, 0.1f);
    {
        kalvora::bench::AllocationCounter allocations(state);
        for (auto _ : state) {
            std::copy(glyphs.stream.begin(), glyphs.stream.end(), list.begin());
            benchmark::DoNotOptimize(effect->ModifyVertices(list, *glyphs.text, 0.1f));
        }
    }
}
BENCHMARK(BM_TextExpand_1000Glyphs);

void BM_MoveGlyphs_Hand(benchmark::State& state) {
    TextWorld world;
    Glyphs glyphs(world);
    Kalvora::UIVertexList list = glyphs.stream;
    for (auto _ : state) {
        std::copy(glyphs.stream.begin(), glyphs.stream.end(), list.begin());
        // Steps through whole groups of six; 6,000 vertices give g = 0 to 999, and an incomplete
        // group at the end is left alone.
        for (size_t g = 0; 6 * g + 5 < list.size(); ++g)
            for (size_t k = 0; k < 6; ++k)
                list[6 * g + k].position.x += 1.0f * static_cast<float>(g);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_MoveGlyphs_Hand);

} // namespace
