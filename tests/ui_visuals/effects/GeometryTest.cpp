/*
 * Checks the effects that move or multiply vertices: skew, image mirror and flip. Each test
 * compares positions in a centred rectangle, so a 100 x 50 image spans -50 to 50 and -25 to 25,
 * unless the pivot is moved. Most meshes come through Stream after a canvas update; a few are
 * built by hand and passed to ModifyMesh, to reach points an image lacks or to run an effect
 * without its graphic or rect transform.
 */
#include <algorithm>
#include <array>

#include "EffectTestSupport.h"
#include "engine/assets/Sprite.h"
#include "ui_visuals/UISkew.h"

namespace kalvora::test {
namespace {

using namespace Kalvora;
using engine::Vector2;

class GeometryTest : public EffectFixture {};

TEST_F(GeometryTest, SkewSlantsLikeItalicsOverTheRectangleOrTheText) {
    // Image 100 x 50: top edge at 25, bottom at -25; the text glyph spans y 25..15.
    engine::Image* img = MakeImage();
    auto* skew = img->gameObject()->AddComponent<UISkew>();
    skew->SetUpperLeftOffset({20, 0});
    skew->SetUpperRightOffset({20, 0});
    auto s = Stream(img);
    EXPECT_FLOAT_EQ(s[1].position.x, -30) << "upper-left corner moves the full 20";
    EXPECT_FLOAT_EQ(s[2].position.x, 70);
    EXPECT_FLOAT_EQ(s[0].position.x, -50) << "the bottom stays";

    engine::MeshBuilder mid; // a point half-way up moves 10
    mid.AddVertex({0, 0, 0}, {255, 255, 255, 255}, {0, 0});
    mid.AddVertex({0, 25, 0}, {255, 255, 255, 255}, {0, 0});
    mid.AddVertex({0, -25, 0}, {255, 255, 255, 255}, {0, 0});
    mid.AddTriangle(0, 1, 2);
    // The skew measures height against the image's rectangle, not this mesh. At y = 0 the point is
    // (0 + 25) / 50 = 0.5 of the way up, so it takes half of 20.
    skew->ModifyMesh(mid);
    engine::UIVertex v;
    mid.GetVertex(0, v);
    EXPECT_FLOAT_EQ(v.position.x, 10);

    engine::Text* t = MakeText("a", {300, 100});
    auto* textSkew = t->gameObject()->AddComponent<UISkew>();
    // The glyph spans only the top 10 units of a rectangle 100 high. Measured over the rectangle
    // its foot would move 0.9 * 20 = 18; measured over the text it stays at -150.
    textSkew->skewMode = UISkew::SkewMode::TextArea;
    textSkew->SetUpperLeftOffset({20, 0});
    textSkew->SetUpperRightOffset({20, 0});
    s = Stream(t);
    EXPECT_FLOAT_EQ(s[0].position.x, -150 + 20) << "the glyph's own top moves the full 20";
    EXPECT_FLOAT_EQ(s[4].position.x, -150);
}

// With no height there is no fraction to compute, so the mesh is left alone. The exact comparisons
// also fail on NaN, and the 5 in the offset would show up in y.
TEST_F(GeometryTest, SkewOverADegenerateAreaLeavesTheMesh) {
    engine::Image* img = MakeImage({100, 0});
    auto* skew = img->gameObject()->AddComponent<UISkew>();
    skew->SetUpperLeftOffset({20, 5});
    for (const auto& v : Stream(img)) {
        EXPECT_TRUE(v.position.x == -50 || v.position.x == 50);
        EXPECT_EQ(v.position.y, 0);
    }
}

// The picture is squeezed into half the rectangle along each mirrored axis and repeated there
// reversed. Vertical mode puts the unreversed copy in the upper half, and Quad orders its copies
// upper left, upper right, lower left, lower right. The unknown mode 7 builds the same mesh as
// Quad.
TEST_F(GeometryTest, MirrorFillsTheRectangleWithReversedCopies) {
    using MM = UIImageMirror::MirrorModeType;
    struct Case {
        MM mode;
        size_t vertices;
        // x and y ranges of each copy (the quad's min and max), and whether its u and v run
        // reversed against x and y.
        std::vector<std::array<float, 4>> ranges;
        std::vector<std::pair<bool, bool>> reversed;
    };
    const Case cases[] = {
        {MM::Horizontal, 12, {{-50, 0, -25, 25}, {0, 50, -25, 25}}, {{false, false}, {true, false}}},
        {MM::Vertical, 12, {{-50, 50, 0, 25}, {-50, 50, -25, 0}}, {{false, false}, {false, true}}},
        {MM::Quad,
         24,
         {{-50, 0, 0, 25}, {0, 50, 0, 25}, {-50, 0, -25, 0}, {0, 50, -25, 0}},
         {{false, false}, {true, false}, {false, true}, {true, true}}},
        {MM(7), 24, {{-50, 0, 0, 25}, {0, 50, 0, 25}, {-50, 0, -25, 0}, {0, 50, -25, 0}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        engine::Image* img = MakeImage();
        img->gameObject()->AddComponent<UIImageMirror>()->SetMirrorMode(c.mode);
        auto s = Stream(img);
        ASSERT_EQ(s.size(), c.vertices);
        for (size_t q = 0; q < c.ranges.size(); ++q) {
            float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
            for (size_t i = q * 6; i < q * 6 + 6; ++i) {
                x0 = std::min(x0, s[i].position.x), x1 = std::max(x1, s[i].position.x);
                y0 = std::min(y0, s[i].position.y), y1 = std::max(y1, s[i].position.y);
            }
            // The extra parentheses keep the macro from splitting its argument at the commas
            // inside the braces.
            EXPECT_EQ((std::array<float, 4>{x0, x1, y0, y1}), c.ranges[q]) << "copy " << q;
            // The mode 7 case lists no directions, so only its ranges are compared.
            if (q >= c.reversed.size()) continue;
            // Vertex 0 is the lower-left corner of the picture (uv 0, 0), vertex 2 the upper right.
            const auto& ll = s[q * 6];
            const auto& ur = s[q * 6 + 2];
            // A copy is reversed through its positions, while the uv values stay. In the
            // right-hand copy of Horizontal, uv (0, 0) sits at x = 50 and the opposite corner at x
            // = 0, so the comparison is true.
            EXPECT_EQ(ll.position.x > ur.position.x, c.reversed[q].first) << "copy " << q;
            EXPECT_EQ(ll.position.y > ur.position.y, c.reversed[q].second) << "copy " << q;
            ExpectNear(ll.uv0, {0, 0});
        }
    }
}

// An unknown mode leaves the preferred sizes unchanged, although for the mesh it counts as Quad.
// The sizes double even on a sliced image, whose mesh is not mirrored.
TEST_F(GeometryTest, MirrorDoublesThePreferredSizesButLeavesASlicedMesh) {
    auto tex = engine::New<engine::Texture2D>(40, 20);
    auto sprite = engine::Sprite::Create(tex, engine::Rect(0, 0, 40, 20), {0.5f, 0.5f}, 100);
    struct Case {
        UIImageMirror::MirrorModeType mode;
        float w, h;
    };
    engine::Image* probe = MakeImage();
    probe->SetSprite(sprite);
    const float pw = probe->preferredWidth(), ph = probe->preferredHeight();
    // A width of zero would make the doubled and the plain value equal, and the width checks would
    // prove nothing.
    ASSERT_GT(pw, 0);
    for (auto c : {Case{UIImageMirror::MirrorModeType::Horizontal, 2 * pw, ph},
                   Case{UIImageMirror::MirrorModeType::Vertical, pw, 2 * ph},
                   Case{UIImageMirror::MirrorModeType::Quad, 2 * pw, 2 * ph},
                   Case{UIImageMirror::MirrorModeType(5), pw, ph}}) {
        engine::Image* img = MakeImage();
        img->SetSprite(sprite);
        img->SetType(engine::Image::Type::Sliced);
        auto* mirror = img->gameObject()->AddComponent<UIImageMirror>();
        mirror->SetMirrorMode(c.mode);
        EXPECT_EQ(mirror->preferredWidth(), c.w);
        EXPECT_EQ(mirror->preferredHeight(), c.h);
        EXPECT_EQ(Stream(img).size(), 6u) << "a sliced image is not mirrored";
    }
    auto* alone = UI("NoImage", canvas_->gameObject())->AddComponent<UIImageMirror>();
    EXPECT_EQ(alone->preferredWidth(), 0);
    engine::MeshBuilder mesh;
    mesh.AddVertex({1, 2, 0}, {255, 255, 255, 255}, {0, 0});
    mesh.AddVertex({3, 2, 0}, {255, 255, 255, 255}, {0, 0});
    mesh.AddVertex({3, 4, 0}, {255, 255, 255, 255}, {0, 0});
    mesh.AddTriangle(0, 1, 2);
    alone->ModifyMesh(mesh);
    EXPECT_EQ(mesh.VertexCount(), 3) << "without an image the stream stays";
}

TEST_F(GeometryTest, FlipWithBothFlagsTurnsAboutTheRectangleCentre) {
    engine::Image* img = MakeImage();
    engine::RectTransform* rt = RT(img->gameObject());
    // Moves the rectangle off the origin, so that mirroring about 0 would give a different result
    // from mirroring about the centre.
    rt->SetPivot({0, 0}); // rectangle (0, 0)-(100, 50): centre (50, 25)
    auto plain = Stream(img);
    auto* flip = img->gameObject()->AddComponent<UIFlippable>();
    // Clears the dirty flag set by adding the component; otherwise the check after the setters
    // would fail.
    Stream(img); // adding it rebuilt the mesh
    flip->SetHorizontal(true);
    flip->SetVertical(true);
    EXPECT_FALSE(img->verticesDirty()) << "the flags mark nothing";
    img->SetVerticesDirty();
    auto s = Stream(img);
    ASSERT_EQ(s.size(), plain.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // A mirrored x is 2 * 50 - x and a mirrored y is 2 * 25 - y, so corner (0, 0) lands on
        // (100, 50).
        ExpectNear(XY(s[i]), Vector2(100, 50) - XY(plain[i]));
        EXPECT_EQ(s[i].uv0, plain[i].uv0);
    }
    engine::MeshBuilder mesh; // no rect transform: left as it is
    mesh.AddVertex({1, 2, 0}, {255, 255, 255, 255}, {0, 0});
    auto* go = engine::GameObject::Create("Plain");
    auto* loose = go->AddComponent<UIFlippable>();
    loose->SetHorizontal(true);
    loose->ModifyMesh(mesh);
    engine::UIVertex v;
    mesh.GetVertex(0, v);
    EXPECT_EQ(v.position.x, 1);
}

} // namespace
} // namespace kalvora::test
