/*
 * Turns a decoded mask into one type byte per cell and answers blocking, path and straight-line
 * queries over it. LoadData has to come first, because the constructor leaves the width and height
 * at 0 and each cell then counts as outside. A path takes two calls: FindWay leaves Parent and Dir
 * links in the cells, and GenerateInflexPoints follows them back from the end and keeps the
 * turning points, which GetPathPoint reads in walking order. Dynamic blocks lie over the mask in
 * an array of their own, so reverting one uncovers the cell's original type.
 */
#include "actors/GridFindWay.h"

#include <cmath>
#include <string>

#include "engine/platform/MaskCodec.h"
#include "engine/support/Errors.h"

namespace Kalvora {

namespace {

// The product is formed in 64 bits so that the check itself can't overflow: 50000 x 50000 is
// 2,500,000,000, above 2,147,483,647, and raises. A zero size passes here, unlike in LoadData.
int CheckedArea(int width, int height) {
    if (width < 0 || height < 0 || int64_t(width) * height > INT32_MAX)
        throw engine::ArgumentOutOfRangeException("grid size " + std::to_string(width) + " x " +
                                                  std::to_string(height) + " is out of range");
    return width * height;
}

// Takes and returns 64 bits because squared cell distances outgrow an int: 50000 squared is
// already 2,500,000,000.
int64_t Sq(int64_t v) {
    return v * v;
}

} // namespace

GridFindWay::GridFindWay(int width, int height) {
    const int area = CheckedArea(width, height);
    cells_.resize(size_t(area));
    blocks_.resize(size_t(area));
    dynamicBlocks_.resize(size_t(area));
    cellSize_ = blockSize_ = dynamicBlockSize_ = area;
}

// Defined here because destroying the unique_ptr needs the complete MaskDecoder type, which the
// header only forward-declares.
GridFindWay::~GridFindWay() = default;

void GridFindWay::LoadData(int width, int height, std::string_view mask) {
    if (width <= 0 || height <= 0 || int64_t(width) * height > INT32_MAX)
        throw engine::ArgumentException("LoadData: grid size " + std::to_string(width) + " x " +
                                        std::to_string(height) + " is out of range");
    const size_t area = size_t(width) * size_t(height);
    if (!decoder_) decoder_ = std::make_unique<engine::MaskDecoder>();
    std::vector<uint8_t> data;
    std::string error;
    // Decoding goes into a local buffer, so a bad mask raises before a map member has changed. A
    // 100 x 100 map needs at least 10,000 bytes and may bring up to 1,048,576 more.
    if (!decoder_->DecodeText(mask, area + kMaskSlack, data, error, area)) throw engine::Exception(error);
    if (data.size() < area)
        throw engine::Exception("mask decompresses to " + std::to_string(data.size()) +
                                " bytes, fewer than the " + std::to_string(area) + " cells of " +
                                std::to_string(width) + " x " + std::to_string(height));

    // This is the decoded length, which may exceed the cell count; the surplus bytes are stored,
    // but cell queries stay below width * height.
    blockSize_ = int(data.size());
    if (blocks_.size() < data.size()) blocks_.assign(data.size(), 0);
    std::copy(data.begin(), data.end(), blocks_.begin());

    // The vector can be longer than the current map after a larger one was loaded, so the size in
    // use is kept apart and SetDynamic checks against it.
    dynamicBlockSize_ = int(area);
    width_ = width;
    height_ = height;
    // A reused dynamic-block array keeps its contents; a grown one starts free.
    if (dynamicBlocks_.size() < area) dynamicBlocks_.assign(area, 0);

    cellSize_ = int(area);
    if (cells_.size() < area) cells_.assign(area, GridCell{});
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Only the coordinates and the index are rewritten. G, Block, Parent and Dir of a
            // reused cell keep their old values until ResetAStar runs at the start of the next
            // search.
            GridCell& c = cells_[size_t(x) + size_t(y) * size_t(width)];
            c.X = x;
            c.Y = y;
            c.Index = x + y * width;
        }
    }
}

// A dynamic block outranks the mask, and outside counts as Obstacle, so callers can pass
// coordinates without a bounds check.
GridCellType GridFindWay::GetCellType(int x, int y) const {
    if (!Inside(x, y)) return GridCellType::Obstacle;
    const size_t i = size_t(x) + size_t(y) * size_t(width_);
    if (dynamicBlocks_[i] != 0) return GridCellType::Obstacle;
    return GridCellType(blocks_[i]);
}

