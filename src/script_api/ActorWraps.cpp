/*
 * Registers the effect control class with the script state, with the engine's behaviour class as
 * its base. Playback calls and properties go to the C++ members without wrappers in between. The
 * two events take script functions, which the LuaDelegateOf specialization turns into effect
 * callbacks first. The class stays open from LuaBeginClass to EndClass, so each binding has to
 * stand between the two.
 */
#include "script_api/ActorWraps.h"

#include "actors/EffectControl.h"

namespace Kalvora {

// A script function as an effect callback, keyed by its identity so that -= finds it again.
template <> struct LuaDelegateOf<EffectCallback> {
    static EffectCallback Make(const LuaDelegate& d) {
        // A delegate without a target gives a default-constructed callback. Otherwise the lambda
        // holds its own copy of d, and the target goes along as the key, since two lambdas cannot
        // be compared.
        if (!d.Target()) return {};
        return EffectCallback([d] { d.Invoke(); }, d.Target());
    }
};

void Kalvora_EffectControlWrap::Register(LuaState& s) {
    LuaBeginClass<EffectControl, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "Play", LuaMethod<&EffectControl::Play>);
    LuaBind::Function(s, "Pause", LuaMethod<&EffectControl::Pause>);
    LuaBind::Function(s, "Resume", LuaMethod<&EffectControl::Resume>);
    LuaBind::Function(s, "Stop", LuaMethod<&EffectControl::Stop>);
    LuaBind::Function(s, "Reset", LuaMethod<&EffectControl::Reset>);
    LuaBind::Function(s, "__eq", LuaEq<EffectControl>);
    LuaBind::Function(s, "__tostring", LuaToString<EffectControl>);
    LuaBind::Variable(s, "IsNoScalable", LuaGetter<&EffectControl::IsNoScalable>, nullptr);
    LuaBind::Variable(s, "IsLooping", LuaGetter<&EffectControl::IsLooping>, nullptr);
    LuaBind::Variable(s, "IsPaused", LuaGetter<&EffectControl::IsPaused>, nullptr);
    LuaBind::Variable(s, "IsStopped", LuaGetter<&EffectControl::IsStopped>, nullptr);
    LuaBind::Variable(s, "Duration", LuaGetter<&EffectControl::Duration>, nullptr);
    LuaBind::Variable(s, "Fadeout", LuaGetter<&EffectControl::Fadeout>, nullptr);
    // The one plain property with a setter.
    LuaBind::Variable(s, "PlaybackSpeed", LuaGetter<&EffectControl::PlaybackSpeed>,
                      LuaSetter<&EffectControl::SetPlaybackSpeed>);
    LuaBind::Variable(s, "FadeoutEvent", LuaEventGetter<&EffectControl::FadeoutEvent>,
                      LuaEventSetter<&EffectControl::FadeoutEvent>);
    LuaBind::Variable(s, "FinishEvent", LuaEventGetter<&EffectControl::FinishEvent>,
                      LuaEventSetter<&EffectControl::FinishEvent>);
    LuaBind::EndClass(s);
}

} // namespace Kalvora
