// Ray hits on a mesh collider's triangles.
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/Mesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;

class MeshColliderTest : public kalvora::test::EngineFixture {
  protected:
    // Two unit quads in local space: one at y = 0 over [0, 1]^2 (xz), one at y = 1 over
    // [2, 3] x [0, 1], each as two triangles.
    static std::shared_ptr<Mesh> TwoQuads() {
        auto mesh = std::make_shared<Mesh>();
        // Both submeshes index this one array: vertices 0 to 3 are the lower quad, 4 to 7 the
        // upper.
        mesh->SetVertices(
            {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {2, 1, 0}, {3, 1, 0}, {3, 1, 1}, {2, 1, 1}});
        mesh->SetSubMeshCount(2);
        mesh->SetTriangles({2, 1, 0, 0, 3, 2}, 0);
        mesh->SetTriangles({4, 5, 6, 6, 7, 4}, 1); // the other winding
        return mesh;
    }
    // Each call builds a mesh of its own, so destroying or editing one collider's mesh leaves the
    // others as they were.
    MeshCollider* Make(Vector3 position, Vector3 scale = Vector3::one) {
        GameObject* go = GameObject::Create("mesh");
        go->transform()->SetPosition(position);
        go->transform()->SetLocalScale(scale);
        auto* c = go->AddComponent<MeshCollider>();
        c->sharedMesh = TwoQuads();
        return c;
    }
};

TEST_F(MeshColliderTest, HitsTrianglesFromEitherSide) {
    auto* c = Make({10, 5, 0}, {1, 2, 1}); // the upper quad lies at world y = 7
    // The lower quad's two rays differ in z (0.25 and 0.75) to land on either side of its
    // diagonal, one on each triangle. Expected normals face the ray's origin whatever the winding.
    // World x 11.5 is local 1.5, in the gap between the quads, and touching the surface at
    // distance 0 does not count as a hit.
    struct Case {
        const char* name;
        Vector3 origin, direction;
        bool hit;
        float distance;
        Vector3 normal;
    } cases[] = {
        {"down onto the lower quad", {10.5f, 20, 0.25f}, {0, -1, 0}, true, 15, {0, 1, 0}},
        {"up from under it", {10.5f, 0, 0.75f}, {0, 1, 0}, true, 5, {0, -1, 0}},
        {"down onto the upper quad (scaled, other winding)",
         {12.5f, 20, 0.5f},
         {0, -1, 0},
         true,
         13,
         {0, 1, 0}},
        {"beside both", {11.5f, 20, 0.5f}, {0, -1, 0}, false, 0, {}},
        {"starting on the surface", {10.5f, 5, 0.5f}, {0, -1, 0}, false, 0, {}},
        {"parallel to it", {9, 5, 0.5f}, {1, 0, 0}, false, 0, {}},
    };
    for (const auto& k : cases) {
        RaycastHit hit;
        const bool got = Physics::Raycast(Ray(k.origin, k.direction), hit);
        EXPECT_EQ(got, k.hit) << k.name;
        // EXPECT lets the loop go on after a mismatch, so details are compared just where a hit
        // was both wanted and found.
        if (!got || !k.hit) continue;
        EXPECT_EQ(hit.collider, c) << k.name;
        EXPECT_NEAR(hit.distance, k.distance, 1e-4) << k.name;
        EXPECT_NEAR(hit.normal.x, k.normal.x, 1e-5) << k.name;
        EXPECT_NEAR(hit.normal.y, k.normal.y, 1e-5) << k.name;
        EXPECT_NEAR(hit.normal.z, k.normal.z, 1e-5) << k.name;
    }
    // The nearest triangle wins when a ray crosses two surfaces.
    RaycastHit hit;
    Make({10, 2, 0});
    ASSERT_TRUE(Physics::Raycast(Ray({10.5f, 20, 0.5f}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.collider, c);
    EXPECT_NEAR(hit.distance, 15, 1e-4);
    // The ray passes local (0.5, 0.5), on the diagonal that both triangles of a quad share, yet a
    // collider counts once: two colliders, two hits.
    EXPECT_EQ(Physics::RaycastAll(Ray({10.5f, 20, 0.5f}, {0, -1, 0})).size(), 2u);
}

TEST_F(MeshColliderTest, WithoutAMeshNothingIsHitAndBoundsFollowTheMesh) {
    auto* c = Make({10, 5, 0}, {1, 2, 1});
    // The box covers both submeshes: the upper quad reaches local x 3, giving 10 + 3 = 13, and
    // local y 1, giving 5 + 1 * 2 = 7.
    const Bounds b = c->bounds();
    EXPECT_NEAR(b.min().x, 10, 1e-5);
    EXPECT_NEAR(b.max().x, 13, 1e-5);
    EXPECT_NEAR(b.max().y, 7, 1e-5);
    c->sharedMesh.reset();
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Ray({10.5f, 20, 0.5f}, {0, -1, 0}), hit));
    c->sharedMesh = TwoQuads();
    // The collider's shared pointer stays non-null here, so a null test alone would not catch the
    // destroyed mesh.
    Object::DestroyImmediate(c->sharedMesh.get());
    EXPECT_FALSE(Physics::Raycast(Ray({10.5f, 20, 0.5f}, {0, -1, 0}), hit)) << "a destroyed mesh";
    c->sharedMesh = TwoQuads();
    // Submesh 0 is the quad under this ray; submesh 1 keeps its triangles but lies at x 12 to 13,
    // out of the way.
    c->sharedMesh->SetIndices({2, 1, 0, 0, 3, 2}, MeshTopology::Lines, 0);
    EXPECT_FALSE(Physics::Raycast(Ray({10.5f, 20, 0.5f}, {0, -1, 0}), hit)) << "line segments are no surface";
}

} // namespace
