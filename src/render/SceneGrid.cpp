/*
 * Keeps a grid of cells and draws it as chunks of meshes under a hidden root child, with rows
 * running along local x and columns along local z. Cells are stored row by row, and the meshes are
 * derived from them: resizing and fitting to the ground rebuild every chunk, while colour and
 * height edits patch the four vertices of one cell. The vertex, colour and outline arrays share
 * one chunk index and one vertex order, so the loops that build chunks, FillGridColor and Locate
 * must change together.
 */
#include "render/SceneGrid.h"

#include <algorithm>
#include <string>

#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/data/Type.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/support/Console.h"

KALVORA_TYPE(Kalvora::AbstractSceneGrid, "Kalvora", engine::Behaviour);

namespace Kalvora {

using engine::Color32;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

constexpr const char* kEditorOnlyTag = "EditorOnly";
const Color32 kGrey(engine::Color(0.5f, 0.5f, 0.5f, 1.0f));

// Rounds up, so a partly filled chunk still counts: CeilDiv(33, 32) is 64 / 32 = 2 and CeilDiv(32,
// 32) is 63 / 32 = 1.
int CeilDiv(int n, int d) {
    return n <= 0 ? 0 : (n + d - 1) / d;
}

std::shared_ptr<engine::Material> EditorMaterial(const char* shaderName) {
    auto shader = engine::Shader::Find(shaderName);
    // When no shader is found, the material gets a new one of that name rather than a null one.
    if (!shader) shader = std::make_shared<engine::Shader>(shaderName);
    auto material = std::make_shared<engine::Material>(std::move(shader));
    material->SetHideFlags(engine::HideFlags::DontSave);
    return material;
}

// A chunk object under the grid root, at its local origin with world identity and unit scale.
GameObject* ChunkObject(const std::string& name, Transform* root) {
    GameObject* go = GameObject::Create(name);
    go->SetTag(kEditorOnlyTag);
    // Keeping the world pose is what preserves the world rotation and scale; with false the chunk
    // would take on those of the root. Only the position is then reset to the root's origin.
    go->transform()->SetParent(root, true);
    go->transform()->SetLocalPosition(Vector3());
    return go;
}

} // namespace

GameObject* AbstractSceneGrid::GetGridRoot() const {
    return gridRoot ? gridRoot->gameObject() : nullptr;
}

void AbstractSceneGrid::Initialize() {
    SceneCellArray* cells = Cells();
    // The array must hold exactly row times column entries, with negative sizes counting as 0. An
    // existing empty array with row 0 therefore matches and stays empty, while a 0 by 0 grid
    // without an array becomes 32 by 32.
    if (!cells || cells->size() != size_t(std::max(row, 0)) * size_t(std::max(column, 0))) {
        if (row == 0) row = 32;
        if (column == 0) column = 32;
        ResizeKeepingCells(row, column);
    }
    EnsureRoot();
    if (ChunksMissing()) UpdateMesh();
    SetGridVisible(editing);
}

void AbstractSceneGrid::EnsureRoot() {
    if (!gridRoot) {
        Transform* self = transform();
        // The link can be empty while the root child still exists, so it is looked up by name
        // before a second one is created.
        for (int i = 0; i < self->childCount(); ++i) {
            Transform* child = self->GetChild(i);
            if (child->gameObject()->name() == kRootName) {
                gridRoot = child;
                break;
            }
        }
        if (gridRoot) {
            gridRoot->gameObject()->SetHideFlags(engine::HideFlags::HideAndDontSave);
        } else {
            GameObject* go = GameObject::Create(kRootName);
            go->SetHideFlags(engine::HideFlags::HideAndDontSave);
            go->transform()->SetParent(self, false);
            gridRoot = go->transform();
        }
    }
    // Vertices are in grid-local coordinates, so the root must sit exactly on the grid; any pose
    // it picked up is reset on each call.
    gridRoot->SetLocalPosition(Vector3());
    gridRoot->SetLocalRotation(engine::Quaternion::identity);
    gridRoot->SetLocalScale(Vector3(1, 1, 1));
}

