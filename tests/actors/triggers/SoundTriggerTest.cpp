// The sound and footstep triggers over real bundles: the main-role rule and the class-wide
// cap, the load's faults, the count following the voices (silent ones too), and the footstep's
// sound, dust and footprint.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "actors/ActorController.h"
#include "actors/ActorTriggerFootstep.h"
#include "actors/ActorTriggerSound.h"
#include "actors/presentation/PresentationFakes.h"
#include "assets/AssetManager.h"
#include "assets/AssetPools.h"
#include "assets/AssetTestSupport.h"
#include "audio/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/render/LayerNames.h"
#include "engine/scene/GameObject.h"
#include "render/GameLayers.h"

namespace kalvora::test {
namespace {

using engine::Quaternion;
using engine::Vector3;
using Kalvora::ActorTriggerFootstep;
using Kalvora::ActorTriggerSound;
using Kalvora::AssetID;
using Kalvora::AudioManager;

// The layer that takes footprints; the ground box is on it, the water box is not.
constexpr int kWalkable = 8;

// Mono 16-bit PCM at 1000 frames a second, so a clip's length is exact.
std::string Wav(uint32_t frames) {
    std::string b;
    // Writes the low byte first, as RIFF files need: put(1000, 4) gives e8 03 00 00.
    auto put = [&b](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b.push_back(char((v >> (8 * i)) & 0xff));
    };
    b += "RIFF";
    // The size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk, 8 for
    // the data header, then the samples. 500 frames give 36 + 1000 = 1036.
    put(36 + frames * 2, 4);
    b += "WAVEfmt ";
    // In order: chunk size 16, PCM, one channel, 1000 frames a second, 2000 bytes a second, 2
    // bytes a frame, 16 bits a sample. The rates must agree with each other, as the clip length
    // follows from them.
    put(16, 4), put(1, 2), put(1, 2), put(1000, 4), put(2000, 4), put(2, 2), put(16, 2);
    b += "data";
    put(frames * 2, 4);
    // The samples are all zero: nothing is audible, yet the source counts as playing for the
    // clip's full length.
    b.append(frames * 2, '\0');
    return b;
}

std::string Item(const char* clip) {
    // Without a clip the fields stay empty, which gives an item with nothing to play.
    std::string subs =
        clip ? std::string(R"("subItems": [{"audioClip": {"$asset": {"bundleName": "sfx", "assetName": ")") +
                   clip + R"("}}}])"
             : "";
    return R"({"kalvora": "asset", "version": 1, "type": "Kalvora.AudioItem", "fields": {)" + subs + "}}";
}

