#pragma once
// The renderer component and the layer table as the scripts see them.
#include "engine/math/Bounds.h"
#include "script_api/LuaBindCall.h"

namespace Kalvora {

// Bounding boxes reach the scripts as boxed values.
template <> inline constexpr bool LuaValueType<engine::Bounds> = true;

struct Kalvora_KalvoraRendererWrap {
    static constexpr const char* kScriptName = "KalvoraRenderer";
    static constexpr const char* kFullName = "Kalvora.KalvoraRenderer";
    static void Register(LuaState& state);
};

struct GameLayersWrap {
    static constexpr const char* kScriptName = "GameLayers";
    static constexpr const char* kFullName = "GameLayers";
    static void Register(LuaState& state);
};

} // namespace Kalvora