// Reads the mask alone: a water cell that is dynamically blocked still answers as water. `outside`
// is the answer for coordinates beyond the map.
bool GridFindWay::TypeIs(int x, int y, GridCellType type, bool outside) const {
    if (!Inside(x, y)) return outside;
    return GridCellType(blocks_[size_t(x) + size_t(y) * size_t(width_)]) == type;
}

// Stricter than the path search, which rejects Obstacle and, unless ignored, HighArea. A path can
// therefore cross ObstacleWay or Border cells but can't start or end on one.
bool GridFindWay::IsBlock(int x, int y, bool ignoreHighArea) const {
    switch (GetCellType(x, y)) {
    case GridCellType::Obstacle:
    case GridCellType::ObstacleWay:
    case GridCellType::Border:
        return true;
    case GridCellType::HighArea:
        return !ignoreHighArea;
    default:
        return false;
    }
}

bool GridFindWay::IsBlockFindWay(int x, int y) const {
    return GetCellType(x, y) == GridCellType::Obstacle;
}

void GridFindWay::SetDynamic(int x, int y, uint8_t value) {
    // Only the linear index is bounded: (width, 0) is (0, 1).
    const int64_t index = int64_t(x) + int64_t(y) * width_;
    if (index < 0 || index >= dynamicBlockSize_) return;
    dynamicBlocks_[size_t(index)] = value;
}

void GridFindWay::ResetAStar() {
    openList_.clear();
    openHead_ = 0;
    // Touches each cell of the current map, so even a short search costs time in proportion to the
    // map's area.
    for (int i = 0; i < cellSize_; ++i) {
        GridCell& c = cells_[size_t(i)];
        c.G = 0;
        c.Block = false;
        c.Parent = -1;
        c.Dir = -1;
    }
}

bool GridFindWay::DoAStar(const GridCell& cell, int offsetX, int offsetY, int nextDir, bool ignoreHighArea) {
    const int nx = cell.X + offsetX, ny = cell.Y + offsetY;
    if (!Inside(nx, ny)) return false;
    const GridCellType type = GetCellType(nx, ny);
    if (type == GridCellType::Obstacle || (type == GridCellType::HighArea && !ignoreHighArea)) return false;
    GridCell& n = cells_[size_t(nx) + size_t(ny) * size_t(width_)];
    // Expanded cells are final. This also keeps the start without a Parent, which is what ends the
    // backward walks.
    if (n.Block) return false;
    // The end is tested before any cost, so the first expanded cell that touches it fixes the
    // path; queue order decides, not the lowest G.
    if (nx == endX_ && ny == endY_) {
        n.Dir = int8_t(nextDir);
        n.Parent = cell.Index;
        return true;
    }
    // The cost depends on the cell entered, not on the direction: three Road steps cost 30000, as
    // much as two other steps, and a diagonal costs the same as a straight step.
    const int64_t newG = cell.G + (type == GridCellType::Road ? kRoadCost : kStepCost);
    // A cheaper way in overwrites the links and queues the cell again. Reached first at 30000 and
    // then over a road at 25000, it sits in the queue twice; FindWay skips the second entry
    // because Block is set by then.
    if (n.G != 0 && n.G <= newG) return false;
    n.G = newG;
    n.Dir = int8_t(nextDir);
    n.Parent = cell.Index;
    openList_.push_back(n.Index);
    return false;
}

bool GridFindWay::FindWay(int startX, int startY, int endX, int endY, bool ignoreHighArea) {
    // Equal start and end count as no path. A failure here leaves the links and the end of the
    // previous search untouched.
    if (!Inside(startX, startY) || !Inside(endX, endY) || (startX == endX && startY == endY) ||
        IsBlock(startX, startY, ignoreHighArea) || IsBlock(endX, endY, ignoreHighArea)) {
        lastEnd_ = SearchEnd::Checks;
        return false;
    }
    endX_ = endX;
    endY_ = endY;
    ResetAStar();
    int current = startX + startY * width_;
    int expansions = 0;
    for (;;) {
        GridCell& cell = cells_[size_t(current)];
        cell.Block = true;
        ++expansions;
        for (int d = 0; d < 8; ++d) {
            if (DoAStar(cell, kDirX[d], kDirY[d], d, ignoreHighArea)) {
                lastExpansions_ = expansions;
                lastEnd_ = SearchEnd::Found;
                return true;
            }
        }
        // Entries of cells already expanded are skipped, and the search gives up after
        // kMaxClosedDequeues of them in a row. The count starts anew after each expansion.
        int next = -1, closedRun = 0;
        while (openHead_ < openList_.size()) {
            const int index = openList_[openHead_++];
            if (!cells_[size_t(index)].Block) {
                next = index;
                break;
            }
            if (++closedRun == kMaxClosedDequeues) break;
        }
        lastExpansions_ = expansions;
        if (next < 0) {
            lastEnd_ = closedRun == kMaxClosedDequeues ? SearchEnd::ClosedRun : SearchEnd::QueueEmpty;
            return false;
        }
        if (expansions >= kMaxExpansions) {
            lastEnd_ = SearchEnd::ExpansionBound;
            return false;
        }
        current = next;
    }
}

