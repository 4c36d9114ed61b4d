#include "actors/GridFindWay.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "engine/support/Errors.h"
#include "support/MaskMaker.h"

namespace {

using Kalvora::GridCellType;
using Kalvora::GridFindWay;
using Kalvora::GridPoint;

// Rows from y = 0 down: '.' Way, '#' Obstacle, 'o' ObstacleWay, 'b' Border, 'h' HighArea,
// 'r' Road, 'f' Fishing, 'w' Water, 's' Safe, 't' Tunnel, 'x' a byte above 9.
std::vector<uint8_t> Cells(const std::vector<std::string>& rows) {
    std::vector<uint8_t> cells;
    for (const auto& row : rows)
        for (char c : row) {
            const std::string key = "#.sowrftbh";
            cells.push_back(c == 'x' ? 42 : uint8_t(key.find(c)));
        }
    return cells;
}

std::unique_ptr<GridFindWay> Grid(const std::vector<std::string>& rows) {
    const int w = int(rows[0].size()), h = int(rows.size());
    auto g = std::make_unique<GridFindWay>(w, h);
    g->LoadData(w, h, kalvora::test::MakeMask(Cells(rows)));
    return g;
}

std::vector<GridPoint> Path(const GridFindWay& g) {
    std::vector<GridPoint> out;
    for (int i = 0; i < g.GetPathLenth(); ++i) {
        int x = 0, y = 0;
        g.GetPathPoint(i, x, y);
        out.emplace_back(x, y);
    }
    return out;
}

// Raw chain from the end back to the start.
std::vector<GridPoint> Chain(const GridFindWay& g) {
    std::vector<GridPoint> out;
    int i = g.endX() + g.endY() * g.Width();
    while (i >= 0) {
        const auto& c = g.cells()[size_t(i)];
        out.emplace_back(c.X, c.Y);
        i = c.Parent;
    }
    return out;
}

TEST(GridFindWay, SearchEdgeCases) {
    struct Case {
        const char* name;
        std::vector<std::string> map;
        int sx, sy, ex, ey;
        bool ignoreHigh, found;
    } cases[] = {
        {"start is end", {"...."}, 1, 0, 1, 0, false, false},
        {"start outside", {"...."}, -1, 0, 3, 0, false, false},
        {"end outside", {"...."}, 0, 0, 4, 0, false, false},
        {"start blocked", {"#..."}, 0, 0, 3, 0, false, false},
        {"end obstacle-way", {"...o"}, 0, 0, 3, 0, false, false},
        {"through obstacle-way", {"..#..", "..o..", "..#.."}, 0, 1, 4, 1, false, true},
        {"through border", {"..#..", "..b..", "..#.."}, 0, 1, 4, 1, false, true},
        {"high area wall", {"..h..", "..h..", "..h.."}, 0, 1, 4, 1, false, false},
        {"high area crossed", {"..h..", "..h..", "..h.."}, 0, 1, 4, 1, true, true},
        {"high area end", {"....h"}, 0, 0, 4, 0, false, false},
        {"high area end ignored", {"....h"}, 0, 0, 4, 0, true, true},
        {"walled off", {"..#..", "..#..", "..#.."}, 0, 1, 4, 1, false, false},
        {"diagonal squeeze", {".#", "#."}, 0, 0, 1, 1, false, true},
        {"bytes above 9 pass", {".x."}, 0, 0, 2, 0, false, true},
    };
    for (const auto& c : cases) {
        auto g = Grid(c.map);
        EXPECT_EQ(g->FindWay(c.sx, c.sy, c.ex, c.ey, c.ignoreHigh), c.found) << c.name;
    }
}

TEST(GridFindWay, ThinnedPaths) {
    auto g = Grid({"......"});
    ASSERT_TRUE(g->FindWay(0, 0, 5, 0, false));
    g->GenerateInflexPoints(0);
    EXPECT_EQ(Path(*g), (std::vector<GridPoint>{{0, 0}, {5, 0}}));

    // The whole path within range of the end: nothing to walk.
    g->GenerateInflexPoints(5);
    EXPECT_EQ(g->GetPathLenth(), 0);
    // Range 2 stops two cells short.
    g->GenerateInflexPoints(2);
    EXPECT_EQ(Path(*g), (std::vector<GridPoint>{{0, 0}, {3, 0}}));

    // A wall with one gap: the raw chain bends through the gap, the thinned path keeps the
    // turning points a straight walk cannot cut.
    auto w = Grid({".....", ".....", "####.", ".....", "....."});
    ASSERT_TRUE(w->FindWay(0, 0, 0, 4, false));
    const auto chain = Chain(*w);
    EXPECT_EQ(chain.back(), GridPoint(0, 0));
    EXPECT_EQ(chain.front(), GridPoint(0, 4));
    EXPECT_NE(std::find(chain.begin(), chain.end(), GridPoint(4, 2)), chain.end());
    w->GenerateInflexPoints(0);
    const auto path = Path(*w);
    ASSERT_GE(path.size(), 3u);
    EXPECT_EQ(path.front(), GridPoint(0, 0));
    EXPECT_EQ(path.back(), GridPoint(0, 4));
    for (size_t i = 0; i + 1 < path.size(); ++i)
        EXPECT_TRUE(w->IsWayLine(path[i].X, path[i].Y, path[i + 1].X, path[i + 1].Y)) << i;

    // A failed search leaves an empty path, and reading past it is an error naming both.
    auto f = Grid({"..#.."});
    EXPECT_FALSE(f->FindWay(0, 0, 4, 0, false));
    f->GenerateInflexPoints(0);
    EXPECT_EQ(f->GetPathLenth(), 0);
    int x = 0, y = 0;
    try {
        f->GetPathPoint(0, x, y);
        FAIL() << "no error";
    } catch (const engine::ArgumentOutOfRangeException& e) {
        EXPECT_NE(std::string(e.what()).find("index 0"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("length 0"), std::string::npos) << e.what();
    }
}

TEST(GridFindWay, MicroMapRecords) {
    // 3 x 3 open: (0, 0) expands right, down, diagonal; (1, 0) adds (2, 0) and (2, 1); (0, 1)
    // adds (0, 2) and (1, 2); (1, 1) meets the end diagonally.
    auto g = Grid({"...", "...", "..."});
    ASSERT_TRUE(g->FindWay(0, 0, 2, 2, false));
    struct Rec {
        int x, y, parent, dir;
        int64_t G;
        bool closed;
    } expected[] = {
        {0, 0, -1, -1, 0, true},    {1, 0, 0, 0, 15000, true},  {2, 0, 1, 0, 30000, false},
        {0, 1, 0, 1, 15000, true},  {1, 1, 0, 5, 15000, true},  {2, 1, 1, 5, 30000, false},
        {0, 2, 3, 1, 30000, false}, {1, 2, 3, 5, 30000, false}, {2, 2, 4, 5, 0, false},
    };
    for (const auto& e : expected) {
        const auto& c = g->cells()[size_t(e.x + e.y * 3)];
        EXPECT_EQ(std::make_tuple(c.Parent, int(c.Dir), c.G, c.Block),
                  std::make_tuple(e.parent, e.dir, e.G, e.closed))
            << e.x << "," << e.y;
    }
    g->GenerateInflexPoints(0);
    EXPECT_EQ(Path(*g), (std::vector<GridPoint>{{0, 0}, {2, 2}}));
    // The stop point is the last cell within range of the end: (1, 1) lies at sqrt 2.
    g->GenerateInflexPoints(1);
    EXPECT_EQ(Path(*g), (std::vector<GridPoint>{{0, 0}, {2, 2}}));
    g->GenerateInflexPoints(2);
    EXPECT_EQ(Path(*g), (std::vector<GridPoint>{{0, 0}, {1, 1}}));

    // A diagonal squeeze between two obstacles is a single step.
    auto d = Grid({".#", "#."});
    ASSERT_TRUE(d->FindWay(0, 0, 1, 1, false));
    EXPECT_EQ(Chain(*d), (std::vector<GridPoint>{{1, 1}, {0, 0}}));
}

TEST(GridFindWay, RoadBendsTheRoute) {
    // Road costs less, so a cell first reached over open ground is re-parented along it.
    auto g = Grid({".rrr.", ".....", "....."});
    ASSERT_TRUE(g->FindWay(0, 1, 4, 1, false));
    for (const GridPoint& p : Chain(*g))
        EXPECT_NE(g->GetCellType(p.X, p.Y), GridCellType::Obstacle);
}

TEST(GridFindWay, LineQueries) {
    auto g = Grid({"..#.f.", "......"});
    int tx = -9, ty = -9, tr = -9;
    // A fishing walk passes blocked cells and stops before the fishing cell.
    g->GetLineEndXY(0, 0, 5, 0, 6, tx, ty);
    EXPECT_EQ(GridPoint(tx, ty), GridPoint(3, 0));
    // Any other type stops before the first blocked cell.
    g->GetLineEndXY(0, 0, 5, 0, 1, tx, ty);
    EXPECT_EQ(GridPoint(tx, ty), GridPoint(1, 0));
    // From the end back: the first free cell.
    g->GetLineEndXY2(0, 0, 2, 0, tx, ty);
    EXPECT_EQ(GridPoint(tx, ty), GridPoint(1, 0));
    EXPECT_FALSE(g->IsWayLine(0, 0, 4, 0));
    EXPECT_TRUE(g->IsWayLine(0, 1, 5, 1));
    // Within range already: stay, range 0.
    g->GetTargetXY(0, 1, 2, 1, 2, tx, ty, tr);
    EXPECT_EQ(std::vector<int>({tx, ty, tr}), std::vector<int>({0, 1, 0}));
    // Out of range: walk back from the end up to range - 1 cells.
    g->GetTargetXY(0, 1, 5, 1, 3, tx, ty, tr);
    EXPECT_EQ(std::vector<int>({tx, ty, tr}), std::vector<int>({3, 1, 1}));
    // Nearest free cell: the ring order puts (x + i, y + i) before (x, y + i).
    auto r = Grid({"...", ".##", ".#."});
    r->FindNearestValidPoint(1, 1, 1, tx, ty);
    EXPECT_EQ(GridPoint(tx, ty), GridPoint(2, 2));
    r->FindNearestValidPoint(2, 1, 1, tx, ty);
    EXPECT_EQ(GridPoint(tx, ty), GridPoint(2, 2));
    r->FindNearestValidPoint(1, 1, 0, tx, ty);
    EXPECT_EQ(GridPoint(tx, ty), GridPoint(1, 1));
}

TEST(GridFindWay, DynamicBlocks) {
    auto g = Grid({"ww.", "..."});
    g->SetBlock(0, 0);
    EXPECT_TRUE(g->IsBlock(0, 0));
    EXPECT_TRUE(g->IsBlockFindWay(0, 0));
    EXPECT_TRUE(g->IsWaterWay(0, 0)) << "type queries ignore dynamic blocks";
    EXPECT_FALSE(g->FindWay(1, 0, 0, 0, false));
    g->RevertBlock(0, 0);
    EXPECT_FALSE(g->IsBlock(0, 0));
    // Only the linear index is bounded: (width, 0) is (0, 1).
    g->SetBlock(3, 0);
    EXPECT_TRUE(g->IsBlock(0, 1));
    g->SetBlock(6, 0); // past the end: ignored
    // A same-size reload keeps them; a larger one starts with a fresh, free array.
    g->LoadData(3, 2, kalvora::test::MakeMask(Cells({"...", "..."})));
    EXPECT_TRUE(g->IsBlock(0, 1));
    g->LoadData(2, 3, kalvora::test::MakeMask(Cells({"..", "..", ".."})));
    EXPECT_TRUE(g->IsBlock(1, 1)) << "index 3 of the reused array";
    g->LoadData(4, 4, kalvora::test::MakeMask(std::vector<uint8_t>(16, 1)));
    EXPECT_FALSE(g->IsBlock(3, 0));
    // Outside answers of the type queries.
    EXPECT_TRUE(g->IsInSafeArea(-1, 0));
    EXPECT_TRUE(g->IsHighArea(0, 9));
    EXPECT_FALSE(g->IsWaterWay(9, 0));
    EXPECT_TRUE(g->IsBlock(4, 0));
}

TEST(GridFindWay, LoadFailuresChangeNothing) {
    auto g = Grid({"..", ".."});
    g->SetBlock(1, 1);
    struct Case {
        const char* name;
        int w, h;
        std::string mask;
        const char* fragment;
    } cases[] = {
        {"four bytes", 2, 2, engine::EncodeBase64(reinterpret_cast<const uint8_t*>("\x5d\0\0\1"), 4),
         "input .lzma is too short"},
        {"bad base64", 2, 2, "abc!", "Base64"},
        {"short", 3, 3, kalvora::test::MakeMask(std::vector<uint8_t>(4, 1)), "decompresses to 4 bytes"},
        {"zero width", 0, 2, kalvora::test::MakeMask(std::vector<uint8_t>(4, 1)), "out of range"},
        {"too many cells", 65536, 65536, kalvora::test::MakeMask(std::vector<uint8_t>(4, 1)), "out of range"},
        {"over-long", 2, 2, kalvora::test::MakeMask(std::vector<uint8_t>(4 + (1 << 20) + 1, 1)), "more than"},
    };
    for (const auto& c : cases) {
        try {
            g->LoadData(c.w, c.h, c.mask);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const engine::Exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos)
                << c.name << ": " << e.what();
        }
        EXPECT_EQ(g->Width(), 2) << c.name;
        EXPECT_EQ(g->blockSize(), 4) << c.name;
        EXPECT_TRUE(g->IsBlock(1, 1)) << c.name;
        EXPECT_FALSE(g->IsBlock(0, 0)) << c.name;
    }
    // A grid never loaded: no cells, and records start clean.
    GridFindWay fresh(3, 3);
    EXPECT_EQ(fresh.Width(), 0);
    EXPECT_TRUE(fresh.IsBlock(0, 0));
    fresh.GenerateInflexPoints(0);
    EXPECT_EQ(fresh.GetPathLenth(), 0);
}

// Breadth-first king-move distance over passable cells.
int KingDistance(const GridFindWay& g, int sx, int sy, int ex, int ey) {
    std::vector<int> dist(size_t(g.Width() * g.Height()), -1);
    std::deque<int> q{sx + sy * g.Width()};
    dist[size_t(q.front())] = 0;
    while (!q.empty()) {
        const int i = q.front();
        q.pop_front();
        const int x = i % g.Width(), y = i / g.Width();
        for (int d = 0; d < 8; ++d) {
            const int nx = x + GridFindWay::kDirX[d], ny = y + GridFindWay::kDirY[d];
            if (!g.Inside(nx, ny) || g.GetCellType(nx, ny) == GridCellType::Obstacle) continue;
            const int n = nx + ny * g.Width();
            if (dist[size_t(n)] >= 0) continue;
            dist[size_t(n)] = dist[size_t(i)] + 1;
            q.push_back(n);
        }
    }
    return dist[size_t(ex + ey * g.Width())];
}

TEST(GridFindWay, RawChainsAreShortestKingWalks) {
    std::mt19937 rng(7);
    for (int round = 0; round < 40; ++round) {
        const int w = 24, h = 24;
        std::vector<uint8_t> cells(size_t(w * h));
        for (auto& c : cells)
            c = rng() % 4 == 0 ? 0 : 1;
        GridFindWay g(w, h);
        g.LoadData(w, h, kalvora::test::MakeMask(cells));
        const int sx = int(rng() % w), sy = int(rng() % h), ex = int(rng() % w), ey = int(rng() % h);
        const bool found = g.FindWay(sx, sy, ex, ey, false);
        const bool checksPass = !g.IsBlock(sx, sy) && !g.IsBlock(ex, ey) && (sx != ex || sy != ey);
        const int dist = checksPass ? KingDistance(g, sx, sy, ex, ey) : -1;
        ASSERT_EQ(found, dist > 0) << round;
        if (!found) continue;
        const auto chain = Chain(g);
        EXPECT_EQ(int(chain.size()) - 1, dist) << round;
        for (size_t i = 0; i + 1 < chain.size(); ++i) {
            EXPECT_LE(std::abs(chain[i].X - chain[i + 1].X), 1);
            EXPECT_LE(std::abs(chain[i].Y - chain[i + 1].Y), 1);
            EXPECT_NE(g.GetCellType(chain[i].X, chain[i].Y), GridCellType::Obstacle);
        }
    }
}

} // namespace
