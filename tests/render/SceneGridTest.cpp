// The editor scene grid over a concrete test grid: cells, chunks, colours, heights, shifting
// and fitting to box ground.
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <utility>

#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "render/SceneGrid.h"
#include "support/FrameworkFixture.h"

using namespace Kalvora;
using engine::Color32;
using engine::Vector3;

namespace {

// The id is the cell's creation number, which lets a test follow one cell through a resize.
struct TestCell : AbstractSceneCell {
    int id = 0;
};

class TestGrid : public AbstractSceneGrid {
  public:
    // Empty until the grid stores its cells, so "no cells yet" (a null from Cells) differs from a
    // grid cropped to zero cells.
    std::optional<SceneCellArray> cells;
    int made = 0;
    SceneCellArray* Cells() override { return cells ? &*cells : nullptr; }
    void SetCells(SceneCellArray value) override { cells = std::move(value); }
    std::shared_ptr<AbstractSceneCell> CreateCell() override {
        auto cell = std::make_shared<TestCell>();
        // Ids start at 1, which leaves 0 free to mean "no cell" in IdOf.
        cell->id = ++made;
        return cell;
    }
};

// The cast holds because CreateCell is where the test grid's cells come from, and it makes
// TestCell objects.
int IdOf(AbstractSceneCell* cell) {
    return cell ? static_cast<TestCell*>(cell)->id : 0;
}

const Color32 kGrey(128, 128, 128, 255);

class SceneGridTest : public kalvora::test::FrameworkFixture {
  protected:
    // Rows and columns left at 0 make Initialize fall back to its 32 by 32 default.
    TestGrid* Grid(int rows = 0, int columns = 0, Vector3 at = {}) {
        auto* go = engine::GameObject::Create("grid");
        go->transform()->SetPosition(at);
        auto* g = go->AddComponent<TestGrid>();
        g->row = rows;
        g->column = columns;
        return g;
    }
    static std::vector<std::string> RootChildren(TestGrid* g) {
        std::vector<std::string> names;
        auto* root = g->GetGridRoot()->transform();
        for (int i = 0; i < root->childCount(); ++i)
            names.push_back(root->GetChild(i)->gameObject()->name());
        return names;
    }
    // Reads the colour from the mesh itself rather than from `cellColors`, so a test can tell
    // whether a change was carried over to the mesh.
    static Color32 MeshColor(TestGrid* g, size_t chunk, size_t vertex) {
        return (*g->cellMeshes)[chunk]->colors32()[vertex];
    }
};

TEST_F(SceneGridTest, InitializeMakesA32By32GridWithOneChunkOfEachKind) {
    auto* g = Grid();
    g->Initialize();
    EXPECT_EQ(g->Row(), 32);
    EXPECT_EQ(g->Column(), 32);
    ASSERT_TRUE(g->cells);
    EXPECT_EQ(g->cells->size(), 1024u);
    ASSERT_NE(g->GetGridRoot(), nullptr);
    EXPECT_EQ(g->GetGridRoot()->name(), AbstractSceneGrid::kRootName);
    EXPECT_EQ(g->GetGridRoot()->hideFlags(), engine::HideFlags::HideAndDontSave);
    EXPECT_EQ(g->GetGridRoot()->transform()->parent(), g->transform());
    EXPECT_EQ(RootChildren(g), (std::vector<std::string>{"GridCell: 0-0", "GridOutline: 0-0"}));
    for (auto* arrays : {&g->cellMeshes, &g->outlineMeshes}) {
        ASSERT_TRUE(*arrays);
        EXPECT_EQ((*arrays)->size(), 1u);
    }
    const auto& mesh = *(*g->cellMeshes)[0];
    EXPECT_EQ(mesh.name(), "GridCell: 0-0");
    // Cells do not share corners: 32 * 32 cells with 4 vertices each give 4096. That is what lets
    // one cell have its own colour and heights.
    EXPECT_EQ(mesh.vertexCount(), 4096);
    const std::vector<int> triangles = mesh.triangles();
    ASSERT_EQ(triangles.size(), 1024u * 6);
    // Two triangles per cell, and cell k uses vertices 4k to 4k + 3, so the second cell repeats
    // the pattern of the first with 4 added.
    EXPECT_EQ(std::vector<int>(triangles.begin(), triangles.begin() + 12),
              (std::vector<int>{2, 1, 0, 0, 3, 2, 6, 5, 4, 4, 7, 6}));
    EXPECT_EQ(MeshColor(g, 0, 4095), kGrey);
    EXPECT_EQ((*g->outlineMeshes)[0]->GetTopology(0), engine::MeshTopology::Lines);
    // Four edges with two ends each make 8 indices per cell.
    EXPECT_EQ(g->OutlineSegments(0).size(), 1024u * 8);
    EXPECT_EQ(std::vector<int>(g->OutlineSegments(0).begin(), g->OutlineSegments(0).begin() + 8),
              (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 0}));
    // Corner order LT, RT, RB, LB of cell (1, 2) with cells of 0.5.
    const auto& v = (*g->cellVertices)[0];
    // Rows run along x and columns along z. Cell (1, 2) starts at vertex 4 * 34 = 136, with its LT
    // corner at x = 1 * 0.5 and z = 2 * 0.5; RT is one cell further in x and LB one cell further
    // in z.
    const size_t b = 4 * (1 * 32 + 2);
    EXPECT_EQ(v[b], Vector3(0.5f, 0, 1.0f));
    EXPECT_EQ(v[b + 1], Vector3(1.0f, 0, 1.0f));
    EXPECT_EQ(v[b + 2], Vector3(1.0f, 0, 1.5f));
    EXPECT_EQ(v[b + 3], Vector3(0.5f, 0, 1.5f));
    auto* cellObject = g->GetGridRoot()->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(cellObject->tag(), "EditorOnly");
    // Only the cell object carries a collider, and it uses the same mesh that is drawn.
    ASSERT_NE(cellObject->GetComponent<engine::MeshCollider>(), nullptr);
    EXPECT_EQ(cellObject->GetComponent<engine::MeshCollider>()->sharedMesh, (*g->cellMeshes)[0]);
    auto* outlineObject = g->GetGridRoot()->transform()->GetChild(1)->gameObject();
    EXPECT_EQ(outlineObject->GetComponent<engine::MeshCollider>(), nullptr);
    EXPECT_EQ(outlineObject->GetComponent<engine::MeshRenderer>()->sharedMaterial()->shader()->name(),
              AbstractSceneGrid::kOutlineShader);