void AbstractSceneGrid::SetGridVisible(bool visible) {
    if (GameObject* root = GetGridRoot()) root->SetActive(visible);
}

void AbstractSceneGrid::Resize(int n, int m) {
    if (Cells())
        ResizeKeepingCells(n, m);
    else
        CreateCells(n, m);
    UpdateMesh();
}

void AbstractSceneGrid::Resize(int offsetX, int offsetY, int offsetR, int offsetC) {
    ShiftResize(offsetX, offsetY, offsetR, offsetC);
    UpdateMesh();
}

void AbstractSceneGrid::ResizeKeepingCells(int n, int m) {
    Remap(n, m, 0, 0);
}

// New cell (i, j) is old cell (i - offsetX, j - offsetY) where that lies inside the old grid
// (and the old array), else a new cell. A negative size is an empty grid.
void AbstractSceneGrid::Remap(int rows, int columns, int offsetX, int offsetY) {
    rows = std::max(rows, 0);
    columns = std::max(columns, 0);
    const SceneCellArray* old = Cells();
    SceneCellArray next(size_t(rows) * size_t(columns));
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            const size_t at = size_t(j) + size_t(i) * size_t(columns);
            // Indices use the new column count for the target and the old one for the source.
            // Growing 3 by 4 to 4 by 4 with offsetX 1, new cell (2, 3) at 3 + 2 * 4 = 11 comes
            // from old cell (1, 3) at 3 + 1 * 4 = 7.
            const int oi = i - offsetX, oj = j - offsetY;
            const bool inside = oi >= 0 && oj >= 0 && oi < row && oj < column;
            const size_t from = inside ? size_t(oj) + size_t(oi) * size_t(column) : 0;
            next[at] = old && inside && from < old->size() ? (*old)[from] : CreateCell();
        }
    }
    SetCells(std::move(next));
    // The sizes change only now because the loop above still needs the old ones to find the source
    // cells.
    row = rows;
    column = columns;
}

// Resize comes here only when there is no array. An array that already has cells is left as it is,
// and a size of zero or less creates none.
void AbstractSceneGrid::CreateCells(int n, int m) {
    row = std::max(n, 0);
    column = std::max(m, 0);
    const SceneCellArray* old = Cells();
    if ((old && !old->empty()) || n <= 0 || m <= 0) return;
    SceneCellArray next(size_t(n) * size_t(m));
    for (auto& cell : next)
        cell = CreateCell();
    SetCells(std::move(next));
}

// offsetX and offsetY add rows and columns before the first, offsetR and offsetC after the last;
// negative values crop. Four rows with offsetX 1 and offsetR 2 become seven, and old row 0 becomes
// row 1.
void AbstractSceneGrid::ShiftResize(int offsetX, int offsetY, int offsetR, int offsetC) {
    if (offsetX != 0 || offsetY != 0) {
        // Objects placed on the grid stay where they are in the world.
        Transform* self = transform();
        // Collected first, since changing a parent alters the child list being indexed. The grid
        // root is left out so that it moves with the grid.
        std::vector<Transform*> placed;
        for (int i = 0; i < self->childCount(); ++i)
            if (Transform* child = self->GetChild(i); child != gridRoot.get()) placed.push_back(child);
        for (Transform* child : placed)
            child->SetParent(nullptr, true);
        // Moves the origin against the renumbering, so on a grid without rotation or scale the old
        // cells stay in place. With offsetX 1 and cellSize.x 2, old row 0 goes to local x 2 while
        // the origin moves by -2. The children must be detached before this and attached after it.
        self->SetPosition(self->position() +
                          Vector3(-float(offsetX) * cellSize.x, 0, -float(offsetY) * cellSize.y));
        for (Transform* child : placed)
            child->SetParent(self, true);
    }
    // Crops larger than the grid leave it empty rather than negative.
    Remap(offsetX + row + offsetR, offsetY + column + offsetC, offsetX, offsetY);
}

