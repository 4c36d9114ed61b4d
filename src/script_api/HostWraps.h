#pragma once
// Classes of the script host. The host library sits above this one (it runs the registry), so
// it hands their members in through a hook; without the hook each class is declared empty in
// its place.
#include "lua/LuaState.h"

namespace Kalvora {

// Registers with `members` when the host set it, else declares the class empty; `typed`
// declares the engine type that stands behind an empty class.
void RegisterHooked(LuaState& state, void (*members)(LuaState&), int kind, const char* scriptName,
                    const char* fullName, const char* base, void (*typed)(LuaState&) = nullptr);

#define KALVORA_HOOKED_WRAP(Wrap, Kind, Script, Full, Base)                                                  \
    struct Wrap {                                                                                            \
        static constexpr const char* kScriptName = Script;                                                   \
        static constexpr const char* kFullName = Full;                                                       \
        static constexpr const char* kBase = Base;                                                           \
        static inline void (*members)(LuaState&) = nullptr;                                                  \
        static void Register(LuaState& state);                                                               \
    };

KALVORA_HOOKED_WRAP(GameRootWrap, Class, "GameRoot", "GameRoot", "Engine.ScriptBehaviour")
KALVORA_HOOKED_WRAP(UtilGameWrap, Static, "UtilGame", "UtilGame", "")
KALVORA_HOOKED_WRAP(MD5Wrap, Static, "MD5", "MD5", "")
KALVORA_HOOKED_WRAP(MD52Wrap, Static, "MD52", "MD52", "")
KALVORA_HOOKED_WRAP(StringUtilWrap, Static, "StringUtil", "StringUtil", "")
KALVORA_HOOKED_WRAP(IosAuditWrap, Static, "IosAudit", "IosAudit", "")
// The engine's UI text: its members are the platform's; the host adds its extension method.
KALVORA_HOOKED_WRAP(Engine_UI_TextWrap, Class, "Text", "Engine.UI.Text", "Engine.UI.MaskableGraphic")

#undef KALVORA_HOOKED_WRAP

} // namespace Kalvora
