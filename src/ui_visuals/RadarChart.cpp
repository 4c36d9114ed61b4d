/*
 * Draws a radar chart as two graphics with a common geometry: RadarChartLine the rings and spokes,
 * RadarChartPolygon the filled shape of the values. Both work in chart units, with the centre at
 * (0.5, 0.5), and ChartSpace turns these into local positions as vertices are added. AxisAngle
 * gives both the same directions, so with equal vertex counts the polygon's corners lie on the
 * spokes.
 */
#include "ui_visuals/RadarChart.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/LogSystem.h"
#include "engine/data/Type.h"
#include "engine/scene/Transform.h"
#include "engine/ui/MeshBuilder.h"

KALVORA_TYPE(Kalvora::RadarChartLine, "Kalvora", engine::Graphic);
KALVORA_TYPE(Kalvora::RadarChartPolygon, "Kalvora", engine::Graphic);

namespace Kalvora {

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// Chart points (0..1 on each side of the rectangle) to the graphic's local space.
struct ChartSpace {
    explicit ChartSpace(const engine::Graphic& g) : color(g.color()) {
        const engine::RectTransform* rt = g.rectTransform();
        const engine::Rect r = rt->rect();
        pivot = rt->pivot();
        width = r.width;
        height = r.height;
    }
    void Add(engine::MeshBuilder& b, float x, float y) const {
        engine::UIVertex v = engine::UIVertex::simpleVert;
        // With pivot 0.5 and width 200, x = 0.75 becomes 50. Width and height scale separately, so
        // a rectangle that is not square stretches the chart.
        v.position = Vector3((x - pivot.x) * width, (y - pivot.y) * height, 0.0f);
        v.color = color;
        b.AddVertex(v);
    }
    // The point at distance `radius` (rectangle units) along the angle in degrees.
    void AddPolar(engine::MeshBuilder& b, float radius, float degrees) const {
        const float a = degrees * kDegToRad;
        Add(b, 0.5f + radius * std::cos(a), 0.5f + radius * std::sin(a));
    }
    Vector2 pivot;
    float width = 0, height = 0;
    engine::Color32 color;
};

// Axis 0 points up and the rest follow clockwise: n = 5 gives 90, 18, -54, -126 and -198 degrees.
float AxisAngle(int i, int n) {
    return 90.0f - float(i) * 360.0f / float(n);
}

} // namespace

void RadarChartLine::OnPopulateMesh(engine::MeshBuilder& builder) {
    builder.Clear();
    // Also keeps DrawSpokes from dividing by a zero volume.
    if (maxVolume == 0.0f) return;
    DrawRing(builder, maxVolume);
    DrawSpokes(builder, maxVolume);
    // The negated comparison makes a NaN interval end here too.
    if (!drawMajorGrid || !(majorGridInterval < maxVolume)) return;
    if (!(majorGridInterval > 0.0f) || !std::isfinite(majorGridInterval)) return;
    // In single precision, as the defaults need: 1 / 0.2f is 5 there, 4.99... in double.
    const volatile float quotient = maxVolume / majorGridInterval;
    // Capped before the cast, since converting a float too large for int is undefined. A maxVolume
    // of 1 and an interval of 0.2 give 5 rings, the last one on top of the outer ring.
    const int rings =
        quotient >= float(kMaxGridRings) ? kMaxGridRings : (quotient >= 1.0f ? int(quotient) : 0);
    for (int j = 1; j <= rings; ++j)
        DrawRing(builder, float(j) * majorGridInterval);
}

void RadarChartLine::DrawRing(engine::MeshBuilder& builder, float volume) const {
    const int n = verticesCount;
    if (n <= 0) return;
    const ChartSpace space(*this);
    // Other rings may already be in the builder, so this ring's indices count from here.
    const int base = builder.VertexCount();
    // Half the angle between two corners: the middle of a side lies only cos(half) times as far
    // out as its corners, hence the division below. For n = 4 and a lineWidth of 0.01, t is about
    // 0.0071.
    const float half = (360.0f / float(n)) * 0.5f;
    // Wider along the radius so that the band keeps lineWidth across its corners.
    const float t = (lineWidth / std::cos(half * kDegToRad)) * 0.5f;
    const float r = volume * 0.5f;
    const int m = 2 * n;
    for (int i = 0; i < n; ++i) {
        const float angle = AxisAngle(i, n);
        space.AddPolar(builder, r - t, angle);
        space.AddPolar(builder, r + t, angle);
        // Even offsets are inner corners, odd ones outer. The modulo joins the last corner to the
        // first: for n = 4 and i = 3, k is 7 and the triangles are 6, 7, 0 and 0, 7, 1.
        const int k = 2 * i + 1;
        builder.AddTriangle(base + (k - 1) % m, base + k % m, base + (k + 1) % m);
        builder.AddTriangle(base + (k + 1) % m, base + k % m, base + (k + 2) % m);
    }
}

