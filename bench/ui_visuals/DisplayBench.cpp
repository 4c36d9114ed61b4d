// The display and shape paths against plain baselines in the same run (report the ratios):
// - the display camera's pre-cull walk over a shown hierarchy of N transforms (every one with
//   a renderer already taken) against a bare recursive walk over the same transforms; heap
//   allocations per cull after the first are reported (the goal is 0);
// - a temporary render texture taken and released against making and destroying one;
// - the circle fan of 36, 360 and 16,000 segments and the radar line chart of 5 and 100 axes
//   against hand-written loops adding the same vertices and triangles to the mesh builder.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/MeshBuilder.h"
#include "engine/ui/UIObject.h"
#include "support/CountingNew.h"
#include "ui_visuals/CircleImage.h"
#include "ui_visuals/RadarChart.h"
#include "ui_visuals/UI3DDisplayCamera.h"

using namespace engine;

namespace {

// State kept outside the world is reset on both sides of a run, so a benchmark does not depend on
// which one ran before it.
struct BenchWorld {
    BenchWorld() {
        Application::Reset();
        World::Create();
        CanvasUpdate::ResetForTest();
        Camera::ResetForTest();
        Screen::SetResolution(1280, 720);
    }
    ~BenchWorld() {
        World::Destroy();
        CanvasUpdate::ResetForTest();
        Camera::ResetForTest();
        // Textures handed back with ReleaseTemporary can wait in a pool that outlives the world,
        // so the pool is emptied here and the next benchmark starts without them.
        RenderTexture::ResetTemporaryPoolForTest();
    }
};

// N transforms, four children per node, each with a renderer sharing one textured material.
GameObject* Hierarchy(int n) {
    auto material = std::make_shared<Material>();
    material->SetMainTexture(New<Texture2D>(4, 4));
    std::vector<GameObject*> nodes;
    nodes.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        GameObject* go = GameObject::Create("node");
        // Node i hangs under node (i - 1) / 4: nodes 1 to 4 under node 0, nodes 5 to 8 under node
        // 1. The parent index is always smaller than i, so the parent already exists.
        if (i > 0) go->transform()->SetParent(nodes[size_t((i - 1) / 4)]->transform(), false);
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        nodes.push_back(go);
    }
    // Needs n of at least 1, as there is no first node otherwise.
    return nodes[0];
}

void BM_PreCullWalk(benchmark::State& state) {
    BenchWorld world;
    GameObject* root = Hierarchy(int(state.range(0)));
    // The camera object is made on its own and not under root, so it adds nothing to the walked
    // hierarchy.
    auto* helper = GameObject::Create("camera")->AddComponent<Kalvora::UI3DDisplayCamera>();
    helper->SetDisplayLayer(9);
    helper->SetDisplayObject(root);
    helper->OnPreCull(); // takes the records
    kalvora::bench::AllocationCounter allocs(state, "allocs/cull");
    for (auto _ : state)
        helper->OnPreCull();
    benchmark::DoNotOptimize(helper->entryCount());
}

// Counts the start transform and everything shown below it. Recursion goes one call deeper per
// level, and with four children per node even 100,000 transforms need only ten nested calls.
int Walk(const Transform* t) {
    int visited = 1;
    const int count = t->childCount();
    for (int i = 0; i < count; ++i) {
        const Transform* child = t->GetChild(i);
        // An inactive child is skipped with its whole subtree. Every node is active here, so the
        // result equals N. The start transform itself is not tested.
        if (child->gameObject()->activeSelf()) visited += Walk(child);
    }
    return visited;
}

void BM_PreCullWalkBaseline(benchmark::State& state) {
    BenchWorld world;
    GameObject* root = Hierarchy(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Walk(root->transform()));
}

BENCHMARK(BM_PreCullWalk)->Arg(10)->Arg(1000)->Arg(100000);
BENCHMARK(BM_PreCullWalkBaseline)->Arg(10)->Arg(1000)->Arg(100000);

