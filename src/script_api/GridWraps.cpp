/*
 * Exposes the grid path finder and its cell types to Lua. Free functions take the grid as their
 * first parameter and forward to its methods, and Register ties each of them to a script name.
 * Results that the C++ methods return through references travel in LuaOut objects, whose value
 * member is handed to the method to be written. Where the script may leave out ignoreHighArea, two
 * functions of different length are bound under one name. The path stays in the grid object, so a
 * script calls FindWay first and then reads the points from the same object.
 */
#include "script_api/GridWraps.h"

#include <string>

namespace Kalvora {

namespace {

using G = GridFindWay;
using Out = LuaOut<int32_t>;

// Forms with the receiver first; the shorter ones pass ignoreHighArea false.
void LoadData(G& g, int32_t width, int32_t height, std::string mask) {
    // The wrapper owns its copy of mask for the length of the call.
    g.LoadData(width, height, mask);
}
bool FindWay(G& g, int32_t sx, int32_t sy, int32_t ex, int32_t ey, bool ignoreHighArea) {
    // Just a bool comes back; the route itself is read afterwards with GetPathLenth and
    // GetPathPoint.
    return g.FindWay(sx, sy, ex, ey, ignoreHighArea);
}
void GenerateInflexPoints(G& g, int32_t range) {
    g.GenerateInflexPoints(range);
}
int32_t GetPathLenth(G& g) {
    return g.GetPathLenth();
}
void GetPathPoint(G& g, int32_t index, Out& x, Out& y) {
    // The method writes into x.value and y.value by reference, so the LuaOut objects must outlive
    // this call; the binding owns them.
    g.GetPathPoint(index, x.value, y.value);
}
bool IsBlock2(G& g, int32_t x, int32_t y) {
    // The digit in names such as IsBlock2 and IsBlock3 counts the parameters after the receiver,
    // outs included. Overloaded C++ names could not be passed as template arguments without a
    // cast, hence the distinct ones.
    return g.IsBlock(x, y, false);
}
bool IsBlock3(G& g, int32_t x, int32_t y, bool ignoreHighArea) {
    return g.IsBlock(x, y, ignoreHighArea);
}
// One template serves the queries that take a cell and answer with a bool. The method pointer is a
// template argument, so each query gets a function of its own that LuaMethod can bind. A method
// with another signature, such as the three-argument IsBlock, does not fit and needs its own
// wrapper.
template <bool (G::*Query)(int, int) const> bool CellQuery(G& g, int32_t x, int32_t y) {
    return (g.*Query)(x, y);
}
void GetTargetXY(G& g, int32_t x, int32_t y, int32_t ex, int32_t ey, int32_t range, Out& tx, Out& ty,
                 Out& tr) {
    // Three outs are filled here: the target cell in tx and ty, and a third number in tr.
    g.GetTargetXY(x, y, ex, ey, range, tx.value, ty.value, tr.value);
}
void GetLineEndXY7(G& g, int32_t x, int32_t y, int32_t ex, int32_t ey, int32_t cellType, Out& tx, Out& ty) {
    // Seven parameters follow the receiver: four coordinates, cellType and two outs. The missing
    // flag is passed as false.
    g.GetLineEndXY(x, y, ex, ey, cellType, tx.value, ty.value, false);
}
void GetLineEndXY8(G& g, int32_t x, int32_t y, int32_t ex, int32_t ey, int32_t cellType, Out& tx, Out& ty,
                   bool ignoreHighArea) {
    // The flag comes after the outs, in the same order as in the C++ method. Moving it would
    // change the argument positions that scripts rely on.
    g.GetLineEndXY(x, y, ex, ey, cellType, tx.value, ty.value, ignoreHighArea);
}
void GetLineEndXY2_6(G& g, int32_t x, int32_t y, int32_t ex, int32_t ey, Out& tx, Out& ty) {
    // This variant takes no cellType, so its short form has six parameters and its long form
    // seven.
    g.GetLineEndXY2(x, y, ex, ey, tx.value, ty.value, false);
}
void GetLineEndXY2_7(G& g, int32_t x, int32_t y, int32_t ex, int32_t ey, Out& tx, Out& ty,
                     bool ignoreHighArea) {
    g.GetLineEndXY2(x, y, ex, ey, tx.value, ty.value, ignoreHighArea);
}
bool IsWayLine4(G& g, int32_t x, int32_t y, int32_t ex, int32_t ey) {
    return g.IsWayLine(x, y, ex, ey, false);
}
bool IsWayLine5(G& g, int32_t x, int32_t y, int32_t ex, int32_t ey, bool ignoreHighArea) {
    return g.IsWayLine(x, y, ex, ey, ignoreHighArea);
}
void SetBlock(G& g, int32_t x, int32_t y) {
    g.SetBlock(x, y);
}
void RevertBlock(G& g, int32_t x, int32_t y) {
    g.RevertBlock(x, y);
}
void FindNearestValidPoint(G& g, int32_t x, int32_t y, int32_t range, Out& ox, Out& oy) {
    // No success flag is returned, so the two outs are all that a script receives.
    g.FindNearestValidPoint(x, y, range, ox.value, oy.value);
}
int32_t Width(G& g) {
    return g.Width();
}
int32_t Height(G& g) {
    return g.Height();
}

} // namespace

void GridFindWayWrap::Register(LuaState& s) {
    // The grid has no script base, so the base name is empty and no base type is given.
    LuaBeginClass<G>(s, kScriptName, kFullName, "");
    LuaBind::Function(s, "LoadData", LuaMethod<&LoadData>);
    LuaBind::Function(s, "FindWay", LuaMethod<&FindWay>);
    LuaBind::Function(s, "GenerateInflexPoints", LuaMethod<&GenerateInflexPoints>);
    LuaBind::Function(s, "GetPathLenth", LuaMethod<&GetPathLenth>);
    LuaBind::Function(s, "GetPathPoint", LuaMethod<&GetPathPoint>);
    LuaBind::Function(s, "IsWaterWay", LuaMethod<&CellQuery<&G::IsWaterWay>>);
    // Both forms share one script name, and the arguments of the call decide between them:
    // IsBlock(x, y) fits the first, IsBlock(x, y, true) the second.
    LuaBind::Function(s, "IsBlock", LuaOverloads<M<&IsBlock2>, M<&IsBlock3>>);
    LuaBind::Function(s, "IsInSafeArea", LuaMethod<&CellQuery<&G::IsInSafeArea>>);
    LuaBind::Function(s, "IsTunnelArea", LuaMethod<&CellQuery<&G::IsTunnelArea>>);
    LuaBind::Function(s, "IsBorder", LuaMethod<&CellQuery<&G::IsBorder>>);
    LuaBind::Function(s, "IsHighArea", LuaMethod<&CellQuery<&G::IsHighArea>>);
    LuaBind::Function(s, "GetTargetXY", LuaMethod<&GetTargetXY>);
    LuaBind::Function(s, "GetLineEndXY", LuaOverloads<M<&GetLineEndXY7>, M<&GetLineEndXY8>>);
    LuaBind::Function(s, "GetLineEndXY2", LuaOverloads<M<&GetLineEndXY2_6>, M<&GetLineEndXY2_7>>);
    LuaBind::Function(s, "IsWayLine", LuaOverloads<M<&IsWayLine4>, M<&IsWayLine5>>);
    LuaBind::Function(s, "SetBlock", LuaMethod<&SetBlock>);
    LuaBind::Function(s, "RevertBlock", LuaMethod<&RevertBlock>);
    LuaBind::Function(s, "IsBlockFindWay", LuaMethod<&CellQuery<&G::IsBlockFindWay>>);
    LuaBind::Function(s, "IsFishing", LuaMethod<&CellQuery<&G::IsFishing>>);
    LuaBind::Function(s, "FindNearestValidPoint", LuaMethod<&FindNearestValidPoint>);
    // New is the constructor entry and takes two integers.
    LuaBind::Function(s, "New", LuaCtor<S<&LuaNew<G, int32_t, int32_t>::Make>>);
    LuaBind::Function(s, "__tostring", LuaToString<G>);
    // With nullptr in place of a setter, Width and Height are read-only for scripts.
    LuaBind::Variable(s, "Width", LuaGetter<&Width>, nullptr);
    LuaBind::Variable(s, "Height", LuaGetter<&Height>, nullptr);
    LuaBind::EndClass(s);
}

void GridCellTypeWrap::Register(LuaState& s) {
    // The values come from the C++ enumerators, so renumbering GridCellType needs no edit here,
    // but a new enumerator stays unknown to scripts until it is added to this list.
    LuaRegisterEnum<GridCellType>(s, kScriptName, kFullName,
                                  {{"Obstacle", GridCellType::Obstacle},
                                   {"Way", GridCellType::Way},
                                   {"Safe", GridCellType::Safe},
                                   {"ObstacleWay", GridCellType::ObstacleWay},
                                   {"Water", GridCellType::Water},
                                   {"Road", GridCellType::Road},
                                   {"Fishing", GridCellType::Fishing},
                                   {"Tunnel", GridCellType::Tunnel},
                                   {"Border", GridCellType::Border},
                                   {"HighArea", GridCellType::HighArea}});
}

} // namespace Kalvora
