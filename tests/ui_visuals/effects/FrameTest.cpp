/*
 * Checks the machinery the mesh effects share: the pooled vertex list, the enabled check, the
 * order of effects and the marking of vertices as dirty. An effect borrows a list from the pool,
 * rewrites the graphic's triangle stream in it and hands it back, so chained effects can reuse one
 * list. Most tests read the result through Stream; the pool tests take and release lists directly.
 */
#include "EffectTestSupport.h"
#include "engine/assets/Mesh.h"
#include "ui_visuals/UICurvedText.h"
#include "ui_visuals/UIDepthEffect.h"
#include "ui_visuals/UIGradient.h"
#include "ui_visuals/UISkew.h"

namespace kalvora::test {
namespace {

using namespace Kalvora;
using engine::Vector2;

class FrameTest : public EffectFixture {};

TEST_F(FrameTest, PoolKeepsTheFirstListReleasedAndHandsItBack) {
    auto a = UIVertexListPool::Get();
    auto b = UIVertexListPool::Get();
    ASSERT_NE(a.get(), b.get());
    a->resize(3);
    // The raw address is saved before the release, since moving from the owner leaves it empty.
    UIVertexList* first = a.get();
    UIVertexListPool::Release(std::move(a));
    UIVertexListPool::Release(std::move(b)); // the slot is taken: dropped
    auto again = UIVertexListPool::Get();
    EXPECT_EQ(again.get(), first);
    EXPECT_EQ(again->size(), 3u) << "old contents stay until a borrower overwrites them";
    // The list in again is still alive, so a newly created list cannot share its address.
    EXPECT_NE(UIVertexListPool::Get().get(), first) << "the slot is empty again";
}

TEST_F(FrameTest, DisabledStreamAndCylinderEffectsLeaveTheMeshButADisabledFlipStillFlips) {
    engine::Text* plain = MakeText("ab");
    const auto built = Stream(plain);
    ASSERT_EQ(built.size(), 12u);

    engine::Text* t = MakeText("ab");
    t->gameObject()->AddComponent<UIGradient>()->SetEnabled(false);
    t->gameObject()->AddComponent<UICylinderText>()->SetEnabled(false);
    auto* depth = t->gameObject()->AddComponent<UIDepthEffect>();
    depth->SetEnabled(false);
    auto out = Stream(t);
    ASSERT_EQ(out.size(), built.size());
    for (size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i].position, built[i].position) << i;
        EXPECT_EQ(out[i].color, built[i].color) << i;
    }

    // The flip takes effect even while disabled, unlike the three effects above: the first vertex
    // goes from x = -50 to 50.
    auto* flip = t->gameObject()->AddComponent<UIFlippable>();
    flip->SetEnabled(false);
    flip->SetHorizontal(true);
    t->SetVerticesDirty(); // the flag marks nothing itself
    out = Stream(t);
    // The rectangle is centred on 0: x mirrors to -x.
    EXPECT_FLOAT_EQ(out[0].position.x, -built[0].position.x);
}

TEST_F(FrameTest, AGraphicWithoutVerticesBorrowsNoList) {
    engine::Text* t = MakeText("");
    t->gameObject()->AddComponent<UIGradient>();
    t->gameObject()->AddComponent<UIOuterBevel>();
    // Parks a list of known size in the pool. An effect that borrowed and filled it would change
    // that size, so finding 2 afterwards shows that both effects stopped early.
    auto marker = std::make_unique<UIVertexList>(2);
    UIVertexList* kept = marker.get();
    UIVertexListPool::Release(std::move(marker));
    EXPECT_TRUE(Stream(t).empty());
    auto back = UIVertexListPool::Get();
    EXPECT_EQ(back.get(), kept);
    EXPECT_EQ(back->size(), 2u) << "nobody filled it";
}

