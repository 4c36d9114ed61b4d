// Footprint rings: one object and ring of 64 quads per material, written only when a
// footprint is added.
#include <gtest/gtest.h>

#include <vector>

#include "ShadowTestSupport.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"

using namespace Kalvora;
using engine::Vector2;
using engine::Vector3;

namespace {

class Footprints : public kalvora::test::ShadowFixture {
  protected:
    // A null material is allowed here, which one test uses to provoke the warning.
    std::shared_ptr<Footprint> Make(const std::shared_ptr<engine::Material>& material) {
        auto f = engine::ScriptableObject::CreateInstance<Footprint>();
        f->material = material;
        return f;
    }
    void Add(const Footprint* f, Vector3 pos = {}) {
        // Forward and right are fixed to the z and x axes, so corner positions can be worked out
        // by hand from `pos` alone.
        FootprintManager::Instance().AddFootprint(pos, Vector3::forward, Vector3::right, f);
    }
    std::shared_ptr<engine::Material> a = NewMaterial("Feet");
    std::shared_ptr<engine::Material> b = NewMaterial("Paws");
};

TEST_F(Footprints, FirstFootprintFillsSlotZero) {
    auto f = Make(a);
    f->uv2 = {0.5f, 0};
    // 320 steps giving 10 seconds means 1/32 s per step, a fraction that floats hold exactly.
    Step(320); // level time 10
    ASSERT_FLOAT_EQ(engine::Time::timeSinceLevelLoad(), 10.0f);
    Add(f.get());
    FootprintMesh* ring = FootprintManager::Instance().Find(*a);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->gameObject()->name(), "Footprint: Feet");
    EXPECT_EQ(ring->mesh->name(), "Footprints Mesh");
    EXPECT_EQ(ring->gameObject()->GetComponent<engine::Renderer>()->sharedMaterial(), a);
    EXPECT_EQ(ring->nextQuad, 1);
    const auto& m = *ring->mesh;
    ASSERT_EQ(m.vertexCount(), 64 * 4);
    // The corners run front left, front right, back left, back right. They lie 0.075 to either
    // side and 0.25 ahead and behind, and are lifted 0.02 along the normal above the given
    // position.
    const std::vector<Vector3> corners{
        {-0.075f, 0.02f, 0.25f}, {0.075f, 0.02f, 0.25f}, {-0.075f, 0.02f, -0.25f}, {0.075f, 0.02f, -0.25f}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(m.vertices()[i].x, corners[i].x, 1e-6f) << i;
        EXPECT_NEAR(m.vertices()[i].y, corners[i].y, 1e-6f) << i;
        EXPECT_NEAR(m.vertices()[i].z, corners[i].z, 1e-6f) << i;
        EXPECT_EQ(m.normals()[i], Vector3::up);
        // All four corners carry the same pair. Its x of 15 lies 5 past the level time of 10,
        // which is why that time is asserted before the footprint is added.
        EXPECT_EQ(m.uv1()[i], Vector2(15, 1)) << i;
    }
    // The footprint's `uv2` value {0.5, 0} lands on the second corner, while the other three keep
    // the corners of the unit square.
    EXPECT_EQ(std::vector<Vector2>(m.uv0().begin(), m.uv0().begin() + 4),
              (std::vector<Vector2>{{0, 0}, {0.5f, 0}, {0, 1}, {1, 1}}));
    const auto triangles = m.triangles();
    ASSERT_EQ(triangles.size(), 64u * 6);
    // The two triangles share the edge between corners 1 and 2 and wind the same way round.
    EXPECT_EQ(std::vector<int>(triangles.begin(), triangles.begin() + 6),
              (std::vector<int>{0, 1, 2, 2, 1, 3}));
    // Quads not yet written have all six indices at 0. Such triangles have no area and draw
    // nothing, so the index list can keep its full length from the start.
    EXPECT_EQ(std::vector<int>(triangles.begin() + 6, triangles.begin() + 12), std::vector<int>(6, 0));
    EXPECT_EQ(m.vertices()[4], Vector3()); // unused slots stay zero
}

TEST_F(Footprints, RingWrapsAndMaterialsKeepTheirOwnRings) {
    auto fa = Make(a);
    auto fb = Make(b);
    // Slot i gets x = i, so its first corner sits at i - 0.075 and shows later which footprint
    // filled it. After 64 additions the next slot is back at 0.
    for (int i = 0; i < 64; ++i)
        Add(fa.get(), {float(i), 0, 0});
    Add(fb.get());
    FootprintMesh* ringA = FootprintManager::Instance().Find(*a);
    FootprintMesh* ringB = FootprintManager::Instance().Find(*b);
    ASSERT_NE(ringB, nullptr);
    EXPECT_NE(ringA->gameObject(), ringB->gameObject());
    EXPECT_EQ(ringA->nextQuad, 0);
    EXPECT_EQ(ringB->nextQuad, 1);
    Add(fa.get(), {100, 0, 0}); // the 65th overwrites slot 0
    EXPECT_EQ(ringA->nextQuad, 1);
    // The tolerance is wider than elsewhere because floats near 100 are about 0.000008 apart, more
    // than 1e-6.
    EXPECT_NEAR(ringA->mesh->vertices()[0].x, 100 - 0.075f, 1e-4f);
    // Slot 1 still holds the footprint added at x = 1, so wrapping replaced one quad and did not
    // clear the ring.
    EXPECT_NEAR(ringA->mesh->vertices()[4].x, 1 - 0.075f, 1e-4f);
    EXPECT_NEAR(ringB->mesh->vertices()[0].x, -0.075f, 1e-6f);
}

TEST_F(Footprints, MissingDataWarnsAndRingsGoneWithTheirSceneStartAgain) {
    Add(nullptr);
    auto none = Make(nullptr);
    Add(none.get());
    size_t warnings = 0;
    for (const auto& line : LogLines())
        if (line.find("AddFootprint needs a footprint with a material") != std::string::npos) ++warnings;
    // A null footprint and a footprint without a material give the same warning, so a count of two
    // shows that neither was dropped silently.
    EXPECT_EQ(warnings, 2u);

    engine::SceneManager::SetBuildScene(0, "Level", [](engine::Scene&) {});
    auto f = Make(a);
    Add(f.get());
    Add(f.get());
    // Only the id is kept, because the ring object itself is gone after the scene load.
    const int oldId = FootprintManager::Instance().Find(*a)->GetInstanceID();
    engine::SceneManager::LoadScene(0);
    Step();
    EXPECT_EQ(FootprintManager::Instance().Find(*a), nullptr);
    Add(f.get());
    FootprintMesh* ring = FootprintManager::Instance().Find(*a);
    ASSERT_NE(ring, nullptr);
    EXPECT_NE(ring->GetInstanceID(), oldId);
    EXPECT_EQ(ring->gameObject()->name(), "Footprint: Feet");
    // The old ring had taken two footprints, so a ring that lived on would read 3 here.
    EXPECT_EQ(ring->nextQuad, 1);
}

} // namespace
