// Blob shadows and footprints against plain hand-written versions of the same work:
// - the shadow pass of 10, 10^3 and 10^5 shadows over 100 box colliders (the ray cast, the view
//   test and the combined mesh's rebuild), standing still and moving, with heap allocations per
//   frame, against a bare loop of the same ray casts;
// - the combined mesh's rebuild of 100 and 10^4 quads against a loop writing the same arrays
//   and handing them to a mesh;
// - AddFootprint per call, with allocations per call, against writing one quad's slots.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "render/Footprint.h"
#include "render/SimpleShadow.h"
#include "support/CountingNew.h"

using namespace engine;
using namespace Kalvora;

namespace {

struct ShadowWorld {
    explicit ShadowWorld(int shadows) {
        Application::Reset();
        World::Create();
        Camera::ResetForTest();
        QualitySettings::ResetForTest();
        QualitySettings::Set(&QualityValues::shadows, int(ShadowQuality::Disable), "shadows");
        auto* cam = GameObject::Create("Main Camera");
        cam->SetTag(Camera::kMainCameraTag);
        cam->transform()->SetPosition({0, 60, -80});
        cam->transform()->SetRotation(Quaternion::Euler(40, 0, 0));
        cam->AddComponent<Camera>();
        // 100 tiles of 10 x 10 covering -50..50, tops at whole heights.
        for (int i = 0; i < 100; ++i) {
            auto* go = GameObject::Create("tile");
            go->transform()->SetPosition(
                {float(i % 10) * 10 - 45, float(i % 3) - 0.5f, float(i / 10) * 10 - 45});
            go->AddComponent<BoxCollider>()->size = {10, 1, 10};
        }
        material = std::make_shared<Material>();
        material->SetName("blob");
        const int side = std::max(1, int(std::sqrt(double(shadows))));
        const float step = 90.0f / float(side);
        for (int i = 0; i < shadows; ++i) {
            auto* go = GameObject::Create("s");
            go->transform()->SetPosition({float(i % side) * step - 45, 4, float(i / side) * step - 45});
            auto* s = go->AddComponent<SimpleShadow>();
            s->checkRealtimeShadow = false;
            s->SetShadowMaterial(material);
            list.push_back(s);
        }
        mesh = ShadowMeshRegistry::Instance().Find(*material);
        Frame();
    }
    ~ShadowWorld() {
        ShadowMeshRegistry::ResetForTest();
        World::Destroy();
        Camera::ResetForTest();
        QualitySettings::ResetForTest();
    }
    void Frame() {
        for (SimpleShadow* s : list)
            s->Update();
        mesh->Update();
    }
    std::shared_ptr<Material> material;
    std::vector<SimpleShadow*> list;
    SimpleShadowMesh* mesh = nullptr;
};

// Args: shadows, moving (every shadow steps 0.01 back and forth each frame).
void BM_ShadowPass(benchmark::State& state) {
    ShadowWorld w(int(state.range(0)));
    const bool moving = state.range(1) != 0;
    float dx = 0.01f;
    w.Frame();
    kalvora::bench::AllocationCounter allocs(state, "allocs/frame");
    for (auto _ : state) {
        if (moving) {
            for (SimpleShadow* s : w.list)
                s->transform()->SetPosition(s->transform()->position() + Vector3(dx, 0, 0));
            dx = -dx;
        }
        w.Frame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ShadowPass)->ArgsProduct({{10, 1000, 100000}, {0, 1}})->Unit(benchmark::kMicrosecond);

// The same ray casts by hand: one downward ray per object into a buffer, highest hit kept.
void BM_ShadowPassBaseline(benchmark::State& state) {
    ShadowWorld w(int(state.range(0)));
    std::vector<Vector3> positions;
    for (SimpleShadow* s : w.list)
        positions.push_back(s->transform()->position());
    std::array<RaycastHit, 8> hits;
    for (auto _ : state) {
        float sum = 0;
        for (const Vector3& p : positions) {
            const int n = Physics::RaycastNonAlloc(Ray(p + Vector3(0, 10000, 0), Vector3::down), hits.data(),
                                                   8, Physics::kInfinity, -1);
            float best = n ? hits[0].point.y : 0;
            for (int i = 1; i < n; ++i)
                best = std::max(best, hits[size_t(i)].point.y);
            sum += best;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ShadowPassBaseline)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Only the combined mesh's rebuild: every quad visible and rewritten.
void BM_ShadowMeshRebuild(benchmark::State& state) {
    ShadowWorld w(int(state.range(0)));
    for (auto _ : state) {
        w.mesh->dirty = true;
        w.mesh->Update();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ShadowMeshRebuild)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same arrays written by hand from each object's placement and ground point (read every
// rebuild, as the objects may move), then handed to a mesh.
void BM_ShadowMeshRebuildBaseline(benchmark::State& state) {
    const int n = int(state.range(0));
    ShadowWorld w(n);
    struct Quad {
        const Transform* t;
        Vector3 c;
    };
    std::vector<Quad> quads;
    for (SimpleShadow* s : w.list)
        quads.push_back({s->transform(), s->groundPoint});
    std::vector<Vector3> vertices(size_t(w.mesh->capacity) * 4);
    std::vector<Vector2> uvs(vertices.size());
    std::vector<int> triangles(size_t(n) * 6);
    Mesh mesh;
    for (auto _ : state) {
        for (size_t i = 0; i < quads.size(); ++i) {
            const Quad& q = quads[i];
            const float half = 0.25f / (std::fabs(q.t->position().y - q.c.y) + 1.0f);
            const Quaternion rotation = q.t->rotation();
            const Vector3 f = rotation * Vector3(0, 0, half), r = rotation * Vector3(half, 0, 0);
            Vector3* v = &vertices[i * 4];
            v[0] = q.c + f - r, v[1] = q.c + f + r, v[2] = q.c - f - r, v[3] = q.c - f + r;
            Vector2* u = &uvs[i * 4];
            u[0] = {0, 0}, u[1] = {1, 0}, u[2] = {0, 1}, u[3] = {1, 1};
            int* t = &triangles[i * 6];
            const int b = int(i) * 4;
            t[0] = b, t[1] = b + 1, t[2] = b + 2, t[3] = b + 2, t[4] = b + 1, t[5] = b + 3;
        }
        mesh.CopyVertices(vertices);
        mesh.CopyUVs(0, uvs);
        mesh.CopyTriangles(triangles, 0, true);
        benchmark::DoNotOptimize(mesh.bounds());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ShadowMeshRebuildBaseline)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

struct FootprintWorld {
    FootprintWorld() {
        Application::Reset();
        World::Create();
        footprint = ScriptableObject::CreateInstance<Footprint>();
        footprint->material = std::make_shared<Material>();
        FootprintManager::Instance().AddFootprint({}, Vector3::forward, Vector3::right, footprint.get());
    }
    ~FootprintWorld() {
        FootprintManager::ResetForTest();
        World::Destroy();
    }
    std::shared_ptr<Footprint> footprint;
};

void BM_AddFootprint(benchmark::State& state) {
    FootprintWorld w;
    float x = 0;
    kalvora::bench::AllocationCounter allocs(state, "allocs/call");
    for (auto _ : state) {
        FootprintManager::Instance().AddFootprint({x, 0, 0}, Vector3::forward, Vector3::right,
                                                  w.footprint.get());
        x += 0.5f;
    }
}
BENCHMARK(BM_AddFootprint);

// One quad's slots written by hand into arrays of the same ring size.
void BM_AddFootprintBaseline(benchmark::State& state) {
    std::vector<Vector3> vertices(256), normals(256);
    std::vector<Vector2> uvs(256), life(256);
    std::vector<int> triangles(384);
    int q = 0;
    float x = 0;
    for (auto _ : state) {
        const Vector3 p(x, 0, 0), f(0, 0, 0.25f), r(0.075f, 0, 0), h(0, 0.02f, 0);
        Vector3* v = &vertices[size_t(q) * 4];
        v[0] = p + f - r + h, v[1] = p + f + r + h, v[2] = p - f - r + h, v[3] = p - f + r + h;
        for (int k = 0; k < 4; ++k) {
            normals[size_t(q * 4 + k)] = Vector3::up;
            life[size_t(q * 4 + k)] = {x + 5, 1};
        }
        Vector2* u = &uvs[size_t(q) * 4];
        u[0] = {0, 0}, u[1] = {1, 0}, u[2] = {0, 1}, u[3] = {1, 1};
        int* t = &triangles[size_t(q) * 6];
        t[0] = q * 4, t[1] = q * 4 + 1, t[2] = q * 4 + 2, t[3] = q * 4 + 2, t[4] = q * 4 + 1,
        t[5] = q * 4 + 3;
        q = (q + 1) & 63;
        x += 0.5f;
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AddFootprintBaseline);

} // namespace