void BM_TemporaryRenderTexture(benchmark::State& state) {
    BenchWorld world;
    // Counting begins before the first texture is taken, so whatever that first take allocates is
    // spread over all the passes.
    kalvora::bench::AllocationCounter allocs(state);
    for (auto _ : state) {
        auto t = RenderTexture::GetTemporary(512, 512, 32, RenderTextureFormat::ARGB32, false);
        // Giving the texture back on each pass lets the next request, which has the same size and
        // format, reuse it.
        RenderTexture::ReleaseTemporary(t.get());
    }
}

void BM_MakeRenderTextureBaseline(benchmark::State& state) {
    BenchWorld world;
    kalvora::bench::AllocationCounter allocs(state);
    for (auto _ : state) {
        // The pointer goes out of scope at the end of each pass, so the destruction is timed along
        // with the making.
        auto t = New<RenderTexture>(512, 512, 32, RenderTextureFormat::ARGB32);
        t->Create();
        benchmark::DoNotOptimize(t.get());
    }
}

BENCHMARK(BM_TemporaryRenderTexture);
BENCHMARK(BM_MakeRenderTextureBaseline);

// Builds a canvas with one 200 by 200 child and puts the wanted graphic on it. The circle
// benchmarks rely on that size: radius 100 and a texture scale of 1/200 fit it exactly.
template <class G> G* Shape() {
    GameObject* canvas = CreateUIObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* go = CreateUIObject("shape", canvas->transform());
    static_cast<RectTransform*>(go->transform())->SetSizeDelta({200, 200});
    return go->AddComponent<G>();
}

void BM_CircleFill(benchmark::State& state) {
    BenchWorld world;
    auto* circle = Shape<Kalvora::CircleRawImage>();
    const int n = int(state.range(0));
    MeshBuilder builder;
    for (auto _ : state) {
        Kalvora::detail::FillCircle(builder, *circle, n, 100, {0.5f, 0.5f}, {1 / 200.0f, 1 / 200.0f});
        benchmark::DoNotOptimize(builder.VertexCount());
    }
}

void BM_CircleFillBaseline(benchmark::State& state) {
    const int n = int(state.range(0));
    MeshBuilder builder;
    const Color32 white(255, 255, 255, 255);
    for (auto _ : state) {
        builder.Clear();
        const float step = 2.0f * std::numbers::pi_v<float> / float(n);
        Vector3 q(0, 0, 0);
        // Runs n + 1 times. On the first pass q is still the centre, so that step has no area and
        // only sets q to the first rim point. The last pass comes back to the full turn and closes
        // the circle. For n = 36 this adds 37 steps, 148 vertices and 74 triangles.
        for (int i = 0; i <= n; ++i) {
            const float a = float(i) * step;
            const Vector3 p(-std::cos(a) * 100.0f, -std::sin(a) * 100.0f, 0);
            // Read before the four vertices are added, so b is the index of the first of them.
            const int b = builder.VertexCount();
            // Maps local positions to texture coordinates: x = -100 gives 0, the centre gives 0.5
            // and x = 100 gives 1.
            builder.AddVertex(q, white, {0.5f + q.x / 200.0f, 0.5f + q.y / 200.0f});
            builder.AddVertex(p, white, {0.5f + p.x / 200.0f, 0.5f + p.y / 200.0f});
            builder.AddVertex(Vector3(0, 0, 0), white, {0.5f, 0.5f});
            builder.AddVertex(Vector3(0, 0, 0), white, {0.5f, 0.5f});
            builder.AddTriangle(b, b + 1, b + 2);
            // Corners b + 2 and b + 3 both lie at the centre, so this triangle covers nothing. It
            // still counts towards the triangles added.
            builder.AddTriangle(b + 2, b + 3, b);
            q = p;
        }
        benchmark::DoNotOptimize(builder.VertexCount());
    }
}

BENCHMARK(BM_CircleFill)->Arg(36)->Arg(360)->Arg(16000);
BENCHMARK(BM_CircleFillBaseline)->Arg(36)->Arg(360)->Arg(16000);