// Takes the highest accepted hit of a downward ray: hits at heights 2 and 5 give 5. The result is
// a world height, and so is baseHeight, which is returned when nothing is hit.
float AbstractSceneGrid::SampleGroundHeight(float x, float z) const {
    const engine::Ray ray(Vector3(x, 10000, z), Vector3(0, -1, 0));
    const Transform* self = transform();
    bool found = false;
    float best = 0;
    for (const auto& hit : engine::Physics::RaycastAll(ray, 100000, groundMask)) {
        const Transform* t = hit.transform();
        if (t && t->parent() == self) continue; // the grid's own children
        if (!found || hit.point.y > best) best = hit.point.y;
        found = true;
    }
    return found ? best : baseHeight;
}

void AbstractSceneGrid::FitToGround() {
    SceneCellArray* cells = Cells();
    if (!cells) return;
    // Casts use world axes from this position, and subtracting o.y makes the heights local: ground
    // at 12 under a grid at 10 is stored as 2.
    const Vector3 o = transform()->position();
    // Neighbouring cells share corners: each corner is cast once.
    const int rows = row + 1, columns = column + 1;
    // One more corner than cells in each direction: a 32 by 32 grid needs 33 * 33 = 1089 casts
    // instead of 4 * 1024 = 4096.
    std::vector<float> corners(size_t(rows) * size_t(columns));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            corners[size_t(c) + size_t(r) * size_t(columns)] =
                SampleGroundHeight(o.x + float(r) * cellSize.x, o.z + float(c) * cellSize.y) - o.y;
    auto at = [&](int r, int c) { return corners[size_t(c) + size_t(r) * size_t(columns)]; };
    for (int r = 0; r < row; ++r) {
        for (int c = 0; c < column; ++c) {
            const size_t index = size_t(c) + size_t(r) * size_t(column);
            if (index >= cells->size() || !(*cells)[index]) continue;
            AbstractSceneCell& cell = *(*cells)[index];
            // R means the next row along x and B the next column along z. Adjoining cells read the
            // same corner entry, so their edges meet without gaps.
            cell.heightLT = at(r, c);
            cell.heightRT = at(r + 1, c);
            cell.heightLB = at(r, c + 1);
            cell.heightRB = at(r + 1, c + 1);
        }
    }
    UpdateMesh();
}

bool AbstractSceneGrid::Inside(int r, int c) const {
    return r >= 0 && c >= 0 && r < row && c < column;
}

bool AbstractSceneGrid::InsideOrWarn(const char* call, int r, int c) const {
    if (Inside(r, c)) return true;
    engine::Console::LogWarning(std::string(call) + ": cell (" + std::to_string(r) + ", " +
                                std::to_string(c) + ") is outside the grid.");
    return false;
}

// Returns null outside the grid, without an array, when the array is shorter than the grid, or for
// an empty entry.
AbstractSceneCell* AbstractSceneGrid::GetCell(int r, int c) {
    if (!Inside(r, c)) return nullptr;
    SceneCellArray* cells = Cells();
    const size_t index = size_t(c) + size_t(r) * size_t(column);
    if (!cells || index >= cells->size()) return nullptr;
    return (*cells)[index].get();
}

// dr and dc choose the corner and height the matching member. Only the height falls back for a
// cell that is not there; x and z still follow r and c. With cellSize (2, 3), the RB corner of
// cell (1, 2) is at x = 2 * 2 = 4 and z = 3 * 3 = 9.
Vector3 AbstractSceneGrid::CornerPosition(int r, int c, int dr, int dc, float AbstractSceneCell::*height) {
    AbstractSceneCell* cell = GetCell(r, c);
    if (!cell) cell = GetCell(0, 0); // outside: the height of the first cell
    const float y = cell ? cell->*height : 0.0f;
    return Vector3(float(r + dr) * cellSize.x, y, float(c + dc) * cellSize.y);
}