void RadarChartLine::DrawSpokes(engine::MeshBuilder& builder, float volume) const {
    const int n = verticesCount;
    if (n <= 0) return;
    const ChartSpace space(*this);
    // About lineWidth wide where the spoke meets the ring.
    const float u = lineWidth * 90.0f / (volume * std::numbers::pi_v<float> / 2.0f);
    // The angle u is half the spoke's spread: lineWidth 0.01 and volume 1 give about 0.573
    // degrees, and twice that at radius 0.5 spans about 0.01.
    const float half = volume / 2.0f;
    for (int i = 0; i < n; ++i) {
        const float alpha = (AxisAngle(i, n) - u) * kDegToRad;
        const float beta = (AxisAngle(i, n) + u) * kDegToRad;
        const Vector2 a(0.5f + half * std::cos(alpha), 0.5f + half * std::sin(alpha));
        const Vector2 b(0.5f + half * std::cos(beta), 0.5f + half * std::sin(beta));
        const int first = builder.VertexCount();
        // The two centre points are as far apart as a and b, so the spoke keeps its width instead
        // of narrowing to a point.
        space.Add(builder, 0.5f + (a.x - b.x) / 2.0f, 0.5f + (a.y - b.y) / 2.0f);
        space.Add(builder, 0.5f + (b.x - a.x) / 2.0f, 0.5f + (b.y - a.y) / 2.0f);
        space.Add(builder, a.x, a.y);
        space.Add(builder, b.x, b.y);
        builder.AddTriangle(first, first + 3, first + 2);
        builder.AddTriangle(first, first + 1, first + 3);
    }
}

void RadarChartLine::DeclareFields(engine::FieldList<RadarChartLine>& f) {
    f.Add("verticesCount", &RadarChartLine::verticesCount)
        .Add("maxVolume", &RadarChartLine::maxVolume)
        .Add("lineWidth", &RadarChartLine::lineWidth)
        .Add("drawMajorGrid", &RadarChartLine::drawMajorGrid)
        .Add("majorGridInterval", &RadarChartLine::majorGridInterval);
}

void RadarChartPolygon::SetVolume(int32_t index, float value) {
    if (index < 0) {
        static const LoggerPtr logger = LogSystem::GetLogger("RadarChartPolygon");
        logger->LogWarning(gameObject(), "SetVolume: index " + std::to_string(index) + " is out of range");
        return;
    }
    // Growing fills the gap with 0: setting index 4 in a list of 2 makes 5 entries, with 2 and 3
    // at 0. The value is stored uncut, and GetVolume applies maxVolume on each read.
    if (size_t(index) >= volumes.size()) volumes.resize(size_t(index) + 1, 0.0f);
    volumes[size_t(index)] = value;
    SetVerticesDirty();
}

float RadarChartPolygon::GetVolume(int32_t index) const {
    // An axis without a value counts as 0, which puts its corner at the centre.
    if (index < 0 || size_t(index) >= volumes.size()) return 0.0f;
    return std::min(volumes[size_t(index)], maxVolume);
}

void RadarChartPolygon::OnPopulateMesh(engine::MeshBuilder& builder) {
    builder.Clear();
    if (maxVolume == 0.0f) return;
    const ChartSpace space(*this);
    space.Add(builder, 0.5f, 0.5f);
    for (int i = 0; i < verticesCount; ++i) {
        space.AddPolar(builder, GetVolume(i) / 2.0f, AxisAngle(i, verticesCount));
        // Axis i is vertex i + 1, after the centre at 0, and the last triangle returns to vertex
        // 1: 3 axes give 0 1 2, 0 2 3 and 0 3 1. Index i + 2 names a vertex that the next pass
        // adds.
        builder.AddTriangle(0, i + 1, i + 1 < verticesCount ? i + 2 : 1);
    }
}

void RadarChartPolygon::DeclareFields(engine::FieldList<RadarChartPolygon>& f) {
    f.Add("verticesCount", &RadarChartPolygon::verticesCount)
        .Add("maxVolume", &RadarChartPolygon::maxVolume)
        .Add("volumes", &RadarChartPolygon::volumes);
}

} // namespace Kalvora
