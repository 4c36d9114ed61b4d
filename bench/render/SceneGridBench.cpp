// The editor grid's whole rebuild (UpdateMesh) of 64 x 64, 640 x 640 and 6,400 x 64 cells
// against filling the same per-chunk arrays by hand: corner positions, triangles, grey colours,
// the outline's copy of the positions and its line segments.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
#include "render/SceneGrid.h"

using namespace engine;
using namespace Kalvora;

namespace {

// The least a concrete grid needs: storage for the cells and a factory for plain ones. Cells
// returns null until SetCells has been called, and the returned pointer refers to storage inside
// this component.
class BenchGrid : public AbstractSceneGrid {
  public:
    std::optional<SceneCellArray> cells;
    SceneCellArray* Cells() override { return cells ? &*cells : nullptr; }
    void SetCells(SceneCellArray value) override { cells = std::move(value); }
    std::shared_ptr<AbstractSceneCell> CreateCell() override { return std::make_shared<AbstractSceneCell>(); }
};

void BM_GridUpdateMesh(benchmark::State& state) {
    Application::Reset();
    World::Create();
    {
        auto* g = GameObject::Create("grid")->AddComponent<BenchGrid>();
        // The dimensions have to be in place before Initialize runs, and Initialize before the
        // first UpdateMesh. All of this stays outside the timed loop.
        g->row = int(state.range(0));
        g->column = int(state.range(1));
        g->Initialize();
        for (auto _ : state)
            g->UpdateMesh();
        state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
    }
    World::Destroy();
}

void BM_GridUpdateMeshByHand(benchmark::State& state) {
    const int rows = int(state.range(0)), columns = int(state.range(1));
    std::vector<AbstractSceneCell> cells(size_t(rows) * size_t(columns));
    const Vector2 size(0.5f, 0.5f);
    const Color32 grey(128, 128, 128, 255);
    for (auto _ : state) {
        // Walks the grid in chunks of up to 64 x 64 cells. Both 640 x 640 and 6,400 x 64 give 100
        // full chunks; the min would cut the last chunk short for other sizes, such as 100 rows
        // into 64 and 36.
        for (int r0 = 0; r0 < rows; r0 += 64) {
            for (int c0 = 0; c0 < columns; c0 += 64) {
                const int r1 = std::min(r0 + 64, rows), c1 = std::min(c0 + 64, columns);
                const size_t n = size_t(r1 - r0) * size_t(c1 - c0);
                // The arrays are allocated anew for each chunk, inside the timing. A full chunk
                // has 4,096 cells, hence 16,384 vertices, 24,576 triangle indices and 32,768
                // segment indices.
                std::vector<Vector3> vertices(n * 4);
                std::vector<int> triangles(n * 6), segments(n * 8);
                size_t b = 0;
                for (int r = r0; r < r1; ++r) {
                    for (int c = c0; c < c1; ++c, b += 4) {
                        const AbstractSceneCell& cell = cells[size_t(c) + size_t(r) * size_t(columns)];
                        // Rows run along x and columns along z. With a cell size of 0.5, row 3
                        // spans x from 1.5 to 2.0.
                        const float x0 = float(r) * size.x, x1 = float(r + 1) * size.x;
                        const float z0 = float(c) * size.y, z1 = float(c + 1) * size.y;
                        vertices[b] = {x0, cell.heightLT, z0};
                        vertices[b + 1] = {x1, cell.heightRT, z0};
                        vertices[b + 2] = {x1, cell.heightRB, z1};
                        vertices[b + 3] = {x0, cell.heightLB, z1};
                        const int v = int(b);
                        // b is the cell's first vertex and grows by 4 per cell, so the other
                        // offsets follow from it: the third cell has b = 8, triangle indices from
                        // 12 and segment indices from 16.
                        int* t = &triangles[b / 4 * 6];
                        // Two triangles, 2-1-0 and 0-3-2, share the diagonal 0-2 and wind the same
                        // way, so both face the same side.
                        t[0] = v + 2, t[1] = v + 1, t[2] = v, t[3] = v, t[4] = v + 3, t[5] = v + 2;
                        int* s = &segments[b * 2];
                        // Four index pairs close the cell's outline: 0-1, 1-2, 2-3 and 3-0.
                        s[0] = v, s[1] = v + 1, s[2] = v + 1, s[3] = v + 2, s[4] = v + 2, s[5] = v + 3,
                        s[6] = v + 3, s[7] = v;
                    }
                }
                std::vector<Color32> colors(n * 4, grey);
                std::vector<Vector3> outline = vertices;
                // Escaping each pointer and then clobbering memory forces the array writes to
                // happen, though nothing reads them.
                benchmark::DoNotOptimize(vertices.data());
                benchmark::DoNotOptimize(triangles.data());
                benchmark::DoNotOptimize(segments.data());
                benchmark::DoNotOptimize(colors.data());
                benchmark::DoNotOptimize(outline.data());
                benchmark::ClobberMemory();
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * rows * columns);
}

} // namespace

BENCHMARK(BM_GridUpdateMesh)
    ->Args({64, 64})
    ->Args({640, 640})
    ->Args({6400, 64})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridUpdateMeshByHand)
    ->Args({64, 64})
    ->Args({640, 640})
    ->Args({6400, 64})
    ->Unit(benchmark::kMillisecond);
