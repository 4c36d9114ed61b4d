/*
 * Turns script functions into variable actions and declares the wrap types through which the
 * data-binding classes are registered with Lua. A script delegate goes through LuaDelegateOf,
 * which builds a keyed C++ action from it, while the type traits reuse those of Action. The wraps
 * hold their two names and a Register function that receives the Lua state.
 */
#pragma once
// Wrap classes of the screen data-binding classes: variables, their table, the bind base and
// the slider bind, and the name table.
#include "core/Scheduler.h"
#include "script_api/AssetWraps.h"
#include "script_api/LuaBindCall.h"
#include "ui/UIVariable.h"

namespace Kalvora {

// The variable events take argument-less actions: what System.Action makes is accepted.
template <> struct LuaDelegateType<UIVariableAction> {
    // Returns the same pointer as Action, so a comparison of kinds cannot tell the two types
    // apart.
    static const void* Kind() { return LuaDelegateType<Action>::Kind(); }
    static std::string& Name() { return LuaDelegateType<Action>::Name(); }
    static const std::shared_ptr<LuaDelegateBox>& Empty() { return LuaDelegateType<Action>::Empty(); }
};

template <> struct LuaDelegateOf<UIVariableAction> {
    static UIVariableAction Make(const LuaDelegate& d) {
        // An empty delegate becomes an empty action, not a callable with nothing to invoke.
        if (d.IsEmpty()) return {};
        // The lambda copies d, which keeps the delegate alive as long as the action. Lambdas
        // cannot be compared, so d.Target() serves as the key.
        return UIVariableAction::WithKey([d] { d.Invoke(); }, d.Target());
    }
};

#define KALVORA_UI_VARIABLE_WRAP(Wrap, Script, Full)                                                         \
    struct Wrap {                                                                                            \
        static constexpr const char* kScriptName = Script;                                                   \
        static constexpr const char* kFullName = Full;                                                       \
        static void Register(LuaState& state);                                                               \
    };

KALVORA_UI_VARIABLE_WRAP(Kalvora_UIVariableWrap, "UIVariable", "Kalvora.UIVariable")
KALVORA_UI_VARIABLE_WRAP(Kalvora_UIVariableTableWrap, "UIVariableTable", "Kalvora.UIVariableTable")
KALVORA_UI_VARIABLE_WRAP(Kalvora_UIVariableBindWrap, "UIVariableBind", "Kalvora.UIVariableBind")
KALVORA_UI_VARIABLE_WRAP(Kalvora_UIVariableBindSliderWrap, "UIVariableBindSlider",
                         "Kalvora.UIVariableBindSlider")
KALVORA_UI_VARIABLE_WRAP(Kalvora_UINameTableWrap, "UINameTable", "Kalvora.UINameTable")

#undef KALVORA_UI_VARIABLE_WRAP

} // namespace Kalvora
