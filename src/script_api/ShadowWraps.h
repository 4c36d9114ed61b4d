#pragma once
// Blob shadows, occlusion items and the two scene-effect helpers as the scripts see them.
#include "render/MaterialUtilities.h"
#include "script_api/LuaBindCall.h"

namespace Kalvora {

// Occlusion items cross the script interface as boxed copies.
template <> inline constexpr bool LuaValueType<::OcclusionObject::OcclusionItme> = true;

struct Kalvora_SimpleShadowWrap {
    static constexpr const char* kScriptName = "SimpleShadow";
    static constexpr const char* kFullName = "Kalvora.SimpleShadow";
    static void Register(LuaState& state);
};

struct OcclusionObjectWrap {
    static constexpr const char* kScriptName = "OcclusionObject";
    static constexpr const char* kFullName = "OcclusionObject";
    static void Register(LuaState& state);
};

struct OcclusionObject_OcclusionItmeWrap {
    static constexpr const char* kScriptName = "OcclusionItme";
    static constexpr const char* kFullName = "OcclusionObject.OcclusionItme";
    static void Register(LuaState& state);
};

struct LimitSceneEffectsWrap {
    static constexpr const char* kScriptName = "LimitSceneEffects";
    static constexpr const char* kFullName = "LimitSceneEffects";
    static void Register(LuaState& state);
};

struct MipmapControlWrap {
    static constexpr const char* kScriptName = "MipmapControl";
    static constexpr const char* kFullName = "MipmapControl";
    static void Register(LuaState& state);
};

} // namespace Kalvora
