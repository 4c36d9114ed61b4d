// The audio manager's frame, plays through the warm and the cold source pool, and the clip
// header read, each against a plain baseline in the same run.
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioItem.h"
#include "audio/AudioManager.h"
#include "audio/AudioSourcePool.h"
#include "audio/AudioVoices.h"
#include "engine/assets/AudioFileInfo.h"
#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
#include "support/CountingNew.h"

namespace {

using Kalvora::AudioItem;
using Kalvora::AudioManager;
using Kalvora::AudioSubItem;
using Kalvora::IAudioController;

struct WorldScope {
    WorldScope() {
        if (engine::World::TryCurrent()) engine::World::Destroy();
        engine::World::Create();
    }
    ~WorldScope() { engine::World::Destroy(); }
};

std::shared_ptr<AudioItem> MakeItem(float fadeOut) {
    auto item = engine::ScriptableObject::CreateInstance<AudioItem>();
    item->SetName("bench");
    AudioSubItem sub;
    sub.audioClip = engine::AudioClip::Create("c", 48000 * 600, 1, 48000);
    sub.fadeInTime = 1e6f; // fades in over the whole run: every update does the ramp
    sub.fadeOutTime = fadeOut;
    item->subItems = {sub};
    return item;
}

// n live looping voices, every other one fading out over a very long time.
std::vector<std::shared_ptr<Kalvora::IAudioPlayer>> MakeVoices(const std::shared_ptr<AudioItem>& item,
                                                               int n) {
    std::vector<std::shared_ptr<Kalvora::IAudioPlayer>> voices;
    item->playMode = AudioItem::AudioPlayMode::SequenceLoop;
    for (int i = 0; i < n; ++i) {
        voices.push_back(AudioManager::Play(item.get()));
        if (i % 2) voices.back()->Stop();
    }
    return voices;
}

void BM_ManagerFrame(benchmark::State& state) {
    WorldScope world;
    auto item = MakeItem(1e6f);
    auto voices = MakeVoices(item, int(state.range(0)));
    engine::Behaviour* manager = AudioManager::Instance();
    kalvora::bench::AllocationCounter allocs(state, "allocs/frame");
    for (auto _ : state)
        manager->Update();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Baseline: a bare loop over the same voices calling the same two operations.
void BM_ManagerFrameBaseline(benchmark::State& state) {
    WorldScope world;
    auto item = MakeItem(1e6f);
    auto handles = MakeVoices(item, int(state.range(0)));
    std::vector<IAudioController*> voices;
    for (auto& h : handles)
        voices.push_back(dynamic_cast<IAudioController*>(h.get()));
    kalvora::bench::AllocationCounter allocs(state, "allocs/frame");
    for (auto _ : state)
        for (auto* v : voices)
            if (v->IsPlaying()) v->Update();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

constexpr float kDt = 1.0f / 32.0f;

// Play to retirement, one frame each: the voice is made, started, stopped and retired by the
// manager's walk.
void BM_PlayToRetirementWarmPool(benchmark::State& state) {
    WorldScope world;
    auto item = MakeItem(0);
    engine::Behaviour* manager = AudioManager::Instance();
    AudioManager::Play(item.get())->Stop();
    manager->Update(); // one source in the pool
    auto* pool = AudioManager::SourcePool();
    const size_t before = pool->created();
    kalvora::bench::AllocationCounter allocs(state, "allocs/sound");
    auto& w = engine::World::Current();
    for (auto _ : state) {
        AudioManager::Play(item.get())->Stop();
        w.Step(kDt); // the manager's walk retires the voice
    }
    state.counters["objects/sound"] = double(pool->created() - before) / double(state.iterations());
}

// The same plays through a cold pool: every play makes its source object (destroyed after, so
// the scene does not grow), and a frame runs.
void BM_PlayToRetirementColdPool(benchmark::State& state) {
    WorldScope world;
    auto item = MakeItem(0);
    auto* root = engine::GameObject::Create("root");
    AudioManager::CheckInstance(); // the same frame content as the warm run
    auto& w = engine::World::Current();
    size_t created = 0;
    kalvora::bench::AllocationCounter allocs(state, "allocs/sound");
    for (auto _ : state) {
        Kalvora::AudioSourcePool pool(root->transform(), root->transform());
        auto voice = item->CreateVoice(&pool);
        voice->Play();
        voice->Stop();
        auto* source = static_cast<Kalvora::AudioVoiceBase*>(voice.get())->source();
        voice->FinshAudio();
        created += pool.created();
        engine::Object::DestroyImmediate(source->gameObject());
        w.Step(kDt);
    }
    state.counters["objects/sound"] = double(created) / double(state.iterations());
}

std::vector<uint8_t> SoundBytes(int format) {
    const std::string path = "/tmp/kalvora-bench-" + std::to_string(format) + ".snd";
    SF_INFO info{};
    info.channels = 2;
    info.samplerate = 44100;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return {};
    std::vector<float> s(44100 * 2);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = 0.25f * float(std::sin(double(i) * 0.05));
    sf_writef_float(f, s.data(), 44100);
    sf_close(f);
    FILE* in = std::fopen(path.c_str(), "rb");
    std::vector<uint8_t> bytes;
    if (!in) return bytes;
    uint8_t buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, in)) > 0;)
        bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(in);
    std::remove(path.c_str());
    return bytes;
}

void HeaderRead(benchmark::State& state, int format) {
    const auto bytes = SoundBytes(format);
    engine::AudioFileInfo info;
    std::string error;
    for (auto _ : state) {
        bool ok = engine::ReadAudioFileInfo(bytes.data(), bytes.size(), info, error);
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
// Baseline: copying the same bytes (what loading the clip's payload costs anyway).
void HeaderCopyBaseline(benchmark::State& state, int format) {
    const auto bytes = SoundBytes(format);
    std::vector<uint8_t> copy(bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void BM_HeaderWav(benchmark::State& s) {
    HeaderRead(s, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
}
void BM_HeaderWavCopyBaseline(benchmark::State& s) {
    HeaderCopyBaseline(s, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
}
void BM_HeaderOgg(benchmark::State& s) {
    HeaderRead(s, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
}
void BM_HeaderOggCopyBaseline(benchmark::State& s) {
    HeaderCopyBaseline(s, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
}

} // namespace

BENCHMARK(BM_ManagerFrame)->Arg(10)->Arg(1000)->Arg(10000);
BENCHMARK(BM_ManagerFrameBaseline)->Arg(10)->Arg(1000)->Arg(10000);
BENCHMARK(BM_PlayToRetirementWarmPool);
BENCHMARK(BM_PlayToRetirementColdPool);
BENCHMARK(BM_HeaderWav);
BENCHMARK(BM_HeaderWavCopyBaseline);
BENCHMARK(BM_HeaderOgg);
BENCHMARK(BM_HeaderOggCopyBaseline);
