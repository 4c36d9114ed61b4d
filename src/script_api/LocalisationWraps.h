#pragma once
// The localisation library and the rich text group as the scripts see them.
#include "lua/LuaState.h"

namespace Kalvora {

struct RichTextGroupWrap {
    static constexpr const char* kScriptName = "RichTextGroup";
    static constexpr const char* kFullName = "RichTextGroup";
    static void Register(LuaState& state);
};

struct Kalvora_I18NWrap {
    static constexpr const char* kScriptName = "I18N";
    static constexpr const char* kFullName = "Kalvora.I18N";
    static void Register(LuaState& state);
};

} // namespace Kalvora