TEST_F(FrameTest, EffectsRunInComponentOrderEachOnThePreviousOutput) {
    engine::Text* t = MakeText("a");
    auto* depth = t->gameObject()->AddComponent<UIDepthEffect>();
    // Written straight to the field, with no setter to mark the mesh dirty; this works because the
    // label has not been built yet.
    depth->onlyInitialCharactersGenerateDepth = false;
    t->gameObject()->AddComponent<UIOuterBevel>();
    auto out = Stream(t);
    EXPECT_EQ(out.size(), 6u * 5 * 6) << "the bevel copies the depth effect's five layers";
    // The pool holds the one list both borrowed, grown to the largest stream.
    auto pooled = UIVertexListPool::Get();
    EXPECT_GE(pooled->capacity(), out.size());

    engine::Text* swapped = MakeText("a");
    swapped->gameObject()->AddComponent<UIOuterBevel>();
    auto* skew = swapped->gameObject()->AddComponent<UISkew>();
    skew->skewMode = UISkew::SkewMode::TextArea;
    skew->SetUpperLeftOffset({5, 0});
    skew->SetUpperRightOffset({5, 0});
    out = Stream(swapped);
    ASSERT_EQ(out.size(), 36u);
    // The skew spans the bevelled extent: the topmost vertex (a highlight copy, 1 above the
    // glyph) moves the full 5.
    float topY = -1e9f, topShift = 0;
    auto plain = Stream(MakeText("a"));
    // The bevelled extent runs from 1 below the glyph to 1 above it, 12 units in all. The glyph's
    // own top is 11 / 12 of the way up and moves about 4.58, short of the full 5.
    for (size_t i = 0; i < 6; ++i) {
        const auto& v = out[30 + i]; // the untouched glyph comes last
        EXPECT_LT(v.position.x - plain[i].position.x, 5.0f);
    }
    for (const auto& v : out)
        if (v.position.y > topY) topY = v.position.y;
    // Vertices 24 to 29 are the fifth bevel copy. Taking off its own -0.5 offset leaves the skew
    // alone, and the exact comparison holds because topY was copied from one of these vertices.
    for (size_t i = 24; i < 30; ++i) // the last highlight copy is offset (-0.5, 1)
        if (out[i].position.y == topY) topShift = out[i].position.x - (plain[i - 24].position.x - 0.5f);
    EXPECT_FLOAT_EQ(topShift, 5.0f);
}

TEST_F(FrameTest, AnEqualSettingDoesNotRebuildTheMesh) {
    engine::Text* t = MakeText("a");
    auto* g = t->gameObject()->AddComponent<UIGradient>();
    auto* skew = t->gameObject()->AddComponent<UISkew>();
    Stream(t);
    const int rebuilds = t->canvasRenderer().meshRebuilds;
    // The three values equal the defaults, so the setters return without marking the vertices.
    g->SetColor1(engine::Color(1, 1, 1, 1));
    g->SetGradientMode(UIGradient::GradientModeEnum::Local);
    skew->SetLowerLeftOffset(Vector2(0, 0));
    // Asked before Stream, because the canvas update would clear a dirty flag.
    EXPECT_FALSE(t->verticesDirty());
    Stream(t);
    EXPECT_EQ(t->canvasRenderer().meshRebuilds, rebuilds);
    g->SetColor1(engine::Color::red);
    EXPECT_TRUE(t->verticesDirty());
}

TEST_F(FrameTest, TheMeshFormRunsTheEffectOverAMesh) {
    engine::Image* img = MakeImage();
    auto* g = img->gameObject()->AddComponent<UIGradient>();
    engine::Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}});
    mesh.SetTriangles({0, 1, 2, 2, 3, 0});
    g->ModifyMesh(&mesh);
    // Four indexed vertices come back as six, one for each triangle index.
    ASSERT_EQ(mesh.vertexCount(), 6);
    // Image order: stream positions 1, 2, 3 are the upper corners and take white.
    EXPECT_EQ(mesh.colors()[1], engine::Color::white);
    EXPECT_EQ(mesh.colors()[0], engine::Color::black);
    g->ModifyMesh(static_cast<engine::Mesh*>(nullptr)); // nothing to rewrite
}

} // namespace
} // namespace kalvora::test