void GridFindWay::GenerateInflexPoints(int range) {
    inflexPoints_.clear();
    lastWalkBounded_ = false;
    const int64_t end = int64_t(endX_) + int64_t(endY_) * width_;
    if (end < 0 || end >= int64_t(cells_.size())) return;
    const int e = int(end);
    int stop = e;
    // Moves the stopping cell back along the path while the parent is still within `range` of the
    // end. On a straight path from (0, 0) to (5, 0) with range 2 it stops at (3, 0), since (2, 0)
    // is 9 > 4 away in squares.
    if (range >= 1) {
        const int64_t r2 = Sq(range);
        int cur = e;
        for (int visited = 1;; ++visited) {
            stop = cur;
            const GridCell& c = cells_[size_t(cur)];
            if (c.Parent == -1) break;
            if (visited == kStopWalkBound) {
                lastWalkBounded_ = true;
                break;
            }
            const GridCell& p = cells_[size_t(c.Parent)];
            if (Sq(p.X - endX_) + Sq(p.Y - endY_) > r2) break;
            cur = c.Parent;
        }
    }
    // Starting at -1 keeps the list empty when the stopping cell is the start itself, or when the
    // search failed after its checks and the end has no Parent.
    int prevDir = -1;
    int cur = stop;
    for (int walked = 1;; ++walked) {
        const GridCell& c = cells_[size_t(cur)];
        // Dir is the step into the cell and prevDir the step out of it, so a difference marks a
        // turn. For (0, 0), (1, 0), (2, 0), (3, 1) the walk keeps (3, 1), (2, 0) and (0, 0); the
        // start's Dir of -1 differs from any step.
        if (c.Dir != prevDir) {
            inflexPoints_.emplace_back(c.X, c.Y);
            prevDir = c.Dir;
        }
        if (c.Parent == -1) break;
        if (walked == kTurnWalkBound) {
            lastWalkBounded_ = true;
            break;
        }
        cur = c.Parent;
    }
    const int count = int(inflexPoints_.size());
    // Drops the middle of three points when the outer two see each other, then goes on from the
    // far one, so a dropped point is never used as a line's end. The mark (-1, -1) can't be a real
    // cell.
    for (int i = 0; i < count - 2;) {
        const GridPoint a = inflexPoints_[size_t(i)], b = inflexPoints_[size_t(i) + 2];
        if (IsWayLine(a.X, a.Y, b.X, b.Y, false)) {
            inflexPoints_[size_t(i) + 1] = GridPoint(-1, -1);
            i += 2;
        } else {
            i += 1;
        }
    }
    std::erase_if(inflexPoints_, [](const GridPoint& p) { return p.X < 0 || p.Y < 0; });
}

void GridFindWay::GetPathPoint(int index, int& x, int& y) const {
    const int length = GetPathLenth();
    if (index < 0 || index >= length)
        throw engine::ArgumentOutOfRangeException("path point index " + std::to_string(index) +
                                                  " is outside a path of length " + std::to_string(length));
    // Points are stored from the end to the start: in a path of 3, index 0 reads element 2.
    const GridPoint& p = inflexPoints_[size_t(length - 1 - index)];
    x = p.X;
    y = p.Y;
}

GridPoint GridFindWay::Sample(double px, double py, double ux, double uy, int t) const {
    // Round to nearest, ties to even (the default rounding mode).
    return GridPoint(int(std::nearbyint(px + ux * t)), int(std::nearbyint(py + uy * t)));
}

namespace {

struct Line {
    double length, ux, uy;
    Line(int x, int y, int toX, int toY) {
        const double dx = double(toX) - x, dy = double(toY) - y;
        length = std::sqrt(dx * dx + dy * dy);
        // A zero length gives a zero direction instead of a division by zero.
        ux = length > 0 ? dx / length : 0;
        uy = length > 0 ? dy / length : 0;
    }
};

} // namespace

