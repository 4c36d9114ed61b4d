/*
 * Checks the meshes of the circle images and radar charts vertex by vertex. A test makes a graphic
 * with Shape, sets its fields, and calls Fill to get the mesh as a MeshBuilder. The index
 * arithmetic relies on the vertex layout: a circle uses four vertices per quad, with the outer
 * point at 4i + 1 and the centre at 4i + 2, and a radar ring uses an inner and an outer vertex per
 * axis. Changing the order in which vertices are emitted breaks these tests even if the picture
 * stays the same.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "DisplayTestSupport.h"
#include "engine/assets/Sprite.h"
#include "ui_visuals/CircleImage.h"
#include "ui_visuals/RadarChart.h"

using namespace engine;
using Kalvora::CircleImage;
using Kalvora::CircleRawImage;
using Kalvora::RadarChartLine;
using Kalvora::RadarChartPolygon;

namespace {

using ShapesTest = kalvora::test::DisplayFixture;

// 36 segments give 37 quads because the first one is degenerate: 37 x 4 = 148 vertices and 37 x 6
// indices. The outline starts at the left edge and runs down first, hence both minus signs below.
TEST_F(ShapesTest, DefaultCircleIsAClosedFanOf37QuadsAroundTheCentredPivot) {
    auto* circle = Shape<CircleImage>(100, 60);
    circle->SetColor(Color(1, 0, 0, 1));
    MeshBuilder b = Fill(circle);
    ASSERT_EQ(b.VertexCount(), 148);
    EXPECT_EQ(b.IndexCount(), 37 * 6);
    const float step = 2.0f * std::numbers::pi_v<float> / 36.0f;
    float angle = 0.0f;
    for (int i = 0; i <= 36; ++i, angle += step) {
        UIVertex v;
        b.GetVertex(4 * i + 1, v);
        // The radius follows the width only, whatever the height.
        EXPECT_NEAR(v.position.x, -std::cos(angle) * 50.0f, 1e-3f) << i;
        EXPECT_NEAR(v.position.y, -std::sin(angle) * 50.0f, 1e-3f) << i;
        EXPECT_EQ(v.color, Color32(255, 0, 0, 255));
        EXPECT_EQ(v.normal, Vector3(0, 0, 0));
        // Without a sprite every vertex maps to (0, 0).
        EXPECT_EQ(v.uv0, Vector2(0, 0));
        b.GetVertex(4 * i + 2, v);
        EXPECT_EQ(v.position, Vector3(0, 0, 0));
    }
    UIVertex first, last;
    b.GetVertex(0, first);
    b.GetVertex(4 * 36 + 1, last);
    EXPECT_EQ(first.position, Vector3(0, 0, 0)); // the degenerate first quad
    EXPECT_NEAR(last.position.x, -50.0f, 1e-3f); // closed back at the left edge
    EXPECT_NEAR(last.position.y, 0.0f, 1e-3f);
}

TEST_F(ShapesTest, QuarterFillCoversTheLowerLeftQuarter) {
    auto* circle = Shape<CircleImage>(100, 100);
    // The fill shortens the arc, not the number of quads: 25 percent is 90 degrees, spread over 36
    // steps of 2.5 degrees.
    circle->fillPercent = 25;
    MeshBuilder b = Fill(circle);
    for (int i = 0; i <= 36; ++i) {
        UIVertex v;
        b.GetVertex(4 * i + 1, v);
        EXPECT_LE(v.position.x, 1e-3f);
        EXPECT_LE(v.position.y, 1e-3f);
    }
    UIVertex end;
    b.GetVertex(4 * 36 + 1, end);
    EXPECT_NEAR(end.position.x, 0.0f, 1e-3f);
    EXPECT_NEAR(end.position.y, -50.0f, 1e-3f);
}

TEST_F(ShapesTest, SegmentCountsAtAndBeyondTheEdges) {
    struct Case {
        int segments;
        int vertices;
        bool warns;
    };
    // A count of n needs 4 x (n + 1) vertices: 16249 gives exactly 65000, while 16250 would need
    // 65004 and is capped with a warning. -1 gives no quads at all, without a warning. The largest
    // int guards against overflow in n + 1.
    const Case cases[] = {{0, 4, false},
                          {-1, 0, false},
                          {16249, 65000, false},
                          {16250, 65000, true},
                          {2147483647, 65000, true}};
    auto* circle = Shape<CircleImage>(100, 100);
    for (const Case& c : cases) {
        ClearLog();
        circle->segmentCount = c.segments;
        MeshBuilder b = Fill(circle);
        EXPECT_EQ(b.VertexCount(), c.vertices) << c.segments;
        EXPECT_EQ(LogContains("segmentCount"), c.warns) << c.segments;
    }
}

TEST_F(ShapesTest, SegmentCountPropertyRebuildsOnlyOnChange) {
    auto* circle = Shape<CircleImage>(100, 100);
    MeshBuilder scratch;
    // Clears the dirty flag left from creation, so a flag seen later can only come from the
    // setter. Setting 36, the default, leaves it clear; 12 gives 4 x 13 = 52 vertices.
    circle->Rebuild(scratch);
    circle->SetSegmentCount(36);
    EXPECT_FALSE(circle->verticesDirty());
    circle->SetSegmentCount(12);
    EXPECT_TRUE(circle->verticesDirty());
    EXPECT_EQ(Fill(circle).VertexCount(), 52);
}

TEST_F(ShapesTest, PivotSetsTheRadiusAndSpriteUvMapsAroundItsCentre) {
    // The radius is pivot x times width: 0 x 100 = 0 here, and 1 x 100 = 100 for the circle below.
    auto* left = Shape<CircleImage>(100, 100, {0, 0.5f});
    UIVertex v;
    Fill(left).GetVertex(1, v);
    EXPECT_EQ(v.position, Vector3(0, 0, 0)); // radius 0

    auto* right = Shape<CircleImage>(100, 50, {1, 0.5f});
    auto texture = New<Texture2D>(200, 100);
    // The sprite covers x from 50 to 150 of a texture 200 wide, so u runs from 0.25 to 0.75.
    right->SetSprite(Sprite::Create(texture, Rect(50, 0, 100, 100), {0.5f, 0.5f}));
    MeshBuilder b = Fill(right);
    b.GetVertex(1, v);
    EXPECT_NEAR(v.position.x, -100.0f, 1e-3f); // radius = width, left of the pivot
    // Outer UV (0.25, 0, 0.75, 1): centre (0.5, 0.5), scale (0.5 / 100, 1 / 50).
    EXPECT_NEAR(v.uv0.x, 0.5f - 0.5f, 1e-5f);
    EXPECT_NEAR(v.uv0.y, 0.5f, 1e-5f);
    b.GetVertex(4 * 9 + 1, v); // a quarter turn: straight down
    // The radius of 100 exceeds the rectangle's height of 50, so v reaches -1.5; it is not
    // clamped.
    EXPECT_NEAR(v.uv0.y, 0.5f - 100.0f / 50.0f, 1e-4f);
}

TEST_F(ShapesTest, RawCircleMapsTheWholeTextureOntoItsBoundsAndZeroSidesScaleToZero) {
    auto* raw = Shape<CircleRawImage>(100, 200);
    raw->SetUvRect(Rect(0.25f, 0.25f, 0.5f, 0.5f)); // ignored by the fan
    MeshBuilder b = Fill(raw);
    // Outer points at the left edge, straight down and at the right edge: 9 quads are a quarter
    // turn, 18 a half.
    for (int i : {1, 4 * 9 + 1, 4 * 18 + 1}) {
        UIVertex v;
        b.GetVertex(i, v);
        EXPECT_NEAR(v.uv0.x, 0.5f + v.position.x / 100.0f, 1e-5f);
        EXPECT_NEAR(v.uv0.y, 0.5f + v.position.y / 200.0f, 1e-5f);
    }
    auto* flat = Shape<CircleRawImage>(100, 0);
    UIVertex v;
    Fill(flat).GetVertex(4 * 9 + 1, v);
    EXPECT_TRUE(std::isfinite(v.uv0.y));
    // 1 / 0 would spoil v; a scale of zero leaves it at the centre, 0.5.
    EXPECT_EQ(v.uv0.y, 0.5f);
}

TEST_F(ShapesTest, RadarLineCountsFollowTheSinglePrecisionRingCount) {
    struct Case {
        float interval;
        bool grid;
        int vertices, triangles;
    };
    // Without a grid the chart has 30 vertices and 20 triangles, and each ring adds 10 of both.
    // For 0.2f, 1 / interval rounds to exactly 5 in single precision, giving 80 and 70; in double
    // it would be just under 5 and truncate to 4. Intervals of 1 or more, zero, negative and NaN
    // add no ring, and tiny ones stop at 100 rings.
    const Case cases[] = {
        {0.2f, true, 80, 70}, {1.0f, true, 30, 20},  {2.0f, true, 30, 20}, {0.2f, false, 30, 20},
        {0.0f, true, 30, 20}, {-0.1f, true, 30, 20}, {NAN, true, 30, 20},  {1e-30f, true, 1030, 1020},
        {0.3f, true, 60, 50}, // 3 rings: 1 / 0.3 truncates to 3
    };
    auto* chart = Shape<RadarChartLine>(200, 200);
    for (const Case& c : cases) {
        chart->majorGridInterval = c.interval;
        chart->drawMajorGrid = c.grid;
        MeshBuilder b = Fill(chart);
        EXPECT_EQ(b.VertexCount(), c.vertices) << c.interval;
        EXPECT_EQ(b.IndexCount(), 3 * c.triangles) << c.interval;
    }
    chart->maxVolume = 0;
    EXPECT_EQ(Fill(chart).VertexCount(), 0);
}

TEST_F(ShapesTest, RadarRingBandStraddlesTheValueAndTheLastRingLiesOnTheOuterOne) {
    auto* chart = Shape<RadarChartLine>(200, 100);
    MeshBuilder b = Fill(chart);
    UIVertex inner, outer, lastInner;
    b.GetVertex(0, inner); // axis 0 points up: x is 0
    b.GetVertex(1, outer);
    // Half the band's thickness, about 0.0124, so the y values are near 48.8 and 51.2 on a height
    // of 100.
    const float t = (0.02f / std::cos(36.0f * std::numbers::pi_v<float> / 180.0f)) * 0.5f;
    EXPECT_NEAR(inner.position.x, 0.0f, 1e-4f);
    EXPECT_NEAR(inner.position.y, (0.5f - t) * 100.0f, 1e-3f); // y scaled by the height
    EXPECT_NEAR(outer.position.y, (0.5f + t) * 100.0f, 1e-3f);
    // 30 vertices without the grid plus four rings of 10 come before it. Its value is 5 x 0.2 = 1,
    // the same as the outer ring.
    b.GetVertex(70, lastInner); // first vertex of the fifth grid ring
    EXPECT_NEAR(lastInner.position.y, inner.position.y, 1e-3f);
    UIVertex axis1;
    b.GetVertex(3, axis1); // outer vertex of axis 1: clockwise, right of the top
    EXPECT_GT(axis1.position.x, 0.0f);
    // Axis 1 lies 72 degrees clockwise from the top, which is 18 degrees above the horizontal.
    EXPECT_NEAR(axis1.position.x, (0.5f + t) * std::cos(18.0f * std::numbers::pi_v<float> / 180.0f) * 200.0f,
                1e-2f);
}

TEST_F(ShapesTest, PolygonClampsValuesAndDrawsMissingAxesAtTheCentre) {
    auto* poly = Shape<RadarChartPolygon>(100, 200, {0, 0});
    // Two values for five axes: the remaining three count as 0 and collapse onto the centre, so
    // the mesh keeps its 6 vertices and 5 triangles.
    poly->volumes = {0.5f, 2.0f};
    MeshBuilder b = Fill(poly);
    ASSERT_EQ(b.VertexCount(), 6);
    EXPECT_EQ(b.IndexCount(), 15);
    UIVertex v;
    b.GetVertex(0, v);
    EXPECT_EQ(v.position, Vector3(50, 100, 0)); // the centre, pivot at the lower left
    b.GetVertex(1, v);
    EXPECT_NEAR(v.position.x, 50.0f, 1e-3f);
    // Half of the volume on half of the height: 0.5 x 0.5 x 200 = 50 above the centre.
    EXPECT_NEAR(v.position.y, 100.0f + 0.25f * 200.0f, 1e-3f);
    b.GetVertex(2, v); // 2 clamped to 1: on the edge of the rectangle's ellipse
    const float a = 18.0f * std::numbers::pi_v<float> / 180.0f;
    EXPECT_NEAR(v.position.x, 50.0f + 0.5f * std::cos(a) * 100.0f, 1e-3f);
    EXPECT_NEAR(v.position.y, 100.0f + 0.5f * std::sin(a) * 200.0f, 1e-3f);
    for (int i = 3; i <= 5; ++i) {
        b.GetVertex(i, v);
        EXPECT_NEAR(v.position.x, 50.0f, 1e-4f);
        EXPECT_NEAR(v.position.y, 100.0f, 1e-4f);
    }
    EXPECT_EQ(b.indices()[12], 0);
    EXPECT_EQ(b.indices()[13], 5);
    EXPECT_EQ(b.indices()[14], 1); // the last axis closes onto the first
}

TEST_F(ShapesTest, SetVolumeGrowsTheArrayAndRefusesNegativeIndices) {
    auto* poly = Shape<RadarChartPolygon>(100, 100);
    // Writing past the end grows the array to index + 1 and fills the gap with zeros.
    poly->SetVolume(3, 0.5f);
    EXPECT_EQ(poly->volumes, (std::vector<float>{0, 0, 0, 0.5f}));
    poly->SetVolume(4, 1.0f);
    EXPECT_EQ(poly->volumes.size(), 5u);
    // Reading past the end gives 0 and does not grow the array.
    EXPECT_EQ(poly->GetVolume(9), 0.0f);
    poly->maxVolume = 0.8f;
    // The stored 1.0 is limited to maxVolume when read.
    EXPECT_EQ(poly->GetVolume(4), 0.8f);
    ClearLog();
    // Refused before any resize, since a negative index has no place to grow to; reading one gives
    // 0.
    poly->SetVolume(-1, 3.0f);
    EXPECT_EQ(poly->volumes.size(), 5u);
    EXPECT_TRUE(LogContains("out of range"));
    EXPECT_EQ(poly->GetVolume(-1), 0.0f);
}

} // namespace
