// Custom-bounds culling per camera, frustum planes of the helper and sphere tests.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/GeometryUtility.h"
#include "render/CullingManager.h"

using namespace Kalvora;
using engine::Bounds;
using engine::Vector3;

namespace {

// Notes during each render whether the watched engine renderer is on.
class Watch : public engine::Behaviour, public engine::IPreRenderHandler {
  public:
    engine::Renderer* watched = nullptr;
    std::vector<bool> seen;
    void OnPreRender() override { seen.push_back(watched->enabled()); }
};

class Culling : public kalvora::test::RenderFixture {
  protected:
    engine::Camera* CullingCam(const std::string& name, bool back = false) {
        auto* go = engine::GameObject::Create(name);
        if (back) go->transform()->SetRotation(engine::Quaternion::Euler(0, 180, 0));
        go->AddComponent<CullingCamera>(); // adds its camera first
        return go->GetComponent<engine::Camera>();
    }
    static std::shared_ptr<BoundsList> Boxes(std::initializer_list<Bounds> boxes) {
        return std::make_shared<BoundsList>(boxes);
    }
    KalvoraRenderer* InView(const std::string& name) {
        auto* r = MakeRenderer(name, std::make_shared<MaterialList>(MaterialList{NewMaterial("m")}));
        PlaceMesh(r, {0, 0, 10}); // the mesh itself is in view
        return r;
    }
    CullingManager& manager() { return CullingManager::Instance(); }
};

TEST_F(Culling, BoundsBehindTheCameraSwitchTheRendererOffOnlyWhileItRenders) {
    engine::Camera* camera = CullingCam("cam");
    auto* r = InView("r");
    r->SetCustomBounds(Boxes({Bounds({0, 0, -10}, {1, 1, 1})}));
    auto* watch = camera->gameObject()->AddComponent<Watch>();
    watch->watched = r->EngineRenderer();
    Step();
    EXPECT_EQ(watch->seen, std::vector<bool>{false});
    EXPECT_TRUE(r->EngineRenderer()->enabled());
    EXPECT_TRUE(Drawn(camera).empty());
    EXPECT_EQ(manager().culledCount(), 0u);
}

TEST_F(Culling, BoxesAsATable) {
    engine::Camera* camera = CullingCam("cam");
    struct Case {
        const char* name;
        std::shared_ptr<BoundsList> boxes;
        bool on;
        long tests;
    };
    const Case cases[] = {
        {"first box visible: the second is never tested",
         Boxes({Bounds({0, 0, 10}, {1, 1, 1}), Bounds({0, 0, -10}, {1, 1, 1})}), true, 1},
        {"second box visible", Boxes({Bounds({0, 0, -10}, {1, 1, 1}), Bounds({0, 0, 10}, {1, 1, 1})}), true,
         2},
        {"both outside", Boxes({Bounds({0, 0, -10}, {1, 1, 1}), Bounds({-500, 0, 10}, {1, 1, 1})}), false, 2},
        {"empty array: never culled", Boxes({}), true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* r = InView("r");
        r->SetCustomBounds(c.boxes);
        const long before = manager().boxTests();
        auto planes = engine::GeometryUtility::CalculateFrustumPlanes(*camera);
        manager().CullingRenderers(planes);
        EXPECT_EQ(r->EngineRenderer()->enabled(), c.on);
        EXPECT_EQ(manager().boxTests() - before, c.tests);
        manager().RestoreRenderers();
        engine::Object::DestroyImmediate(r->gameObject());
    }
}

TEST_F(Culling, TwoCamerasEachRunTheirOwnPass) {
    engine::Camera* front = CullingCam("front");
    engine::Camera* back = CullingCam("back", true);
    back->depth = 1;
    auto* r = InView("r");
    r->SetCustomBounds(Boxes({Bounds({0, 0, 10}, {1, 1, 1})}));
    PlaceMesh(r, {0, 0, 10});
    r->EngineRenderer()->SetBounds(Bounds({}, {100, 100, 100})); // the engine alone would draw it for both
    Step();
    EXPECT_EQ(Drawn(front), std::vector<std::string>{"r"});
    EXPECT_TRUE(Drawn(back).empty());
}

TEST_F(Culling, RestoreSwitchesOnWhatWasOffAndSkipsTheDestroyed) {
    engine::Camera* camera = CullingCam("cam");
    auto* wasOff = InView("off");
    wasOff->SetCustomBounds(Boxes({Bounds({0, 0, -10}, {1, 1, 1})}));
    wasOff->EngineRenderer()->SetEnabled(false);
    Step();
    EXPECT_TRUE(wasOff->EngineRenderer()->enabled());

    auto* doomed = InView("doomed");
    doomed->SetCustomBounds(Boxes({Bounds({0, 0, -10}, {1, 1, 1})}));
    engine::Renderer* engineRenderer = doomed->EngineRenderer();
    auto planes = engine::GeometryUtility::CalculateFrustumPlanes(*camera);
    manager().CullingRenderers(planes);
    EXPECT_FALSE(engineRenderer->enabled());
    engine::Object::DestroyImmediate(doomed);
    manager().RestoreRenderers();
    EXPECT_FALSE(engineRenderer->enabled()); // not touched
    EXPECT_EQ(manager().culledCount(), 0u);

    // A pass that starts unrestored reports it and goes on.
    manager().CullingRenderers(planes);
    ClearLog();
    manager().CullingRenderers(planes);
    EXPECT_TRUE(LogContains("not restored"));
    manager().RestoreRenderers();
}

TEST_F(Culling, RegistrationFollowsBoundsEnableAndDestroy) {
    const size_t base = manager().registeredCount();
    auto* r = MakeRenderer("r");
    r->ClearCustomBounds(); // without bounds: nothing
    EXPECT_EQ(manager().registeredCount(), base);
    r->SetCustomBounds(Boxes({Bounds()}));
    r->SetCustomBounds(Boxes({Bounds()}));
    EXPECT_EQ(manager().registeredCount(), base + 1);
    r->SetEnabled(false);
    EXPECT_EQ(manager().registeredCount(), base);
    r->SetCustomBounds(Boxes({Bounds()})); // also while disabled
    EXPECT_EQ(manager().registeredCount(), base + 1);
    r->SetEnabled(true);
    EXPECT_EQ(manager().registeredCount(), base + 1);
    r->ClearCustomBounds();
    EXPECT_EQ(manager().registeredCount(), base);
    r->SetCustomBounds(Boxes({Bounds()}));
    engine::Object::DestroyImmediate(r->gameObject());
    EXPECT_EQ(manager().registeredCount(), base);
}

TEST_F(Culling, HelperPlanesInPlaceAndFallbackAgreeAndSpheres) {
    engine::Camera* camera = CullingCam("cam");
    std::array<engine::Plane, 6> inPlace, fallback;
    GeometryUtilityHelper::ExtractPlanes(inPlace, *camera);
    auto saved = GeometryUtilityHelper::extractPlanesFn();
    GeometryUtilityHelper::extractPlanesFn() = nullptr;
    GeometryUtilityHelper::ExtractPlanes(fallback, *camera);
    GeometryUtilityHelper::extractPlanesFn() = saved;
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(inPlace[i].normal, fallback[i].normal);
        EXPECT_FLOAT_EQ(inPlace[i].distance, fallback[i].distance);
    }

    const Bounds box = [] {
        Bounds b;
        b.SetMinMax({1, 0, 0}, {2, 1, 1});
        return b;
    }();
    EXPECT_TRUE(SphereBounds({0, 0, 0}, 1).Intersects(box));
    EXPECT_FALSE(SphereBounds({-0.01f, 0, 0}, 1).Intersects(box));
    EXPECT_TRUE(SphereBounds({0, 0, 0}, 1).Intersects(SphereBounds({2, 0, 0}, 1)));
    EXPECT_FALSE(SphereBounds({0, 0, 0}, 1).Intersects(SphereBounds({2.01f, 0, 0}, 1)));
    EXPECT_TRUE(SphereBounds({1.5f, 0.5f, 0.5f}, 0).Intersects(box)); // centre inside
}

} // namespace
