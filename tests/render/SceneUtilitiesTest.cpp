// Static batching grouped by the hero light, the minimap mapping and the self-removing marker.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StaticBatching.h"
#include "render/SceneUtilities.h"

using namespace Kalvora;
using engine::Vector2;
using engine::Vector3;

namespace {

// Recorded batching calls live in static state that outlasts a test, so the fixture empties them
// on both sides of each one. The helpers build small scenes: Mesh hangs a renderer under a
// batching root, CallNames turns the recorded calls into plain names to compare, and Minimap makes
// a camera object whose settings are complete before its component wakes.
class SceneUtilities : public kalvora::test::RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        engine::StaticBatchingUtility::ClearCalls();
    }
    void TearDown() override {
        engine::StaticBatchingUtility::ClearCalls();
        RenderFixture::TearDown();
    }
    // Layer and shadow receiving are what decide the group a renderer lands in. The object is
    // returned so that a test can still change it, for example switch it off.
    static engine::GameObject* Mesh(const char* name, engine::GameObject* parent, int layer, bool receive) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetParent(parent->transform());
        go->SetLayer(layer);
        go->AddComponent<engine::MeshRenderer>()->receiveShadows = receive;
        return go;
    }
    // Keeps call order and object order. The inner list is added before the objects are read, so a
    // call with no objects still shows up as an empty list.
    static std::vector<std::vector<std::string>> CallNames() {
        std::vector<std::vector<std::string>> out;
        for (const auto& call : engine::StaticBatchingUtility::calls()) {
            out.emplace_back();
            for (const auto& go : call.objects)
                out.back().push_back(go->name());
        }
        return out;
    }
    // The yaw turns the map around the vertical axis. The width and height only matter through
    // their ratio, unless one is zero.
    MinimapCamera* Minimap(float size, Vector3 at, int w = 512, int h = 512, float yaw = 0) {
        auto* go = engine::GameObject::Create("minimap");
        go->transform()->SetPosition(at);
        go->transform()->SetRotation(engine::Quaternion::Euler(0, yaw, 0));
        auto* cam = go->AddComponent<engine::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = size;
        go->SetActive(false); // authored before it wakes
        auto* m = go->AddComponent<MinimapCamera>();
        m->mapTextureWidth = w;
        m->mapTextureHeight = h;
        go->SetActive(true);
        return m;
    }
};

TEST_F(SceneUtilities, StaticBatchGroupsByHeroLight) {
    auto* root = engine::GameObject::Create("root");
    root->SetTag(SceneOptimizeMgr::kBatchTag);
    auto* hero = engine::GameObject::Create(SceneOptimizeMgr::kHeroLightName);
    // Bits 8 and 9 give 256 + 512 = 768, so layers 8 and 9 count as lit and layer 0 does not.
    hero->AddComponent<engine::Light>()->cullingMask = (1 << 8) | (1 << 9);
    Mesh("a8", root, 8, true);
    Mesh("b9", root, 9, false);
    Mesh("c0", root, 0, true);
    Mesh("d8", root, 8, true)->SetActive(false); // inactive ones count
    engine::GameObject::Create("outside")->AddComponent<engine::MeshRenderer>();
    SceneOptimizeMgr::StaticBatch();
    using Names = std::vector<std::vector<std::string>>;
    // The order of the calls is fixed: lit renderers that receive shadows, lit ones that do not,
    // then the rest. c0 receives shadows but its layer is outside the mask, so it goes last.
    // "outside" is not under the tagged root and appears nowhere.
    EXPECT_EQ(CallNames(), (Names{{"a8", "d8"}, {"b9"}, {"c0"}}));
    for (const auto& call : engine::StaticBatchingUtility::calls())
        EXPECT_EQ(call.root.get(), root);
    EXPECT_TRUE(ErrorLines().empty());

    // No hero light: mask 0, everything is default and the two lit lists are handed over empty.
    engine::StaticBatchingUtility::ClearCalls();
    engine::Object::DestroyImmediate(hero);
    SceneOptimizeMgr::StaticBatch();
    EXPECT_EQ(CallNames(), (Names{{}, {}, {"a8", "b9", "c0", "d8"}}));
    // A missing hero object is accepted silently. The error is kept for an object of that name
    // without a Light, as the next test shows.
    EXPECT_TRUE(ErrorLines().empty());
}

// The two failures differ in weight. Without a tagged root nothing is batched at all, while a hero
// object lacking its Light is reported and batching still goes ahead with its three calls.
TEST_F(SceneUtilities, StaticBatchErrors) {
    SceneOptimizeMgr::StaticBatch();
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{"没有找到StaticBatching标记，将影响静态合批"});
    EXPECT_TRUE(engine::StaticBatchingUtility::calls().empty());
    // The log is compared as a whole, so the first message has to go before the second case runs.
    ClearLog();
    engine::GameObject::Create("root")->SetTag(SceneOptimizeMgr::kBatchTag);
    engine::GameObject::Create(SceneOptimizeMgr::kHeroLightName);
    SceneOptimizeMgr::StaticBatch();
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{"没有找到Hero light灯光，将影响静态合批效率!"});
    EXPECT_EQ(engine::StaticBatchingUtility::calls().size(), 3u);
}

