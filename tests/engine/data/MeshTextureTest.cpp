// Mesh line segments, 8-bit colours and combining; atlas packing of 2D textures.
#include <gtest/gtest.h>

#include "engine/assets/Mesh.h"
#include "engine/assets/Texture.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Supplies small meshes and single-coloured textures whose positions, indices and pixels are easy
// to work out by hand.
class MeshTexture : public kalvora::test::EngineFixture {
  protected:
    // Unit square with its lower left corner at x, vertices running round the edge, split into two
    // triangles along the diagonal from 0 to 2.
    static std::shared_ptr<Mesh> Quad(float x) {
        auto m = std::make_shared<Mesh>();
        m->SetVertices({{x, 0, 0}, {x + 1, 0, 0}, {x + 1, 1, 0}, {x, 1, 0}});
        m->SetTriangles({0, 1, 2, 0, 2, 3});
        return m;
    }
    static std::shared_ptr<Texture2D> Solid(const char* name, int w, int h, Color32 c) {
        auto t = std::make_shared<Texture2D>(w, h);
        t->SetName(name);
        t->SetPixels32(std::vector<Color32>(size_t(w) * size_t(h), c));
        return t;
    }
};

TEST_F(MeshTexture, LineSegmentsAndByteColours) {
    auto m = Quad(0);
    // Four edges make eight indices. They replace the triangles of submesh 0, so both triangle
    // queries come back empty.
    ASSERT_TRUE(m->SetIndices({0, 1, 1, 2, 2, 3, 3, 0}, MeshTopology::Lines, 0));
    EXPECT_EQ(m->GetTopology(0), MeshTopology::Lines);
    EXPECT_EQ(m->GetIndices(0).size(), 8u);
    EXPECT_TRUE(m->GetTriangles(0).empty());
    EXPECT_TRUE(m->triangles().empty());
    // An odd count is not whole segments; an index past the vertices is refused.
    EXPECT_FALSE(m->SetIndices({0, 1, 2}, MeshTopology::Lines, 0));
    // Four vertices allow indices 0 to 3.
    EXPECT_FALSE(m->SetIndices({0, 4}, MeshTopology::Lines, 0));
    // The refused calls leave the earlier eight indices untouched.
    EXPECT_EQ(m->GetIndices(0).size(), 8u);
    EXPECT_EQ(ErrorLines().size(), 2u);

    // One colour channel in two forms.
    m->SetColors32(std::vector<Color32>(4, Color32(128, 128, 128, 255)));
    ASSERT_EQ(m->colors().size(), 4u);
    EXPECT_NEAR(m->colors()[3].r, 128 / 255.0f, 1e-6);
    // Set as floats and read as bytes: 1.0 becomes 255.
    m->SetColors(std::vector<Color>(4, Color::red));
    EXPECT_EQ(m->colors32()[0].r, 255);
    EXPECT_EQ(m->colors32()[0].g, 0);
    const std::vector<Color32> grey(4, Color32(7, 7, 7, 7));
    m->CopyColors32(grey);
    EXPECT_EQ(m->colors32()[1].r, 7);
    m->CopyColors32(std::vector<Color32>(3)); // wrong length: refused
    EXPECT_EQ(m->colors32()[1].r, 7);
    m->SetVertices({{0, 0, 0}}); // a new count drops the channel
    EXPECT_TRUE(m->colors32().empty());
    EXPECT_TRUE(m->colors().empty());
}

