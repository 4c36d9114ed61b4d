#pragma once
// The grid path finder and its cell-type enumeration as the scripts see them.
#include "actors/GridFindWay.h"
#include "script_api/LuaBindCall.h"

namespace Kalvora {

struct GridFindWayWrap {
    static constexpr const char* kScriptName = "GridFindWay";
    static constexpr const char* kFullName = "GridFindWay";
    static void Register(LuaState& state);
};

struct GridCellTypeWrap {
    static constexpr const char* kScriptName = "GridCellType";
    static constexpr const char* kFullName = "GridCellType";
    static void Register(LuaState& state);
};

} // namespace Kalvora