Vector3 AbstractSceneGrid::GetCellPositionLT(int r, int c) {
    return CornerPosition(r, c, 0, 0, &AbstractSceneCell::heightLT);
}
Vector3 AbstractSceneGrid::GetCellPositionRT(int r, int c) {
    return CornerPosition(r, c, 1, 0, &AbstractSceneCell::heightRT);
}
Vector3 AbstractSceneGrid::GetCellPositionLB(int r, int c) {
    return CornerPosition(r, c, 0, 1, &AbstractSceneCell::heightLB);
}
Vector3 AbstractSceneGrid::GetCellPositionRB(int r, int c) {
    return CornerPosition(r, c, 1, 1, &AbstractSceneCell::heightRB);
}

// The order LT, RT, RB, LB walks round the cell. The triangles, the outline segments and the
// heights in UpdateCellHeight all rely on it.
void AbstractSceneGrid::Corners(int r, int c, Vector3* out) {
    const AbstractSceneCell* cell = GetCell(r, c);
    if (!cell) cell = GetCell(0, 0);
    const float x0 = float(r) * cellSize.x, x1 = float(r + 1) * cellSize.x;
    const float z0 = float(c) * cellSize.y, z1 = float(c + 1) * cellSize.y;
    out[0] = Vector3(x0, cell ? cell->heightLT : 0.0f, z0);
    out[1] = Vector3(x1, cell ? cell->heightRT : 0.0f, z0);
    out[2] = Vector3(x1, cell ? cell->heightRB : 0.0f, z1);
    out[3] = Vector3(x0, cell ? cell->heightLB : 0.0f, z1);
}

int AbstractSceneGrid::ChunkCountRows() const {
    return CeilDiv(row, ChunkRows);
}
int AbstractSceneGrid::ChunkCountColumns() const {
    return CeilDiv(column, ChunkColumns);
}

// Tests whether the arrays exist, not whether they have entries: an empty grid that has been built
// is not missing anything.
bool AbstractSceneGrid::ChunksMissing() const {
    return !cellMeshes || !cellVertices || !cellColors || !outlineMeshes || !outlineVertices;
}

void AbstractSceneGrid::UpdateMesh() {
    EnsureRoot();
    Transform* root = gridRoot.get();
    // Gathered before destroying, because each destroyed child would shift the indices of the
    // rest.
    std::vector<GameObject*> old;
    for (int i = 0; i < root->childCount(); ++i)
        old.push_back(root->GetChild(i)->gameObject());
    for (GameObject* go : old)
        engine::Object::DestroyImmediate(go);
    const size_t chunks = size_t(ChunkCountRows()) * size_t(ChunkCountColumns());
    // Rebuilds write the arrays in place, so a grid of the same size reuses their storage.
    auto sized = [chunks](auto& slot) {
        if (!slot) slot.emplace();
        slot->resize(chunks);
    };
    sized(cellMeshes);
    sized(cellVertices);
    sized(cellColors);
    sized(outlineMeshes);
    sized(outlineVertices);
    for (int i = 0; i < ChunkCountRows(); ++i) {
        for (int j = 0; j < ChunkCountColumns(); ++j) {
            // The cell chunk must come first: the outline copies its vertices and takes its mesh
            // bounds.
            BuildCellChunk(i, j);
            BuildOutlineChunk(i, j);
        }
    }
}