TEST_F(MeshTexture, CombineAppendsInstancesInOrder) {
    // Both quads have the same geometry, but only one has texture coordinates and only the other
    // has colours, so each channel has a gap to fill.
    auto a = Quad(0), b = Quad(0);
    a->SetUv0({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    b->SetColors32(std::vector<Color32>(4, Color32(0, 0, 255, 255)));
    Mesh combined;
    combined.CombineMeshes({{a, 0, Matrix4x4::identity},
                            {nullptr, 0, Matrix4x4::identity},
                            {b, 0, Matrix4x4::TRS({10, 0, 0}, Quaternion::Euler(0, 0, 90), {2, 2, 2})}});
    // The null entry is reported and skipped; it takes up no vertices, so the next instance starts
    // at 4.
    EXPECT_EQ(ErrorLines().size(), 1u); // the missing mesh
    ASSERT_EQ(combined.vertexCount(), 8);
    EXPECT_EQ(combined.subMeshCount(), 1);
    // The second quad's indices are shifted by the four vertices before it: 0, 1, 2 becomes 4, 5,
    // 6.
    EXPECT_EQ(combined.GetTriangles(0), (std::vector<int>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    // (1, 0, 0) scaled by 2, turned a quarter about z, moved by 10 on x.
    EXPECT_NEAR(combined.vertices()[5].x, 10, 1e-5);
    EXPECT_NEAR(combined.vertices()[5].y, 2, 1e-5);
    // Channels follow the instances; the one lacking a channel gets zero or white.
    ASSERT_EQ(combined.uv0().size(), 8u);
    EXPECT_EQ(combined.uv0()[2], Vector2(1, 1));
    EXPECT_EQ(combined.uv0()[6], Vector2(0, 0));
    ASSERT_EQ(combined.colors32().size(), 8u);
    // The first quad has no colours and gets white, while the second keeps its blue.
    EXPECT_EQ(combined.colors32()[0].r, 255);
    EXPECT_EQ(combined.colors32()[4].b, 255);
    EXPECT_EQ(combined.colors32()[4].r, 0);
    // The turned quad spans x from 10 - 2 = 8 to 10. Bounds taken before the transform would end
    // at 1.
    EXPECT_NEAR(combined.bounds().max().x, 10, 1e-5);

    Mesh separate;
    // With both flags false each instance gets its own submesh. The vertices still share one list,
    // so the second submesh counts from 4.
    separate.CombineMeshes({{a, 0, Matrix4x4::identity}, {b, 0, Matrix4x4::identity}}, false, false);
    ASSERT_EQ(separate.subMeshCount(), 2);
    EXPECT_EQ(separate.GetTriangles(1), (std::vector<int>{4, 5, 6, 4, 6, 7}));
}

TEST_F(MeshTexture, PackFourEqualSquares) {
    const Color32 colours[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {9, 9, 9, 9}};
    // Packing takes raw pointers, so this vector owns the textures until the test ends.
    std::vector<std::shared_ptr<Texture2D>> keep;
    std::vector<const Texture2D*> textures;
    for (int i = 0; i < 4; ++i) {
        keep.push_back(Solid("t", 32, 32, colours[i]));
        textures.push_back(keep.back().get());
    }
    Texture2D atlas(1, 1);
    // Four squares of 32 * 32 fill 64 * 64 exactly, leaving no room for a wasted pixel.
    auto rects = atlas.PackTextures(textures, 0, 4096);
    ASSERT_TRUE(rects);
    EXPECT_EQ(atlas.width(), 64);
    EXPECT_EQ(atlas.height(), 64);
    // Rects are fractions of the atlas in input order, filling the lower row from the left before
    // the upper one.
    const std::vector<Rect> expected = {
        {0, 0, 0.5f, 0.5f}, {0.5f, 0, 0.5f, 0.5f}, {0, 0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f}};
    EXPECT_EQ(*rects, expected);
    for (int i = 0; i < 4; ++i) {
        const Rect& r = (*rects)[size_t(i)];
        // Reads the far corner of each cell, such as pixel (63, 31) for the second, where a copy
        // that is short or shifted would show.
        const Color32 c = atlas.GetPixel(int(r.x * 64) + 31, int(r.y * 64) + 31);
        EXPECT_EQ(c.r, colours[i].r);
        EXPECT_EQ(c.a, colours[i].a);
    }
}

TEST_F(MeshTexture, PackGrowsWidthFirstAndFailsAtTheMaximum) {
    auto a = Solid("a", 33, 33, {1, 1, 1, 1}), b = Solid("b", 33, 33, {2, 2, 2, 2});
    Texture2D atlas(1, 1);
    // The area is 2 * 33 * 33 = 2178, under 64 * 64 = 4096, but two squares need 66 pixels in a
    // row or a column.
    ASSERT_TRUE(atlas.PackTextures({a.get(), b.get()}, 0, 4096));
    EXPECT_EQ(atlas.width(), 128); // 64 x 64 holds the area, not the two squares
    EXPECT_EQ(atlas.height(), 64);
    // Padding counts towards the area: four 34 x 34 squares start at 128 x 128.
    ASSERT_TRUE(atlas.PackTextures({a.get(), b.get(), a.get(), b.get()}, 1, 4096, true));
    // Four times 34 * 34 is 4624, over 4096. At 128 the pairs need only 68 each way.
    EXPECT_EQ(atlas.width(), 128);
    EXPECT_EQ(atlas.height(), 128);
    // The last argument of the second call gives up the atlas's readable pixels.
    EXPECT_FALSE(atlas.isReadable());

    struct Case {
        const char* what;
        std::vector<const Texture2D*> textures;
        int maximum;
    };
    auto unreadable = Solid("locked", 4, 4, {});
    // Done after the pixels are set, since from here on the texture cannot be read, and packing
    // has to read its sources.
    unreadable->Apply(false, true);
    auto big = Solid("big", 60, 60, {});
    // The last two cases fail on size: a side of 60 exceeds 32, and two such squares need 120 in
    // one direction where 100 is the limit.
    for (const Case& c : std::vector<Case>{{"nothing", {}, 4096},
                                           {"unreadable", {a.get(), unreadable.get()}, 4096},
                                           {"missing", {a.get(), nullptr}, 4096},
                                           {"too large", {big.get()}, 32},
                                           {"do not fit", {big.get(), big.get()}, 100}}) {
        // A new target for each case, so the checks below show that a failed packing changes
        // neither its size nor its readability.
        Texture2D target(8, 8);
        ClearLog();
        EXPECT_FALSE(target.PackTextures(c.textures, 0, c.maximum)) << c.what;
        EXPECT_EQ(ErrorLines().size(), 1u) << c.what;
        EXPECT_EQ(target.width(), 8) << c.what;
        EXPECT_TRUE(target.isReadable()) << c.what;
    }
}

} // namespace
