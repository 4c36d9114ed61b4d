/*
 * Declares one struct for each engine or tween class that scripts can see, carrying its script
 * name, its dotted full name and a static Register that adds the class to a LuaState. The structs
 * hold no state of their own. One macro writes them all and is undefined at the end, so it does
 * not reach files that include this header.
 */
#pragma once
// Binding classes of the engine layer's classes, with the members our engine offers.
#include "script_api/LuaBindCall.h"

namespace Kalvora {

// The macro supplies the closing semicolon, so its uses carry none. The Engine_TimeWrap line, for
// example, yields a struct with kScriptName "Time" and kFullName "Engine.Time". Register is only
// declared by it, so a new entry also needs a definition before anything can call it.
#define KALVORA_ENGINE_WRAP(Wrap, Script, Full)                                                              \
    struct Wrap {                                                                                            \
        static constexpr const char* kScriptName = Script;                                                   \
        static constexpr const char* kFullName = Full;                                                       \
        static void Register(LuaState& state);                                                               \
    };

// In these entries the script name is the last part of the full name, as "Tween" is of
// "Tweens.Tweening.Tween".
KALVORA_ENGINE_WRAP(Kalvora_LuaDebugLogWrap, "LuaDebugLog", "Kalvora.LuaDebugLog")
KALVORA_ENGINE_WRAP(Engine_GameObjectWrap, "GameObject", "Engine.GameObject")
KALVORA_ENGINE_WRAP(Engine_ComponentWrap, "Component", "Engine.Component")
KALVORA_ENGINE_WRAP(Engine_BehaviourWrap, "Behaviour", "Engine.Behaviour")
KALVORA_ENGINE_WRAP(Engine_ScriptableObjectWrap, "ScriptableObject", "Engine.ScriptableObject")
KALVORA_ENGINE_WRAP(Engine_TransformWrap, "Transform", "Engine.Transform")
KALVORA_ENGINE_WRAP(Engine_PlayerPrefsWrap, "PlayerPrefs", "Engine.PlayerPrefs")
KALVORA_ENGINE_WRAP(Engine_DebugWrap, "Debug", "Engine.Debug")
KALVORA_ENGINE_WRAP(Engine_RectWrap, "Rect", "Engine.Rect")
KALVORA_ENGINE_WRAP(Engine_ApplicationWrap, "Application", "Engine.Application")
KALVORA_ENGINE_WRAP(Engine_TimeWrap, "Time", "Engine.Time")
KALVORA_ENGINE_WRAP(Engine_ScreenWrap, "Screen", "Engine.Screen")
KALVORA_ENGINE_WRAP(Engine_LogTypeWrap, "LogType", "Engine.LogType")
KALVORA_ENGINE_WRAP(Engine_HideFlagsWrap, "HideFlags", "Engine.HideFlags")

KALVORA_ENGINE_WRAP(Tweens_Tweening_TweenWrap, "Tween", "Tweens.Tweening.Tween")

#undef KALVORA_ENGINE_WRAP

} // namespace Kalvora