// Tests the end and then samples one unit apart; the starting cell isn't tested. From (0, 0) to
// (3, 1) the samples are (1, 0), (2, 1) and (3, 1).
bool GridFindWay::IsWayLine(int x, int y, int endX, int endY, bool ignoreHighArea) const {
    if (IsBlock(endX, endY, ignoreHighArea)) return false;
    const Line line(x, y, endX, endY);
    if ((x == endX && y == endY) || line.length <= 1) return true;
    for (int t = 1; t < line.length; ++t) {
        const GridPoint s = Sample(x, y, line.ux, line.uy, t);
        if (IsBlock(s.X, s.Y, ignoreHighArea)) return false;
    }
    return true;
}

void GridFindWay::GetLineEndXY(int x, int y, int endX, int endY, int cellType, int& targetX, int& targetY,
                               bool ignoreHighArea) const {
    targetX = x;
    targetY = y;
    const Line line(x, y, endX, endY);
    if ((x == endX && y == endY) || line.length <= 1) return;
    const bool fishing = cellType == int(GridCellType::Fishing);
    // The target trails one sample behind the first stopping cell. With the Fishing type, fishing
    // cells stop the walk and blocked ones don't. A free line from (0, 0) to (5, 0) yields (4, 0),
    // because t stays below the length.
    for (int t = 1; t < line.length; ++t) {
        const GridPoint s = Sample(x, y, line.ux, line.uy, t);
        if (fishing ? IsFishing(s.X, s.Y) : IsBlock(s.X, s.Y, ignoreHighArea)) return;
        targetX = s.X;
        targetY = s.Y;
    }
}

void GridFindWay::GetLineEndXY2(int x, int y, int endX, int endY, int& targetX, int& targetY,
                                bool ignoreHighArea) const {
    targetX = x;
    targetY = y;
    if (x == endX && y == endY) return;
    const Line line(endX, endY, x, y);
    // Walks from the end towards the start and takes the first open cell, whatever lies between it
    // and the start. With (5, 0) and (4, 0) blocked, a line from (0, 0) gives (3, 0).
    for (int t = 0; t < line.length; ++t) {
        const GridPoint s = Sample(endX, endY, line.ux, line.uy, t);
        if (!IsBlock(s.X, s.Y, ignoreHighArea)) {
            targetX = s.X;
            targetY = s.Y;
            return;
        }
    }
}

void GridFindWay::GetTargetXY(int x, int y, int endX, int endY, int range, int& targetX, int& targetY,
                              int& targetRange) const {
    if (Sq(int64_t(x) - endX) + Sq(int64_t(y) - endY) <= Sq(range)) {
        targetX = x;
        targetY = y;
        targetRange = 0;
        return;
    }
    targetX = endX;
    targetY = endY;
    targetRange = range;
    if (range < 2) return;
    const Line line(endX, endY, x, y);
    // Backs off from the end towards the walker and lowers the remaining range by the same amount.
    // For end (10, 0), start (0, 0) and range 3 the result is (8, 0) with 1 left; a blocked cell
    // ends this early.
    for (int i = 1; i <= range - 1; ++i) {
        const GridPoint s = Sample(endX, endY, line.ux, line.uy, i);
        if (IsBlock(s.X, s.Y, false)) return;
        targetX = s.X;
        targetY = s.Y;
        targetRange = range - i;
    }
}

void GridFindWay::FindNearestValidPoint(int x, int y, int range, int& outX, int& outY) const {
    outX = x;
    outY = y;
    if (!IsBlock(x, y, false)) return;
    for (int i = 1; i <= range; ++i) {
        // Tries just the eight straight and diagonal cells at each distance, so (x + 2, y + 1) is
        // not examined. With none open, the output stays the blocked input point.
        const int ring[8][2] = {{x + i, y},     {x + i, y + i}, {x, y + i},     {x - i, y},
                                {x - i, y - i}, {x, y - i},     {x + i, y - i}, {x - i, y + i}};
        for (const auto& c : ring) {
            if (!IsBlock(c[0], c[1], false)) {
                outX = c[0];
                outY = c[1];
                return;
            }
        }
    }
}

size_t GridFindWay::MemoryBytes() const {
    return cells_.capacity() * sizeof(GridCell) + blocks_.capacity() + dynamicBlocks_.capacity() +
           openList_.capacity() * sizeof(int) + inflexPoints_.capacity() * sizeof(GridPoint);
}

} // namespace Kalvora