// The using-declaration makes OnPopulateMesh public here, so the benchmark can call it directly
// without a canvas rebuild.
struct BenchLine : Kalvora::RadarChartLine {
    using RadarChartLine::OnPopulateMesh;
};

void BM_RadarFill(benchmark::State& state) {
    BenchWorld world;
    auto* chart = Shape<BenchLine>();
    chart->verticesCount = int(state.range(0));
    MeshBuilder builder;
    for (auto _ : state) {
        chart->OnPopulateMesh(builder);
        benchmark::DoNotOptimize(builder.VertexCount());
    }
}

// The same six bands (outer ring and five grid rings) and spokes, written out plainly.
void BM_RadarFillBaseline(benchmark::State& state) {
    const int n = int(state.range(0));
    MeshBuilder builder;
    const Color32 white(255, 255, 255, 255);
    const float deg = std::numbers::pi_v<float> / 180.0f;
    // Takes a radius as a fraction of the 200 side and an angle in degrees, so r = 0.5 lands 100
    // units from the centre.
    auto at = [&](float r, float a) {
        return Vector3(r * std::cos(a * deg) * 200.0f, r * std::sin(a * deg) * 200.0f, 0);
    };
    for (auto _ : state) {
        builder.Clear();
        // Half the band's thickness, measured along an axis. Dividing by the cosine of half the
        // angle between axes makes the band 0.02 thick across its straight edges and not at its
        // corners. For n = 5 that is 0.02 / 0.809 / 2, about 0.0124. It needs n of at least 3,
        // since the cosine is zero at 2.
        const float t = (0.02f / std::cos(180.0f / float(n) * deg)) * 0.5f;
        for (float v : {1.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f}) {
            const int b = builder.VertexCount();
            for (int i = 0; i < n; ++i) {
                // The first axis points straight up and the rest follow clockwise: 90, 18, -54
                // degrees and so on for n = 5.
                const float a = 90.0f - float(i) * 360.0f / float(n);
                builder.AddVertex(at(v * 0.5f - t, a), white, {0, 0});
                builder.AddVertex(at(v * 0.5f + t, a), white, {0, 0});
                // Inner vertices have even offsets and outer ones odd, so k is this corner's outer
                // vertex. The triangles reach ahead to the next corner, which is added on the
                // following pass, and the modulo joins the last corner to the first. With n = 5
                // and i = 4, k is 9 and m is 10, giving (8, 9, 0) and (0, 9, 1).
                const int k = 2 * i + 1, m = 2 * n;
                builder.AddTriangle(b + (k - 1) % m, b + k % m, b + (k + 1) % m);
                builder.AddTriangle(b + (k + 1) % m, b + k % m, b + (k + 2) % m);
            }
        }
        // This is 0.02 radians in degrees, about 1.146. Turning that far to each side at radius
        // 0.5 makes a spoke about 0.02 wide, matching the bands.
        const float u = 0.02f * 90.0f / (std::numbers::pi_v<float> / 2.0f);
        for (int i = 0; i < n; ++i) {
            const float a = 90.0f - float(i) * 360.0f / float(n);
            const Vector3 pa = at(0.5f, a - u), pb = at(0.5f, a + u);
            const int b = builder.VertexCount();
            // Half the tip's width to each side of the centre, so the spoke is a strip of even
            // width and does not narrow to a point.
            builder.AddVertex((pa - pb) * 0.5f, white, {0, 0});
            builder.AddVertex((pb - pa) * 0.5f, white, {0, 0});
            builder.AddVertex(pa, white, {0, 0});
            builder.AddVertex(pb, white, {0, 0});
            builder.AddTriangle(b, b + 3, b + 2);
            builder.AddTriangle(b, b + 1, b + 3);
        }
        benchmark::DoNotOptimize(builder.VertexCount());
    }
}

BENCHMARK(BM_RadarFill)->Arg(5)->Arg(100);
BENCHMARK(BM_RadarFillBaseline)->Arg(5)->Arg(100);

} // namespace