class SoundTriggerTest : public AssetsFixture {
  protected:
    // Sound items: "half" (0.5 s), "long" (4 s, longer than any load), "silent" (no sub-item: the silent
    // voice) and "plain" (a data asset of another type).
    void SetUp() override {
        AssetsFixture::SetUp();
        Reset();
        // The name is set before GameLayers is reset, so that layers looked up afterwards find it.
        engine::LayerMask::SetLayerName(kWalkable, "Walkable");
        GameLayers::ResetForTest();
        const auto content = std::filesystem::path(packageDir()).parent_path() / "content";
        auto write = [&](const std::string& rel, const std::string& text) {
            WriteText((content / rel).string(), text);
        };
        // At 1000 frames a second these last 0.5 s and 4 s, or 16 and 128 frames of Step.
        write("sfx/half.wav", Wav(500));
        write("sfx/long.wav", Wav(4000));
        write("sounds/half.asset", Item("half.wav"));
        write("sounds/long.asset", Item("long.wav"));
        write("sounds/silent.asset", Item(nullptr));
        write("sounds/plain.asset",
              R"({"kalvora": "asset", "version": 1, "type": "ScriptableObject", "fields": {}})");
        // Clips and items go to separate bundles, so playing an item from "sounds" also needs its
        // clip from "sfx".
        write("description.json", R"({"bundles": [{"name": "sfx", "files": ["sfx/*"]},
            {"name": "sounds", "files": ["sounds/*"]}]})");
        auto built = BuildContent(content);
        ASSERT_TRUE(built.ok) << (built.errors.empty() ? "" : built.errors[0]);
        auto wait = Kalvora::AssetManager::LoadLocalManifest("AssetBundle");
        // The manifest arrives over several frames; the tests load by bundle and asset name and
        // need it in place first.
        ASSERT_TRUE(StepUntil([&] { return !wait->keepWaiting(); }));
        Kalvora::AssetManager::SetIgnoreHashCheck(true);
        // High enough that the cap does not interfere; tests about the cap set their own.
        ActorTriggerSound::SetOtherRoleMaxCount(5);
    }
    void TearDown() override {
        // The count must come back down before the world (and the tasks counting down) goes.
        EXPECT_TRUE(StepUntil([] { return ActorTriggerSound::CurrentSoundCount() == 0; }));
        ActorTriggerSound::SetOtherRoleMaxCount(0);
        // 40 frames are 1.25 s, long enough for dust to fade out and go back, so the balance of
        // instances handed out and returned must then be 0.
        Step(40);
        EXPECT_EQ(pool.Balance(), 0);
        Kalvora::FootprintManager::ResetForTest();
        Reset();
        engine::LayerMask::ResetForTest();
        GameLayers::ResetForTest();
        AssetsFixture::TearDown();
    }
    static void Reset() {
        Kalvora::AssetPools::ResetForTest();
        Kalvora::AssetManager::ResetForTest();
    }
    // An actor at the origin whose host holds the trigger; controller -1: none, 0: another
    // role, 1: the main role.
    template <class T> std::shared_ptr<T> OnActor(std::shared_ptr<T> t, int controller = 0) {
        t->eventName = "step";
        auto* go = engine::GameObject::Create("actor");
        go->SetActive(false);
        // -1 skips the component altogether, so the trigger has to cope with an actor that has no
        // ActorController.
        if (controller >= 0) go->AddComponent<ActorController>()->SetIsMainRole(controller == 1);
        auto* host = go->AddComponent<ActorTriggers>();
        // The trigger's type decides which list of the host receives it. As in the other fixtures,
        // the lists are filled while the object is inactive.
        std::vector<std::shared_ptr<ActorTriggerBase>> list{t};
        (std::is_same_v<T, ActorTriggerSound> ? host->sounds : host->footsteps) = list;
        go->SetActive(true);
        return t;
    }
    std::shared_ptr<ActorTriggerSound> Sound(const char* asset, int controller = 0) {
        auto s = std::make_shared<ActorTriggerSound>();
        s->audioAsset = AssetID("sounds", asset);
        return OnActor(s, controller);
    }
    static void Fire(ActorTriggerBase& t) { t.OnAnimatorEvent("", engine::AnimatorStateInfo{}); }
    static int Count() { return ActorTriggerSound::CurrentSoundCount(); }
    static int Refs(const char* asset) {
        auto entry = Kalvora::ScriptablePool::Instance().FindEntry(AssetID("sounds", asset));
        // Tells three states apart: -1 for no entry in the pool, 0 for an item that is cached but
        // unused, more for one in use.
        return entry ? entry->ReferenceCount() : -1;
    }
    // The first sounding source under the manager (null when none sounds).
    static engine::AudioSource* Sounding() {
        // A manager that does not exist yet simply means that nothing sounds; Instance() is asked
        // only once there is one.
        if (!AudioManager::InstanceExisted()) return nullptr;
        auto* root = AudioManager::Instance()->transform();
        for (int i = 0; i < root->childCount(); ++i)
            if (auto* s = root->GetChild(i)->GetComponent<engine::AudioSource>(); s && s->isPlaying())
                return s;
        return nullptr;
    }
    // Counts the effect instances handed out and returned, and can be told to refuse them.
    FakeInstanceSource pool;
};

TEST_F(SoundTriggerTest, LoadFaultsWarnAndLeaveTheCountAlone) {
    auto missing = Sound("missing.asset");
    auto plain = Sound("plain.asset");
    ClearLog();
    Fire(*missing);
    Fire(*plain);
    // Loads finish in later frames, so the test waits until both messages are in the log.
    ASSERT_TRUE(StepUntil([this] {
        return LogContains("Cannot convert audioAsset") && LogContains("Not correct audioAsset");
    }));
    EXPECT_FALSE(ErrorLines().empty()) << "the pool logged the load error";
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(AudioManager::VoiceCount(), 0u);
    // 0 means that the entry exists and its reference was given back; -1 would mean that it was
    // never cached.
    EXPECT_EQ(Refs("plain.asset"), 0) << "the wrong item went back to the pool";
    auto empty = Sound("");
    ClearLog();
    Fire(*empty);
    // This warning comes from Fire itself: no frame is stepped in between.
    EXPECT_TRUE(LogContains("Missing audio trigger's prefab."));
}

TEST_F(SoundTriggerTest, TheCountFollowsTheVoiceAndASilentVoiceEndsNextFrame) {
    auto half = Sound("half.asset", -1); // no controller: another role, counted
    Fire(*half);
    // The count goes up when the voice starts, not at the event, so the load has to be waited for.
    ASSERT_TRUE(StepUntil([] { return Count() == 1; }));
    EXPECT_NE(Sounding(), nullptr);
    EXPECT_EQ(Refs("half.asset"), 0) << "the item went back as soon as it started";
    Step(8);
    EXPECT_EQ(Count(), 1) << "still sounding after a quarter second";
    // 8 + 12 frames make 0.625 s, past the end of the 0.5 s clip.
    Step(12);
    EXPECT_EQ(Count(), 0) << "down once the 0.5 s voice ended";
    auto silent = Sound("silent.asset");
    Fire(*silent);
    // StepUntil tests the condition right after each frame, so it catches the single frame in
    // which the silent voice is counted.
    ASSERT_TRUE(StepUntil([] { return Count() == 1; }));
    EXPECT_EQ(Sounding(), nullptr);
    Step();
    EXPECT_EQ(Count(), 0) << "the silent voice has no wait: down the next frame";
}

TEST_F(SoundTriggerTest, CapZeroSilencesOtherRolesButNotTheMainRoleOrFootsteps) {
    ActorTriggerSound::SetOtherRoleMaxCount(0);
    auto other = Sound("half.asset", 0);
    auto bare = Sound("long.asset", -1);
    Fire(*other);
    Fire(*bare);
    // A few frames in which a load, had one been started, would show up as a pool entry.
    Step(3);
    EXPECT_EQ(Kalvora::ScriptablePool::Instance().EntryCount(), 0u) << "nothing was even loaded";
    EXPECT_EQ(AudioManager::VoiceCount(), 0u);
    auto main = Sound("half.asset", 1);
    Fire(*main);
    ASSERT_TRUE(StepUntil([] { return AudioManager::VoiceCount() == 1; }));
    EXPECT_EQ(Count(), 0) << "main-role sounds are not counted";
    // The main role's voice must be over first, or the next wait for one voice would be met by it
    // and not by the footstep.
    ASSERT_TRUE(StepUntil([] { return AudioManager::VoiceCount() == 0; }));
    // No foot node, footprint or dust is set, so the sound is all this step can produce.
    auto step = std::make_shared<ActorTriggerFootstep>();
    step->audioAsset = AssetID("sounds", "half.asset");
    Fire(*OnActor(step, 0));
    ASSERT_TRUE(StepUntil([] { return AudioManager::VoiceCount() == 1; }));
    EXPECT_EQ(Count(), 0) << "footsteps are neither counted nor capped";
}

TEST_F(SoundTriggerTest, CapTwoDropsTheThirdUntilOneEnds) {
    ActorTriggerSound::SetOtherRoleMaxCount(2);
    // a and c share the 4 s item and b has the 0.5 s one, so b's voice ends first and frees a
    // place while a still sounds.
    auto a = Sound("long.asset");
    auto b = Sound("half.asset", -1);
    auto c = Sound("long.asset");
    Fire(*a);
    ASSERT_TRUE(StepUntil([] { return Count() == 1; }));
    Step();
    Fire(*b);
    ASSERT_TRUE(StepUntil([] { return Count() == 2; }));
    Step();
    Fire(*c); // both still sounding: dropped without a load
    // Both 0 (cached, unused) and -1 (no entry) are fine here; 1 would mean that the dropped event
    // had taken a reference.
    EXPECT_LE(Refs("long.asset"), 0) << "no load was asked for";
    // Together with the step before the event this is 5 of b's 16 frames, so both voices must
    // still be counted.
    Step(4);
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(AudioManager::VoiceCount(), 2u);
    ASSERT_TRUE(StepUntil([] { return Count() == 1; })) << "the half-second one ends first";
    EXPECT_EQ(AudioManager::VoiceCount(), 1u);
    Fire(*c);
    ASSERT_TRUE(StepUntil([] { return Count() == 2; }));
    // The cap is tested at the event: loads that overlap (items no longer cached) pass it
    // together.
    ASSERT_TRUE(StepUntil([] { return Count() == 0; }));
    // Dropping the cached items makes both sounds load again. With the cap at 1 both events see a
    // count of 0 and pass, and the count then reaches 2, above the cap.
    Kalvora::ScriptablePool::Instance().ClearAllUnused();
    ActorTriggerSound::SetOtherRoleMaxCount(1);
    Fire(*a);
    Fire(*b);
    ASSERT_TRUE(StepUntil([] { return Count() == 2; }));
}

class FootstepTest : public SoundTriggerTest {
  protected:
    void SetUp() override {
        SoundTriggerTest::SetUp();
        // The boxes are 2 high and centred at y = -1, so their tops lie at y = 0. The ground spans
        // x from -5 to 5, the water from 15 to 25.
        Box("ground", Vector3(0, -1, 0), kWalkable);
        Box("water", Vector3(20, -1, 0), 4);
        material = std::make_shared<engine::Material>();
        material->SetName("Feet");
        footprint = engine::ScriptableObject::CreateInstance<Kalvora::Footprint>();
        footprint->material = material;
    }
    static void Box(const char* name, Vector3 at, int layer) {
        auto* go = engine::GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(at);
        go->AddComponent<engine::BoxCollider>()->size = Vector3(10, 2, 10);
    }
    // A step trigger on an actor facing +x (layer 6), its foot turned 45 degrees under a scaled
    // leg.
    std::shared_ptr<ActorTriggerFootstep> Walker(Vector3 foot, bool withFoot = true) {
        auto t = std::make_shared<ActorTriggerFootstep>();
        t->audioAsset = AssetID("sounds", "half.asset");
        t->footprint = footprint;
        dust = FakeInstanceSource::EffectTemplate("dust", 0.25f, 0.25f);
        t->footsetpDust = dust->GetComponent<Kalvora::EffectControl>();
        OnActor(t, -1);
        // Read after OnActor, which puts the trigger on a host and activates it; before that it
        // has no actor.
        actor = t->Actor()->transform();
        actor->gameObject()->SetLayer(6);
        actor->SetRotation(Quaternion::Euler(0, 90, 0));
        if (withFoot) {
            auto* leg = engine::GameObject::Create("leg")->transform();
            leg->SetParent(actor, false);
            leg->SetLocalScale(Vector3(2, 2, 2));
            auto* node = engine::GameObject::Create("foot_l")->transform();
            node->SetParent(leg, false);
            // World position and rotation are set after parenting, so the scaled leg and the
            // turned actor do not shift them. The scale is left alone, which gives the foot a
            // world scale of 2.
            node->SetPosition(foot);
            node->SetRotation(Quaternion::Euler(0, 45, 0));
            t->footNode = node;
        }
        return t;
    }
    int Footprints() const {
        auto* ring = Kalvora::FootprintManager::Instance().Find(*material);
        // The ring is looked up by material and does not exist before the first footprint, which
        // counts as 0.
        return ring ? ring->nextQuad : 0;
    }
    std::shared_ptr<engine::Material> material;
    std::shared_ptr<Kalvora::Footprint> footprint;
    engine::GameObject* dust = nullptr;
    engine::Transform* actor = nullptr;
};

TEST_F(FootstepTest, SoundAndDustAtTheFootAndAFootprintTurnedLikeTheActor) {
    // Cap 0 shows along the way that the step's sound ignores the limit for other roles.
    ActorTriggerSound::SetOtherRoleMaxCount(0);
    auto t = Walker(Vector3(2, 1, 3));
    EXPECT_EQ(t->FootNode(), "foot_l");
    Fire(*t);
    // Dust and footprint are made inside Fire, with no frame stepped; only the sound has to wait
    // for its load.
    auto* fx = pool.last;
    ASSERT_NE(fx, nullptr);
    EXPECT_NE(fx, dust);
    EXPECT_EQ(fx->transform()->position(), Vector3(2, 1, 3));
    // The dust takes the foot's 45 degrees, while the footprint below follows the actor's 90.
    EXPECT_TRUE(Quaternion::Angle(fx->transform()->rotation(), Quaternion::Euler(0, 45, 0)) < 1e-3f);
    EXPECT_EQ(fx->transform()->localScale(), Vector3(2, 2, 2)) << "the foot's world scale";
    EXPECT_EQ(fx->layer(), 6);
    EXPECT_EQ(pool.Balance(), 1);
    ASSERT_EQ(Footprints(), 1);
    // Facing +x: forward (1, 0, 0) and right (0, 0, -1); the first corner is front-left, on
    // the ground point (2, 0, 3) below the foot.
    const auto corner = Kalvora::FootprintManager::Instance().Find(*material)->mesh->vertices()[0];
    // The corner lies 0.25 forward and 0.075 to the left of the ground point: (2, 0, 3) + 0.25 *
    // (1, 0, 0) - 0.075 * (0, 0, -1) gives x = 2.25 and z = 3.075.
    EXPECT_NEAR(corner.x, 2 + 0.25f, 1e-4f);
    // Just above the ground's top at y = 0, although the foot is at y = 1: the height comes from
    // the ground hit.
    EXPECT_NEAR(corner.y, 0.02f, 1e-4f);
    EXPECT_NEAR(corner.z, 3 + 0.075f, 1e-4f);
    ASSERT_TRUE(StepUntil([] { return Sounding() != nullptr; })) << "not capped at cap 0";
    Step(2);
    EXPECT_EQ(Sounding()->transform()->position(), Vector3(2, 1, 3)) << "the sound follows the foot";
    Step(20);
    EXPECT_EQ(pool.Balance(), 0) << "the dust went back after its fade-out";
}

TEST_F(FootstepTest, WithoutFootGroundOrDustInstance) {
    struct Case {
        const char* name;
        bool foot;
        Vector3 at;
        // Makes the pool refuse instances, to show that the footprint does not depend on the dust.
        bool refuse;
        int dusts, footprints;
    };
    const Case cases[] = {
        {"no foot node: sound at the actor only", false, Vector3(), false, 0, 0},
        {"over water, nothing walkable below", true, Vector3(20, 1, 0), false, 1, 0},
        {"pool gives no dust: the footprint still comes", true, Vector3(1, 1, 0), true, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pool.refusePrefabs = c.refuse;
        // The pool and the footprint ring live on through the loop, so the counts are compared as
        // differences.
        const int before = pool.handedOut, prints = Footprints();
        auto t = Walker(c.at, c.foot);
        Fire(*t);
        EXPECT_EQ(pool.handedOut - before, c.dusts);
        EXPECT_EQ(Footprints() - prints, c.footprints);
        ASSERT_TRUE(StepUntil([] { return Sounding() != nullptr; }));
        Step(2);
        // Without a foot node the sound falls back to the actor's own position.
        EXPECT_EQ(Sounding()->transform()->position(), c.foot ? c.at : actor->position());
        // Silences this case's voice, so that the next wait for a sounding source cannot be met by
        // it.
        AudioManager::StopAll();
        Step(40);
        EXPECT_EQ(pool.Balance(), 0);
    }
}

} // namespace
} // namespace kalvora::test