    // A second Initialize keeps everything; editing off hides the root.
    const auto mesh0 = (*g->cellMeshes)[0];
    g->editing = false;
    g->Initialize();
    EXPECT_EQ((*g->cellMeshes)[0], mesh0);
    EXPECT_FALSE(g->GetGridRoot()->activeSelf());
}

TEST_F(SceneGridTest, ChunksOfA100By70GridAndOneCellsColour) {
    auto* g = Grid(100, 70);
    g->Initialize();
    // A chunk spans at most 64 cells a side, so 100 by 70 needs 2 by 2 chunks, each with a cell
    // object and an outline object.
    ASSERT_EQ(g->cellMeshes->size(), 4u);
    EXPECT_EQ(RootChildren(g).size(), 8u);
    // The objects come in pairs in chunk order, so the cell object of chunk 3 is child 2 * 3 = 6.
    EXPECT_EQ(RootChildren(g)[6], "GridCell: 1-1");
    // Chunk (i, j) at j + 2 i: rows 64 + 36, columns 64 + 6.
    const int cells[4] = {64 * 64, 64 * 6, 36 * 64, 36 * 6};
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ((*g->cellMeshes)[k]->vertexCount(), cells[k] * 4) << k;
    // The first vertex of chunk (1, 1) is cell (64, 64)'s LT corner.
    EXPECT_EQ((*g->cellVertices)[3][0], Vector3(32, 0, 32));

    const Color32 red(255, 0, 0, 255);
    // Cell (70, 65) is local cell (6, 1) of chunk (1, 1). That chunk is only 6 columns wide, so
    // its vertices start at 4 * (6 * 6 + 1) = 148.
    g->SetCellColor(70, 65, red);
    const auto& colors = (*g->cellColors)[3];
    for (size_t i = 0; i < colors.size(); ++i) {
        const bool written = i >= 148 && i <= 151;
        EXPECT_EQ(colors[i], written ? red : kGrey) << i;
        EXPECT_EQ(MeshColor(g, 3, i), colors[i]) << i;
    }
    for (size_t k = 0; k < 3; ++k)
        EXPECT_EQ(MeshColor(g, k, 0), kGrey);

    // Outside the grid: nothing is written, anywhere.
    ClearLog();
    // (127, 127) is the telling pair: 127 / 64 = 1 names an existing chunk, so the cell must be
    // checked against the grid's size and not just the chunk index.
    for (auto [r, c] :
         std::initializer_list<std::pair<int, int>>{{100, 0}, {0, 70}, {-1, 5}, {5, -1}, {127, 127}}) {
        g->SetCellColor(r, c, red);
        g->UpdateCellHeight(r, c);
    }
    // Five pairs with two calls each, and one log line per refused call.
    EXPECT_EQ(LogLines().size(), 10u);
    size_t reds = 0;
    for (const auto& chunk : *g->cellColors)
        for (const auto& c : chunk)
            reds += c == red;
    // The four vertices written before the loop are still the only red ones in all chunks.
    EXPECT_EQ(reds, 4u);

    // Ids follow creation order from 1, so the first cell is odd and white, and the second,
    // starting at vertex 4, is even and black.
    g->FillGridColor([](const AbstractSceneCell* cell) {
        return IdOf(const_cast<AbstractSceneCell*>(cell)) % 2 ? engine::Color::white : engine::Color::black;
    });
    EXPECT_EQ(MeshColor(g, 0, 0), Color32(255, 255, 255, 255)) << "cell 1";
    EXPECT_EQ(MeshColor(g, 0, 4), Color32(0, 0, 0, 255)) << "cell 2";
}

