/*
 * Registers the classes whose members the script host supplies. Every Register here passes its
 * wrap's names and hook pointer to RegisterHooked, which takes the first route available: the
 * hook, a typed declaration, or a declaration by name alone. The hook is read at the moment of the
 * call, so it must be set before Register runs.
 */
#include "script_api/HostWraps.h"

#include "engine/ui/Text.h"
#include "script_api/LuaBindCall.h"

namespace Kalvora {

void RegisterHooked(LuaState& state, void (*members)(LuaState&), int kind, const char* scriptName,
                    const char* fullName, const char* base, void (*typed)(LuaState&)) {
    // A hook replaces the whole registration. Nothing has been opened at this point, so the hook
    // must begin and end the class itself.
    if (members) {
        members(state);
        return;
    }
    if (typed) {
        typed(state);
        return;
    }
    // The kind arrives as an int because the header includes only LuaState.h; the cast restores
    // the enumerator that the macro below converted.
    LuaDeclare(state, static_cast<LuaBindKind>(kind), scriptName, fullName, base);
}

#define KALVORA_HOOKED_REGISTER(Wrap, Kind, Typed)                                                           \
    void Wrap::Register(LuaState& state) {                                                                   \
        RegisterHooked(state, members, static_cast<int>(LuaBindKind::Kind), kScriptName, kFullName, kBase,   \
                       Typed);                                                                               \
    }

namespace {
// Opening and closing the class at once adds no members, but ties the script name to engine::Text
// and its base type.
void DeclareText(LuaState& state) {
    LuaBeginClass<engine::Text, engine::MaskableGraphic>(
        state, Engine_UI_TextWrap::kScriptName, Engine_UI_TextWrap::kFullName, Engine_UI_TextWrap::kBase);
    LuaBind::EndClass(state);
}
} // namespace

KALVORA_HOOKED_REGISTER(GameRootWrap, Class, nullptr)
KALVORA_HOOKED_REGISTER(UtilGameWrap, Static, nullptr)
KALVORA_HOOKED_REGISTER(MD5Wrap, Static, nullptr)
KALVORA_HOOKED_REGISTER(MD52Wrap, Static, nullptr)
KALVORA_HOOKED_REGISTER(StringUtilWrap, Static, nullptr)
KALVORA_HOOKED_REGISTER(IosAuditWrap, Static, nullptr)
KALVORA_HOOKED_REGISTER(Engine_UI_TextWrap, Class, &DeclareText)

#undef KALVORA_HOOKED_REGISTER

} // namespace Kalvora
