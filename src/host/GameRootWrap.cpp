// The script surface of the application root.
#include "host/GameRoot.h"
#include "script_api/HostWraps.h"
#include "script_api/LuaBindCall.h"

namespace Kalvora {

namespace {
// The C++ method has no default argument, so this gives scripts the form without one; it means
// false.
void ReduceMemory0(GameRoot& root) {
    root.ReduceMemory(false);
}
void ReduceMemory1(GameRoot& root, bool isClearAllPool) {
    root.ReduceMemory(isClearAllPool);
}
GameRoot* RootInstance() {
    return GameRoot::Instance();
}

// Called with the state while the bindings are made. The class opening and EndClass bracket the
// member entries, so new members belong between them.
void RegisterGameRoot(LuaState& s) {
    using W = GameRootWrap;
    LuaBeginClass<GameRoot, engine::Behaviour>(s, W::kScriptName, W::kFullName, W::kBase);
    LuaBind::Function(s, "Restart", LuaMethod<&GameRoot::Restart>);
    LuaBind::Function(s, "PruneLuaBundles", LuaMethod<&GameRoot::PruneLuaBundles>);
    LuaBind::Function(s, "SetCrashReportUserID", LuaMethod<&GameRoot::SetCrashReportUserID>);
    LuaBind::Function(s, "SetCrashReportSceneID", LuaMethod<&GameRoot::SetCrashReportSceneID>);
    LuaBind::Function(s, "LimitScreenResolution", LuaMethod<&GameRoot::LimitScreenResolution>);
    LuaBind::Function(s, "ReduceMemory", LuaOverloads<M<&ReduceMemory0>, M<&ReduceMemory1>>);
    LuaBind::Function(s, "__eq", LuaEq<GameRoot>);
    LuaBind::Function(s, "__tostring", LuaToString<GameRoot>);
    // No setter is given, so scripts can only read it; the getter returns null while no root
    // lives.
    LuaBind::StaticVariable(s, "Instance", LuaStaticGetter<&RootInstance>, nullptr);
    LuaBind::EndClass(s);
}
} // namespace

// Stores a function pointer and registers nothing yet, so it has to run before LuaBinder::Bind.
void InstallGameRootSurface() {
    GameRootWrap::members = &RegisterGameRoot;
}

} // namespace Kalvora
