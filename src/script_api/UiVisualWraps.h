#pragma once
// The UI visuals' own classes the scripts reach: the gradient mesh effect and the grayscale
// amount. The gradient's three enumerations have no script class: their values reach a
// script only by reading its variables, and a write takes only such a value.
#include "lua/LuaState.h"

namespace Kalvora {

struct Kalvora_UIGrayscaleWrap {
    static constexpr const char* kScriptName = "UIGrayscale";
    static constexpr const char* kFullName = "Kalvora.UIGrayscale";
    static void Register(LuaState& state);
};

struct Kalvora_UIGradientWrap {
    static constexpr const char* kScriptName = "UIGradient";
    static constexpr const char* kFullName = "Kalvora.UIGradient";
    static void Register(LuaState& state);
};

} // namespace Kalvora
