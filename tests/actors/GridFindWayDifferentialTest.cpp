// A second, literal transcription of the search, thinning, line and nearest-cell rules, in a
// different style (plain arrays, std::queue, explicit rounding), run against GridFindWay over
// seeded maps with every cell type, bytes above 9 and dynamic blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <queue>
#include <random>
#include <vector>

#include "actors/GridFindWay.h"
#include "support/MaskMaker.h"

namespace {

// Recomputes the grid search and the line rules by hand and holds them against GridFindWay on 300
// seeded maps. findWay fills dir, parent and g; inflex then walks parent back from ex, ey to the
// start, keeps the turning cells and drops those a straight walk can skip, so it depends on the
// last findWay that got past its opening checks. The line queries get their cells from sample and
// ask isBlock or typeIs about them. The test gives both sides the same cells and dynamic blocks,
// then compares search records, thinned points and query answers.
struct Ref {
    int w, h;
    std::vector<int> type, dyn;
    std::vector<long long> g;
    std::vector<char> closed;
    std::vector<int> dir, parent;
    int ex = 0, ey = 0;
    std::vector<std::pair<int, int>> pts;

    bool in(int x, int y) const { return x >= 0 && x < w && y >= 0 && y < h; }
    // Outside the map and under a dynamic block the answer is 0, so callers need no bounds test of
    // their own; in() runs first and keeps the index valid.
    int cellType(int x, int y) const { return !in(x, y) || dyn[x + y * w] ? 0 : type[x + y * w]; }
    // Stricter than the search: types 3 and 8 block here, while findWay turns away only 0 and,
    // without hi, 9. Such cells can be crossed but cannot be the start or the end. Bytes above 9
    // are free.
    bool isBlock(int x, int y, bool hi) const {
        int t = cellType(x, y);
        return t == 0 || t == 3 || t == 8 || (t == 9 && !hi);
    }
    // Reads the raw map type, so a dynamic block does not change the answer; the caller picks the
    // answer for cells outside.
    bool typeIs(int x, int y, int t, bool outside) const { return in(x, y) ? type[x + y * w] == t : outside; }

    // The opening checks return before ex, ey or any record changes, so after a rejected call
    // inflex still walks the search before it.
    bool findWay(int sx, int sy, int tx, int ty, bool hi) {
        if (!in(sx, sy) || !in(tx, ty)) return false;
        if (sx == tx && sy == ty) return false;
        if (isBlock(sx, sy, hi) || isBlock(tx, ty, hi)) return false;
        ex = tx;
        ey = ty;
        for (int i = 0; i < w * h; ++i) {
            g[i] = 0;
            closed[i] = 0;
            parent[i] = -1;
            dir[i] = -1;
        }
        std::queue<int> q;
        // The order is part of the result: it decides which neighbour is queued first, and dir
        // stores the index itself, so swapping two entries would break the comparison of Dir and
        // Parent.
        static const int DX[8] = {1, 0, -1, 0, -1, 1, 1, -1}, DY[8] = {0, 1, 0, -1, 1, 1, -1, -1};
        int cur = sx + sy * w, expanded = 0;
        while (true) {
            closed[cur] = 1;
            expanded++;
            int cx = cur % w, cy = cur / w;
            for (int d = 0; d < 8; d++) {
                int nx = cx + DX[d], ny = cy + DY[d];
                if (!in(nx, ny)) continue;
                int t = cellType(nx, ny);
                if (t == 0) continue;
                if (t == 9 && !hi) continue;
                int n = nx + ny * w;
                if (closed[n]) continue;
                // The end is taken from the first cell that touches it, before any cost is worked
                // out, so its g stays 0 and a cheaper way in is not looked for.
                if (nx == ex && ny == ey) {
                    dir[n] = d;
                    parent[n] = cur;
                    return true;
                }
                // The cost depends only on the cell entered, and a diagonal step costs the same as
                // a straight one.
                long long ng = g[cur] + (t == 5 ? 10000 : 15000);
                // A g of 0 means not reached yet; the start also has 0 but is already closed. A
                // cell reached at 30000 over open ground is re-parented when a road neighbour
                // offers 10000 + 15000 = 25000.
                if (g[n] != 0 && g[n] <= ng) continue;
                g[n] = ng;
                dir[n] = d;
                parent[n] = cur;
                q.push(n);
            }
            int run = 0;
            bool got = false;
            // The queue is first in, first out and ignores cost. A re-parented cell is queued
            // twice, so its later copy is skipped here once the cell is closed.
            while (!q.empty()) {
                int i = q.front();
                q.pop();
                if (!closed[i]) {
                    cur = i;
                    got = true;
                    break;
                }
                if (++run == 10000) break;
            }
            if (!got) return false;
            if (expanded >= 1000000) return false;
        }
    }

