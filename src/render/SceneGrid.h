#pragma once
// The editor-side scene grid: a rectangle of cells over the ground, each with four corner
// heights relative to the grid object's height, drawn as coloured quads and an outline in
// chunks of at most 64 x 64 cells under a hidden child "SceneGridRoot", and fitted to the
// ground by downward ray casts. A concrete grid supplies the cell storage and the cell
// factory; nothing in the player creates one. Rows run along world x, columns along world z;
// cell (r, c) is element c + r * column of the cell array. Main thread only.
//
// Calls naming a cell outside the grid (SetCellColor, UpdateCellHeight) change nothing; sizes
// never go below 0; corner positions of a grid without cells use height 0.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/Mesh.h"
#include "engine/data/Field.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace Kalvora {

class AbstractSceneCell {
  public:
    virtual ~AbstractSceneCell() = default;

    float heightLT = 0, heightRT = 0, heightLB = 0, heightRB = 0;

    float HeightLT() const { return heightLT; }
    void SetHeightLT(float v) { heightLT = v; }
    float HeightRT() const { return heightRT; }
    void SetHeightRT(float v) { heightRT = v; }
    float HeightLB() const { return heightLB; }
    void SetHeightLB(float v) { heightLB = v; }
    float HeightRB() const { return heightRB; }
    void SetHeightRB(float v) { heightRB = v; }
};

using SceneCellArray = std::vector<std::shared_ptr<AbstractSceneCell>>;

class AbstractSceneGrid : public engine::Behaviour {
  public:
    static constexpr int ChunkRows = 64;
    static constexpr int ChunkColumns = 64;

    int row = 0;
    int column = 0;
    engine::Vector2 cellSize{0.5f, 0.5f};
    float baseHeight = 0;
    int groundMask = 256;
    bool editing = true;
    engine::Ref<engine::Transform> gridRoot;
    // Per chunk, row-major; empty optionals until the first UpdateMesh.
    std::optional<std::vector<std::shared_ptr<engine::Mesh>>> cellMeshes;
    std::optional<std::vector<std::vector<engine::Vector3>>> cellVertices;
    std::optional<std::vector<std::vector<engine::Color32>>> cellColors;
    std::optional<std::vector<std::shared_ptr<engine::Mesh>>> outlineMeshes;
    std::optional<std::vector<std::vector<engine::Vector3>>> outlineVertices;

    virtual int MaxRow() const { return 640; }
    virtual int MaxColumn() const { return 640; }
    // The concrete grid's cell storage: null when it has none.
    virtual SceneCellArray* Cells() = 0;
    virtual void SetCells(SceneCellArray cells) = 0;
    virtual std::shared_ptr<AbstractSceneCell> CreateCell() = 0;

    int Row() const { return row; }
    int Column() const { return column; }
    engine::Vector2 CellSize() const { return cellSize; }
    void SetCellSize(engine::Vector2 value) { cellSize = value; } // no rebuild

    engine::GameObject* GetGridRoot() const;
    void Initialize();
    void SetGridVisible(bool visible);
    void Resize(int row, int column);
    void Resize(int offsetX, int offsetY, int offsetR, int offsetC);
    void FitToGround();
    AbstractSceneCell* GetCell(int row, int column);
    engine::Vector3 GetCellPositionLT(int row, int column);
    engine::Vector3 GetCellPositionRT(int row, int column);
    engine::Vector3 GetCellPositionLB(int row, int column);
    engine::Vector3 GetCellPositionRB(int row, int column);
    void FillGridColor(const std::function<engine::Color(const AbstractSceneCell*)>& fill);
    void SetCellColor(int row, int column, engine::Color32 color);
    void UpdateCellHeight(int row, int column);
    void UpdateMesh();

    // The outline's line segments of chunk i (pairs of vertex indices): its mesh's indices.
    const std::vector<int>& OutlineSegments(size_t chunk) const {
        return (*outlineMeshes)[chunk]->GetIndices(0);
    }

    static constexpr const char* kRootName = "SceneGridRoot";
    static constexpr const char* kCellShader = "Kalvora/Editor/GridCell";
    static constexpr const char* kOutlineShader = "Kalvora/Editor/GridOutline";
    static void DeclareFields(engine::FieldList<AbstractSceneGrid>& f);

  private:
    void EnsureRoot();
    void ResizeKeepingCells(int n, int m);
    void CreateCells(int n, int m);
    void ShiftResize(int offsetX, int offsetY, int offsetR, int offsetC);
    void Remap(int rows, int columns, int offsetX, int offsetY);
    float SampleGroundHeight(float x, float z) const;
    void BuildCellChunk(int i, int j);
    void BuildOutlineChunk(int i, int j);
    bool ChunksMissing() const;
    // The chunk index and the cell's first vertex in it; false outside the grid.
    bool Locate(int r, int c, size_t& chunk, size_t& vertex) const;
    int ChunkCountRows() const;
    int ChunkCountColumns() const;
    size_t ChunkIndex(int i, int j) const { return size_t(j) + size_t(i) * size_t(ChunkCountColumns()); }
    bool Inside(int r, int c) const;
    // Inside, or a console warning naming the call.
    bool InsideOrWarn(const char* call, int r, int c) const;
    // The cell's corners in chunk order LT, RT, RB, LB.
    void Corners(int r, int c, engine::Vector3* out);
    engine::Vector3 CornerPosition(int r, int c, int dr, int dc, float AbstractSceneCell::*height);
};

} // namespace Kalvora