void AbstractSceneGrid::BuildCellChunk(int i, int j) {
    const std::string name = "GridCell: " + std::to_string(i) + "-" + std::to_string(j);
    GameObject* go = ChunkObject(name, gridRoot.get());
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    auto* collider = go->AddComponent<engine::MeshCollider>();
    auto* filter = go->AddComponent<engine::MeshFilter>();

    // The last chunk is cut at the grid's edge. If ChunkRows were 32, a grid of 40 rows would give
    // chunk 1 the rows 32 to 39.
    const int r0 = i * ChunkRows, r1 = std::min(r0 + ChunkRows, row);
    const int c0 = j * ChunkColumns, c1 = std::min(c0 + ChunkColumns, column);
    const size_t cells = size_t(r1 - r0) * size_t(c1 - c0);
    const size_t index = ChunkIndex(i, j);
    auto& vertices = (*cellVertices)[index];
    // Each cell has four vertices of its own, even where neighbours touch, so one cell can be
    // coloured without bleeding into the next.
    vertices.resize(cells * 4);
    std::vector<int> triangles(cells * 6);
    size_t b = 0, t = 0;
    for (int r = r0; r < r1; ++r) {
        for (int c = c0; c < c1; ++c, b += 4, t += 6) {
            Corners(r, c, &vertices[b]);
            const int v = int(b);
            // Two triangles share the diagonal from v to v + 2 and are wound the same way, so both
            // face the same side. For the second cell, v is 4 and the indices are 6, 5, 4, 4, 7,
            // 6.
            const int tri[6] = {v + 2, v + 1, v, v, v + 3, v + 2};
            std::copy(tri, tri + 6, triangles.begin() + std::ptrdiff_t(t));
        }
    }
    auto& colors = (*cellColors)[index];
    // A rebuild turns every cell grey again, so colours set earlier have to be applied anew after
    // UpdateMesh.
    colors.assign(cells * 4, kGrey);

    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetName(name);
    mesh->SetHideFlags(engine::HideFlags::DontSave);
    mesh->SetVertices(vertices);
    mesh->SetTriangles(std::move(triangles), 0, true); // bounds recalculated here
    mesh->CopyColors32(colors);
    collider->sharedMesh = mesh;
    filter->sharedMesh = mesh;
    renderer->SetSharedMaterial(EditorMaterial(kCellShader));

    (*cellMeshes)[index] = std::move(mesh);
}

void AbstractSceneGrid::BuildOutlineChunk(int i, int j) {
    const std::string name = "GridOutline: " + std::to_string(i) + "-" + std::to_string(j);
    GameObject* go = ChunkObject(name, gridRoot.get());
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    auto* filter = go->AddComponent<engine::MeshFilter>();

    const size_t index = ChunkIndex(i, j);
    auto& vertices = (*outlineVertices)[index];
    // This is a separate copy, which is why UpdateCellHeight has to write both arrays.
    vertices = (*cellVertices)[index];
    // Four edges of two indices each make eight per cell, twice its four vertices: two cells have
    // 8 vertices and 16 indices.
    std::vector<int> segments(vertices.size() * 2);
    for (size_t b = 0, s = 0; b < vertices.size(); b += 4, s += 8) {
        const int v = int(b);
        const int line[8] = {v, v + 1, v + 1, v + 2, v + 2, v + 3, v + 3, v};
        std::copy(line, line + 8, segments.begin() + std::ptrdiff_t(s));
    }
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetName(name);
    mesh->SetHideFlags(engine::HideFlags::DontSave);
    mesh->SetVertices(vertices);
    mesh->SetIndices(std::move(segments), engine::MeshTopology::Lines, 0, false);
    mesh->SetBounds((*cellMeshes)[index]->bounds()); // the same vertices
    filter->sharedMesh = mesh;
    renderer->SetSharedMaterial(EditorMaterial(kOutlineShader));

    (*outlineMeshes)[index] = std::move(mesh);
}

// Reads the colour array without testing that it exists, so callers check ChunksMissing first.
// False also covers arrays too short for the current grid size.
bool AbstractSceneGrid::Locate(int r, int c, size_t& chunk, size_t& vertex) const {
    if (!Inside(r, c)) return false;
    const int i = r / ChunkRows, j = c / ChunkColumns;
    // Cells are packed by the chunk's real width, which is smaller in a cut last chunk. With
    // chunks of 32 by 32 and 40 columns, cell (33, 35) lies in chunk (1, 1) of width 8, at vertex
    // 4 * (1 * 8 + 3) = 44.
    const int width = std::min(ChunkColumns, column - j * ChunkColumns);
    chunk = ChunkIndex(i, j);
    vertex = 4 * (size_t(r - i * ChunkRows) * size_t(width) + size_t(c - j * ChunkColumns));
    return chunk < cellColors->size() && vertex + 4 <= (*cellColors)[chunk].size();
}

