// Localisation against plain baselines in the same run:
//   Lookup: plain, context and plural lookups in catalogues of 10, 10^3 and 10^5 entries,
//           against one find in a std::unordered_map of the same keys.
//   Plural: the catalogue's parsed Russian rule, against the rule written by hand in C++.
//   Load:   reading a catalogue of 10^3 and 10^5 entries, against copying its bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/MoCatalog.h"

namespace {

// Each test looks at the last one or two digits: 21 gives form 0, 22 gives form 1, while 11 and 12
// fall through to form 2 because of the n%100 conditions.
constexpr const char* kRussianRule =
    "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);";

std::string Key(int64_t i) {
    return "message number " + std::to_string(i);
}

// A little-endian MO catalogue with `count` entries: every third one with a context, every
// fifth one with three plural forms, and the header with the Russian rule.
std::vector<uint8_t> MakeCatalogue(int64_t count) {
    std::vector<std::pair<std::string, std::string>> entries;
    // The header is the entry with the empty key, so the sort below puts it first.
    entries.emplace_back("", std::string("Content-Type: text/plain; charset=UTF-8\nPlural-Forms: ") +
                                 kRussianRule + "\n");
    for (int64_t i = 0; i < count; ++i) {
        std::string key = Key(i), value = "перевод " + std::to_string(i);
        // The byte 4 between context and key is how MO files mark a context; an entry stored this
        // way is found only when the same context is asked for.
        if (i % 3 == 0) key = "ctx" + std::string(1, '\x04') + key;
        if (i % 5 == 0) {
            // The right side is built from the old key before anything is appended, so a context
            // is repeated in the plural half too (i = 0, 15, 30). The NUL comes from
            // std::string(1, '\0') because a "\0" literal would append nothing.
            key += std::string(1, '\0') + key + "s";
            // Three forms separated by NUL, as nplurals=3 requires: entry 5 holds "перевод 5",
            // "перевод 5a" and "перевод 5b".
            value += std::string(1, '\0') + value + "a" + std::string(1, '\0') + value + "b";
        }
        entries.emplace_back(std::move(key), std::move(value));
    }
    // MO readers may search the originals by halving, so keys must be in byte order. Sorting the
    // pairs keeps each translation at the same index as its original.
    std::sort(entries.begin(), entries.end());
    const uint32_t n = static_cast<uint32_t>(entries.size());
    // The tables follow the 28-byte header, 8 bytes per entry in each. For count = 10 the header
    // entry makes n = 11, so translations start at 116 and the text at 204.
    const uint32_t originals = 28, translations = originals + 8 * n;
    uint32_t text = translations + 8 * n;
    // The zero fill matters: the header words at 20 and 24 are not written below, and zero there
    // means no hash table.
    std::vector<uint8_t> out(text);
    // Takes out.data() afresh on each call, since the inserts below may move the buffer. The copy
    // uses the host's byte order, so the result is little-endian only on a little-endian host.
    auto put = [&](size_t at, uint32_t v) { std::memcpy(out.data() + at, &v, 4); };
    put(0, engine::MoCatalog::kMagic);
    put(4, 0);
    put(8, n);
    put(12, originals);
    put(16, translations);
    for (int table = 0; table < 2; ++table)
        for (uint32_t i = 0; i < n; ++i) {
            const std::string& s = table == 0 ? entries[i].first : entries[i].second;
            put((table == 0 ? originals : translations) + 8 * i, static_cast<uint32_t>(s.size()));
            // The offset is the current end of the buffer, so it must be stored before the string
            // is appended. The NUL pushed afterwards is not part of the stored length.
            put((table == 0 ? originals : translations) + 8 * i + 4, static_cast<uint32_t>(out.size()));
            out.insert(out.end(), s.begin(), s.end());
            out.push_back(0);
        }
    return out;
}

void BM_Lookup_Plain(benchmark::State& st) {
    auto mo = engine::MoCatalog::Load(MakeCatalogue(st.range(0)));
    // Entry 1 has neither context nor plural forms, and exists even in the smallest catalogue of
    // 10.
    const std::string key = Key(1);
    for (auto _ : st)
        benchmark::DoNotOptimize(mo->GetString(key));
}
BENCHMARK(BM_Lookup_Plain)->Arg(10)->Arg(1000)->Arg(100000);

void BM_Lookup_Context(benchmark::State& st) {
    auto mo = engine::MoCatalog::Load(MakeCatalogue(st.range(0)));
    // Entry 3 has a context but no plural forms, so this measures the context alone.
    const std::string key = Key(3);
    for (auto _ : st)
        benchmark::DoNotOptimize(mo->GetParticularString("ctx", key));
}
BENCHMARK(BM_Lookup_Context)->Arg(10)->Arg(1000)->Arg(100000);

void BM_Lookup_Plural(benchmark::State& st) {
    auto mo = engine::MoCatalog::Load(MakeCatalogue(st.range(0)));
    // Entry 5 is the first with plural forms and no context; adding "s" gives the plural built by
    // MakeCatalogue.
    const std::string key = Key(5), plural = key + "s";
    int64_t n = 0;
    for (auto _ : st)
        benchmark::DoNotOptimize(mo->GetPluralString(key, plural, ++n));
}
BENCHMARK(BM_Lookup_Plural)->Arg(10)->Arg(1000)->Arg(100000);

void BM_Lookup_HashMap(benchmark::State& st) {
    std::unordered_map<std::string, std::string> map;
    // The map holds plain keys only, with no contexts or plural forms, and the timed find does not
    // copy the value.
    for (int64_t i = 0; i < st.range(0); ++i)
        map.emplace(Key(i), "перевод " + std::to_string(i));
    const std::string key = Key(1);
    for (auto _ : st)
        benchmark::DoNotOptimize(map.find(key));
}
BENCHMARK(BM_Lookup_HashMap)->Arg(10)->Arg(1000)->Arg(100000);

// Counts below 1,024 (the usual ones) are kept once evaluated; larger ones are evaluated.
void BM_Plural_Parsed(benchmark::State& st) {
    auto rule = engine::PluralForms::Parse(kRussianRule);
    int64_t n = st.range(0), sum = 0;
    // With argument 0 the counts stay within 0 to 999, below the kept range's limit; with 1 << 20
    // they start at 1,048,576 and are all above it.
    for (auto _ : st)
        benchmark::DoNotOptimize(sum += rule->Index(st.range(0) + (++n % 1000)));
}
BENCHMARK(BM_Plural_Parsed)->Arg(0)->Arg(1 << 20);

int RussianByHand(int64_t n) {
    return n % 10 == 1 && n % 100 != 11                                    ? 0
           : n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 10 || n % 100 >= 20) ? 1
                                                                           : 2;
}

void BM_Plural_Hand(benchmark::State& st) {
    int64_t n = 0, sum = 0;
    for (auto _ : st) {
        // Makes the counter opaque to the optimiser, so the inlined rule cannot be worked out
        // ahead for a known sequence.
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(sum += RussianByHand(st.range(0) + (++n % 1000)));
    }
}
BENCHMARK(BM_Plural_Hand)->Arg(0)->Arg(1 << 20);

void BM_Load_Catalogue(benchmark::State& st) {
    const auto bytes = MakeCatalogue(st.range(0));
    // The returned catalogue is a temporary, so dropping it is timed along with loading it.
    for (auto _ : st)
        benchmark::DoNotOptimize(engine::MoCatalog::Load(bytes));
    st.SetBytesProcessed(st.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_Load_Catalogue)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_Load_Copy(benchmark::State& st) {
    const auto bytes = MakeCatalogue(st.range(0));
    for (auto _ : st) {
        // The string is made anew in each pass, so the baseline pays for an allocation as well as
        // the byte copy.
        std::string copy(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        benchmark::DoNotOptimize(copy.data());
    }
    st.SetBytesProcessed(st.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_Load_Copy)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace
