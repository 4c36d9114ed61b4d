// Grid path finding: the breadth-first search and thinning against a textbook A* (binary
// heap, octile heuristic, same moves) over the same grids; the cost of the full per-search
// reset against a generation-stamped one; mask loading against liblzma by hand.
#include <benchmark/benchmark.h>
#include <lzma.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <queue>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "actors/GridFindWay.h"
#include "engine/platform/MaskCodec.h"
#include "support/CountingNew.h"

namespace {

using Kalvora::GridCellType;
using Kalvora::GridFindWay;

// Packs a grid into the layout LoadData is given here: 5 bytes of LZMA properties followed
// directly by the compressed data. Throws if the encoder can't start or doesn't finish.
std::vector<uint8_t> Pack(const std::vector<uint8_t>& cells) {
    lzma_options_lzma options;
    lzma_lzma_preset(&options, 6);
    lzma_stream s = LZMA_STREAM_INIT;
    if (lzma_alone_encoder(&s, &options) != LZMA_OK) throw std::runtime_error("encoder");
    // Half as much again plus 1024 bytes leaves room for data that doesn't compress. The whole
    // input is encoded in one call, so the output must fit at once.
    std::vector<uint8_t> out(cells.size() + cells.size() / 2 + 1024);
    s.next_in = cells.data();
    s.avail_in = cells.size();
    s.next_out = out.data();
    s.avail_out = out.size();
    if (lzma_code(&s, LZMA_FINISH) != LZMA_STREAM_END) throw std::runtime_error("encode");
    out.resize(out.size() - s.avail_out);
    lzma_end(&s);
    // The .lzma header is 13 bytes: 5 of properties and 8 for the unpacked size. Bytes 5 to 12,
    // the size, are cut out, so a reader must know the size by other means.
    out.erase(out.begin() + 5, out.begin() + 13);
    return out;
}

// The values index kKindNames and are passed as plain benchmark arguments 0 to 3, so the enum, the
// names and GridArgs must stay in step.
enum Kind { kOpen, kRandom, kRooms, kMaze };
const char* kKindNames[] = {"open", "random20", "rooms", "maze"};

std::vector<uint8_t> MakeCells(Kind kind, int n) {
    // The seed depends on size and kind alone, so a given grid comes out the same each time it is
    // built.
    std::mt19937 rng(uint32_t(n * 7 + kind));
    // Starts fully open: 1 is a free cell, 0 a wall.
    std::vector<uint8_t> c(size_t(n) * n, 1);
    // Row by row, x + y * n, the same order the searches use for their cell indices.
    auto at = [&](int x, int y) -> uint8_t& { return c[size_t(x) + size_t(y) * n]; };
    switch (kind) {
    case kOpen:
        break;
    case kRandom:
        for (auto& v : c)
            v = rng() % 5 == 0 ? 0 : 1;
        break;
    case kRooms: // 16-cell rooms, a door in the middle of each wall
        // Walls lie on the rows and columns divisible by 16. On the wall at x = 16 the cells at y
        // = 8, 24, 40 and so on stay open as doors.
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                if ((x % 16 == 0 && y % 16 != 8) || (y % 16 == 0 && x % 16 != 8)) at(x, y) = 0;
        break;
    case kMaze: { // corridors of width 1 carved by a randomised depth-first walk
        std::fill(c.begin(), c.end(), 0);
        // The walk runs over m * m nodes, node (x, y) standing at cell (2x, 2y), so the cells
        // between nodes can serve as walls. With n = 64 the nodes end at cell 62, and row and
        // column 63 stay blocked.
        const int m = n / 2;
        std::vector<char> seen(size_t(m) * m, 0);
        std::vector<int> stack{0};
        seen[0] = 1;
        at(0, 0) = 1;
        while (!stack.empty()) {
            const int cur = stack.back();
            const int cx = cur % m, cy = cur / m;
            int options[4], k = 0;
            const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
            for (int d = 0; d < 4; ++d) {
                const int nx = cx + dx[d], ny = cy + dy[d];
                if (nx >= 0 && ny >= 0 && nx < m && ny < m && !seen[size_t(nx) + size_t(ny) * m])
                    options[k++] = d;
            }
            // A dead end steps back to the node before; the walk ends when even the first node has
            // no unseen neighbour. Past this point k is at least 1, which the modulo below needs.
            if (!k) {
                stack.pop_back();
                continue;
            }
            const int d = options[rng() % k];
            const int nx = cx + dx[d], ny = cy + dy[d];
            seen[size_t(nx) + size_t(ny) * m] = 1;
            // Opens the wall between the two nodes, then the new node: going right from node (1,
            // 0) opens cells (3, 0) and (4, 0). Only unseen nodes are joined, so there is exactly
            // one route between any two.
            at(cx * 2 + dx[d], cy * 2 + dy[d]) = 1;
            at(nx * 2, ny * 2) = 1;
            stack.push_back(nx + ny * m);
        }
        break;
    }
    }
    return c;
}

struct Query {
    int sx, sy, ex, ey;
};

// A grid in two forms, the loaded object and its raw cells, together with the queries that go with
// it.
struct Fixture {
    std::unique_ptr<GridFindWay> grid;
    std::vector<uint8_t> cells;
    int n = 0;
    std::map<int, std::vector<Query>> queries; // by maximum end distance
};

// Builds a fixture on first use and keeps it until the program ends, so the variants of one kind
// and size share the same grid object and queries. The reference stays valid, as each fixture has
// its own allocation.
Fixture& Get(Kind kind, int n) {
    static std::map<std::pair<int, int>, std::unique_ptr<Fixture>> cache;
    auto& slot = cache[{kind, n}];
    if (!slot) {
        slot = std::make_unique<Fixture>();
        slot->n = n;
        slot->cells = MakeCells(kind, n);
        slot->grid = std::make_unique<GridFindWay>(n, n);
        const auto packed = Pack(slot->cells);
        slot->grid->LoadData(n, n, engine::EncodeBase64(packed.data(), packed.size()));
        std::mt19937 rng(99);
        // These two distances are the ones with queries; GridArgs must not ask for others, as
        // their list would be empty.
        for (int reach : {5, 60}) {
            auto& list = slot->queries[reach];
            while (list.size() < 64) {
                const int sx = int(rng() % n), sy = int(rng() % n);
                // Draws an offset from -reach to +reach and clamps it to the grid: with reach 5
                // the draw is 0 to 10, less 5. An end near the border may thus lie closer than
                // drawn.
                const int ex = std::clamp(sx + int(rng() % (2 * reach + 1)) - reach, 0, n - 1);
                const int ey = std::clamp(sy + int(rng() % (2 * reach + 1)) - reach, 0, n - 1);
                // Rejects blocked ends and a start equal to its end, and draws again until there
                // are 64. Whether a route exists isn't checked, so a search may rightly find none.
                if (slot->grid->IsBlock(sx, sy) || slot->grid->IsBlock(ex, ey) || (sx == ex && sy == ey))
                    continue;
                list.push_back({sx, sy, ex, ey});
            }
        }
    }
    return *slot;
}

// Textbook A*: binary heap ordered by f = g + octile h, 8 moves with corner cutting, a cell
// passable unless it is an obstacle (HighArea counts as blocked, as the search does without
// the flag). Arrays stamped per search so nothing is cleared.
struct AStar {
    int n = 0;
    std::vector<uint32_t> stamp, closedStamp;
    std::vector<int> g, parent;
    // Raised at the start of each search. A cell whose stamp differs holds values from an older
    // search and counts as untouched, which replaces clearing the arrays.
    uint32_t gen = 0;
    std::vector<std::pair<int, int>> heap; // (f, index)
    int expansions = 0;

    bool Find(const GridFindWay& grid, int sx, int sy, int ex, int ey) {
        // The width is taken for both sides, so the grid must be square.
        n = grid.Width();
        const size_t total = size_t(n) * n;
        if (stamp.size() != total) {
            stamp.assign(total, 0);
            closedStamp.assign(total, 0);
            g.assign(total, 0);
            parent.assign(total, -1);
        }
        ++gen;
        heap.clear();
        expansions = 0;
        auto h = [&](int x, int y) {
            const int dx = std::abs(x - ex), dy = std::abs(y - ey);
            // The cost of the shortest way without walls, at 10 per straight and 14 per diagonal
            // move. For dx = 3 and dy = 1 it is 30 + 4 = 34, one diagonal and two straight moves,
            // so it never exceeds the true cost.
            return 10 * std::max(dx, dy) + 4 * std::min(dx, dy);
        };
        // The standard heap functions keep the largest element on top; the reversed comparison
        // brings the smallest f there.
        auto cmp = [](const std::pair<int, int>& a, const std::pair<int, int>& b) {
            return a.first > b.first;
        };
        const int start = sx + sy * n, end = ex + ey * n;
        stamp[size_t(start)] = gen;
        g[size_t(start)] = 0;
        heap.push_back({h(sx, sy), start});
        while (!heap.empty()) {
            std::pop_heap(heap.begin(), heap.end(), cmp);
            const int cur = heap.back().second;
            heap.pop_back();
            // A cell is pushed again when a cheaper way to it turns up, and the old entry stays in
            // the heap. The cheaper one comes out first, so the later one is dropped here.
            if (closedStamp[size_t(cur)] == gen) continue;
            closedStamp[size_t(cur)] = gen;
            ++expansions;
            // The end is accepted when it is taken from the heap and not when first reached, since
            // a cheaper way to it might still be waiting.
            if (cur == end) return true;
            const int cx = cur % n, cy = cur / n;
            for (int d = 0; d < 8; ++d) {
                const int nx = cx + GridFindWay::kDirX[d], ny = cy + GridFindWay::kDirY[d];
                const GridCellType t = grid.GetCellType(nx, ny);
                if (t == GridCellType::Obstacle || t == GridCellType::HighArea) continue;
                const int ni = nx + ny * n;
                // Relies on the first four entries of the direction tables being the straight
                // moves and the other four the diagonals.
                const int ng = g[size_t(cur)] + (d < 4 ? 10 : 14);
                // Skips a neighbour already reached in this search at the same or a lower cost.
                // This also keeps closed cells from being opened again.
                if (stamp[size_t(ni)] == gen && g[size_t(ni)] <= ng) continue;
                stamp[size_t(ni)] = gen;
                g[size_t(ni)] = ng;
                parent[size_t(ni)] = cur;
                heap.push_back({ng + h(nx, ny), ni});
                std::push_heap(heap.begin(), heap.end(), cmp);
            }
        }
        return false;
    }
};

// The same breadth-first search, records stamped per search instead of reset in a pass.
struct LazyBfs {
    std::vector<uint32_t> stamp;
    std::vector<int64_t> g;
    std::vector<char> closed;
    std::vector<int> dir, parent, queue;
    uint32_t gen = 0;

    bool Find(const GridFindWay& grid, int sx, int sy, int ex, int ey) {
        const int n = grid.Width();
        const size_t total = size_t(n) * n;
        if (stamp.size() != total) {
            stamp.assign(total, 0);
            g.assign(total, 0);
            closed.assign(total, 0);
            dir.assign(total, -1);
            parent.assign(total, -1);
        }
        ++gen;
        queue.clear();
        size_t head = 0;
        // Resets a record the first time a search meets its cell. It must run before any field of
        // that cell is read, or values from an earlier search would leak in.
        auto touch = [&](int i) {
            if (stamp[size_t(i)] != gen) {
                stamp[size_t(i)] = gen;
                g[size_t(i)] = 0;
                closed[size_t(i)] = 0;
                dir[size_t(i)] = -1;
                parent[size_t(i)] = -1;
            }
        };
        int cur = sx + sy * n, expansions = 0;
        touch(cur);
        for (;;) {
            closed[size_t(cur)] = 1;
            ++expansions;
            const int cx = cur % n, cy = cur / n;
            for (int d = 0; d < 8; ++d) {
                const int nx = cx + GridFindWay::kDirX[d], ny = cy + GridFindWay::kDirY[d];
                // Tested before an index is formed: x = -1 in row 2 would otherwise point at the
                // last cell of row 1.
                if (!grid.Inside(nx, ny)) continue;
                const GridCellType t = grid.GetCellType(nx, ny);
                if (t == GridCellType::Obstacle || t == GridCellType::HighArea) continue;
                const int ni = nx + ny * n;
                touch(ni);
                if (closed[size_t(ni)]) continue;
                // Ends as soon as the end is seen from a neighbour, without comparing other ways
                // to it. The start is already closed, so a query from a cell to itself would never
                // match.
                if (nx == ex && ny == ey) {
                    dir[size_t(ni)] = d;
                    parent[size_t(ni)] = cur;
                    return true;
                }
                // The cost depends on the cell entered, 10000 for a road and 15000 for other
                // passable cells; a diagonal move costs the same as a straight one.
                const int64_t ng = g[size_t(cur)] + (t == GridCellType::Road ? 10000 : 15000);
                // A cost of 0 means not reached yet. The start also has 0 but is closed, so it
                // never gets this far. A cheaper way queues the cell a second time.
                if (g[size_t(ni)] != 0 && g[size_t(ni)] <= ng) continue;
                g[size_t(ni)] = ng;
                dir[size_t(ni)] = d;
                parent[size_t(ni)] = cur;
                // Taken in order of arrival and not by cost, so the route found need not be the
                // cheapest.
                queue.push_back(ni);
            }
            int next = -1, run = 0;
            while (head < queue.size()) {
                const int i = queue[head++];
                if (!closed[size_t(i)]) {
                    next = i;
                    break;
                }
                // Gives up after 10000 closed entries in a row, even if open ones follow. next is
                // still -1 then, the same as for an empty queue.
                if (++run == 10000) break;
            }
            if (next < 0 || expansions >= 1000000) return false;
            cur = next;
        }
    }
};

// Passed as the fourth benchmark argument, 0 to 2, in this order.
enum Variant { kOurs, kTextbook, kLazy };

void BM_Grid(benchmark::State& state) {
    const Kind kind = Kind(state.range(0));
    const int n = int(state.range(1));
    const int reach = int(state.range(2));
    const Variant variant = Variant(state.range(3));
    Fixture& f = Get(kind, n);
    const auto& qs = f.queries[reach];
    AStar astar;
    LazyBfs lazy;
    // Warm up: the first search sizes the queue and the lists.
    for (const Query& q : qs) {
        f.grid->FindWay(q.sx, q.sy, q.ex, q.ey, false);
        f.grid->GenerateInflexPoints(0);
        astar.Find(*f.grid, q.sx, q.sy, q.ex, q.ey);
        lazy.Find(*f.grid, q.sx, q.sy, q.ex, q.ey);
    }
    size_t i = 0;
    long long expansions = 0, found = 0, closedRuns = 0, expansionBounds = 0, walkBounds = 0;
    {
        kalvora::bench::AllocationCounter allocs(state, "allocs/search");
        for (auto _ : state) {
            // Goes round the 64 queries in turn, so averages mix easy and hard ones.
            const Query& q = qs[i++ % qs.size()];
            bool ok = false;
            if (variant == kOurs) {
                ok = f.grid->FindWay(q.sx, q.sy, q.ex, q.ey, false);
                // Thinning the route is part of what is timed for this variant; the other two only
                // search.
                f.grid->GenerateInflexPoints(0);
                expansions += f.grid->lastExpansions();
                closedRuns += f.grid->lastSearchEnd() == GridFindWay::SearchEnd::ClosedRun;
                expansionBounds += f.grid->lastSearchEnd() == GridFindWay::SearchEnd::ExpansionBound;
                walkBounds += f.grid->lastWalkBounded();
            } else if (variant == kTextbook) {
                ok = astar.Find(*f.grid, q.sx, q.sy, q.ex, q.ey);
                expansions += astar.expansions;
            } else {
                ok = lazy.Find(*f.grid, q.sx, q.sy, q.ex, q.ey);
            }
            found += ok;
            benchmark::DoNotOptimize(ok);
        }
    }
    // Guards the divisions below against a run without iterations.
    const double iters = double(std::max<int64_t>(1, state.iterations()));
    state.counters["expansions"] = double(expansions) / iters;
    state.counters["found%"] = 100.0 * double(found) / iters;
    if (variant == kOurs) {
        state.counters["bytes/grid"] = double(f.grid->MemoryBytes());
        // The give-up and walk counters are totals over the run, not averages like the expansions,
        // so they grow with the number of iterations.
        state.counters["giveUpClosedRun"] = double(closedRuns);
        state.counters["giveUpExpansions"] = double(expansionBounds);
        state.counters["walkBound"] = double(walkBounds);
    }
    state.SetLabel(std::string(kKindNames[kind]) + (reach == 5 ? " short" : " long") +
                   (variant == kOurs       ? " ours"
                    : variant == kTextbook ? " textbook A*"
                                           : " lazy reset"));
}

// Four kinds, three sizes, two distances and three variants make 72 runs. The order of the values
// must match the way BM_Grid reads its arguments.
void GridArgs(benchmark::internal::Benchmark* b) {
    for (int kind = 0; kind < 4; ++kind)
        for (int n : {64, 256, 1024})
            for (int reach : {5, 60})
                for (int v = 0; v < 3; ++v)
                    b->Args({kind, n, reach, v});
}
BENCHMARK(BM_Grid)->Apply(GridArgs)->Unit(benchmark::kMicrosecond);

// Loading a mask against decoding the same LZMA bytes into a buffer by hand.
void BM_LoadData(benchmark::State& state) {
    const int n = int(state.range(0));
    const bool byHand = state.range(1) != 0;
    const auto cells = MakeCells(kRandom, n);
    const auto packed = Pack(cells);
    const std::string text = engine::EncodeBase64(packed.data(), packed.size());
    GridFindWay grid(n, n);
    std::vector<uint8_t> out(cells.size());
    // One stream serves all passes and is set up anew in each, so liblzma can reuse its memory; it
    // is released once at the end.
    lzma_stream s = LZMA_STREAM_INIT;
    for (auto _ : state) {
        if (byHand) {
            // The filter list must end with LZMA_VLI_UNKNOWN.
            lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
            lzma_properties_decode(&filters[0], nullptr, packed.data(), 5);
            const lzma_ret ready = lzma_raw_decoder(&s, filters);
            // lzma_properties_decode allocates the options with malloc when given no allocator, so
            // the caller frees them. It is done before the result is checked, so the error path
            // doesn't leak them.
            free(filters[0].options);
            if (ready != LZMA_OK) {
                state.SkipWithError("lzma_raw_decoder failed");
                // SkipWithError only marks the run as failed; the loop has to be left by hand.
                break;
            }
            // The first 5 bytes are the properties already decoded above; the compressed data
            // starts right after them.
            s.next_in = packed.data() + 5;
            s.avail_in = packed.size() - 5;
            s.next_out = out.data();
            s.avail_out = out.size();
            benchmark::DoNotOptimize(lzma_code(&s, LZMA_FINISH));
        } else {
            grid.LoadData(n, n, text);
        }
    }
    // The length of the Base64 text, about a third more than the packed bytes.
    state.counters["mask bytes"] = double(text.size());
    if (byHand) {
        lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
        lzma_properties_decode(&filters[0], nullptr, packed.data(), 5);
        state.counters["decoder bytes"] = double(lzma_raw_decoder_memusage(filters));
        free(filters[0].options);
    } else {
        // The mask is decoded once more, outside the timing, with a decoder whose memory use can
        // be read. The output limit is the cell count plus the slack the grid defines.
        engine::MaskDecoder probe;
        std::vector<uint8_t> o;
        std::string e;
        probe.DecodeText(text, cells.size() + GridFindWay::kMaskSlack, o, e);
        state.counters["decoder bytes"] = double(probe.lastMemoryUsage());
    }
    // Needed on both paths and after an error; on a stream that was never set up it does nothing.
    lzma_end(&s);
    state.SetLabel(byHand ? "liblzma by hand" : "LoadData");
}
BENCHMARK(BM_LoadData)
    ->Args({512, 0})
    ->Args({512, 1})
    ->Args({1024, 0})
    ->Args({1024, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
