/*
 * Binds the two frame-rate components to Lua and teaches the binding how to turn a script function
 * into an FPSListener. That conversion serves FPSSampler's FPSEvent, where scripts add and remove
 * listeners.
 */
#include "script_api/DiagnosticsWraps.h"

#include "diagnostics/AppFrameRate.h"
#include "script_api/LuaBindCall.h"

namespace Kalvora {

// A listener made from a script function keeps the function's target as its key, so the
// remove request of the same function finds it.
template <> struct LuaDelegateOf<FPSListener> {
    // An empty delegate gives an empty listener with neither callable nor key. Otherwise the
    // lambda captures d by value, because the parameter is just a reference and the listener may
    // be called long after Make returns.
    static FPSListener Make(const LuaDelegate& d) {
        if (d.IsEmpty()) return {};
        return FPSListener{[d](int fps) { d.Invoke(fps); }, d.Target()};
    }
};

void ShowFPSWrap::Register(LuaState& s) {
    // The C++ base is engine::Behaviour, but the script-side parent is named separately as
    // Engine.ScriptBehaviour; the compiler cannot check that string.
    LuaBeginClass<::ShowFPS, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "SetSwich", LuaStatic<&::ShowFPS::SetSwich>);
    LuaBind::Function(s, "__eq", LuaEq<::ShowFPS>);
    LuaBind::Function(s, "__tostring", LuaToString<::ShowFPS>);
    LuaBind::Variable(s, "fpsMeasuringDelta", LuaGetter<&::ShowFPS::fpsMeasuringDelta>,
                      LuaSetter<&::ShowFPS::fpsMeasuringDelta>);
    // The text goes through methods, whereas fpsMeasuringDelta is read and written directly as a
    // data member.
    LuaBind::Variable(s, "text", LuaGetter<&::ShowFPS::Text>, LuaSetter<&::ShowFPS::SetText>);
    LuaBind::EndClass(s);
}

void FPSSamplerWrap::Register(LuaState& s) {
    LuaBeginClass<::FPSSampler, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "__eq", LuaEq<::FPSSampler>);
    LuaBind::Function(s, "__tostring", LuaToString<::FPSSampler>);
    LuaBind::Variable(s, "SamplePeriod", LuaGetter<&::FPSSampler::SamplePeriod>,
                      LuaSetter<&::FPSSampler::SetSamplePeriod>);
    LuaBind::Variable(s, "ThresholdDeltaTime", LuaGetter<&::FPSSampler::ThresholdDeltaTime>,
                      LuaSetter<&::FPSSampler::SetThresholdDeltaTime>);
    LuaBind::Variable(s, "FPSEvent", LuaEventGetter<&::FPSSampler::FPSEvent>,
                      LuaEventSetter<&::FPSSampler::FPSEvent>);
    LuaBind::EndClass(s);
}

} // namespace Kalvora