// Calls fill once per cell in the order the chunks were built, and copies the colours to each mesh
// once. fill receives null where GetCell finds no cell, so it must accept that.
void AbstractSceneGrid::FillGridColor(const std::function<engine::Color(const AbstractSceneCell*)>& fill) {
    if (!cellMeshes || !cellColors) UpdateMesh();
    for (int i = 0; i < ChunkCountRows(); ++i) {
        for (int j = 0; j < ChunkCountColumns(); ++j) {
            const size_t index = ChunkIndex(i, j);
            auto& colors = (*cellColors)[index];
            const int r0 = i * ChunkRows, r1 = std::min(r0 + ChunkRows, row);
            const int c0 = j * ChunkColumns, c1 = std::min(c0 + ChunkColumns, column);
            size_t b = 0;
            for (int r = r0; r < r1; ++r)
                for (int c = c0; c < c1 && b + 4 <= colors.size(); ++c, b += 4)
                    std::fill_n(colors.begin() + std::ptrdiff_t(b), 4, Color32(fill(GetCell(r, c))));
            (*cellMeshes)[index]->CopyColors32(colors);
        }
    }
}

// Each call copies the whole chunk's colours to the mesh, so FillGridColor is cheaper for
// recolouring many cells. Outside the grid it only logs a warning.
void AbstractSceneGrid::SetCellColor(int r, int c, Color32 color) {
    if (!InsideOrWarn("SetCellColor", r, c)) return;
    if (ChunksMissing()) UpdateMesh();
    size_t chunk = 0, vertex = 0;
    if (!Locate(r, c, chunk, vertex)) return;
    auto& colors = (*cellColors)[chunk];
    std::fill_n(colors.begin() + std::ptrdiff_t(vertex), 4, color);
    (*cellMeshes)[chunk]->CopyColors32(colors);
}

void AbstractSceneGrid::UpdateCellHeight(int r, int c) {
    if (!InsideOrWarn("UpdateCellHeight", r, c)) return;
    if (ChunksMissing()) UpdateMesh();
    size_t chunk = 0, vertex = 0;
    const AbstractSceneCell* cell = GetCell(r, c);
    if (!cell || !Locate(r, c, chunk, vertex)) return;
    // Same corner order as Corners; another order would twist the cell.
    const float heights[4] = {cell->heightLT, cell->heightRT, cell->heightRB, cell->heightLB};
    // Only y is written, since x and z depend on the row, the column and the cell size alone.
    // Neighbours keep their own heights, so a shared corner needs a call for each cell that
    // touches it.
    for (auto* arrays : {&*cellVertices, &*outlineVertices}) {
        auto& vertices = (*arrays)[chunk];
        if (vertices.size() < vertex + 4) return;
        for (size_t k = 0; k < 4; ++k)
            vertices[vertex + k].y = heights[k];
    }
    (*cellMeshes)[chunk]->CopyVertices((*cellVertices)[chunk]);
    (*outlineMeshes)[chunk]->CopyVertices((*outlineVertices)[chunk]);
}

// The chunk arrays are not listed: they can be rebuilt from the cells whenever ChunksMissing finds
// them absent.
void AbstractSceneGrid::DeclareFields(engine::FieldList<AbstractSceneGrid>& f) {
    f.Add("row", &AbstractSceneGrid::row)
        .Add("column", &AbstractSceneGrid::column)
        .Add("cellSize", &AbstractSceneGrid::cellSize)
        .Add("baseHeight", &AbstractSceneGrid::baseHeight)
        .Add("groundMask", &AbstractSceneGrid::groundMask)
        .Add("editing", &AbstractSceneGrid::editing)
        .Add("gridRoot", &AbstractSceneGrid::gridRoot);
}

} // namespace Kalvora
