// The distance-culling refresh over 10, 10^3 and 10^5 objects against a bare loop of the same
// distance and facing tests over a plain position array.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "render/CameraDistanceCulling.h"
#include "support/CountingNew.h"

using namespace engine;
using namespace Kalvora;

namespace {

// Index 4 gives (4, 0, -4), behind a camera looking along +z; index 10 gives (10, 0, 10), near and
// in front; index 51 gives (0, 0, 51), just beyond 50.
Vector3 PositionOf(int i) {
    // Half near, half far; a quarter behind.
    return {float(i % 17), 0, float((i % 4 == 0 ? -1 : 1) * (i % 90))};
}

void BM_UpdateCull(benchmark::State& state) {
    Application::Reset();
    World::Create();
    {
        auto* cam = GameObject::Create("cam");
        cam->SetTag(Camera::kMainCameraTag);
        cam->AddComponent<Camera>();
        const int n = int(state.range(0));
        for (int i = 0; i < n; ++i) {
            auto* go = GameObject::Create("o");
            go->transform()->SetPosition(PositionOf(i));
            go->AddComponent<CameraCullObj>();
        }
        auto& mgr = CameraCullObjMgr::Instance();
        mgr.nextCheckCullTime = -1;
        mgr.UpdateCull(); // warms the walk list
        // Created after the warm-up call, so allocations made while building the scene and in the
        // first refresh are not counted.
        kalvora::bench::AllocationCounter allocs(state, "allocs_per_refresh");
        for (auto _ : state) {
            // Moved back before each call, so that the refresh is not held off by the time left
            // from the previous one.
            mgr.nextCheckCullTime = -1;
            mgr.UpdateCull();
        }
        state.SetItemsProcessed(state.iterations() * n);
    }
    World::Destroy();
    CameraCullObjMgr::ResetForTest();
}

void BM_UpdateCullBareLoop(benchmark::State& state) {
    const int n = int(state.range(0));
    std::vector<Vector3> positions;
    for (int i = 0; i < n; ++i)
        positions.push_back(PositionOf(i));
    std::vector<uint8_t> culled(n, 1);
    const Vector3 camera{0, 0, 0}, forward{0, 0, 1};
    const int64_t limit = int64_t(50) * 50;
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            const Vector3 d{camera.x - positions[i].x, camera.y - positions[i].y, camera.z - positions[i].z};
            const double sq = double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z;
            // d points from the object to the camera, so a positive product with forward means the
            // object is behind. Comparing squares avoids a root: index 51 has 2,601 against 2,500
            // and is culled, while index 10 has 200 and a product of -10 and stays.
            culled[i] = sq >= double(limit) || (d.x * forward.x + d.y * forward.y + d.z * forward.z) > 0;
        }
        benchmark::DoNotOptimize(culled.data());
        // Makes the compiler assume culled is read, so it cannot drop the writes of earlier
        // iterations.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

} // namespace

BENCHMARK(BM_UpdateCull)->Arg(10)->Arg(1000)->Arg(100000);
BENCHMARK(BM_UpdateCullBareLoop)->Arg(10)->Arg(1000)->Arg(100000);
