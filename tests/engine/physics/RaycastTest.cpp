/*
 * Casts rays at simple shapes and compares the hits with values worked out by hand. Make places an
 * object and returns its collider, which a test then shapes and expects to find again in the
 * RaycastHit. The table test covers geometry: distance, normal and hit point. The others cover
 * what filters a hit out, how several hits are ordered and cut to a buffer, and how a camera turns
 * a pixel into a ray. The filter test changes one sphere step by step, so its lines depend on
 * their order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;

class RaycastTest : public kalvora::test::EngineFixture {
  protected:
    // Position, scale and layer are set before the collider is added, so it starts out in its
    // final place. The object itself is reached through the collider's gameObject().
    template <class C> C* Make(Vector3 position, Vector3 scale = Vector3::one, int layer = 0) {
        GameObject* go = GameObject::Create("shape");
        go->transform()->SetPosition(position);
        go->transform()->SetLocalScale(scale);
        go->SetLayer(layer);
        return go->AddComponent<C>();
    }
};

void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

TEST_F(RaycastTest, ShapeTable) {
    // The shapes stand 10 apart along x, and the plane lies far below, so a ray meets the one
    // shape its case is about first.
    auto* sphere = Make<SphereCollider>({0, 0, 10});
    sphere->radius = 1;
    // Half the size times the scale, 1 * 4, puts the front face at z = 10 - 4 = 6.
    auto* box = Make<BoxCollider>({10, 0, 10}, {1, 1, 4});
    box->size = {2, 2, 2};
    auto* capsule = Make<CapsuleCollider>({20, 0, 10});
    capsule->radius = 1;
    // The height includes the caps: their centres are at y = -1 and 1 and the tip at y = 2, 8
    // below the ray that starts at y = 10.
    capsule->height = 4;
    auto* lying = Make<CapsuleCollider>({30, 0, 10});
    // Lying along x, it has cap centres at x = 29 and 31. A ray at x = 31.5 passes 0.5 from the
    // second, so it enters sqrt(1 - 0.25) = 0.866 before z = 10, at a distance of 9.134.
    lying->direction = 0;
    lying->radius = 1;
    lying->height = 4;
    auto* plane = Make<PlaneCollider>({0, -50, 0});
    plane->center = {0, 10, 0}; // local offset: the plane lies at y = -40
    const Vector3 z{0, 0, 1};
    // Starting inside a solid or exactly on a surface gives no hit, while the plane can be hit
    // from both sides, with the normal turned towards the ray. The slanted ray drops 10 at 45
    // degrees, so its distance is 10 * sqrt(2), about 14.14.
    struct Case {
        const char* name;
        Vector3 origin, direction;
        bool hit;
        Collider* collider;
        float distance;
        Vector3 normal;
    } cases[] = {
        {"sphere front", {0, 0, 0}, z, true, sphere, 9, {0, 0, -1}},
        {"sphere from inside", {0, 0, 10}, z, false, nullptr, 0, {}},
        {"sphere on its surface", {0, 0, 9}, z, false, nullptr, 0, {}},
        {"sphere behind", {0, 0, 20}, z, false, nullptr, 0, {}},
        {"sphere grazed off", {0, 1.01f, 0}, z, false, nullptr, 0, {}},
        {"box scaled along z", {10, 0, 0}, z, true, box, 6, {0, 0, -1}},
        {"box from the side", {0, 0.5f, 10}, {1, 0, 0}, true, box, 9, {-1, 0, 0}},
        {"box from inside", {10, 0, 10}, z, false, nullptr, 0, {}},
        {"capsule side", {20, 0, 0}, z, true, capsule, 9, {0, 0, -1}},
        {"capsule cap", {20, 1.5f, 0}, z, true, capsule, 10 - std::sqrt(0.75f), {0, 0.5f, -std::sqrt(0.75f)}},
        {"capsule tip from above", {20, 10, 10}, {0, -1, 0}, true, capsule, 8, {0, 1, 0}},
        {"capsule along x, cap",
         {31.5f, 0, 0},
         z,
         true,
         lying,
         10 - std::sqrt(0.75f),
         {0.5f, 0, -std::sqrt(0.75f)}},
        {"capsule from inside", {20, 1.5f, 10}, z, false, nullptr, 0, {}},
        {"plane from above", {5, -30, 5}, {0, -1, 0}, true, plane, 10, {0, 1, 0}},
        {"plane from below", {5, -45, 5}, {0, 1, 0}, true, plane, 5, {0, -1, 0}},
        {"plane slanted", {5, -30, 5}, {0, -1, 1}, true, plane, 10 * std::sqrt(2.f), {0, 1, 0}},
        {"plane parallel", {5, -30, 5}, {1, 0, 0}, false, nullptr, 0, {}},
        {"plane starting on it", {5, -40, 5}, {0, -1, 0}, false, nullptr, 0, {}},
    };
    for (const auto& c : cases) {
        RaycastHit hit;
        const bool got = Physics::Raycast(Ray(c.origin, c.direction), hit);
        ASSERT_EQ(got, c.hit) << c.name;
        // The assertion above has made got equal to the expected flag, so a miss ends here before
        // its null collider is read.
        if (!got) continue;
        EXPECT_EQ(hit.collider, c.collider) << c.name;
        EXPECT_EQ(hit.gameObject(), c.collider->gameObject()) << c.name;
        EXPECT_EQ(hit.rigidbody(), nullptr);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4) << c.name;
        ExpectNear(hit.normal, c.normal, c.name);
        ExpectNear(hit.point, Ray(c.origin, c.direction).GetPoint(c.distance), c.name);
    }
}

TEST_F(RaycastTest, MasksFlagsAndLength) {
    auto* sphere = Make<SphereCollider>({0, 0, 10}, Vector3::one, 3);
    sphere->radius = 1;
    const Ray ray({0, 0, 0}, {0, 0, 1});
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(ray, hit, Physics::kInfinity, LayerBit(3)));
    EXPECT_FALSE(Physics::Raycast(ray, hit, Physics::kInfinity, LayerBit(4)));
    // The sphere's front is at 10 - 1 = 9, and the length limit is inclusive: 9 reaches it, 8.99
    // does not.
    EXPECT_TRUE(Physics::Raycast(ray, hit, 9.0f));
    EXPECT_FALSE(Physics::Raycast(ray, hit, 8.99f));
    EXPECT_FALSE(Physics::Raycast(ray, hit, -1.0f));
    // A missing layer (-1) gives bit 31.
    sphere->gameObject()->SetLayer(31);
    EXPECT_TRUE(Physics::Raycast(ray, hit, Physics::kInfinity, LayerBit(-1)));
    sphere->isTrigger = true;
    EXPECT_FALSE(Physics::Raycast(ray, hit));
    // Triggers are left out by default; the caller has to ask for them, whatever the mask.
    EXPECT_TRUE(Physics::Raycast(ray, hit, Physics::kInfinity, Physics::kAllLayers,
                                 QueryTriggerInteraction::Collide));
    // Each switch is put back before the next is tried, so a miss has a single cause.
    sphere->isTrigger = false;
    sphere->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(ray, hit));
    sphere->SetEnabled(true);
    sphere->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(ray, hit));
    sphere->gameObject()->SetActive(true);
    EXPECT_TRUE(Physics::Raycast(ray, hit));
}

TEST_F(RaycastTest, AllHitsAndFixedBuffers) {
    // Enabled out of distance order, two at the same distance.
    const float zs[] = {40, 10, 30, 20, 20, 50};
    // Kept in order of enabling, so spheres[i] sits at zs[i]. Sorted by distance the indices run
    // 1, 3, 4, 2, 0, 5.
    std::vector<SphereCollider*> spheres;
    for (float z : zs)
        spheres.push_back(Make<SphereCollider>({0, 0, z}));
    const Ray ray({0, 0, 0}, {0, 0, 1});
    const auto all = Physics::RaycastAll(ray);
    ASSERT_EQ(all.size(), 6u);
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_LE(all[i - 1].distance, all[i].distance);
    EXPECT_EQ(all[1].collider, spheres[3]) << "equal distances keep the order of enabling";
    EXPECT_EQ(all[2].collider, spheres[4]);

    RaycastHit buffer[3];
    // A short buffer receives the three nearest hits, not the first three found: the sphere at 40
    // was enabled first and is left out.
    EXPECT_EQ(Physics::RaycastNonAlloc(ray, buffer, 3), 3);
    EXPECT_EQ(buffer[0].collider, spheres[1]);
    EXPECT_EQ(buffer[1].collider, spheres[3]);
    EXPECT_EQ(buffer[2].collider, spheres[4]);
    RaycastHit wide[8];
    // A length of 35 reaches the spheres at 10, 20, 20 and 30. The return value counts hits
    // written, not the buffer's size.
    EXPECT_EQ(Physics::RaycastNonAlloc(ray, wide, 8, 35.0f), 4);
    EXPECT_EQ(Physics::RaycastNonAlloc(ray, wide, 0), 0);
    EXPECT_TRUE(Physics::RaycastAll(Ray({0, 0, 0}, {0, 1, 0})).empty());
}

TEST_F(RaycastTest, CameraRayThroughScreenPixels) {
    // Fixes the pixel range that the camera maps from, which makes (400, 300) the exact middle.
    Screen::SetResolution(800, 600);
    GameObject* go = GameObject::Create("camera");
    auto* camera = go->AddComponent<Camera>();
    auto* target = Make<SphereCollider>({0, 0, 10});
    // Pixels count from the lower-left corner, as touches do: the centre looks straight on.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(camera->ScreenPointToRay({400, 300, 0}), hit));
    EXPECT_EQ(hit.collider, target);
    // Pixel (0, 0) is the lower-left corner, so its ray leans towards negative x and y and passes
    // the sphere straight ahead.
    const Ray corner = camera->ScreenPointToRay({0, 0, 0});
    EXPECT_LT(corner.direction.x, 0);
    EXPECT_LT(corner.direction.y, 0);
    EXPECT_FALSE(Physics::Raycast(corner, hit));
}

} // namespace
