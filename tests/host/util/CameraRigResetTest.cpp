// The camera reset of the script utilities reaches the real follow rig above the main camera.
#include <gtest/gtest.h>

#include <cmath>

#include "actors/CameraFollow.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "host/util/UtilFixture.h"

namespace {

class CameraRigReset : public kalvora::test::UtilFixture {};

TEST_F(CameraRigReset, ForceReSetCameraWritesZeroThroughTheRig) {
    Start();
    engine::GameObject* rigObject = engine::GameObject::Create("Rig");
    auto* rig = rigObject->AddComponent<CameraFollow>();
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    // The tag is what marks this camera as the main one.
    cameraObject->SetTag(engine::Camera::kMainCameraTag);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // The rig passes its field of view on to cameras below it, so the camera has to be its child.
    cameraObject->transform()->SetParent(rigObject->transform());
    Run("UtilGame.ForceReSetCamera()");
    EXPECT_EQ(rig->FieldOfView(), 0);
    EXPECT_EQ(camera->fieldOfView, 0) << "a changed value reaches the child camera";
    // With a field of view of 0 a ray must still come out finite; isfinite rejects both infinity
    // and NaN, checked for each component of the direction.
    const engine::Ray ray = camera->ScreenPointToRay({1, 1, 0});
    EXPECT_TRUE(std::isfinite(ray.direction.x) && std::isfinite(ray.direction.y) &&
                std::isfinite(ray.direction.z));
}

} // namespace
