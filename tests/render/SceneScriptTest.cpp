// The minimap camera and static batching as the scripts reach them.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/StaticBatching.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "render/SceneUtilities.h"
#include "support/ScriptSurfaceFixture.h"

using namespace Kalvora;

namespace {

using SceneScript = kalvora::test::ScriptSurfaceFixture;

// The script sees no instance until a MinimapCamera wakes, so the nil check must come before the
// component is added.
TEST_F(SceneScript, MinimapMappingAndTexture) {
    EXPECT_EQ(Eval("MinimapCamera.Instance"), "nil");
    auto* go = engine::GameObject::Create("minimap");
    auto* cam = go->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 100;
    go->transform()->SetPosition({0, 10, 0});
    go->AddComponent<MinimapCamera>();
    Run("m = MinimapCamera.Instance; uv = m:TransformWorldToUV(Vector3.New(0, 5, 50))");
    // Size 100 spans 200 world units, so z 50 maps to 50 / 200 = 0.25, measured from the map's
    // centre. The point's height of 5 plays no part.
    EXPECT_EQ(Eval("string.format('%.3f %.3f', uv.x, uv.y)"), "0.000 0.250");
    EXPECT_EQ(Eval("string.format('%.2f', m:TransformUVToWorld(uv).z)"), "50.00");
    EXPECT_EQ(Eval("m.MapTexture"), "nil");
    // The C++ field for the texture width has no script counterpart, so even reading it raises an
    // error.
    EXPECT_NE(Error("local w = m.MapTextureWidth").find("MapTextureWidth does not exist"), std::string::npos);
    EXPECT_EQ(Eval("m == MinimapCamera.Instance"), "true");
}

TEST_F(SceneScript, StaticBatchAndConstructor) {
    engine::StaticBatchingUtility::ClearCalls();
    engine::GameObject::Create("root")->SetTag(SceneOptimizeMgr::kBatchTag);
    Run("local o = SceneOptimizeMgr.New(); SceneOptimizeMgr.StaticBatch()");
    // One call per group is recorded even when the group is empty, so a bare root still gives
    // three.
    EXPECT_EQ(engine::StaticBatchingUtility::calls().size(), 3u);
    EXPECT_EQ(Error("SceneOptimizeMgr.New(1)"), "invalid arguments to ctor method: SceneOptimizeMgr.New");
    engine::StaticBatchingUtility::ClearCalls();
}

} // namespace
