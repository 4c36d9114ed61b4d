// World boxes of the colliders and their nearest points.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "support/EngineFixture.h"

namespace kalvora::test {
namespace {

using engine::Vector3;

class ColliderBounds : public EngineFixture {};

TEST_F(ColliderBounds, WorldBoxesFollowTheObjectAndNearestPointsClampToThem) {
    auto* go = engine::GameObject::Create("c");
    go->transform()->SetPosition({10, 0, 0});
    go->transform()->SetLocalScale({2, 1, 1});
    go->transform()->SetLocalEulerAngles({0, 90, 0});
    auto* box = go->AddComponent<engine::BoxCollider>();
    // The offset is local: scaled to 2, then turned from x onto -z, it puts the world centre at
    // (10, 0, -2).
    box->center = {1, 0, 0};
    // Scales to (4, 2, 4), which the quarter turn leaves unchanged because x and z are equal.
    box->size = {2, 2, 4};
    auto* sphere = go->AddComponent<engine::SphereCollider>();
    // Bounds stretch with the uneven scale: a local box of 2 a side becomes (4, 2, 2), then (2, 2,
    // 4) once turned.
    sphere->radius = 1;
    auto* capsule = go->AddComponent<engine::CapsuleCollider>();
    capsule->radius = 0.5f;
    capsule->height = 3;
    // Index 2 lays it along local z: (1, 1, 3) scales to (2, 1, 3) and turns to (3, 1, 2).
    capsule->direction = 2;
    struct Case {
        const engine::Collider* collider;
        Vector3 center, size;
    };
    // Scale (2, 1, 1) then a quarter turn about y: local x runs along world -z.
    const Case cases[] = {
        {box, {10, 0, -2}, {4, 2, 4}},
        {sphere, {10, 0, 0}, {2, 2, 4}},
        {capsule, {10, 0, 0}, {3, 1, 2}},
    };
    for (const auto& c : cases) {
        const auto b = c.collider->bounds();
        EXPECT_TRUE((b.center - c.center).magnitude() < 1e-4f) << b.ToString();
        EXPECT_TRUE((b.size() - c.size).magnitude() < 1e-4f) << b.ToString();
    }
    EXPECT_EQ(box->ClosestPointOnBounds({10, 0.5f, -2}), Vector3(10, 0.5f, -2)) << "inside: the point itself";
    // The box spans x 8 to 12 and y -1 to 1, so 20 and 5 are clamped while z stays.
    const Vector3 out = box->ClosestPointOnBounds({20, 5, -2});
    EXPECT_TRUE((out - Vector3(12, 1, -2)).magnitude() < 1e-4f) << out.ToString();
}

} // namespace
} // namespace kalvora::test
