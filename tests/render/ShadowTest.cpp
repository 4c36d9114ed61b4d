// Blob shadows over box and plane ground, through the real frame: ray casts, view tests, the
// combined mesh per material, real-time shadow checks and mesh objects made on demand.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ShadowTestSupport.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"

using namespace Kalvora;
using engine::Vector2;
using engine::Vector3;

namespace {

// Supplies two materials, since shadows are gathered into one mesh per material. The tests place
// shadows, step frames and then read the mesh found by MeshOf.
class Shadows : public kalvora::test::ShadowFixture {
  protected:
    std::shared_ptr<engine::Material> a = NewMaterial("A");
    std::shared_ptr<engine::Material> b = NewMaterial("B");
};

void ExpectNear(const Vector3& got, const Vector3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

// The shadow at height 3 is 2.99 above its ground point at 0.01, so its scale is 1 / (1 + 2.99) =
// 1 / 3.99, about 0.251. The default edge of 0.5 shrinks to about 0.125.
TEST_F(Shadows, QuadScalesWithHeightAndFollowsTheObjectsAxes) {
    Floor(0);
    struct Case {
        float yaw;
    } cases[] = {{0}, {90}, {30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        auto* s = MakeShadow("s", {2, 3, 5}, a);
        s->transform()->SetRotation(engine::Quaternion::Euler(0, c.yaw, 0));
        Step(2);
        SimpleShadowMesh* mesh = MeshOf(a);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->gameObject()->name(), "ShadowMesh: A");
        ExpectNear(s->groundPoint, {2, 0.01f, 5});
        const float scale = 1.0f / 3.99f;
        const float w = 0.5f * scale, l = 0.5f * scale;
        const float rad = c.yaw * 3.14159265f / 180.0f;
        // Forward and right of the object on the ground plane. At yaw 90 they are (1, 0, 0) and
        // (0, 0, -1).
        const Vector3 f(std::sin(rad), 0, std::cos(rad)), r(std::cos(rad), 0, -std::sin(rad));
        const Vector3 centre(2, 0.01f, 5);
        const auto& v = mesh->mesh->vertices();
        // The vertex buffer is sized for the full capacity of 32 quads, 128 vertices, although one
        // quad is in use. Only the triangle list tells how many are drawn.
        ASSERT_EQ(v.size(), 32u * 4);
        // Corner order is front left, front right, back left, back right. The UVs and the triangle
        // indices below depend on it.
        ExpectNear(v[0], centre + f * (l / 2) - r * (w / 2));
        ExpectNear(v[1], centre + f * (l / 2) + r * (w / 2));
        ExpectNear(v[2], centre - f * (l / 2) - r * (w / 2));
        ExpectNear(v[3], centre - f * (l / 2) + r * (w / 2));
        const auto& uv = mesh->mesh->uv0();
        EXPECT_EQ(std::vector<Vector2>(uv.begin(), uv.begin() + 4),
                  (std::vector<Vector2>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
        EXPECT_EQ(mesh->mesh->triangles(), (std::vector<int>{0, 1, 2, 2, 1, 3}));
        EXPECT_EQ(mesh->capacity, 32);
        // Removing the shadow lets the next case find its own quad at index 0 of the same
        // material's mesh.
        engine::Object::DestroyImmediate(s->gameObject());
    }
}

// The highest hit wins even when it lies above the object: with the shadow at 3 and a ceiling at 6
// the ground is 6 + 0.01. Mask 1 holds only layer 0, so the same ceiling on layer 9 is ignored and
// the floor at 0 gives 0.01.
TEST_F(Shadows, GroundIsTheHighestHitOfTheMask) {
    constexpr int kOtherLayer = 9;
    struct Case {
        const char* name;
        std::vector<std::pair<float, int>> tops; // top height, layer
        int mask;
        float ground;
    } cases[] = {
        {"two floors", {{0, 0}, {2, 0}}, -1, 2.01f},
        {"ceiling above", {{0, 0}, {6, 0}}, -1, 6.01f},
        {"ceiling outside the mask", {{0, 0}, {6, kOtherLayer}}, 1, 0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<engine::GameObject*> made;
        for (auto [top, layer] : c.tops)
            made.push_back(Floor(top, 5, 0, 0, layer)->gameObject());
        auto* s = MakeShadow("s", {0, 3, 0}, a);
        s->groundMask = c.mask;
        Step(2);
        EXPECT_NEAR(s->groundPoint.y, c.ground, 1e-5f);
        EXPECT_NEAR(MeshOf(a)->mesh->vertices()[0].y, c.ground, 1e-5f);
        made.push_back(s->gameObject());
        // The floors must go too, or the next case's rays would still hit them.
        for (auto* go : made)
            engine::Object::DestroyImmediate(go);
    }
}

TEST_F(Shadows, NoGroundLeavesTheMeshAndGroundAgainJoinsIt) {
    Floor(0, 5);
    auto* s = MakeShadow("s", {0, 1, 0}, a);
    Step(2);
    SimpleShadowMesh* mesh = MeshOf(a);
    EXPECT_TRUE(s->meshSlot.IsValid());
    s->transform()->SetPosition({100, 1, 0}); // over the gap
    Step(2);
    // Losing the ground takes the shadow out of the mesh's list altogether, unlike being out of
    // view, which only skips its quad.
    EXPECT_FALSE(s->meshSlot.IsValid());
    EXPECT_EQ(mesh->shadows.Count(), 0u);
    EXPECT_TRUE(mesh->mesh->triangles().empty());
    s->transform()->SetPosition({1, 1, 0}); // back over ground, real-time check off
    Step(2);
    EXPECT_TRUE(s->meshSlot.IsValid());
    EXPECT_EQ(mesh->mesh->triangles().size(), 6u);
    const float half = 0.25f / 1.99f; // 0.99 above the ground
    // Corner 0 is the front left one, so half the edge is taken from x and added to z. Half is
    // 0.25 / 1.99, about 0.126.
    ExpectNear(mesh->mesh->vertices()[0], Vector3(1 - half, 0.01f, half));
}

// The 33rd shadow no longer fits the starting capacity of 32, so it doubles to 64 quads, or 256
// vertices. Drawn quads are packed from the front of the buffer in list order, with hidden shadows
// left out.
TEST_F(Shadows, MeshGrowsByDoublingAndDrawsOnlyVisibleQuads) {
    // The plane still gives ground at z -100, so moving a shadow there changes its visibility and
    // not its place in the list.
    engine::GameObject::Create("ground")->AddComponent<engine::PlaneCollider>();
    std::vector<SimpleShadow*> shadows;
    for (int i = 0; i < 33; ++i)
        shadows.push_back(MakeShadow("s" + std::to_string(i), {float(i % 11) - 5, 1, float(i / 11)}, a));
    Step(2);
    SimpleShadowMesh* mesh = MeshOf(a);
    EXPECT_EQ(mesh->capacity, 64);
    EXPECT_EQ(mesh->mesh->vertexCount(), 64 * 4);
    // Each quad repeats the six indices shifted by four per quad, so quad 1 uses 4, 5, 6, 6, 5, 7.
    auto expectTriangles = [&](int quads) {
        std::vector<int> want;
        for (int i = 0; i < quads; ++i)
            for (int k : {0, 1, 2, 2, 1, 3})
                want.push_back(4 * i + k);
        EXPECT_EQ(mesh->mesh->triangles(), want);
    };
    expectTriangles(33);

    // Behind the camera: not drawn, but still in the list; quad 0 is now the second shadow's.
    shadows[0]->transform()->SetPosition({0, 1, -100});
    Step(2);
    EXPECT_FALSE(shadows[0]->IsVisible);
    EXPECT_EQ(mesh->shadows.Count(), 33u);
    expectTriangles(32);
    const float half = 0.25f / 1.99f;
    // The second shadow stands at x -4, so its left edge is at about -4.126.
    EXPECT_NEAR(mesh->mesh->vertices()[0].x, -4 - half, 1e-5f);

    shadows[0]->transform()->SetPosition({-5, 1, 0});
    Step(2);
    expectTriangles(33);
    // The returning shadow gets quad 0 back, because it never lost its first place in the list.
    EXPECT_NEAR(mesh->mesh->vertices()[0].x, -5 - half, 1e-5f);
}

// With a static environment, a shadow that has not moved skips both the ray cast and the view
// test. IsVisible therefore keeps its old value even after the camera turns away, and only a move
// of the object brings it up to date.
TEST_F(Shadows, StaticEnvironmentStandingStillCastsNoRay) {
    Floor(0);
    auto* s = MakeShadow("s", {0, 1, 0}, a);
    s->staticEnvironment = true;
    Step(2);
    // The baseline is taken after the first frames, which have already done the initial cast.
    const long casts = engine::Physics::raycastCount();
    const bool visible = s->IsVisible;
    EXPECT_TRUE(visible);
    camera->transform()->SetRotation(engine::Quaternion::Euler(0, 180, 0)); // looks away
    Step(3);
    EXPECT_EQ(engine::Physics::raycastCount(), casts);
    EXPECT_EQ(s->IsVisible, visible);
    s->transform()->SetPosition({0, 1, 0.5f});
    Step();
    // One move costs exactly one new ray.
    EXPECT_EQ(engine::Physics::raycastCount(), casts + 1);
    EXPECT_FALSE(s->IsVisible);
}

// The shadow's own real-time check is on in every case. It steps aside only when real-time shadows
// are enabled, and even then it stays if its related renderer is known not to cast. Having no
// related renderer counts the same as one that casts.
TEST_F(Shadows, RealtimeShadowCheckAsATable) {
    Floor(0);
    enum class Relative { None, Casts, DoesNot };
    struct Case {
        bool realtime;
        Relative relative;
        bool joined;
    } cases[] = {
        {false, Relative::None, true}, {false, Relative::Casts, true}, {false, Relative::DoesNot, true},
        {true, Relative::None, false}, {true, Relative::Casts, false}, {true, Relative::DoesNot, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.realtime << " " << int(c.relative));
        SetRealtimeShadows(c.realtime);
        auto* s = MakeShadow("s", {0, 1, 0}, a, true);
        if (c.relative != Relative::None) {
            auto* r = s->gameObject()->AddComponent<engine::MeshRenderer>();
            r->shadowCastingMode = c.relative == Relative::Casts ? engine::ShadowCastingMode::On
                                                                 : engine::ShadowCastingMode::Off;
            s->relativeRenderer = r;
        }
        Step(2);
        EXPECT_EQ(s->meshSlot.IsValid(), c.joined);
        // Six indices are one quad; a shadow that stepped aside leaves none.
        EXPECT_EQ(MeshOf(a)->mesh->triangles().size(), c.joined ? 6u : 0u);
        engine::Object::DestroyImmediate(s->gameObject());
    }
}

TEST_F(Shadows, MaterialChangesAndDestroyedMeshObjects) {
    Floor(0);
    auto* s = MakeShadow("s", {0, 1, 0}, a);
    Step(2);
    SimpleShadowMesh* meshA = MeshOf(a);
    s->RawSetShadowMaterial(b);
    Step(2);
    // After a raw change the frames neither move the shadow nor create a mesh for b.
    EXPECT_EQ(s->meshSlot.shadowMesh.get(), meshA);
    EXPECT_EQ(MeshOf(b), nullptr);

    // Putting a back first makes the next call a real change from a to b.
    s->RawSetShadowMaterial(a);
    s->SetShadowMaterial(b);
    // SetShadowMaterial acts at once: the mesh object for b is created and the shadow has left the
    // list of a before a frame has passed.
    SimpleShadowMesh* meshB = MeshOf(b);
    ASSERT_NE(meshB, nullptr);
    EXPECT_EQ(meshB->gameObject()->name(), "ShadowMesh: B");
    EXPECT_EQ(s->meshSlot.shadowMesh.get(), meshB);
    EXPECT_EQ(meshA->shadows.Count(), 0u);
    Step(2);
    // The lists changed immediately, but the triangles follow only when the frames rebuild the
    // meshes.
    EXPECT_TRUE(meshA->mesh->triangles().empty());
    EXPECT_EQ(meshB->mesh->triangles().size(), 6u);

    // The mesh object goes: the shadow joins a new one at its next pass.
    const int oldId = meshB->GetInstanceID();
    engine::Object::DestroyImmediate(meshB->gameObject());
    EXPECT_EQ(MeshOf(b), nullptr);
    Step(2);
    SimpleShadowMesh* again = MeshOf(b);
    ASSERT_NE(again, nullptr);
    // Instance ids are compared because a new object could be given the address of the destroyed
    // one.
    EXPECT_NE(again->GetInstanceID(), oldId);
    EXPECT_EQ(again->gameObject()->name(), "ShadowMesh: B");
    EXPECT_EQ(s->meshSlot.shadowMesh.get(), again);
    EXPECT_EQ(again->mesh->triangles().size(), 6u);
}

// Two shadows share a and one uses b, so two draws are expected for three shadows.
TEST_F(Shadows, OneDrawPerMaterialKeptAcrossSceneLoads) {
    // The build scene is filled by an empty function, so after the load no shadow or floor is left
    // from it.
    engine::SceneManager::SetBuildScene(0, "Level", [](engine::Scene&) {});
    Floor(0);
    MakeShadow("s1", {0, 1, 0}, a);
    MakeShadow("s2", {1, 1, 0}, a);
    MakeShadow("s3", {2, 1, 0}, b);
    Step(2);
    std::vector<std::string> drawn;
    for (const auto& rec : engine::CameraPass::renders())
        for (const auto& d : rec.draws) {
            drawn.push_back(d.object->name());
            ASSERT_EQ(d.materials.size(), 1u);
            // The text after the "ShadowMesh: " prefix must equal the material's name, which ties
            // each draw to its own material.
            EXPECT_EQ(d.materials[0].name, d.object->name().substr(std::string("ShadowMesh: ").size()));
        }
    EXPECT_EQ(drawn, (std::vector<std::string>{"ShadowMesh: A", "ShadowMesh: B"}));
    engine::Renderer* r = MeshOf(a)->meshRenderer.get();
    ASSERT_NE(r, nullptr);
    // The blob mesh must not take part in lighting: it casts no shadow, receives none and uses no
    // light probes.
    EXPECT_EQ(r->shadowCastingMode, engine::ShadowCastingMode::Off);
    EXPECT_FALSE(r->receiveShadows);
    EXPECT_EQ(r->lightProbeUsage, engine::LightProbeUsage::Off);
    EXPECT_EQ(MeshOf(a)->mesh->name(), "Shadow Mesh");

    // The pointer is kept from before the load, so the comparison below shows that the same
    // component survived.
    SimpleShadowMesh* mesh = MeshOf(a);
    engine::SceneManager::LoadScene(0);
    Step(2);
    EXPECT_EQ(MeshOf(a), mesh); // the mesh object stays; its shadows went with the scene
    EXPECT_EQ(mesh->shadows.Count(), 0u);
    EXPECT_TRUE(mesh->mesh->triangles().empty());
}

} // namespace
