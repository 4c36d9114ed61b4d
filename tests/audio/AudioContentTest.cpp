// Sound content from real bundles: audio files packed as clips, items and groups read from
// documents, plays by address, and the ambience and area components.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "AudioSupport.h"
#include "assets/AssetManager.h"
#include "assets/AssetPools.h"
#include "assets/AssetTestSupport.h"
#include "audio/AmbianceAudio.h"
#include "core/LogConsole.h"
#include "core/LogSystem.h"
#include "engine/assets/AudioFileInfo.h"
#include "engine/audio/AudioListener.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/ContentBuilder.h"
#include "engine/content/BundleFile.h"
#include "engine/content/Files.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace kalvora::test {
namespace {

using Kalvora::AmbianceAudio;
using Kalvora::AreaAudio;
using Kalvora::AssetID;
using Kalvora::ScriptablePool;

// One row describes one generated file. The row's index is shared with bytes_, so kFormats[i]
// always belongs to bytes_[i]. The frames count is per channel: the stereo row's 22050 frames are
// 44100 samples.
struct Format {
    const char* file;
    int format;
    int channels;
    int rate;
    int frames;
};
// Each length is frames over rate: 4000 / 8000 = 0.5 s, 22050 / 44100 = 0.5 s, 44100 / 44100 = 1
// s, 24000 / 48000 = 0.5 s. Keep mono.wav first: several tests take bytes_[0] as the plain 0.5 s
// WAV.
const Format kFormats[] = {
    {"mono.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 4000},
    {"stereo.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 22050},
    {"voice.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 44100, 44100},
    {"music.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 48000, 24000},
};

// An audio file written by libsndfile: a quiet sine, so lossy coders have something to keep.
std::vector<uint8_t> WriteSound(const std::string& path, const Format& f) {
    SF_INFO info{};
    info.channels = f.channels;
    info.samplerate = f.rate;
    // For writing, libsndfile needs channels, rate and format filled in before sf_open; the format
    // joins the container and the sample coding in one value.
    info.format = f.format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
    // A function that returns a value cannot use ASSERT, so this return keeps the null handle out
    // of the calls below.
    if (!file) return {};
    // Channels are interleaved, so the buffer holds frames times channels floats.
    std::vector<float> samples(size_t(f.frames) * size_t(f.channels));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.25f * float(std::sin(double(i) * 0.05));
    // The count given here is in frames, not floats. Passing samples.size() for a stereo file
    // would read twice the buffer.
    sf_writef_float(file, samples.data(), f.frames);
    // Closing flushes the data and completes the header, so it has to come before the file is read
    // back.
    sf_close(file);
    return engine::Files::ReadAllBytes(path).value_or(std::vector<uint8_t>{});
}

// Every test starts with the four sounds on disk and in memory, but with nothing built. A test
// then works on the bytes directly, writes its own bundle, calls Build to look at the result, or
// calls BuildItems to get an installed manifest for loads by address.
class AudioContent : public AssetsFixture {
  protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        Reset();
        engine::Random::InitState(7);
        Kalvora::LogSystem::AddAppender(std::make_shared<Kalvora::LogConsole>());
        // The content folder lies beside the package folder, not in it, so writing sources leaves
        // the package empty. The refused-build test relies on that.
        content_ = std::filesystem::path(packageDir()).parent_path() / "content";
        std::filesystem::create_directories(content_ / "sfx");
        for (const auto& f : kFormats)
            bytes_.push_back(WriteSound((content_ / "sfx" / f.file).string(), f));
    }
    // The reverse of SetUp: pools and asset manager are reset while the base fixture is still up.
    void TearDown() override {
        Reset();
        AssetsFixture::TearDown();
    }
    // Runs at both ends of a test because the pools and the manager are static state that would
    // otherwise carry over to the next one.
    static void Reset() {
        Kalvora::AssetPools::ResetForTest();
        Kalvora::AssetManager::ResetForTest();
    }
    void Write(const std::string& rel, const std::string& text) {
        WriteText((content_ / rel).string(), text);
    }
    // The description always lists both bundles, even for a test that never writes an "items"
    // folder. The result is returned unchecked so that a test can also expect a failed build.
    engine::ContentBuildResult Build() {
        Write("description.json", R"({"bundles": [{"name": "sfx", "files": ["sfx/*"]},
            {"name": "items", "files": ["items/*"]}]})");
        return BuildContent(content_);
    }
    // Items: "hit" (the mono clip, fade-out 1 s, in group "g"), "once" (the mono clip),
    // "plain" (a data asset of another type).
    void BuildItems() {
        std::filesystem::create_directories(content_ / "items");
        Write(
            "items/g.asset",
            R"({"kalvora": "asset", "version": 1, "type": "Kalvora.AudioGroup", "fields": {"eliminationMode": "StopByLeftTime", "maxCount": 4}})");
        Write("items/hit.asset",
              R"({"kalvora": "asset", "version": 1, "type": "Kalvora.AudioItem", "fields": {
            "playMode": "SequenceLoop", "volume": 0.5, "audioGroup": {"$asset": {"bundleName": "items", "assetName": "g.asset"}},
            "subItems": [{"audioClip": {"$asset": {"bundleName": "sfx", "assetName": "mono.wav"}}, "fadeOutTime": 1}]}})");
        // This item sets no fade and no play mode, so it ends with its clip after 0.5 s, while
        // "hit" loops and needs 1 s to fade.
        Write("items/once.asset",
              R"({"kalvora": "asset", "version": 1, "type": "Kalvora.AudioItem", "fields": {
            "subItems": [{"audioClip": {"$asset": {"bundleName": "sfx", "assetName": "mono.wav"}}}]}})");
        Write("items/plain.asset",
              R"({"kalvora": "asset", "version": 1, "type": "ScriptableObject", "fields": {}})");
        auto built = Build();
        ASSERT_TRUE(built.ok) << (built.errors.empty() ? "" : built.errors[0]);
        auto wait = Kalvora::AssetManager::LoadLocalManifest("AssetBundle");
        ASSERT_NE(wait, nullptr);
        ASSERT_TRUE(StepUntil([&] { return !wait->keepWaiting(); }));
        // The message dereferences the error only when the assertion fails, which is exactly when
        // there is one.
        ASSERT_FALSE(wait->Error()) << *wait->Error();
        Kalvora::AssetManager::SetIgnoreHashCheck(true);
    }
    // Gives -1 when the pool has no entry for the item and 0 when the entry is there but nobody
    // holds it. Waiting for 0 therefore cannot succeed on an item that has no entry.
    int Refs(const char* asset) {
        auto entry = ScriptablePool::Instance().FindEntry(AssetID("items", asset));
        return entry ? entry->ReferenceCount() : -1;
    }
    std::filesystem::path content_;
    // The complete files in the order of kFormats, filled once per test by SetUp.
    std::vector<std::vector<uint8_t>> bytes_;
};

TEST_F(AudioContent, ClipsReadTheirLengthFromTheFileHeader) {
    for (size_t i = 0; i < std::size(kFormats); ++i) {
        const auto& f = kFormats[i];
        SCOPED_TRACE(f.file);
        auto clip = engine::AudioClip::CreateFromFile(f.file, bytes_[i].data(), bytes_[i].size());
        EXPECT_EQ(clip->channels(), f.channels);
        EXPECT_EQ(clip->frequency(), f.rate);
        EXPECT_EQ(clip->samples(), f.frames);
        EXPECT_FLOAT_EQ(clip->length(), float(f.frames) / float(f.rate));
        std::vector<float> data(16);
        // The clip carries the header's numbers only, so reading samples fails even though the
        // length is known.
        EXPECT_FALSE(clip->GetData(data, 0)) << "a packed clip keeps no samples";
    }
    // Truncated files, random bytes and a short seeded mutation run: refused or read, never
    // more (ASan watches the reads).
    std::mt19937 rng(11);
    engine::AudioFileInfo info;
    std::string error;
    for (size_t i = 0; i < bytes_.size(); ++i) {
        const auto& b = bytes_[i];
        // Ten bytes are too few for the header of any of these formats. This runs before the Ogg
        // files are skipped, so they are covered here too.
        EXPECT_FALSE(engine::ReadAudioFileInfo(b.data(), 10, info, error));
        // libvorbis leaks on some broken Ogg headers; the builder refuses those files and
        // bundles are checksummed, so the player never reads one.
        if (kFormats[i].format == (SF_FORMAT_OGG | SF_FORMAT_VORBIS)) continue;
        // Each round damages a fresh copy of at most the first 4096 bytes; mono.wav alone has 8000
        // bytes of samples, so its copy is already cut. The generator has a fixed seed, which
        // makes a failing round repeatable.
        for (int round = 0; round < 40; ++round) {
            std::vector<uint8_t> m(b.begin(), b.begin() + std::ptrdiff_t(std::min<size_t>(b.size(), 4096)));
            // The remainder is below the old size, so at least one byte is always lost, and the
            // result may be empty. The loop below tests for that, since a remainder by size zero
            // is undefined.
            m.resize(rng() % m.size());
            for (int k = 0; k < 4 && !m.empty(); ++k)
                m[rng() % m.size()] = uint8_t(rng());
            // Either answer is accepted for damaged input. Only a successful read has to report a
            // usable channel count.
            if (engine::ReadAudioFileInfo(m.data(), m.size(), info, error)) {
                EXPECT_GT(info.channels, 0);
            }
        }
    }
    std::vector<uint8_t> noise(2000);
    for (auto& x : noise)
        x = uint8_t(rng());
    EXPECT_FALSE(engine::ReadAudioFileInfo(noise.data(), noise.size(), info, error));
    EXPECT_FALSE(error.empty());
    // Refused bytes still give a clip object, not null; its zero length is what shows the failure.
    auto refused = engine::AudioClip::CreateFromFile("noise", noise.data(), noise.size());
    EXPECT_EQ(refused->length(), 0.0f);
}

TEST_F(AudioContent, APackedClipTheDecoderRefusesLoadsWithLengthZeroAndOneError) {
    // Only a bundle written by other tools can hold one: the builder refuses such files.
    engine::BundleWriter writer;
    writer.Add(".bundleinfo", "BundleInfo", R"({"name": "odd", "dependencies": [], "scenes": {}})");
    // Sixty-four equal letters carry no audio header, while the entry's type still says AudioClip,
    // so the failure comes from decoding and not from a wrong type.
    writer.Add("bad.wav", "AudioClip", std::string(64, 'x'));
    writer.Add("good.wav", "AudioClip", std::string(bytes_[0].begin(), bytes_[0].end()));
    const std::string path = packageDir() + "/odd";
    ASSERT_TRUE(writer.WriteToFile(path));
    auto bundle = engine::AssetBundle::LoadFromFile(path);
    ASSERT_NE(bundle, nullptr);
    // The cast gives null for a missing asset and for one of another type, so the assertion below
    // covers both.
    auto bad = std::dynamic_pointer_cast<engine::AudioClip>(bundle->LoadAsset("bad.wav", nullptr));
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->length(), 0.0f);
    // Counted before the good clip is loaded, so the single error can only come from the bad one.
    EXPECT_EQ(ErrorLines().size(), 1u);
    EXPECT_TRUE(LogContains("The asset 'bad.wav' of AssetBundle 'odd' is not an audio file: "));
    auto good = std::dynamic_pointer_cast<engine::AudioClip>(bundle->LoadAsset("good.wav", nullptr));
    ASSERT_NE(good, nullptr);
    // The object's name drops the extension, while the error line above uses the full asset name.
    EXPECT_EQ(good->name(), "good");
    EXPECT_FLOAT_EQ(good->length(), 0.5f);
    bundle->Unload(true);
}

TEST_F(AudioContent, TheBuilderRefusesAFileLibsndfileCannotReadAndWritesNothing) {
    auto truncated = bytes_[0];
    // Twenty bytes keep the 12-byte RIFF header and the 8-byte head of the format chunk, but none
    // of its body: the file looks like a WAV and cannot be read.
    truncated.resize(20);
    engine::Files::WriteAllBytes((content_ / "sfx" / "broken.wav").string(), truncated);
    auto built = Build();
    EXPECT_FALSE(built.ok);
    ASSERT_FALSE(built.errors.empty());
    EXPECT_NE(built.errors[0].find("broken.wav' is not an audio file: "), std::string::npos)
        << built.errors[0];
    EXPECT_TRUE(std::filesystem::is_empty(packageDir()));
}

TEST_F(AudioContent, PlaysByAddressLoadOnceAndGiveTheItemBack) {
    BuildItems();
    // Three outcomes run side by side: an address that does not load, an asset that loads but is
    // no audio item, and a proper item. Only the last may produce a voice.
    AudioManager::PlayAndForget(AssetID("items", "missing.asset"));
    AudioManager::PlayAndForget(AssetID("items", "plain.asset"));
    AudioManager::PlayAndForget("items", "once.asset", engine::Vector3(0, 1, 0));
    // The two items that do load must both be given back, including the one of the wrong type.
    ASSERT_TRUE(StepUntil([&] { return Refs("once.asset") == 0 && Refs("plain.asset") == 0; }));
    EXPECT_TRUE(LogContains("PlayAndForget items: missing.asset failed: ")) << "the address's text form";
    EXPECT_TRUE(LogContains("plain.asset: ")) << "the assertion names what was loaded";
    EXPECT_FALSE(LogContains("Try to free a null")) << "the loaded object itself went back";
    ASSERT_EQ(AudioManager::VoiceCount(), 1u);
    auto* pool = AudioManager::SourcePool();
    EXPECT_EQ(pool->created(), 1u);
    // The item was given back at once; the voice plays on and ends with its clip (0.5 s).
    Step(20);
    // Twenty frames of 1/32 s are 0.625 s, past the clip's 0.5 s, so the voice is retired and its
    // source is free again.
    EXPECT_EQ(AudioManager::VoiceCount(), 0u);
    EXPECT_EQ(pool->freeCount(), 1u);
}

TEST_F(AudioContent, AmbienceLoadsPlaysAndGivesBackOnce) {
    BuildItems();
    // Re-enabled while loading: the first load's reference comes back when it completes.
    auto* go = engine::GameObject::Create("ambience");
    // Inactive while it is put together, so the address is set before the component is first
    // enabled and starts its load.
    go->SetActive(false);
    auto* ambience = go->AddComponent<AmbianceAudio>();
    ambience->audioAsset = AssetID("items", "hit.asset");
    go->SetActive(true);
    EXPECT_TRUE(ambience->loading());
    // Switching off and on without a frame between leaves two loads under way for one component.
    // The first must not leave a reference behind.
    go->SetActive(false);
    go->SetActive(true);
    ASSERT_TRUE(StepUntil([&] { return ambience->player() != nullptr; }));
    Step(2);
    EXPECT_EQ(Refs("hit.asset"), 1) << "only the second load holds a reference";
    EXPECT_EQ(AudioManager::VoiceCount(), 1u);
    // Disabled during the 1 s fade-out: the item goes back once, the sound fades under the
    // manager.
    go->SetActive(false);
    // The count drops within SetActive itself; no frame has passed since.
    EXPECT_EQ(Refs("hit.asset"), 0);
    EXPECT_EQ(ambience->player(), nullptr);
    // Sixteen frames are 0.5 s, half of the fade. The twenty that follow bring it to 36 frames, or
    // 1.125 s, past its end.
    Step(16);
    EXPECT_EQ(AudioManager::VoiceCount(), 1u) << "still fading";
    Step(20);
    EXPECT_EQ(AudioManager::VoiceCount(), 0u);
    EXPECT_EQ(Refs("hit.asset"), 0);

    // A one-shot that ends while enabled: given back when it ends, nothing more on disable.
    ambience->audioAsset = AssetID("items", "once.asset");
    // The same component is used again: the address changed while it was disabled and takes effect
    // with this enable.
    go->SetActive(true);
    ASSERT_TRUE(StepUntil([&] { return ambience->player() != nullptr; }));
    EXPECT_EQ(Refs("once.asset"), 1);
    ASSERT_TRUE(StepUntil([&] { return ambience->player() == nullptr; }));
    EXPECT_EQ(Refs("once.asset"), 0);
    EXPECT_TRUE(ambience->loading()) << "not started again until disabled and enabled";
    go->SetActive(false);
    // Still 0 after the disable: the reference already went back when the sound ended and must not
    // be returned twice.
    EXPECT_EQ(Refs("once.asset"), 0);
    EXPECT_FALSE(LogContains("Try to free"));
    go->SetActive(true); // a load still in flight when the world goes at tear-down
}

TEST_F(AudioContent, AreaAudioSitsAtTheColliderPointNearestTheListener) {
    BuildItems();
    // Each row switches the colliders and the listener on or off and gives the world position
    // expected for the anchor and the voice.
    struct Case {
        const char* name;
        bool colliders, listener;
        engine::Vector3 listenerAt, expected;
    };
    // Two boxes: [0,2]^3 and [5,7] x [0,2] x [0,2].
    const Case cases[] = {
        {"inside the first", true, true, {1, 1, 1}, {1, 1, 1}},
        {"outside both, nearer the second", true, true, {8, 1, 1}, {7, 1, 1}},
        {"equidistant: the first", true, true, {3.5f, 1, 1}, {2, 1, 1}},
        {"no colliders", false, true, {8, 1, 1}, {0, 0, 0}},
        {"no listener", true, false, {8, 1, 1}, {0, 0, 0}},
    };
    // With the listener at x = 8 the first box ends 6 away and the second 1 away, so the point is
    // (7, 1, 1). At x = 3.5 both are 1.5 away and the box added first wins.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* ear = nullptr;
        if (c.listener) {
            // The listener is in place before the area is enabled, so the area can find it from
            // the start.
            ear = engine::GameObject::Create("ear");
            ear->AddComponent<engine::AudioListener>();
            ear->transform()->SetPosition(c.listenerAt);
        }
        auto* area = engine::GameObject::Create("area");
        // Kept inactive until colliders and address are set; enabling it earlier would start the
        // component half configured.
        area->SetActive(false);
        if (c.colliders) {
            auto* a = area->AddComponent<engine::BoxCollider>();
            a->center = {1, 1, 1};
            a->size = {2, 2, 2};
            auto* b = area->AddComponent<engine::BoxCollider>();
            b->center = {6, 1, 1};
            b->size = {2, 2, 2};
        }
        auto* audio = area->AddComponent<AreaAudio>();
        audio->audioAsset = AssetID("items", "hit.asset");
        area->SetActive(true);
        ASSERT_TRUE(StepUntil([&] { return audio->player() != nullptr; }));
        Step(2);
        ASSERT_NE(audio->sourceAnchor(), nullptr);
        EXPECT_EQ(audio->sourceAnchor()->gameObject()->name(), "Audio Source");
        EXPECT_EQ(audio->sourceAnchor()->parent(), area->transform());
        // In the last two rows the expected point is the origin, which is the area's own position,
        // since the area is never moved.
        EXPECT_EQ(audio->sourceAnchor()->position(), c.expected);
        auto* voice = dynamic_cast<Kalvora::AudioVoiceBase*>(audio->player().get());
        ASSERT_NE(voice, nullptr);
        EXPECT_EQ(voice->source()->transform()->position(), c.expected) << "the voice follows the anchor";
        // Checks both directions: the line must be there without a listener and absent with one.
        // That works only because the log is cleared after every case.
        EXPECT_EQ(LogContains("no active audio listener"), !c.listener);
        // Destroyed at once, so that the next case does not meet this one's listener or boxes.
        engine::Object::DestroyImmediate(area);
        if (ear) engine::Object::DestroyImmediate(ear);
        AudioManager::StopAll();
        // Forty frames are 1.25 s, longer than the item's 1 s fade, so no voice is left for the
        // next case.
        Step(40);
        ClearLog();
    }
}

} // namespace
} // namespace kalvora::test
