/*
 * Checks the visual effects on an actor: a rim-light blink, fades through substitute materials,
 * and a pooled effect attached to a point. The tests advance frames with a fixed step and read the
 * results from the renderers' keywords, property blocks and material lists. Blinks and fades touch
 * the renderers for a limited time and then give them back. Attached effects are borrowed from a
 * pool, so their tests also count what was spawned, returned and still outstanding.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/ActorEffects.h"
#include "actors/attach/PoolFake.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "support/FrameworkFixture.h"

namespace {

using engine::GameObject;
using Kalvora::KalvoraRenderer;

constexpr int kRim = static_cast<int>(ShaderKeyword::ENABLE_RIM);

class ActorLooksTest : public kalvora::test::FrameworkFixture {
  protected:
    // The renderer goes on a child object, so the components on the actor have to find it below
    // themselves. Passing false to SetParent keeps the child's local pose.
    KalvoraRenderer* AddRenderer(GameObject* parent, const char* name) {
        auto* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go->AddComponent<KalvoraRenderer>();
    }
    // Rim and Alpha read the renderer's own property block, where the per-renderer values are
    // written, and not a material.
    static float Rim(KalvoraRenderer* r) {
        return r->PropertyBlock()->GetFloat(ShaderProperty::RimIntensity());
    }
    static float Alpha(KalvoraRenderer* r) {
        return r->PropertyBlock()->GetColor(ShaderProperty::MainColor()).a;
    }
};

// Both frame lengths must give the same sequence of frames: index 0 fades in, 1 and 2 hold, 3 to
// 10 fade out.
TEST_F(ActorLooksTest, BlinkerPhasesWithTemplateTimes) {
    for (float dt : {1.0f / 30.0f, 1.0f / 32.0f}) {
        auto* actor = GameObject::Create("Actor");
        auto* blinker = actor->AddComponent<ActorBlinker>();
        auto* r = AddRenderer(actor, "Body");
        blinker->Blink(blinker->FadeIn(), blinker->FadeHold(), blinker->FadeOut());
        ASSERT_TRUE(r->keywordSet().HasKeyword(kRim));
        std::vector<float> seen;
        for (int frame = 0; frame < 12; ++frame) {
            Step(1, dt);
            // -1 records a frame in which the rim keyword is off, which keeps it distinct from a
            // rim that is on at intensity 0.
            seen.push_back(r->keywordSet().HasKeyword(kRim) ? Rim(r) : -1.0f);
        }
        // In at 0, hold twice, eight frames out from 3.5, switched off in the eighth.
        EXPECT_FLOAT_EQ(seen[0], 0.0f) << dt;
        EXPECT_FLOAT_EQ(seen[1], 0.0f) << dt;
        EXPECT_FLOAT_EQ(seen[2], 0.0f) << dt;
        EXPECT_FLOAT_EQ(seen[3], 3.5f) << dt;
        for (int i = 4; i < 10; ++i)
            EXPECT_LT(seen[i], seen[i - 1]) << dt << " frame " << i;
        EXPECT_GT(seen[9], 0.0f) << dt;
        EXPECT_EQ(seen[10], -1.0f) << dt << ": the rim is off in the eighth fade-out frame";
        EXPECT_TRUE(blinker->renderers().empty());
        // Removes the actor before the second frame length is tried.
        engine::Object::DestroyImmediate(actor);
    }
}

// Each Blink drops the previous set of renderers and collects a new one. The sword has left the
// actor by then, so its rim must be switched off even though the new blink does not include it.
TEST_F(ActorLooksTest, BlinkRecollectsAndZeroTimesKeepTheRim) {
    auto* actor = GameObject::Create("Actor");
    auto* blinker = actor->AddComponent<ActorBlinker>();
    auto* kept = AddRenderer(actor, "Body");
    auto* removed = AddRenderer(actor, "Sword");
    blinker->Blink(0.1f, 0.1f, 0.1f);
    Step();
    removed->transform()->SetParent(nullptr, false);
    blinker->Blink(0.1f, 0.1f, 0.1f);
    EXPECT_FALSE(removed->keywordSet().HasKeyword(kRim));
    EXPECT_TRUE(kept->keywordSet().HasKeyword(kRim));
    EXPECT_EQ(blinker->renderers().size(), 1u);

    // With all three times at 0 no fade-out phase runs, so nothing switches the rim off.
    blinker->Blink(0, 0, 0);
    Step(3);
    EXPECT_TRUE(kept->keywordSet().HasKeyword(kRim)) << "stays on until the next Blink";
}

// Sets up one renderer with its own material and one fade material. A fade swaps the second in and
// puts the first back when it ends.
class FadeTest : public ActorLooksTest {
  protected:
    void SetUp() override {
        ActorLooksTest::SetUp();
        actor = GameObject::Create("Actor");
        renderer = AddRenderer(actor, "Body");
        own = std::make_shared<engine::Material>();
        fadeMaterial = std::make_shared<engine::Material>();
        renderer->SetAuthoredMaterials({own});
        fade = actor->AddComponent<ActorFadeout>();
        fade->items.push_back({});
        fade->items[0].Renderer = renderer;
        fade->items[0].Materials = {fadeMaterial};
        fade->Awake(); // the items were given after creation
    }
    // Compares pointers, so it tells which material object is in use, whatever its values are. A
    // renderer without a material list counts as not faded.
    bool Faded() const { return renderer->Materials() && (*renderer->Materials())[0] == fadeMaterial; }

    GameObject* actor = nullptr;
    KalvoraRenderer* renderer = nullptr;
    ActorFadeout* fade = nullptr;
    std::shared_ptr<engine::Material> own, fadeMaterial;
};

// One second in steps of 0.1 takes ten frames. The first writes alpha 1.0, the ninth 0.2, and the
// tenth ends the fade.
TEST_F(FadeTest, FadeoutWritesTenAlphasThenRestores) {
    int calls = 0;
    std::vector<float> alphas;
    fade->Fadeout(1.0f, [&] {
        ++calls;
        EXPECT_TRUE(Faded()) << "the callback comes before the restore";
    });
    EXPECT_TRUE(Faded());
    for (int frame = 0; frame < 10; ++frame) {
        Step(1, 0.1f);
        // The last frame has already restored the materials, so -1 is stored instead of an alpha.
        alphas.push_back(calls ? -1.0f : Alpha(renderer));
    }
    for (int i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(alphas[i], static_cast<float>(1.0f - 0.1f * i)) << i;
    EXPECT_EQ(calls, 1) << "called in frame ten";
    EXPECT_FALSE(Faded());
    // The alpha has to return to 1 as well, or the actor would stay transparent with its own
    // material.
    EXPECT_FLOAT_EQ(Alpha(renderer), 1.0f);
    Step(3, 0.1f);
    EXPECT_EQ(calls, 1);
}

// Starting a fade finishes the running one on the spot, callback and restore included, before the
// new one swaps the materials again. Hence "out" is already recorded when Fadein returns.
TEST_F(FadeTest, FadeinDuringFadeoutEndsItFirst) {
    std::vector<std::string> order;
    fade->Fadeout(1.0f, [&] { order.push_back("out"); });
    Step(3, 0.1f);
    fade->Fadein(1.0f, [&] { order.push_back("in"); });
    EXPECT_EQ(order, std::vector<std::string>{"out"});
    EXPECT_TRUE(Faded()) << "switched to the fade materials again";
    Step(1, 0.1f);
    EXPECT_FLOAT_EQ(Alpha(renderer), 0.0f) << "rises from 0";
    // With the single step above this makes ten frames of 0.1 s, the full second.
    Step(9, 0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"out", "in"}));
    EXPECT_FALSE(Faded());
}

TEST_F(FadeTest, NonPositiveTimeAndSameKindEndAtOnce) {
    // Separate counters show which callback ran: the second Fadeout triggers the callback of the
    // fade it replaces, not its own.
    int first = 0, second = 0;
    fade->Fadeout(0.0f, [&] { ++first; });
    EXPECT_EQ(first, 1) << "a fade of 0 s ends at once";
    EXPECT_FALSE(Faded());
    fade->Fadeout(1.0f, [&] { ++first; });
    fade->Fadeout(1.0f, [&] { ++second; });
    EXPECT_EQ(first, 2) << "the running fade of the same kind ends with its callback";
    EXPECT_TRUE(Faded());
    Step(10, 0.1f);
    EXPECT_EQ(second, 1);
}

// The fade outlives its renderer: it passes over the destroyed one, runs its time and still calls
// back once.
TEST_F(FadeTest, DestroyedRendererIsSkipped) {
    int calls = 0;
    fade->Fadeout(0.2f, [&] { ++calls; });
    engine::Object::DestroyImmediate(renderer->gameObject());
    Step(3, 0.1f);
    EXPECT_EQ(calls, 1);
}

TEST_F(FadeTest, EffectCopiesOnSkinnedRenderersOnly) {
    auto effectTemplate = GameObject::CreateDetached("Sparks");
    effectTemplate->AddComponent<engine::ParticleSystem>();
    // Only a template. Each fade makes its own copy, and only for a renderer that has a skinned
    // mesh to emit from.
    fade->effect = effectTemplate;

    // No skinned renderer: materials and alpha only.
    fade->Fadeout(0.2f, nullptr);
    EXPECT_FALSE(fade->items[0].Effect);
    Step(2, 0.1f);

    // The skinned renderer is added to the same object, so the second fade finds it and ties the
    // copy's emission shape to it.
    auto* skinned = renderer->gameObject()->AddComponent<engine::SkinnedMeshRenderer>();
    fade->Fadeout(0.2f, nullptr);
    GameObject* copy = fade->items[0].Effect.get();
    ASSERT_NE(copy, nullptr);
    auto* particles = copy->GetComponent<engine::ParticleSystem>();
    EXPECT_EQ(particles->shapeSkinnedMeshRenderer(), skinned);
    Step(2, 0.1f); // ends: stopped, destroyed 0.5 s later
    EXPECT_FALSE(particles->isEmitting());
    // After the fade has ended, four frames make 0.4 s, less than the 0.5 s delay; two more make
    // 0.6 s and the copy is gone.
    Step(4, 0.1f);
    EXPECT_TRUE(fade->items[0].Effect) << "lingers for 0.5 s";
    Step(2, 0.1f);
    EXPECT_FALSE(fade->items[0].Effect);
}

// The actor and its attach point are separate objects, so the tests can tell that the effect is
// parented to the point but takes the actor's layer, 7.
class AttachEffectTest : public ActorLooksTest {
  protected:
    void SetUp() override {
        ActorLooksTest::SetUp();
        actor = GameObject::Create("Actor");
        actor->SetLayer(7);
        point = GameObject::Create("Point");
        point->transform()->SetParent(actor->transform(), false);
        attach = actor->AddComponent<ActorAttachEffect>();
        attach->attachTransform = point->transform();
        attach->scale = {2, 2, 2};
        attach->SetEffectAsset(Kalvora::AssetID("effects", "glow"));
    }
    kalvora::test::PoolFake pool{2};
    GameObject* actor = nullptr;
    GameObject* point = nullptr;
    ActorAttachEffect* attach = nullptr;
};

TEST_F(AttachEffectTest, PlayStopAndEnable) {
    attach->PlayEffect();
    // Spawning is not immediate, so a few frames must pass before the effect can be read.
    Step(3);
    GameObject* effect = attach->effect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform()->parent(), point->transform());
    EXPECT_EQ(effect->layer(), 7);
    EXPECT_FLOAT_EQ(effect->transform()->localScale().x, 2.0f);

    // Disabling returns the effect to the pool. Enabling plays it again only if playOnAwake is
    // set, which the next block switches on.
    attach->SetEnabled(false);
    attach->SetEnabled(true); // playOnAwake false: returned
    EXPECT_EQ(attach->effect(), nullptr);
    EXPECT_EQ(pool.freed, 1);

    attach->playOnAwake = true;
    attach->SetEnabled(false);
    attach->SetEnabled(true);
    Step(3);
    EXPECT_NE(attach->effect(), nullptr);

    attach->SetEffectAsset({});
    attach->PlayEffect();
    Step(3);
    EXPECT_EQ(attach->effect(), nullptr) << "an empty asset attaches nothing";
    // Everything borrowed has gone back, including the effect that was showing before the asset
    // was emptied.
    EXPECT_EQ(pool.outstanding(), 0);
}

// The second PlayEffect makes the first request out of date. Its instance still arrives, so it has
// to be returned then, or the pool would count two outstanding.
TEST_F(AttachEffectTest, StaleSpawnsGoBackAndDestroyReturns) {
    attach->PlayEffect();
    Step(1);
    attach->PlayEffect(); // within the first spawn
    Step(4);
    EXPECT_EQ(pool.spawned, 2);
    EXPECT_EQ(pool.outstanding(), 1) << "the first instance went back on arrival";
    ASSERT_NE(attach->effect(), nullptr);
    EXPECT_EQ(attach->effect()->transform()->parent(), point->transform());

    engine::Object::DestroyImmediate(attach);
    EXPECT_EQ(pool.outstanding(), 0) << "destroying the component returns its effect";
}

} // namespace
