#pragma once
// The logical map of a scene: one cell type per cell plus dynamic blocks switched at run
// time, a breadth-first path search over it, path thinning down to turning points, and
// straight-walk queries. Coordinates are integer cells, x along the width, y along the
// height; cell (x, y) is entry x + y * width of every per-cell array.
//
// Per-cell arrays are allocated once per size and reused (they grow, never shrink); a search
// allocates nothing beyond queue growth.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class MaskDecoder;
}

namespace Kalvora {

enum class GridCellType : uint8_t {
    Obstacle = 0,
    Way = 1,
    Safe = 2,
    ObstacleWay = 3,
    Water = 4,
    Road = 5,
    Fishing = 6,
    Tunnel = 7,
    Border = 8,
    HighArea = 9,
};

struct GridCell {
    int X = 0;
    int Y = 0;
    int Index = 0;
    // Search cost from the start, 0 = none yet. 64-bit: a 32-bit sum wraps on paths longer
    // than 143,165 cells, well within the expansion bound.
    int64_t G = 0;
    bool Block = false; // closed: expanded
    int8_t Dir = -1;    // direction index by which the cell was entered
    int Parent = -1;    // index of the cell it was entered from
};

struct GridPoint {
    int X = 0;
    int Y = 0;
    GridPoint() = default;
    GridPoint(int x, int y) : X(x), Y(y) {}
    bool operator==(const GridPoint&) const = default;
};

class GridFindWay {
  public:
    // Direction offsets by index; the search tries them in this order.
    static constexpr int kDirX[8] = {1, 0, -1, 0, -1, 1, 1, -1};
    static constexpr int kDirY[8] = {0, 1, 0, -1, 1, 1, -1, -1};
    static constexpr int64_t kRoadCost = 10000;
    static constexpr int64_t kStepCost = 15000;
    static constexpr int kMaxClosedDequeues = 10000;
    static constexpr int kMaxExpansions = 1000000;
    static constexpr int kStopWalkBound = 10000;
    static constexpr int kTurnWalkBound = 9999;
    // Slack beyond width * height that a mask may decompress to.
    static constexpr size_t kMaskSlack = size_t(1) << 20;

    // Raises ArgumentOutOfRangeException for a negative size or a product above 2^31 - 1.
    GridFindWay(int width, int height);
    ~GridFindWay();
    GridFindWay(const GridFindWay&) = delete;
    GridFindWay& operator=(const GridFindWay&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Loads a map from a mask. Raises (ArgumentException for the size, engine::Exception for
    // the mask) and changes nothing but the decoder when it fails.
    void LoadData(int width, int height, std::string_view mask);

    bool FindWay(int startX, int startY, int endX, int endY, bool ignoreHighArea);
    void GenerateInflexPoints(int range);
    int GetPathLenth() const { return int(inflexPoints_.size()); }
    // Point `index` counted from the start. Raises ArgumentOutOfRangeException outside
    // 0 .. GetPathLenth() - 1.
    void GetPathPoint(int index, int& x, int& y) const;

    bool IsBlock(int x, int y, bool ignoreHighArea = false) const;
    bool IsBlockFindWay(int x, int y) const;
    bool IsWaterWay(int x, int y) const { return TypeIs(x, y, GridCellType::Water, false); }
    bool IsInSafeArea(int x, int y) const { return TypeIs(x, y, GridCellType::Safe, true); }
    bool IsTunnelArea(int x, int y) const { return TypeIs(x, y, GridCellType::Tunnel, false); }
    bool IsBorder(int x, int y) const { return TypeIs(x, y, GridCellType::Border, false); }
    bool IsHighArea(int x, int y) const { return TypeIs(x, y, GridCellType::HighArea, true); }
    bool IsFishing(int x, int y) const { return TypeIs(x, y, GridCellType::Fishing, false); }

    bool IsWayLine(int x, int y, int endX, int endY, bool ignoreHighArea = false) const;
    void GetLineEndXY(int x, int y, int endX, int endY, int cellType, int& targetX, int& targetY,
                      bool ignoreHighArea = false) const;
    void GetLineEndXY2(int x, int y, int endX, int endY, int& targetX, int& targetY,
                       bool ignoreHighArea = false) const;
    void GetTargetXY(int x, int y, int endX, int endY, int range, int& targetX, int& targetY,
                     int& targetRange) const;
    void FindNearestValidPoint(int x, int y, int range, int& outX, int& outY) const;

    void SetBlock(int x, int y) { SetDynamic(x, y, 1); }
    void RevertBlock(int x, int y) { SetDynamic(x, y, 0); }

    // For the leap physics and tests: the cell's byte, Obstacle outside or dynamically
    // blocked (a byte above 9 is returned as it stands and acts like Way).
    GridCellType GetCellType(int x, int y) const;
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    const std::vector<GridCell>& cells() const { return cells_; }
    const std::vector<GridPoint>& inflexPoints() const { return inflexPoints_; }
    int blockSize() const { return blockSize_; }
    int endX() const { return endX_; }
    int endY() const { return endY_; }
    // Bytes held by the per-cell arrays and the queue.
    size_t MemoryBytes() const;

    // How the last search ended, for measurements.
    enum class SearchEnd { Found, Checks, QueueEmpty, ClosedRun, ExpansionBound };
    SearchEnd lastSearchEnd() const { return lastEnd_; }
    int lastExpansions() const { return lastExpansions_; }
    // Whether the last thinning stopped at one of its walk bounds.
    bool lastWalkBounded() const { return lastWalkBounded_; }

  private:
    bool TypeIs(int x, int y, GridCellType type, bool outside) const;
    void SetDynamic(int x, int y, uint8_t value);
    void ResetAStar();
    // Examines one neighbour of `cell`; true when it is the end.
    bool DoAStar(const GridCell& cell, int offsetX, int offsetY, int nextDir, bool ignoreHighArea);
    GridPoint Sample(double px, double py, double ux, double uy, int t) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> blocks_;
    int blockSize_ = 0;
    std::vector<uint8_t> dynamicBlocks_;
    int dynamicBlockSize_ = 0;
    std::vector<GridCell> cells_;
    int cellSize_ = 0;
    std::unique_ptr<engine::MaskDecoder> decoder_;
    // FIFO as a vector and a read position: cleared per search, its storage kept.
    std::vector<int> openList_;
    size_t openHead_ = 0;
    int endX_ = 0;
    int endY_ = 0;
    std::vector<GridPoint> inflexPoints_;
    SearchEnd lastEnd_ = SearchEnd::Checks;
    int lastExpansions_ = 0;
    bool lastWalkBounded_ = false;
};

} // namespace Kalvora
