/*
 * Defines one small struct for each class that scripts can name but not yet use in full, giving
 * all of them the same Register function so they can be registered like fully bound classes. Two
 * macros do the work: one ties an existing engine type to its script class, and the other declares
 * a class by name and kind alone. The structs only describe classes; nothing is registered until
 * Register is called with a state. The script names and base names are plain text, so a misspelt
 * base still compiles and has to be checked by eye.
 */
#pragma once
// Binding classes of the script-visible classes whose members are not bound yet: each keeps
// its place in the registration order with its script name, full name and base, and no
// members. A subsystem binding its class replaces the line with a Wrap of its own.
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/Selectable.h"
#include "script_api/LuaBindCall.h"

// The same for a class whose engine type exists: the declaration ties the type to its script
// class, so arguments of that type are checked and its objects pushed as that class.
#define KALVORA_DECLARED_TYPED_WRAP(Wrap, Script, Full, Base, Type, TypeBase)                                \
    struct Wrap {                                                                                            \
        static constexpr const char* kScriptName = Script;                                                   \
        static constexpr const char* kFullName = Full;                                                       \
        static void Register(::Kalvora::LuaState& state) {                                                   \
            ::Kalvora::LuaBeginClass<Type, TypeBase>(state, Script, Full, Base);                             \
            ::Kalvora::LuaBind::EndClass(state);                                                             \
        }                                                                                                    \
    };

// For classes with no C++ type to tie to: only the names and the kind reach the binding layer, so
// unlike the typed form it sets up no link for checking arguments or pushing objects. The Kind
// argument is pasted as a member of LuaBindKind and must be written bare, as Class, ValueType,
// Static or Enum. Names are written from the global namespace, so the macro does not depend on
// where it is used. Once a class has a Wrap struct of its own, its line here must go, because two
// definitions of one struct in a namespace do not compile together.
#define KALVORA_DECLARED_WRAP(Wrap, Kind, Script, Full, Base)                                                \
    struct Wrap {                                                                                            \
        static constexpr const char* kScriptName = Script;                                                   \
        static constexpr const char* kFullName = Full;                                                       \
        static void Register(::Kalvora::LuaState& state) {                                                   \
            ::Kalvora::LuaDeclare(state, ::Kalvora::LuaBindKind::Kind, Script, Full, Base);                  \
        }                                                                                                    \
    };

