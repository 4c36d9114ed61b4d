/*
 * Measures how UICurvedText and UICylinderText move vertices. The curve tests build the same text
 * with and without the effect and compare heights at a given x; the cylinder test passes a
 * hand-made mesh straight to ModifyMesh, so its numbers do not depend on a layout.
 */
#include <cmath>
#include <numbers>

#include "EffectTestSupport.h"
#include "ui_visuals/UICurvedText.h"

namespace kalvora::test {
namespace {

using namespace Kalvora;

class ShapeTest : public EffectFixture {
  protected:
    // "abcd": glyphs from x = -50 to -10, tops at 25, feet at 15.
    std::pair<std::vector<engine::UIVertex>, std::vector<engine::UIVertex>>
    Curved(const std::function<void(UICurvedText&)>& configure) {
        // Both texts have the same content, so vertex i of one stream belongs to vertex i of the
        // other; RiseAt relies on this pairing.
        auto plain = Stream(MakeText("abcd"));
        engine::Text* t = MakeText("abcd");
        configure(*t->gameObject()->AddComponent<UICurvedText>());
        return {plain, Stream(t)};
    }
    // The rise of the curve at x, from the vertices that sit there.
    static float RiseAt(const std::vector<engine::UIVertex>& plain,
                        const std::vector<engine::UIVertex>& curved, float x) {
        // The comparison is exact, so x has to be a real glyph edge. A miss fails the test but
        // lets it go on with a rise of 0.
        for (size_t i = 0; i < plain.size(); ++i)
            if (plain[i].position.x == x) return curved[i].position.y - plain[i].position.y;
        ADD_FAILURE() << "no vertex at x = " << x;
        return 0;
    }
};

TEST_F(ShapeTest, CurveFollowsTheArchItsPhaseAndItsWrapMode) {
    struct Case {
        const char* name;
        std::function<void(UICurvedText&)> configure;
        float left, quarter, middle, threeQuarters, right; // rise at x = -50, -40, -30, -20, -10
    };
    // The default arch is 2t(1 - t), with t running from 0 to 1 over the 40 units of text: t =
    // 0.25 gives 0.375. Phase is added to t and frequency multiplies it. With frequency 2, x = -20
    // has t = 1.5: held at the end it gives 0, looped it becomes 0.5 and gives 0.5.
    const Case cases[] = {
        {"default arch", [](UICurvedText&) {}, 0, 0.375f, 0.5f, 0.375f, 0},
        {"strength 2", [](UICurvedText& c) { c.SetStrength(2); }, 0, 0.75f, 1, 0.75f, 0},
        {"phase 0.5", [](UICurvedText& c) { c.SetPhase(0.5f); }, 0.5f, 0.375f, 0, 0, 0},
        {"frequency 2, held", [](UICurvedText& c) { c.SetFrequency(2); }, 0, 0.5f, 0, 0, 0},
        {"frequency 2, looped",
         [](UICurvedText& c) {
             c.SetFrequency(2);
             c.curve.postWrapMode = engine::WrapMode::Loop;
         },
         0, 0.5f, 0, 0.5f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto [plain, curved] = Curved(c.configure);
        EXPECT_NEAR(RiseAt(plain, curved, -50), c.left, 1e-4f);
        EXPECT_NEAR(RiseAt(plain, curved, -40), c.quarter, 1e-4f);
        EXPECT_NEAR(RiseAt(plain, curved, -30), c.middle, 1e-4f);
        EXPECT_NEAR(RiseAt(plain, curved, -20), c.threeQuarters, 1e-4f);
        EXPECT_NEAR(RiseAt(plain, curved, -10), c.right, 1e-4f);
    }
}

TEST_F(ShapeTest, FullRectCurveSpansTheRectangleAndADegenerateWidthLeavesTheMesh) {
    auto [plain, curved] =
        Curved([](UICurvedText& c) { c.SetCurveMode(UICurvedText::CurveModeEnum::FullRect); });
    // x = -30 is a fifth of the way across the 100-wide rectangle.
    const float t = 0.2f, arch = 2 * t * (1 - t) * (1 - t) - 2 * t * t * (t - 1); // Hermite with slopes 2, -2
    // With t = 0.2 the arch is 0.256 + 0.064 = 0.32. Measured over the text, the same x would be
    // the middle and rise by 0.5.
    EXPECT_NEAR(RiseAt(plain, curved, -30), arch, 1e-4f);

    // A width of 0 gives no usable t, so the vertices must stay at half the height, 25 above and
    // below.
    engine::Image* img = MakeImage({0, 50});
    img->gameObject()->AddComponent<UICurvedText>()->SetCurveMode(UICurvedText::CurveModeEnum::FullRect);
    for (const auto& v : Stream(img))
        EXPECT_TRUE(v.position.y == 25 || v.position.y == -25);
}

TEST_F(ShapeTest, CylinderWrapsXOntoTheCircleAndAZeroRadiusLeavesTheMesh) {
    engine::Image* img = MakeImage();
    auto* cylinder = img->gameObject()->AddComponent<UICylinderText>();
    // An arc of a quarter circle, so the angle x / radius is 90 degrees and the vertex lands at x
    // = 220, z = 0. At x = 0 it lands at z = -220, and the incoming z of 7 is replaced.
    const float quarter = 220 * std::numbers::pi_v<float> / 2;
    engine::MeshBuilder mesh;
    mesh.AddVertex({0, 5, 7}, {255, 255, 255, 255}, {0, 0});
    mesh.AddVertex({quarter, -3, 0}, {255, 255, 255, 255}, {0, 0});
    cylinder->ModifyMesh(mesh);
    engine::UIVertex v;
    mesh.GetVertex(0, v);
    ExpectNear({v.position.x, v.position.z}, {0, -220});
    EXPECT_EQ(v.position.y, 5);
    mesh.GetVertex(1, v);
    ExpectNear({v.position.x, v.position.z}, {220, 0});
    EXPECT_EQ(v.position.y, -3);

    // The mesh is already wrapped; a radius of 0 would divide by zero, so the second call must
    // leave x at 220.
    cylinder->radius = 0;
    cylinder->ModifyMesh(mesh);
    mesh.GetVertex(1, v);
    EXPECT_FLOAT_EQ(v.position.x, 220);
}

} // namespace
} // namespace kalvora::test
