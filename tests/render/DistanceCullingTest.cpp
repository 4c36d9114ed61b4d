// Per-layer camera cull distances and the throttled distance culling of attached content.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/support/Errors.h"
#include "render/CameraDistanceCulling.h"

using namespace Kalvora;
using engine::Vector3;

namespace {

class DistanceCulling : public kalvora::test::RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        CameraCullObjMgr::ResetForTest();
    }
    void TearDown() override {
        RenderFixture::TearDown();
        CameraCullObjMgr::ResetForTest();
    }
    static engine::Camera* MainCamera() {
        auto* cam = MakeCamera("main");
        cam->gameObject()->SetTag(engine::Camera::kMainCameraTag);
        return cam;
    }
    static CameraCullObj* CullObj(const Vector3& at, int distance = 50) {
        auto* go = engine::GameObject::Create("obj");
        go->transform()->SetPosition(at);
        auto* obj = go->AddComponent<CameraCullObj>();
        obj->cullDistance = distance;
        return obj;
    }
};

TEST_F(DistanceCulling, LayerEntriesAndSetDistance) {
    struct Case {
        std::vector<CameraLayerInfo> entries;
        float layer8;
    };
    for (const Case& c : {Case{{{8, 30}, {8, 0}}, 30}, Case{{{8, 30}, {8, 40}}, 40}}) {
        auto* cam = MakeCamera("cam");
        auto* cd = cam->gameObject()->AddComponent<CameraCullingDistance>();
        cd->CullDistances = c.entries;
        Step(); // starts it
        EXPECT_FLOAT_EQ(cam->layerCullDistances[8], c.layer8);
        EXPECT_EQ(cam->layerCullDistances[7], 0);
    }
    auto* cam = MakeCamera("cam2");
    auto* cd = cam->gameObject()->AddComponent<CameraCullingDistance>();
    Step();
    cd->SetDistance(9, 25);
    EXPECT_FLOAT_EQ(cam->layerCullDistances[9], 25);
    cd->SetDistance(9, -1);
    EXPECT_FLOAT_EQ(cam->layerCullDistances[9], 25);
    ASSERT_EQ(cd->CullDistances.size(), 1u);
    cd->SetDistance(9, 0);
    EXPECT_EQ(cd->CullDistances[0].distance, 0);
    EXPECT_EQ(cam->layerCullDistances[9], 0); // far plane
}

TEST_F(DistanceCulling, LayerOutsideRangeStopsAndKeepsOldDistances) {
    auto* cam = MakeCamera("cam");
    auto* cd = cam->gameObject()->AddComponent<CameraCullingDistance>();
    cd->CullDistances = {{3, 12}};
    Step();
    cd->CullDistances = {{3, 99}, {32, 5}};
    EXPECT_THROW(cd->UpdateDistances(), engine::IndexOutOfRangeException);
    EXPECT_FLOAT_EQ(cam->layerCullDistances[3], 12);
    cd->CullDistances = {{-1, 5}};
    EXPECT_THROW(cd->UpdateDistances(), engine::IndexOutOfRangeException);
}

TEST_F(DistanceCulling, DistanceAndBehindCases) {
    MainCamera(); // at the origin looking along +z
    struct Case {
        Vector3 at;
        int distance;
        bool culled;
    };
    const Case cases[] = {
        {{0, 0, 50}, 50, true},       // exactly at the distance
        {{0, 0, 49.9f}, 50, false},   // just inside, in front
        {{0, 0, -10}, 50, true},      // behind
        {{0, 0, 60000}, 50000, true}, // 50,000 squared needs 64 bits
        {{0, 0, 40000}, 50000, false},
    };
    for (const Case& c : cases) {
        auto* obj = CullObj(c.at, c.distance);
        EXPECT_TRUE(obj->isCulled);
        EXPECT_FALSE(obj->objAttach->enabled()); // starts culled with its content off
        obj->RefreshCullStatus();
        EXPECT_EQ(obj->isCulled, c.culled) << c.at.z;
        EXPECT_EQ(obj->objAttach->enabled(), !c.culled) << c.at.z;
        engine::Object::DestroyImmediate(obj->gameObject());
    }
}

TEST_F(DistanceCulling, RefreshIsThrottledAndDrivenEachFrame) {
    MainCamera();
    auto* obj = CullObj({0, 0, 10});
    auto& mgr = CameraCullObjMgr::Instance();
    EXPECT_EQ(mgr.count(), 1u);
    Step(7); // 7/32 s: the frame service refreshed once after 0.2 s
    EXPECT_FALSE(obj->isCulled);
    const float last = mgr.nextCheckCullTime;
    EXPECT_GT(last, 0.19f);
    obj->transform()->SetPosition({0, 0, -5});
    Step(); // 1/32 s later: not yet
    EXPECT_FALSE(obj->isCulled);
    Step(6);
    EXPECT_TRUE(obj->isCulled);
    EXPECT_GT(mgr.nextCheckCullTime, last);
    engine::Object::DestroyImmediate(obj->gameObject());
    EXPECT_EQ(mgr.count(), 0u);
    Step(8); // a destroyed member is gone, nothing to refresh
}

TEST_F(DistanceCulling, TwoCallsApartRefreshOnce) {
    MainCamera();
    auto* obj = CullObj({0, 0, 10});
    auto& mgr = CameraCullObjMgr::Instance();
    mgr.nextCheckCullTime = -1; // first call refreshes
    mgr.UpdateCull();
    EXPECT_FALSE(obj->isCulled);
    obj->transform()->SetPosition({0, 0, -5});
    Step(1, 0.1f);
    // the frame service ran 0.1 s after the refresh: nothing changes
    EXPECT_FALSE(obj->isCulled);
}

} // namespace
