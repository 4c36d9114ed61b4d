/*
 * Generates five wrap structs from one macro, each holding a script name, a full name and the
 * declaration of a Register function that takes the Lua state.
 */
#pragma once
// Wrap classes of the UI screen loaders, the raw-image loaders and the raw-image size table.
#include "script_api/LuaBindCall.h"

namespace Kalvora {

// Both names are static constants, so registration code can read them from the type alone. The
// full name may carry a namespace that the script name lacks, as "Kalvora.LoadRawImage" does for
// "LoadRawImage".
#define KALVORA_LOADER_WRAP(Wrap, Script, Full)                                                              \
    struct Wrap {                                                                                            \
        static constexpr const char* kScriptName = Script;                                                   \
        static constexpr const char* kFullName = Full;                                                       \
        static void Register(LuaState& state);                                                               \
    };

KALVORA_LOADER_WRAP(UIPrefabLoaderWrap, "UIPrefabLoader", "UIPrefabLoader")
KALVORA_LOADER_WRAP(UIPrefabLoaderAsyncWrap, "UIPrefabLoaderAsync", "UIPrefabLoaderAsync")
KALVORA_LOADER_WRAP(RawImageOrignalSizeCfgWrap, "RawImageOrignalSizeCfg", "RawImageOrignalSizeCfg")
KALVORA_LOADER_WRAP(Kalvora_LoadRawImageWrap, "LoadRawImage", "Kalvora.LoadRawImage")
KALVORA_LOADER_WRAP(Kalvora_LoadRawImageURLWrap, "LoadRawImageURL", "Kalvora.LoadRawImageURL")

#undef KALVORA_LOADER_WRAP

} // namespace Kalvora