    // Halves go to the even neighbour: 0.5 gives 0, 1.5 gives 2 and 2.5 gives 2.
    static int roundEven(double v) {
        double f = std::floor(v);
        double r = v - f;
        if (r > 0.5) return int(f) + 1;
        if (r < 0.5) return int(f);
        return (long long)f % 2 == 0 ? int(f) : int(f) + 1;
    }
    // The cell at distance t from p towards q. The points must differ, or L is 0 and the division
    // fails; the callers return earlier when they are equal.
    std::pair<int, int> sample(int px, int py, int qx, int qy, int t) const {
        double L = std::sqrt(double(qx - px) * (qx - px) + double(qy - py) * (qy - py));
        return {roundEven(px + (qx - px) / L * t), roundEven(py + (qy - py) / L * t)};
    }
    double len(int ax, int ay, int bx, int by) const {
        return std::sqrt(double(bx - ax) * (bx - ax) + double(by - ay) * (by - ay));
    }
    // Tests the target first and never the starting cell. From (0, 0) to (2, 2) L is about 2.83,
    // so t = 1 and t = 2 are sampled and both round to (1, 1).
    bool wayLine(int x, int y, int tx, int ty, bool hi) const {
        if (isBlock(tx, ty, hi)) return false;
        double L = len(x, y, tx, ty);
        if ((x == tx && y == ty) || L <= 1) return true;
        for (int t = 1; t < L; t++) {
            auto s = sample(x, y, tx, ty, t);
            if (isBlock(s.first, s.second, hi)) return false;
        }
        return true;
    }
    // Returns the last sample before the stop, or the start if the first one stops it. With ct 6
    // blocked cells and cells outside do not stop the walk, only a cell of type 6 does.
    std::pair<int, int> lineEnd(int x, int y, int tx, int ty, int ct, bool hi) const {
        std::pair<int, int> a{x, y};
        double L = len(x, y, tx, ty);
        if ((x == tx && y == ty) || L <= 1) return a;
        for (int t = 1; t < L; t++) {
            auto s = sample(x, y, tx, ty, t);
            bool stop = ct == 6 ? typeIs(s.first, s.second, 6, false) : isBlock(s.first, s.second, hi);
            if (stop) break;
            a = s;
        }
        return a;
    }
    // Walks from the target back, beginning with the target itself at t = 0, and falls back to the
    // start without testing it.
    std::pair<int, int> lineEnd2(int x, int y, int tx, int ty, bool hi) const {
        if (x == tx && y == ty) return {x, y};
        double L = len(tx, ty, x, y);
        for (int t = 0; t < L; t++) {
            auto s = sample(tx, ty, x, y, t);
            if (!isBlock(s.first, s.second, hi)) return s;
        }
        return {x, y};
    }
    // The third value is the range left over. From (0, 1) to (5, 1) with range 3 the walk back
    // gives (4, 1) with 2, then (3, 1) with 1; a blocked cell ends it at the last free one.
    std::vector<int> target(int x, int y, int tx, int ty, int range) const {
        if ((long long)(x - tx) * (x - tx) + (long long)(y - ty) * (y - ty) <= (long long)range * range)
            return {x, y, 0};
        std::vector<int> a{tx, ty, range};
        if (range < 2) return a;
        for (int i = 1; i <= range - 1; i++) {
            auto s = sample(tx, ty, x, y, i);
            if (isBlock(s.first, s.second, false)) break;
            a = {s.first, s.second, range - i};
        }
        return a;
    }
    // Tries only the eight compass cells of each ring, so at i = 2 a cell such as (x + 1, y + 2)
    // is not looked at. The order in c decides between free cells of one ring.
    std::pair<int, int> nearest(int x, int y, int range) const {
        if (!isBlock(x, y, false)) return {x, y};
        for (int i = 1; i <= range; i++) {
            int c[8][2] = {{x + i, y},     {x + i, y + i}, {x, y + i},     {x - i, y},
                           {x - i, y - i}, {x, y - i},     {x + i, y - i}, {x - i, y + i}};
            for (auto& p : c)
                if (!isBlock(p[0], p[1], false)) return {p[0], p[1]};
        }
        return {x, y};
    }
    void inflex(int range) {
        pts.clear();
        int e = ex + ey * w;
        int stop = e;
        // Moves the stop back along the chain while cells stay within range of the end. On a row
        // from 0 to 5 with range 2 it ends at 3, since 2 lies 3 cells away.
        if (range >= 1) {
            int c = e, n = 0;
            while (true) {
                n++;
                stop = c;
                if (parent[c] == -1 || n == 10000) break;
                int p = parent[c];
                int px = p % w, py = p / w;
                if ((long long)(px - ex) * (px - ex) + (long long)(py - ey) * (py - ey) >
                    (long long)range * range)
                    break;
                c = p;
            }
        }
        int prev = -1, c = stop, n = 0;
        while (true) {
            n++;
            // dir is the step into a cell, so a change marks the last cell of a straight run. The
            // start has -1, the same as prev at first, so a chain of the start alone, or an
            // unreached end, gives no points.
            if (dir[c] != prev) {
                pts.push_back({c % w, c / w});
                prev = dir[c];
            }
            if (parent[c] == -1 || n == 9999) break;
            c = parent[c];
        }
        int count = int(pts.size());
        int i = 0;
        while (i < count - 2) {
            // Jumping by two after a drop keeps a removed point from serving as a line end. High
            // areas count as blocked here even if the search was allowed to cross them.
            if (wayLine(pts[i].first, pts[i].second, pts[i + 2].first, pts[i + 2].second, false)) {
                pts[i + 1] = {-1, -1};
                i += 2;
            } else {
                i++;
            }
        }
        std::vector<std::pair<int, int>> kept;
        for (auto& p : pts)
            if (p.first >= 0 && p.second >= 0) kept.push_back(p);
        pts = kept;
    }
};

TEST(GridFindWayDifferential, SeededMapsAgreeEverywhere) {
    std::mt19937 rng(20261230);
    const int W = 64, H = 64;
    // 300 maps with 6 queries each make 1800 searches, so the closing checks want more than one in
    // six to succeed.
    int foundCount = 0, pathPoints = 0;
    for (int map = 0; map < 300; ++map) {
        std::vector<uint8_t> cells(W * H);
        const int obstacleShare = int(rng() % 40);
        for (auto& c : cells) {
            const int r = int(rng() % 100);
            // With a share of 20, rolls 0 to 19 give obstacles, 20 to 69 plain ways, 70 to 96
            // types 2 to 9, and 97 to 99 bytes from 10 to 209.
            c = r < obstacleShare ? 0
                : r < 70          ? 1
                : r < 97          ? uint8_t(2 + rng() % 8)
                                  : uint8_t(10 + rng() % 200);
        }
        Kalvora::GridFindWay grid(W, H);
        grid.LoadData(W, H, kalvora::test::MakeMask(cells));
        Ref ref{W,
                H,
                std::vector<int>(cells.begin(), cells.end()),
                std::vector<int>(W * H, 0),
                std::vector<long long>(W * H),
                std::vector<char>(W * H),
                std::vector<int>(W * H, -1),
                std::vector<int>(W * H, -1),
                0,
                0,
                {}};
        for (int k = 0; k < 30; ++k) {
            const int x = int(rng() % W), y = int(rng() % H);
            grid.SetBlock(x, y);
            ref.dyn[x + y * W] = 1;
        }
        for (int q = 0; q < 6; ++q) {
            // Draws from -2 to 65 on a 64-cell side, so some queries start or end outside the map.
            auto pick = [&] { return int(rng() % (W + 4)) - 2; };
            const int sx = pick(), sy = pick(), ex = pick(), ey = pick();
            const bool hi = rng() % 2;
            const bool found = grid.FindWay(sx, sy, ex, ey, hi);
            ASSERT_EQ(found, ref.findWay(sx, sy, ex, ey, hi)) << map << "/" << q;
            if (found) {
                ++foundCount;
                for (int i = 0; i < W * H; ++i) {
                    const auto& c = grid.cells()[size_t(i)];
                    ASSERT_EQ(c.Parent, ref.parent[i]) << map << "/" << q << " cell " << i;
                    ASSERT_EQ(int(c.Dir), ref.dir[i]) << map << "/" << q << " cell " << i;
                    ASSERT_EQ(c.G, ref.g[i]) << map << "/" << q << " cell " << i;
                }
            }
            const int range = int(rng() % 12);
            // Runs after failed searches too, so both sides must also agree on what a rejected or
            // exhausted search leaves behind.
            grid.GenerateInflexPoints(range);
            ref.inflex(range);
            std::vector<std::pair<int, int>> got;
            for (const auto& p : grid.inflexPoints())
                got.emplace_back(p.X, p.Y);
            ASSERT_EQ(got, ref.pts) << map << "/" << q;
            pathPoints += int(got.size());

            // Type 6 takes the separate stop rule in lineEnd; 1 stands for the other types, which
            // stop at blocked cells.
            const int ct = rng() % 2 ? 6 : 1;
            int tx = 0, ty = 0, tr = 0;
            EXPECT_EQ(grid.IsWayLine(sx, sy, ex, ey, hi), ref.wayLine(sx, sy, ex, ey, hi));
            grid.GetLineEndXY(sx, sy, ex, ey, ct, tx, ty, hi);
            EXPECT_EQ(std::make_pair(tx, ty), ref.lineEnd(sx, sy, ex, ey, ct, hi));
            grid.GetLineEndXY2(sx, sy, ex, ey, tx, ty, hi);
            EXPECT_EQ(std::make_pair(tx, ty), ref.lineEnd2(sx, sy, ex, ey, hi));
            grid.GetTargetXY(sx, sy, ex, ey, range, tx, ty, tr);
            EXPECT_EQ(std::vector<int>({tx, ty, tr}), ref.target(sx, sy, ex, ey, range));
            grid.FindNearestValidPoint(sx, sy, range, tx, ty);
            EXPECT_EQ(std::make_pair(tx, ty), ref.nearest(sx, sy, range));
            EXPECT_EQ(grid.IsBlock(sx, sy, hi), ref.isBlock(sx, sy, hi));
            EXPECT_EQ(grid.IsBlockFindWay(sx, sy), ref.cellType(sx, sy) == 0);
            EXPECT_EQ(grid.IsFishing(sx, sy), ref.typeIs(sx, sy, 6, false));
            EXPECT_EQ(grid.IsInSafeArea(sx, sy), ref.typeIs(sx, sy, 2, true));
            EXPECT_EQ(grid.IsHighArea(sx, sy), ref.typeIs(sx, sy, 9, true));
        }
    }
    // The comparison must have covered real searches and paths.
    EXPECT_GT(foundCount, 300);
    EXPECT_GT(pathPoints, 1000);
}

} // namespace