namespace Kalvora {

// Line order here only defines structs and need not put bases first: HorizontalLayoutGroup stands
// before the HorizontalOrVerticalLayoutGroup it names as base. For nested types the script name is
// the last part of the full name, so Engine.RectTransform.Edge becomes Edge. An empty base means
// none. In typed lines the script base and the C++ base are separate and may differ: UIBehaviour
// extends Engine.ScriptBehaviour for scripts but engine::Behaviour in C++, and BaseEventData
// passes void because its script base, AbstractEventData, is declared by name alone. When a base
// changes, both must be checked.
KALVORA_DECLARED_WRAP(TouchGesturesWrap, Class, "TouchGestures", "TouchGestures", "Engine.ScriptBehaviour")
KALVORA_DECLARED_WRAP(GestureWrap, Class, "Gesture", "Gesture", "Gestures.Touch.BaseFinger")
KALVORA_DECLARED_WRAP(Engine_ScriptBehaviourWrap, Class, "ScriptBehaviour", "Engine.ScriptBehaviour",
                      "Engine.Behaviour")
KALVORA_DECLARED_TYPED_WRAP(Engine_RectTransformWrap, "RectTransform", "Engine.RectTransform",
                            "Engine.Transform", engine::RectTransform, engine::Transform)
KALVORA_DECLARED_TYPED_WRAP(Engine_CanvasWrap, "Canvas", "Engine.Canvas", "Engine.Behaviour", engine::Canvas,
                            engine::Behaviour)
KALVORA_DECLARED_TYPED_WRAP(Engine_CameraWrap, "Camera", "Engine.Camera", "Engine.Behaviour", engine::Camera,
                            engine::Behaviour)
KALVORA_DECLARED_WRAP(Engine_LightWrap, Class, "Light", "Engine.Light", "Engine.Behaviour")
KALVORA_DECLARED_WRAP(Engine_MaterialWrap, Class, "Material", "Engine.Material", "")
KALVORA_DECLARED_WRAP(Engine_ShaderWrap, Class, "Shader", "Engine.Shader", "")
KALVORA_DECLARED_WRAP(Engine_ShaderVariantCollectionWrap, Class, "ShaderVariantCollection",
                      "Engine.ShaderVariantCollection", "")
KALVORA_DECLARED_WRAP(Engine_TextureWrap, Class, "Texture", "Engine.Texture", "")
KALVORA_DECLARED_WRAP(Engine_Texture2DWrap, Class, "Texture2D", "Engine.Texture2D", "Engine.Texture")
KALVORA_DECLARED_WRAP(Engine_RendererWrap, Class, "Renderer", "Engine.Renderer", "Engine.Component")
KALVORA_DECLARED_WRAP(Engine_LineRendererWrap, Class, "LineRenderer", "Engine.LineRenderer",
                      "Engine.Renderer")
KALVORA_DECLARED_WRAP(Engine_TrailRendererWrap, Class, "TrailRenderer", "Engine.TrailRenderer",
                      "Engine.Renderer")
KALVORA_DECLARED_WRAP(Engine_SkinnedMeshRendererWrap, Class, "SkinnedMeshRenderer",
                      "Engine.SkinnedMeshRenderer", "Engine.Renderer")
KALVORA_DECLARED_WRAP(Engine_TextMeshWrap, Class, "TextMesh", "Engine.TextMesh", "Engine.Component")
KALVORA_DECLARED_WRAP(Engine_AudioSourceWrap, Class, "AudioSource", "Engine.AudioSource", "Engine.Behaviour")
KALVORA_DECLARED_WRAP(Engine_AudioClipWrap, Class, "AudioClip", "Engine.AudioClip", "")
KALVORA_DECLARED_WRAP(Engine_ParticleSystemWrap, Class, "ParticleSystem", "Engine.ParticleSystem",
                      "Engine.Component")
KALVORA_DECLARED_WRAP(Engine_AnimatorWrap, Class, "Animator", "Engine.Animator", "Engine.Behaviour")
KALVORA_DECLARED_WRAP(Engine_ColliderWrap, Class, "Collider", "Engine.Collider", "Engine.Component")
KALVORA_DECLARED_WRAP(Engine_AssetBundleManifestWrap, Class, "AssetBundleManifest",
                      "Engine.AssetBundleManifest", "")
KALVORA_DECLARED_WRAP(Engine_AsyncOperationWrap, Class, "AsyncOperation", "Engine.AsyncOperation", "")
KALVORA_DECLARED_WRAP(Engine_WebRequestWrap, Class, "WebRequest", "Engine.WebRequest", "")
KALVORA_DECLARED_WRAP(Engine_SystemInfoWrap, Class, "SystemInfo", "Engine.SystemInfo", "")
KALVORA_DECLARED_WRAP(Engine_StaticBatchingUtilityWrap, Class, "StaticBatchingUtility",
                      "Engine.StaticBatchingUtility", "")
KALVORA_DECLARED_WRAP(Engine_TrackedReferenceWrap, Class, "TrackedReference", "Engine.TrackedReference", "")
KALVORA_DECLARED_WRAP(Engine_RectTransformUtilityWrap, Class, "RectTransformUtility",
                      "Engine.RectTransformUtility", "")
KALVORA_DECLARED_WRAP(Engine_AnimatorStateInfoWrap, ValueType, "AnimatorStateInfo",
                      "Engine.AnimatorStateInfo", "")
KALVORA_DECLARED_WRAP(Engine_PhysicsWrap, Static, "Physics", "Engine.Physics", "")
KALVORA_DECLARED_WRAP(Engine_SleepTimeoutWrap, Static, "SleepTimeout", "Engine.SleepTimeout", "")
KALVORA_DECLARED_WRAP(Engine_InputWrap, Static, "Input", "Engine.Input", "")
KALVORA_DECLARED_WRAP(Engine_QualitySettingsWrap, Static, "QualitySettings", "Engine.QualitySettings", "")
KALVORA_DECLARED_WRAP(Engine_RenderSettingsWrap, Static, "RenderSettings", "Engine.RenderSettings", "")
KALVORA_DECLARED_WRAP(Engine_ResourcesWrap, Static, "Resources", "Engine.Resources", "")
KALVORA_DECLARED_WRAP(Engine_KeyCodeWrap, Enum, "KeyCode", "Engine.KeyCode", "")
KALVORA_DECLARED_WRAP(Engine_TouchPhaseWrap, Enum, "TouchPhase", "Engine.TouchPhase", "")
KALVORA_DECLARED_WRAP(Engine_SpaceWrap, Enum, "Space", "Engine.Space", "")
KALVORA_DECLARED_WRAP(Engine_RuntimePlatformWrap, Enum, "RuntimePlatform", "Engine.RuntimePlatform", "")
KALVORA_DECLARED_WRAP(Engine_FilterModeWrap, Enum, "FilterMode", "Engine.FilterMode", "")
KALVORA_DECLARED_WRAP(Engine_TextureFormatWrap, Enum, "TextureFormat", "Engine.TextureFormat", "")
KALVORA_DECLARED_WRAP(Engine_CameraClearFlagsWrap, Enum, "CameraClearFlags", "Engine.CameraClearFlags", "")
KALVORA_DECLARED_WRAP(Engine_LightTypeWrap, Enum, "LightType", "Engine.LightType", "")
KALVORA_DECLARED_WRAP(Engine_ForceModeWrap, Enum, "ForceMode", "Engine.ForceMode", "")
KALVORA_DECLARED_WRAP(Engine_NetworkReachabilityWrap, Enum, "NetworkReachability",
                      "Engine.NetworkReachability", "")
KALVORA_DECLARED_WRAP(Engine_TextAnchorWrap, Enum, "TextAnchor", "Engine.TextAnchor", "")
KALVORA_DECLARED_WRAP(Engine_RectTransform_EdgeWrap, Enum, "Edge", "Engine.RectTransform.Edge", "")
KALVORA_DECLARED_WRAP(Engine_UI_GridLayoutGroupWrap, Class, "GridLayoutGroup", "Engine.UI.GridLayoutGroup",
                      "Engine.UI.LayoutGroup")
KALVORA_DECLARED_WRAP(Engine_UI_HorizontalLayoutGroupWrap, Class, "HorizontalLayoutGroup",
                      "Engine.UI.HorizontalLayoutGroup", "Engine.UI.HorizontalOrVerticalLayoutGroup")
KALVORA_DECLARED_WRAP(Engine_UI_HorizontalOrVerticalLayoutGroupWrap, Class, "HorizontalOrVerticalLayoutGroup",
                      "Engine.UI.HorizontalOrVerticalLayoutGroup", "Engine.UI.LayoutGroup")
KALVORA_DECLARED_WRAP(Engine_UI_LayoutGroupWrap, Class, "LayoutGroup", "Engine.UI.LayoutGroup",
                      "Engine.EventSystems.UIBehaviour")
KALVORA_DECLARED_WRAP(Engine_UI_LayoutElementWrap, Class, "LayoutElement", "Engine.UI.LayoutElement",
                      "Engine.EventSystems.UIBehaviour")
KALVORA_DECLARED_WRAP(Engine_UI_LayoutRebuilderWrap, Class, "LayoutRebuilder", "Engine.UI.LayoutRebuilder",
                      "")
KALVORA_DECLARED_TYPED_WRAP(Engine_UI_CanvasScalerWrap, "CanvasScaler", "Engine.UI.CanvasScaler",
                            "Engine.EventSystems.UIBehaviour", engine::CanvasScaler, engine::UIBehaviour)
KALVORA_DECLARED_TYPED_WRAP(Engine_UI_SelectableWrap, "Selectable", "Engine.UI.Selectable",
                            "Engine.EventSystems.UIBehaviour", engine::Selectable, engine::UIBehaviour)
KALVORA_DECLARED_TYPED_WRAP(Engine_UI_GraphicWrap, "Graphic", "Engine.UI.Graphic",
                            "Engine.EventSystems.UIBehaviour", engine::Graphic, engine::UIBehaviour)
KALVORA_DECLARED_TYPED_WRAP(Engine_UI_MaskableGraphicWrap, "MaskableGraphic", "Engine.UI.MaskableGraphic",
                            "Engine.UI.Graphic", engine::MaskableGraphic, engine::Graphic)
KALVORA_DECLARED_WRAP(Engine_UI_ToggleGroupWrap, Class, "ToggleGroup", "Engine.UI.ToggleGroup",
                      "Engine.EventSystems.UIBehaviour")
KALVORA_DECLARED_TYPED_WRAP(Engine_UI_RawImageWrap, "RawImage", "Engine.UI.RawImage",
                            "Engine.UI.MaskableGraphic", engine::RawImage, engine::MaskableGraphic)
KALVORA_DECLARED_TYPED_WRAP(Engine_UI_OutlineWrap, "Outline", "Engine.UI.Outline", "Engine.UI.Shadow",
                            engine::Outline, engine::Shadow)
KALVORA_DECLARED_TYPED_WRAP(Engine_UI_ShadowWrap, "Shadow", "Engine.UI.Shadow", "Engine.UI.BaseMeshEffect",
                            engine::Shadow, engine::BaseMeshEffect)
KALVORA_DECLARED_TYPED_WRAP(Engine_UI_BaseMeshEffectWrap, "BaseMeshEffect", "Engine.UI.BaseMeshEffect",
                            "Engine.EventSystems.UIBehaviour", engine::BaseMeshEffect, engine::UIBehaviour)
KALVORA_DECLARED_WRAP(Engine_UI_ScrollRectWrap, Class, "ScrollRect", "Engine.UI.ScrollRect",
                      "Engine.EventSystems.UIBehaviour")
KALVORA_DECLARED_WRAP(Engine_UI_DropdownWrap, Class, "Dropdown", "Engine.UI.Dropdown", "Engine.UI.Selectable")
KALVORA_DECLARED_WRAP(Engine_UI_Selectable_TransitionWrap, Enum, "Transition",
                      "Engine.UI.Selectable.Transition", "")
KALVORA_DECLARED_WRAP(Engine_UI_Button_ButtonClickedEventWrap, Class, "ButtonClickedEvent",
                      "Engine.UI.Button.ButtonClickedEvent", "Engine.Events.UIEvent")
KALVORA_DECLARED_WRAP(Engine_UI_Toggle_ToggleEventWrap, Class, "ToggleEvent", "Engine.UI.Toggle.ToggleEvent",
                      "Engine.Events.UIEvent_bool")
KALVORA_DECLARED_WRAP(Engine_UI_ScrollRect_ScrollRectEventWrap, Class, "ScrollRectEvent",
                      "Engine.UI.ScrollRect.ScrollRectEvent", "Engine.Events.UIEvent_Engine_Vector2")
KALVORA_DECLARED_WRAP(Engine_UI_InputField_SubmitEventWrap, Class, "SubmitEvent",
                      "Engine.UI.InputField.SubmitEvent", "Engine.Events.UIEvent_string")
KALVORA_DECLARED_WRAP(Engine_UI_InputField_OnChangeEventWrap, Class, "OnChangeEvent",
                      "Engine.UI.InputField.OnChangeEvent", "Engine.Events.UIEvent_string")
KALVORA_DECLARED_WRAP(Engine_UI_Dropdown_OptionDataWrap, Class, "OptionData", "Engine.UI.Dropdown.OptionData",
                      "")
KALVORA_DECLARED_WRAP(Engine_UI_Dropdown_DropdownEventWrap, Class, "DropdownEvent",
                      "Engine.UI.Dropdown.DropdownEvent", "Engine.Events.UIEvent_int")
KALVORA_DECLARED_WRAP(Engine_UI_Slider_SliderEventWrap, Class, "SliderEvent", "Engine.UI.Slider.SliderEvent",
                      "Engine.Events.UIEvent_float")
KALVORA_DECLARED_WRAP(Engine_Events_UIEventBaseWrap, Class, "UIEventBase", "Engine.Events.UIEventBase", "")
KALVORA_DECLARED_WRAP(Engine_Events_UIEventWrap, Class, "UIEvent", "Engine.Events.UIEvent",
                      "Engine.Events.UIEventBase")
KALVORA_DECLARED_WRAP(Engine_Events_UIEvent_boolWrap, Class, "UIEvent_bool", "Engine.Events.UIEvent_bool",
                      "Engine.Events.UIEventBase")
KALVORA_DECLARED_WRAP(Engine_Events_UIEvent_Engine_Vector2Wrap, Class, "UIEvent_Engine_Vector2",
                      "Engine.Events.UIEvent_Engine_Vector2", "Engine.Events.UIEventBase")
KALVORA_DECLARED_WRAP(Engine_Events_UIEvent_stringWrap, Class, "UIEvent_string",
                      "Engine.Events.UIEvent_string", "Engine.Events.UIEventBase")
KALVORA_DECLARED_WRAP(Engine_Events_UIEvent_intWrap, Class, "UIEvent_int", "Engine.Events.UIEvent_int",
                      "Engine.Events.UIEventBase")
KALVORA_DECLARED_WRAP(Engine_Events_UIEvent_floatWrap, Class, "UIEvent_float", "Engine.Events.UIEvent_float",
                      "Engine.Events.UIEventBase")
KALVORA_DECLARED_TYPED_WRAP(Engine_EventSystems_UIBehaviourWrap, "UIBehaviour",
                            "Engine.EventSystems.UIBehaviour", "Engine.ScriptBehaviour", engine::UIBehaviour,
                            engine::Behaviour)
KALVORA_DECLARED_TYPED_WRAP(Engine_EventSystems_EventTriggerWrap, "EventTrigger",
                            "Engine.EventSystems.EventTrigger", "Engine.ScriptBehaviour",
                            engine::EventTrigger, engine::Behaviour)
KALVORA_DECLARED_WRAP(Engine_EventSystems_AbstractEventDataWrap, Class, "AbstractEventData",
                      "Engine.EventSystems.AbstractEventData", "")
KALVORA_DECLARED_TYPED_WRAP(Engine_EventSystems_BaseEventDataWrap, "BaseEventData",
                            "Engine.EventSystems.BaseEventData", "Engine.EventSystems.AbstractEventData",
                            engine::BaseEventData, void)
KALVORA_DECLARED_TYPED_WRAP(Engine_EventSystems_PointerEventDataWrap, "PointerEventData",
                            "Engine.EventSystems.PointerEventData", "Engine.EventSystems.BaseEventData",
                            engine::PointerEventData, engine::BaseEventData)
KALVORA_DECLARED_TYPED_WRAP(Engine_EventSystems_AxisEventDataWrap, "AxisEventData",
                            "Engine.EventSystems.AxisEventData", "Engine.EventSystems.BaseEventData",
                            engine::AxisEventData, engine::BaseEventData)
KALVORA_DECLARED_WRAP(Engine_SceneManagement_SceneManagerWrap, Class, "SceneManager",
                      "Engine.SceneManagement.SceneManager", "")
KALVORA_DECLARED_WRAP(Engine_SceneManagement_LoadSceneModeWrap, Enum, "LoadSceneMode",
                      "Engine.SceneManagement.LoadSceneMode", "")
KALVORA_DECLARED_WRAP(Engine_SceneManagement_SceneWrap, ValueType, "Scene", "Engine.SceneManagement.Scene",
                      "")
KALVORA_DECLARED_WRAP(Engine_Audio_AudioMixerWrap, Class, "AudioMixer", "Engine.Audio.AudioMixer", "")
KALVORA_DECLARED_WRAP(Engine_Profiling_ProfilerWrap, Class, "Profiler", "Engine.Profiling.Profiler", "")
KALVORA_DECLARED_WRAP(Engine_Playables_PlayableDirectorWrap, Class, "PlayableDirector",
                      "Engine.Playables.PlayableDirector", "Engine.Behaviour")
KALVORA_DECLARED_WRAP(Engine_Playables_PlayStateWrap, Enum, "PlayState", "Engine.Playables.PlayState", "")
KALVORA_DECLARED_WRAP(Engine_Rendering_ShadowCastingModeWrap, Enum, "ShadowCastingMode",
                      "Engine.Rendering.ShadowCastingMode", "")
KALVORA_DECLARED_WRAP(Gestures_Touch_BaseFingerWrap, Class, "BaseFinger", "Gestures.Touch.BaseFinger", "")
KALVORA_DECLARED_WRAP(TouchGestures_SwipeDirectionWrap, Enum, "SwipeDirection",
                      "TouchGestures.SwipeDirection", "")
KALVORA_DECLARED_WRAP(Tweens_Tweening_TweenEngineWrap, Static, "TweenEngine", "Tweens.Tweening.TweenEngine",
                      "")
KALVORA_DECLARED_WRAP(Tweens_Tweening_SequenceWrap, Class, "Sequence", "Tweens.Tweening.Sequence",
                      "Tweens.Tweening.Tween")
KALVORA_DECLARED_WRAP(Tweens_Tweening_TweenerWrap, Class, "Tweener", "Tweens.Tweening.Tweener",
                      "Tweens.Tweening.Tween")
KALVORA_DECLARED_WRAP(Tweens_Tweening_LoopTypeWrap, Enum, "LoopType", "Tweens.Tweening.LoopType", "")
KALVORA_DECLARED_WRAP(Tweens_Tweening_PathModeWrap, Enum, "PathMode", "Tweens.Tweening.PathMode", "")
KALVORA_DECLARED_WRAP(Tweens_Tweening_PathTypeWrap, Enum, "PathType", "Tweens.Tweening.PathType", "")
KALVORA_DECLARED_WRAP(Tweens_Tweening_RotateModeWrap, Enum, "RotateMode", "Tweens.Tweening.RotateMode", "")
KALVORA_DECLARED_WRAP(Tweens_Tweening_EaseWrap, Enum, "Ease", "Tweens.Tweening.Ease", "")
KALVORA_DECLARED_WRAP(System_IO_FileWrap, Static, "File", "System.IO.File", "")
KALVORA_DECLARED_WRAP(System_IO_DirectoryWrap, Static, "Directory", "System.IO.Directory", "")
KALVORA_DECLARED_WRAP(Engine_MeshRendererWrap, Class, "MeshRenderer", "Engine.MeshRenderer",
                      "Engine.Renderer")
KALVORA_DECLARED_WRAP(Engine_BoxColliderWrap, Class, "BoxCollider", "Engine.BoxCollider", "Engine.Collider")
KALVORA_DECLARED_WRAP(Engine_MeshColliderWrap, Class, "MeshCollider", "Engine.MeshCollider",
                      "Engine.Collider")
KALVORA_DECLARED_WRAP(Engine_SphereColliderWrap, Class, "SphereCollider", "Engine.SphereCollider",
                      "Engine.Collider")
KALVORA_DECLARED_WRAP(Engine_CharacterControllerWrap, Class, "CharacterController",
                      "Engine.CharacterController", "Engine.Collider")
KALVORA_DECLARED_WRAP(Engine_CapsuleColliderWrap, Class, "CapsuleCollider", "Engine.CapsuleCollider",
                      "Engine.Collider")
KALVORA_DECLARED_WRAP(Engine_AnimationWrap, Class, "Animation", "Engine.Animation", "Engine.Behaviour")
KALVORA_DECLARED_WRAP(Engine_AnimationClipWrap, Class, "AnimationClip", "Engine.AnimationClip", "")
KALVORA_DECLARED_WRAP(Engine_AnimationStateWrap, Class, "AnimationState", "Engine.AnimationState", "")
KALVORA_DECLARED_WRAP(Engine_BlendWeightsWrap, Class, "BlendWeights", "Engine.BlendWeights", "")
KALVORA_DECLARED_WRAP(Engine_RenderTextureWrap, Class, "RenderTexture", "Engine.RenderTexture",
                      "Engine.Texture")
KALVORA_DECLARED_WRAP(Engine_RigidbodyWrap, Class, "Rigidbody", "Engine.Rigidbody", "Engine.Component")

} // namespace Kalvora