TEST_F(SceneGridTest, CellHeightsMoveBothMeshesVertices) {
    auto* g = Grid(100, 70);
    g->Initialize();
    auto* cell = g->GetCell(70, 65);
    ASSERT_NE(cell, nullptr);
    cell->heightLT = 1, cell->heightRT = 2, cell->heightRB = 3, cell->heightLB = 4;
    g->UpdateCellHeight(70, 65);
    for (auto* arrays : {&g->cellVertices, &g->outlineVertices}) {
        const auto& v = (**arrays)[3];
        EXPECT_EQ(v[148], Vector3(35, 1, 32.5f));
        EXPECT_EQ(v[149], Vector3(35.5f, 2, 32.5f));
        EXPECT_EQ(v[150], Vector3(35.5f, 3, 33));
        EXPECT_EQ(v[151], Vector3(35, 4, 33));
        // Vertex 152 belongs to the next cell, (70, 66), which must keep its height although it
        // touches the raised one.
        EXPECT_EQ(v[152].y, 0);
    }
    // The arrays above are the grid's own copies; these two lines check that the meshes received
    // the heights as well.
    EXPECT_EQ((*g->cellMeshes)[3]->vertices()[150].y, 3);
    EXPECT_EQ((*g->outlineMeshes)[3]->vertices()[151].y, 4);
}

TEST_F(SceneGridTest, CellsAndCornerPositions) {
    auto* g = Grid(3, 4);
    // The RB corner lies one row and one column on: x = 2 * 0.5 and z = 3 * 0.5.
    EXPECT_EQ(g->GetCellPositionRB(1, 2), Vector3(1, 0, 1.5f)) << "no cells: height 0";
    EXPECT_EQ(g->GetCell(0, 0), nullptr);
    g->Initialize();
    for (auto [r, c] : std::initializer_list<std::pair<int, int>>{{3, 0}, {0, 4}, {-1, 0}, {0, -1}})
        EXPECT_EQ(g->GetCell(r, c), nullptr) << r << "," << c;
    EXPECT_EQ(IdOf(g->GetCell(1, 2)), 1 + 2 + 1 * 4) << "row-major";
    g->GetCell(0, 0)->heightRT = 7;
    g->GetCell(2, 3)->heightRT = 9;
    EXPECT_EQ(g->GetCellPositionRT(2, 3), Vector3(1.5f, 9, 1.5f));
    // Outside the grid x and z are simply continued, (5 + 1) * 0.5 = 3 and -1 * 0.5, while the
    // height is borrowed from cell (0, 0).
    EXPECT_EQ(g->GetCellPositionRT(5, -1), Vector3(3, 7, -0.5f)) << "outside: cell (0, 0)'s height";
}