TEST_F(SceneUtilities, MinimapMapsBothWays) {
    auto* m = Minimap(100, {0, 30, 0});
    EXPECT_EQ(MinimapCamera::Instance(), m);
    // The helper never disables the camera, so it is the minimap component that switches it off on
    // waking.
    EXPECT_FALSE(m->minimapCamera->enabled());
    // The origin is the centre minus the size, 0 - 100. Its y comes from world z, since the
    // camera's height of 30 would have given -70.
    EXPECT_EQ(m->mapOrigin.x, -100);
    EXPECT_EQ(m->mapOrigin.y, -100);
    Vector2 uv = m->TransformWorldToUV({0, 5, 50});
    EXPECT_NEAR(uv.x, 0, 1e-6);
    EXPECT_NEAR(uv.y, 0.25, 1e-6);
    Vector3 back = m->TransformUVToWorld({0, 0.25f});
    EXPECT_NEAR(back.x, 0, 1e-4);
    // The mapping drops height, so the way back cannot restore the 5 and returns 0.
    EXPECT_EQ(back.y, 0);
    EXPECT_NEAR(back.z, 50, 1e-4);
    engine::Object::DestroyImmediate(m->gameObject());
    EXPECT_EQ(MinimapCamera::Instance(), nullptr);

    auto* half = Minimap(100, {}, 512, 256);
    // x 40 of 200 units is 0.2, and the texture ratio 256 / 512 brings it to 0.1.
    EXPECT_FLOAT_EQ(half->TransformWorldToUV({40, 0, 0}).x, 0.1f); // 0.2 halved
    // Each camera is destroyed before the next is made, because a second live instance would trip
    // the assertion.
    engine::Object::DestroyImmediate(half->gameObject());

    auto* turned = Minimap(100, {10, 0, 20}, 512, 512, 90);
    EXPECT_NEAR(turned->snapEulerAnglesY, 90, 1e-4);
    const Vector3 p{37, 0, -12};
    const Vector3 q = turned->TransformUVToWorld(turned->TransformWorldToUV(p));
    // The tolerance is the UV tolerance of 1e-5 scaled by the camera size, which gives 1e-3 world
    // units.
    EXPECT_NEAR(q.x, p.x, 1e-5 * 100);
    EXPECT_NEAR(q.z, p.z, 1e-5 * 100);
    const Vector2 uv1{0.3f, -0.2f};
    const Vector2 uvBack = turned->TransformWorldToUV(turned->TransformUVToWorld(uv1));
    EXPECT_NEAR(uvBack.x, uv1.x, 1e-5);
    EXPECT_NEAR(uvBack.y, uv1.y, 1e-5);
    const Vector2 uv2 = turned->TransformWorldToUV({10, 0, 70}); // 0.25 north of the centre
    // The point lies 70 - 20 = 50 units along z from the centre, or 50 / 200 = 0.25. With a yaw of
    // 90 the map's right points to world -z, so north falls on the left and the value lands on x
    // as -0.25.
    EXPECT_NEAR(uv2.x, -0.25, 1e-5);
    EXPECT_NEAR(uv2.y, 0, 1e-5);
}

// A newer minimap takes over Instance despite the failed assertion, and destroying the replaced
// one must not clear it. A zero camera size or texture width must give zeros instead of a division
// by zero.
TEST_F(SceneUtilities, MinimapSecondInstanceAndZeroSizes) {
    auto* first = Minimap(100, {});
    auto* second = Minimap(50, {});
    EXPECT_TRUE(LogContains("another instance exists")); // the failed assertion is reported
    EXPECT_EQ(MinimapCamera::Instance(), second);
    engine::Object::DestroyImmediate(first->gameObject());
    EXPECT_EQ(MinimapCamera::Instance(), second); // the live one stays
    engine::Object::DestroyImmediate(second->gameObject());
    ClearLog();

    // Both cameras are built before the loop body first runs, so the second wakes while the first
    // is alive and logs the assertion. Clearing the log inside the loop keeps that out of the
    // error count.
    for (auto* m : {Minimap(0, {}), Minimap(100, {}, 0, 512)}) {
        ClearLog();
        EXPECT_EQ(m->TransformWorldToUV({1, 2, 3}).x, 0);
        EXPECT_EQ(m->TransformUVToWorld({0.1f, 0.2f}).z, 0);
        // Both mapping directions were called, yet only one line is logged.
        EXPECT_EQ(ErrorLines().size(), 1u); // once per component
        engine::Object::DestroyImmediate(m->gameObject());
    }
}

TEST_F(SceneUtilities, EditorMarkerRemovesItself) {
    auto* go = engine::GameObject::Create("box");
    go->AddComponent<DrawColorBoxColider>();
    // The component is still allowed to exist right after AddComponent; one frame is enough for it
    // to be gone, while its object stays.
    Step();
    EXPECT_EQ(go->GetComponent<DrawColorBoxColider>(), nullptr);
}

} // namespace