TEST_F(SceneGridTest, ShiftResizeMovesTheGridAndKeepsPlacedObjectsAndCells) {
    auto* g = Grid(4, 3, {10, 1, 20});
    // A cell measures 2 along x (rows) and 3 along z (columns); unequal sizes would expose a
    // mix-up of the axes below.
    g->SetCellSize({2, 3});
    g->Initialize();
    auto* placed = engine::GameObject::Create("tree");
    placed->transform()->SetParent(g->transform(), false);
    placed->transform()->SetLocalPosition({1, 0, 1});
    const int first = IdOf(g->GetCell(0, 0)), last = IdOf(g->GetCell(3, 2));

    // The first argument adds rows before row 0. The origin moves back by 2 * 2, from x = 10 to 6,
    // so old cells keep their world place under new indices: (0, 0) becomes (2, 0).
    g->Resize(2, 0, 0, 0);
    EXPECT_EQ(g->Row(), 6);
    EXPECT_EQ(g->Column(), 3);
    EXPECT_EQ(g->transform()->position(), Vector3(6, 1, 20));
    // The tree stays at its world position, 10 + 1 and 20 + 1, although its parent moved.
    EXPECT_EQ(placed->transform()->position(), Vector3(11, 1, 21));
    EXPECT_EQ(placed->transform()->parent(), g->transform());
    EXPECT_EQ(IdOf(g->GetCell(2, 0)), first);
    EXPECT_EQ(IdOf(g->GetCell(5, 2)), last);
    EXPECT_GT(IdOf(g->GetCell(0, 0)), last) << "new cells before the first row";
    EXPECT_EQ(g->cellMeshes->size(), 1u);
    EXPECT_EQ((*g->cellMeshes)[0]->vertexCount(), 6 * 3 * 4);

    // A crop of the first column and two columns after the last.
    const int second = IdOf(g->GetCell(2, 1));
    // A negative second argument crops leading columns and the fourth adds trailing ones: 3 - 1 +
    // 2 = 4. Losing the first column moves the origin forward by one cell, from z = 20 to 23.
    g->Resize(0, -1, 0, 2);
    EXPECT_EQ(g->Column(), 4);
    EXPECT_EQ(g->transform()->position(), Vector3(6, 1, 23));
    EXPECT_EQ(placed->transform()->position(), Vector3(11, 1, 21));
    EXPECT_EQ(IdOf(g->GetCell(2, 0)), second);

    // Crops larger than the grid leave it empty, never negative.
    g->Resize(-50, 0, 0, -10);
    EXPECT_EQ(g->Row(), 0);
    EXPECT_EQ(g->Column(), 0);
    EXPECT_TRUE(g->cells->empty());
    EXPECT_TRUE(g->cellMeshes->empty());
    EXPECT_TRUE(RootChildren(g).empty());
    // A grid cropped to nothing can still grow: 0 + 2 rows and 0 + 2 columns.
    g->Resize(2, 2);
    EXPECT_EQ(g->cells->size(), 4u);
}

TEST_F(SceneGridTest, FitToGroundIgnoresTheGridsChildrenAndFallsBackToBaseHeight) {
    auto* g = Grid(2, 2, {0, 1, 0});
    g->SetCellSize({1, 1});
    // A world height, used for corners with no ground below, while cell heights are relative to
    // the grid's own y.
    g->baseHeight = -5;
    g->Initialize();
    // Ground on layer 8 under x in [-0.5, 1.5]: the corners of rows 0 and 1, not of row 2.
    auto* ground = engine::GameObject::Create("ground");
    ground->SetLayer(8);
    ground->transform()->SetPosition({0.5f, 2, 1});
    ground->AddComponent<engine::BoxCollider>()->size = {2, 2, 4}; // top at y = 3
    // A taller box placed on the grid does not count.
    auto* house = engine::GameObject::Create("house");
    house->SetLayer(8);
    house->transform()->SetParent(g->transform(), false);
    // Stands right over the corner shared by all four cells, so counting it would raise c00's RB
    // and c11's LT.
    house->transform()->SetPosition({1, 10, 1});
    house->AddComponent<engine::BoxCollider>()->size = {1, 4, 1};
    // Ground on a layer outside the mask does not count either.
    auto* other = engine::GameObject::Create("other");
    // Left on the default layer, above the outer corner (2, 2), which is c11's RB.
    other->transform()->SetPosition({2, 20, 2});
    other->AddComponent<engine::BoxCollider>();

    g->FitToGround();
    auto* c00 = g->GetCell(0, 0);
    // The ground's top is at y = 3 and the grid at y = 1, so the stored height is 3 - 1 = 2.
    EXPECT_FLOAT_EQ(c00->heightLT, 2);
    EXPECT_FLOAT_EQ(c00->heightRB, 2);
    auto* c11 = g->GetCell(1, 1);
    EXPECT_FLOAT_EQ(c11->heightLT, 2);
    // This corner is at x = 2, past the ground's edge at 1.5, so it gets -5 - 1 = -6.
    EXPECT_FLOAT_EQ(c11->heightRT, -6) << "nothing below: baseHeight minus the grid's height";
    EXPECT_FLOAT_EQ(c11->heightRB, -6);
    // Cell (1, 1) is number 3 in a grid two columns wide, and vertex 1 of a cell is its RT corner.
    EXPECT_FLOAT_EQ((*g->cellVertices)[0][4 * 3 + 1].y, -6) << "the mesh is rebuilt";

    // The rebuilt chunk collider lies on the fitted heights.
    engine::RaycastHit hit;
    // The ground's top is also at y = 3, but it is on layer 8. Casting against layer 0 alone means
    // the hit has to come from the chunk's collider.
    ASSERT_TRUE(
        engine::Physics::Raycast(engine::Ray({0.25f, 50, 0.25f}, {0, -1, 0}), hit, 100, engine::LayerBit(0)));
    EXPECT_EQ(hit.collider->gameObject()->name(), "GridCell: 0-0");
    // The grid's y of 1 plus the fitted height of 2.
    EXPECT_NEAR(hit.point.y, 3, 1e-5);
}

} // namespace
