/*
 * Registers the script-visible types of the engine, the game and its tween, gesture and scroller
 * parts in a Lua state, and logs how long that took. Bind is the entry: it installs a type warning
 * once, then Register runs one long sequence of Open, wrap and Close calls. The current module is
 * carried by the state, so a registration belongs to whatever Open calls are still pending, and
 * its position in the sequence matters as much as the call itself. After the root module is
 * closed, a last group of classes is handed over as openers instead of being registered directly.
 */
#include "script_api/LuaBinder.h"

#include "core/Scheduler.h"
#include "core/Signal.h"
#include "engine/runtime/Time.h"
#include "engine/support/Console.h"
#include "engine/text/NumberFormat.h"
#include "lua/LuaDebugLog.h"
#include "net/NetClient.h"
#include "net/NetClientExtensions.h"
#include "script_api/ActorControllerWraps.h"
#include "script_api/ActorLooksWraps.h"
#include "script_api/ActorWraps.h"
#include "script_api/AssetWraps.h"
#include "script_api/AudioWraps.h"
#include "script_api/CameraFollowWraps.h"
#include "script_api/ClickWraps.h"
#include "script_api/CoreWraps.h"
#include "script_api/DeclaredWraps.h"
#include "script_api/DeviceWraps.h"
#include "script_api/DiagnosticsWraps.h"
#include "script_api/EngineWraps.h"
#include "script_api/EnvLightingWraps.h"
#include "script_api/GridWraps.h"
#include "script_api/HostWraps.h"
#include "script_api/LoaderWraps.h"
#include "script_api/LocalisationWraps.h"
#include "script_api/MoveableWraps.h"
#include "script_api/NetWraps.h"
#include "script_api/QualityWraps.h"
#include "script_api/RenderWraps.h"
#include "script_api/SceneWraps.h"
#include "script_api/ShadowWraps.h"
#include "script_api/UiDisplayWraps.h"
#include "script_api/UiEventWraps.h"
#include "script_api/UiListWraps.h"
#include "script_api/UiScrollerWraps.h"
#include "script_api/UiVariableWraps.h"
#include "script_api/UiVisualWraps.h"
#include "script_api/UiWidgetWraps.h"

namespace Kalvora {

namespace {

using AssetUpdateDelegate = std::function<void(float, int32_t, int32_t, int32_t)>;

// Makes name the current module inside the one already open, so nested calls build a dotted path:
// Open Engine, Open UI, Open Button stands for Engine.UI.Button. Each Open in Register is paired
// with a Close further down.
void Open(LuaState& s, const char* name) {
    LuaBind::OpenModule(s, name);
}
// Takes no name, so it ends the innermost open module. Leaving out the Close after the Button
// block would turn Engine.UI.Toggle into Engine.UI.Button.Toggle and shift everything after it as
// well.
void Close(LuaState& s) {
    LuaBind::CloseModule(s);
}

void InstallFallbackWarning() {
    // Shared by all Lua states: Bind can run for several of them, but the hook is set on the first
    // run only.
    static bool installed = false;
    if (installed) return;
    installed = true;
    // The hook captures nothing and touches no Lua state, so it can outlive the state whose
    // binding installed it.
    LuaTypes::SetFallbackHook([](const std::string& type, const std::string& pushedAs) {
        engine::Console::LogWarning("Type " + type + " not wrap to lua, push as " + pushedAs +
                                    ", the warning is only raised once");
    });
}

// The calls come in three stages: types at the root, modules nested under the root, and preloaded
// classes once the root is closed. A new type goes between the Open and Close of its module. A
// delegate with a C++ type of its own uses LuaRegisterDelegate; a name without one uses
// LuaBind::Delegate.
void Register(LuaState& s) {
    // The empty name opens the root module, which stays open until the Close just before
    // BeginPreload. Everything up to Open Engine is registered with no other module open.
    Open(s, "");
    Kalvora_LuaDebugLogWrap::Register(s);
    UtilGameWrap::Register(s);
    MoveableObjectWrap::Register(s);
    LockRotationWrap::Register(s);
    CameraFollowWrap::Register(s);
    ClickManagerWrap::Register(s);
    ClickableObjectWrap::Register(s);
    ActorControllerWrap::Register(s);
    ActorAttachmentWrap::Register(s);
    AttachObjectWrap::Register(s);
    FollowTargetWrap::Register(s);
    CGControllerWrap::Register(s);
    FazhenWrap::Register(s);
    MipmapControlWrap::Register(s);
    LimitSceneEffectsWrap::Register(s);
    UIJoystickWrap::Register(s);
    FPSSamplerWrap::Register(s);
    ActorFadeoutWrap::Register(s);
    ActorAttachEffectWrap::Register(s);
    UIPrefabLoaderWrap::Register(s);
    UIPrefabLoaderAsyncWrap::Register(s);
    GameLayersWrap::Register(s);
    CGNextWrap::Register(s);
    QualityBudgetWrap::Register(s);
    UIFollowDistanceWrap::Register(s);
    // The Kalvora_ prefix is part of the wrap's C++ name and opens no module. These wraps run
    // while the root is current, unlike those in the Kalvora block further down, so moving a line
    // between the two blocks changes the module it is registered under.
    Kalvora_KalvoraRendererWrap::Register(s);
    Kalvora_AudioManagerWrap::Register(s);
    Kalvora_AssetIDWrap::Register(s);
    Kalvora_I18NWrap::Register(s);
    Kalvora_SchedulerWrap::Register(s);
    Kalvora_UINameTableWrap::Register(s);
    Kalvora_UIEventTableWrap::Register(s);
    Kalvora_SignalHandleWrap::Register(s);
    Kalvora_UIVariableTableWrap::Register(s);
    Kalvora_UIVariableWrap::Register(s);
    Kalvora_AccordionElementWrap::Register(s);
    UI3DDisplayWrap::Register(s);
    Kalvora_UIFollowTargetWrap::Register(s);
    Kalvora_AssetManagerWrap::Register(s);
    Kalvora_AssetBundleFileInfoWrap::Register(s);
    Kalvora_EventTriggerListenerWrap::Register(s);
    Kalvora_UIGrayscaleWrap::Register(s);
    Kalvora_MinimapCameraWrap::Register(s);
    Kalvora_SortingOrderOverriderWrap::Register(s);
    RichTextGroupWrap::Register(s);
    Kalvora_ScriptablePoolWrap::Register(s);
    Kalvora_PrefabPoolWrap::Register(s);
    Kalvora_GameObjectPoolWrap::Register(s);
    Kalvora_SpritePoolWrap::Register(s);
    Kalvora_TexturePoolWrap::Register(s);
    Kalvora_InstantiateQueueWrap::Register(s);
    Kalvora_EffectControlWrap::Register(s);
    Kalvora_DeviceToolWrap::Register(s);
    Kalvora_WebViewWrap::Register(s);
    Kalvora_AudioRecorderWrap::Register(s);
    Kalvora_AudioPlayerWrap::Register(s);
    Kalvora_ImagePickerWrap::Register(s);
    Kalvora_NetClientWrap::Register(s);
    Kalvora_PageViewWrap::Register(s);
    Kalvora_QualityConfigWrap::Register(s);
    QualityControlActiveWrap::Register(s);
    Kalvora_ChannelAgentWrap::Register(s);
    Kalvora_ChannelUserInfoWrap::Register(s);
    Kalvora_DialogManagerWrap::Register(s);
    Kalvora_LocalNotificationWrap::Register(s);
    // No LocalNotification module is opened for this one; it is registered at the root beside the
    // wrap before it.
    Kalvora_LocalNotification_CalendarUnitWrap::Register(s);
    Kalvora_UIVariableBindSliderWrap::Register(s);
    Kalvora_SimpleShadowWrap::Register(s);
    Kalvora_MaterialPoolWrap::Register(s);
    Kalvora_FlowLayoutGroupWrap::Register(s);
    Kalvora_UIGradientWrap::Register(s);
    Kalvora_StreamingAssetsWrap::Register(s);
    PostEffectsWrap::Register(s);
    MD5Wrap::Register(s);
    MD52Wrap::Register(s);
    StringUtilWrap::Register(s);
    UIDragWrap::Register(s);
    CurveMoveWrap::Register(s);
    ListViewDelegateWrap::Register(s);
    ListViewCellWrap::Register(s);
    ListViewPageScrollWrap::Register(s);
    ListViewPageScroll2Wrap::Register(s);
    ListViewSimpleDelegateWrap::Register(s);
    PageViewSimpleDelegateWrap::Register(s);
    Game_AttachSkinWrap::Register(s);
    Game_AttachSkinObjectWrap::Register(s);
    GameRootWrap::Register(s);
    GridFindWayWrap::Register(s);
    GridCellTypeWrap::Register(s);
    TouchGesturesWrap::Register(s);
    GestureWrap::Register(s);
    ShrinkButtonWrap::Register(s);
    ApplicationBrightnessWrap::Register(s);
    OcclusionObjectWrap::Register(s);
    SceneOptimizeMgrWrap::Register(s);
    RawImageOrignalSizeCfgWrap::Register(s);
    SafeAreaAdpaterWrap::Register(s);
    ShowFPSWrap::Register(s);
    TrailRendererControllerWrap::Register(s);
    QingGongStateWrap::Register(s);
    ActorQingGongObjectWrap::Register(s);
    UIEffectWrap::Register(s);
    ButtonClickScaleWrap::Register(s);
    IosAuditWrap::Register(s);
    // Engine stays open across all its submodules, from RectTransform to AudioClip, and ends at
    // the second of the two Closes after the AudioClip callbacks.
    Open(s, "Engine");
    Engine_GameObjectWrap::Register(s);
    Engine_ComponentWrap::Register(s);
    Engine_BehaviourWrap::Register(s);
    Engine_ScriptBehaviourWrap::Register(s);
    Engine_TransformWrap::Register(s);
    Engine_RectTransformWrap::Register(s);
    Engine_CanvasWrap::Register(s);
    Engine_CanvasGroupWrap::Register(s);
    Engine_CameraWrap::Register(s);
    Engine_LightWrap::Register(s);
    Engine_MaterialWrap::Register(s);
    Engine_ShaderWrap::Register(s);
    Engine_ShaderVariantCollectionWrap::Register(s);
    Engine_TextureWrap::Register(s);
    Engine_Texture2DWrap::Register(s);
    Engine_RendererWrap::Register(s);
    Engine_LineRendererWrap::Register(s);
    Engine_TrailRendererWrap::Register(s);
    Engine_SkinnedMeshRendererWrap::Register(s);
    Engine_TextMeshWrap::Register(s);
    Engine_AudioSourceWrap::Register(s);
    Engine_AudioClipWrap::Register(s);
    Engine_ParticleSystemWrap::Register(s);
    Engine_AnimatorWrap::Register(s);
    Engine_ColliderWrap::Register(s);
    Engine_AssetBundleManifestWrap::Register(s);
    Engine_AsyncOperationWrap::Register(s);
    Engine_WebRequestWrap::Register(s);
    Engine_PlayerPrefsWrap::Register(s);
    Engine_SystemInfoWrap::Register(s);
    Engine_StaticBatchingUtilityWrap::Register(s);
    Engine_DebugWrap::Register(s);
    Engine_TrackedReferenceWrap::Register(s);
    Engine_RectTransformUtilityWrap::Register(s);
    Engine_ScriptableObjectWrap::Register(s);
    Engine_RectWrap::Register(s);
    Engine_AnimatorStateInfoWrap::Register(s);
    Engine_ApplicationWrap::Register(s);
    Engine_PhysicsWrap::Register(s);
    Engine_TimeWrap::Register(s);
    Engine_ScreenWrap::Register(s);
    Engine_SleepTimeoutWrap::Register(s);
    Engine_InputWrap::Register(s);
    Engine_QualitySettingsWrap::Register(s);
    Engine_RenderSettingsWrap::Register(s);
    Engine_ResourcesWrap::Register(s);
    Engine_KeyCodeWrap::Register(s);
    Engine_TouchPhaseWrap::Register(s);
    Engine_SpaceWrap::Register(s);
    Engine_RuntimePlatformWrap::Register(s);
    Engine_LogTypeWrap::Register(s);
    Engine_FilterModeWrap::Register(s);
    Engine_TextureFormatWrap::Register(s);
    Engine_CameraClearFlagsWrap::Register(s);
    Engine_LightTypeWrap::Register(s);
    Engine_HideFlagsWrap::Register(s);
    Engine_ForceModeWrap::Register(s);
    Engine_NetworkReachabilityWrap::Register(s);
    Engine_TextAnchorWrap::Register(s);
    // RectTransform is both a class, registered above, and the module for its nested types. The
    // pattern recurs for the widgets under UI and for Canvas, Camera, Application and AudioClip.
    // In each case the wrap of the class runs before the module of that name is opened, so keep
    // that order when moving lines.
    Open(s, "RectTransform");
    Engine_RectTransform_EdgeWrap::Register(s);
    // The constructor is instantiated with the general LuaDelegate, not with a specific signature.
    // Every LuaBind::Delegate entry in this function passes this same instantiation, so the names
    // differ for scripts but have no separate C++ type behind them.
    LuaBind::Delegate(s, "ReapplyDrivenProperties", LuaDelegateCtor<LuaDelegate>);
    Close(s);
    // The layout, graphic and control classes go directly into Engine.UI first; the small modules
    // after them hold the types nested in single widgets.
    Open(s, "UI");
    Engine_UI_GridLayoutGroupWrap::Register(s);
    Engine_UI_HorizontalLayoutGroupWrap::Register(s);
    Engine_UI_HorizontalOrVerticalLayoutGroupWrap::Register(s);
    Engine_UI_LayoutGroupWrap::Register(s);
    Engine_UI_LayoutElementWrap::Register(s);
    Engine_UI_LayoutRebuilderWrap::Register(s);
    Engine_UI_CanvasScalerWrap::Register(s);
    Engine_UI_SelectableWrap::Register(s);
    Engine_UI_GraphicWrap::Register(s);
    Engine_UI_MaskableGraphicWrap::Register(s);
    Engine_UI_ButtonWrap::Register(s);
    Engine_UI_ToggleWrap::Register(s);
    Engine_UI_ToggleGroupWrap::Register(s);
    Engine_UI_TextWrap::Register(s);
    Engine_UI_ImageWrap::Register(s);
    Engine_UI_RawImageWrap::Register(s);
    Engine_UI_OutlineWrap::Register(s);
    Engine_UI_ShadowWrap::Register(s);
    Engine_UI_BaseMeshEffectWrap::Register(s);
    Engine_UI_ScrollRectWrap::Register(s);
    Engine_UI_InputFieldWrap::Register(s);
    Engine_UI_DropdownWrap::Register(s);
    Engine_UI_SliderWrap::Register(s);
    Open(s, "Selectable");
    Engine_UI_Selectable_TransitionWrap::Register(s);
    Close(s);
    Open(s, "Button");
    Engine_UI_Button_ButtonClickedEventWrap::Register(s);
    Close(s);
    Open(s, "Toggle");
    Engine_UI_Toggle_ToggleEventWrap::Register(s);
    Close(s);
    Open(s, "ScrollRect");
    Engine_UI_ScrollRect_ScrollRectEventWrap::Register(s);
    Close(s);
    // InputField mixes both sorts of entry: two event classes with wraps of their own, and one
    // callback that is present only as a delegate constructor.
    Open(s, "InputField");
    Engine_UI_InputField_SubmitEventWrap::Register(s);
    Engine_UI_InputField_OnChangeEventWrap::Register(s);
    LuaBind::Delegate(s, "OnValidateInput", LuaDelegateCtor<LuaDelegate>);
    Close(s);
    Open(s, "Dropdown");
    Engine_UI_Dropdown_OptionDataWrap::Register(s);
    Engine_UI_Dropdown_DropdownEventWrap::Register(s);
    Close(s);
    Open(s, "Slider");
    Engine_UI_Slider_SliderEventWrap::Register(s);
    // Two Closes in a row: this one ends Slider and the next ends UI, which leaves Engine current,
    // so that Events becomes Engine.Events.
    Close(s);
    Close(s);
    Open(s, "Events");
    Engine_Events_UIEventBaseWrap::Register(s);
    Engine_Events_UIEventWrap::Register(s);
    // Events with an argument have one wrap per argument type, with the type appended to the name,
    // as in UIEvent_int. Another argument type needs another wrap and another line here.
    Engine_Events_UIEvent_boolWrap::Register(s);
    Engine_Events_UIEvent_Engine_Vector2Wrap::Register(s);
    Engine_Events_UIEvent_stringWrap::Register(s);
    Engine_Events_UIEvent_intWrap::Register(s);
    Engine_Events_UIEvent_floatWrap::Register(s);
    // Delegate names follow the same scheme. Argument types are joined with underscores, because
    // brackets, commas and dots cannot be part of a Lua identifier.
    LuaBind::Delegate(s, "UIAction", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "UIAction_bool", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "UIAction_Engine_Vector2", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "UIAction_string", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "UIAction_int", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "UIAction_float", LuaDelegateCtor<LuaDelegate>);
    // Two arguments are listed one after the other: first Engine.SceneManagement.Scene, then
    // Engine.SceneManagement.LoadSceneMode. The form with one Scene and the form with two are
    // entries of their own, so a script picks the argument list by name.
    LuaBind::Delegate(s, "UIAction_Engine_SceneManagement_Scene_Engine_SceneManagement_LoadSceneMode",
                      LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "UIAction_Engine_SceneManagement_Scene", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "UIAction_Engine_SceneManagement_Scene_Engine_SceneManagement_Scene",
                      LuaDelegateCtor<LuaDelegate>);
    Close(s);
    Open(s, "EventSystems");
    Engine_EventSystems_UIBehaviourWrap::Register(s);
    Engine_EventSystems_EventTriggerWrap::Register(s);
    Engine_EventSystems_AbstractEventDataWrap::Register(s);
    Engine_EventSystems_BaseEventDataWrap::Register(s);
    Engine_EventSystems_PointerEventDataWrap::Register(s);
    Engine_EventSystems_AxisEventDataWrap::Register(s);
    Close(s);
    Open(s, "SceneManagement");
    Engine_SceneManagement_SceneManagerWrap::Register(s);
    Engine_SceneManagement_LoadSceneModeWrap::Register(s);
    Engine_SceneManagement_SceneWrap::Register(s);
    Close(s);
    Open(s, "Audio");
    Engine_Audio_AudioMixerWrap::Register(s);
    Close(s);
    Open(s, "Profiling");
    Engine_Profiling_ProfilerWrap::Register(s);
    Close(s);
    Open(s, "Playables");
    Engine_Playables_PlayableDirectorWrap::Register(s);
    Engine_Playables_PlayStateWrap::Register(s);
    Close(s);
    Open(s, "Rendering");
    Engine_Rendering_ShadowCastingModeWrap::Register(s);
    Close(s);
    // Canvas, Camera, Application and AudioClip receive only callback constructors here; their
    // classes are already registered directly in Engine.
    Open(s, "Canvas");
    LuaBind::Delegate(s, "WillRenderCanvases", LuaDelegateCtor<LuaDelegate>);
    Close(s);
    Open(s, "Camera");
    LuaBind::Delegate(s, "CameraCallback", LuaDelegateCtor<LuaDelegate>);
    Close(s);
    Open(s, "Application");
    LuaBind::Delegate(s, "LowMemoryCallback", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "AdvertisingIdentifierCallback", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "LogCallback", LuaDelegateCtor<LuaDelegate>);
    Close(s);
    Open(s, "AudioClip");
    LuaBind::Delegate(s, "PCMReaderCallback", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "PCMSetPositionCallback", LuaDelegateCtor<LuaDelegate>);
    // Ends AudioClip; the next Close ends Engine, after which only the root is open.
    Close(s);
    Close(s);
    // Opened under the root, where the UIJoystick class was registered in the first block, so this
    // module is UIJoystick and not Engine.UIJoystick.
    Open(s, "UIJoystick");
    UIJoystick_JoystickModeWrap::Register(s);
    Close(s);
    // Stays open until after the ListView delegates, so AssetManager, EventTriggerListener,
    // ToggleClickHandler, NetClient and ListView below are submodules of Kalvora.
    Open(s, "Kalvora");
    Kalvora_ToggleClickHandlerWrap::Register(s);
    Kalvora_ListViewWrap::Register(s);
    Kalvora_LoadRawImageWrap::Register(s);
    Kalvora_LoadRawImageURLWrap::Register(s);
    Kalvora_GameObjectAttachWrap::Register(s);
    Kalvora_CameraEnvLightingWrap::Register(s);
    // Each singleton wrap covers one type argument, which is spelled out in its name. The argument
    // types themselves, the audio manager and the pools, have their own wraps in the root block
    // above.
    Kalvora_ComponentSingleton_Kalvora_AudioManagerWrap::Register(s);
    Kalvora_Singleton_Kalvora_ScriptablePoolWrap::Register(s);
    Kalvora_Singleton_Kalvora_PrefabPoolWrap::Register(s);
    Kalvora_Singleton_Kalvora_GameObjectPoolWrap::Register(s);
    Kalvora_Singleton_Kalvora_SpritePoolWrap::Register(s);
    Kalvora_Singleton_Kalvora_TexturePoolWrap::Register(s);
    Kalvora_UIVariableBindWrap::Register(s);
    Kalvora_Singleton_Kalvora_MaterialPoolWrap::Register(s);
    // LuaRegisterDelegate is given the C++ delegate type, the short name inside the open module
    // and the full name. LuaArg compares type tags, so the C++ type has to be the very one that
    // the bound functions take as a parameter.
    LuaRegisterDelegate<SignalDelegate>(s, "SignalDelegate", "Kalvora.SignalDelegate");
    // The AssetManager wrap ran at the root, yet this module is nested in Kalvora, so the delegate
    // belongs to Kalvora.AssetManager, as its full name says. EventTriggerListener and NetClient
    // below are split in the same way.
    Open(s, "AssetManager");
    // The type is a local alias of a std::function taking a float and three 32-bit integers. A
    // std::function with that same signature declared elsewhere is the same C++ type and so has
    // the same tag.
    LuaRegisterDelegate<AssetUpdateDelegate>(s, "UpdateDelegate", "Kalvora.AssetManager.UpdateDelegate");
    Close(s);
    Open(s, "EventTriggerListener");
    // The helper is given the state but no module name, so it relies on EventTriggerListener being
    // current and has to stay between this Open and Close. The same holds for the other delegate
    // helpers below that take only the state.
    RegisterListenerDelegates(s);
    Close(s);
    Open(s, "ToggleClickHandler");
    RegisterToggleClickDelegates(s);
    Close(s);
    Open(s, "NetClient");
    // The delegate types are taken from NetClient itself, so a changed signature there carries
    // over without an edit here. The name strings are not tied to the C++ names and have to be
    // kept in step by hand.
    LuaRegisterDelegate<NetClient::DisconnectDelegate>(s, "DisconnectDelegate",
                                                       "Kalvora.NetClient.DisconnectDelegate");
    LuaRegisterDelegate<NetClient::ReceiveDelegate>(s, "ReceiveDelegate",
                                                    "Kalvora.NetClient.ReceiveDelegate");
    LuaRegisterDelegate<NetClient::ConnectDelegate>(s, "ConnectDelegate",
                                                    "Kalvora.NetClient.ConnectDelegate");
    LuaRegisterDelegate<NetClient::SendDelegate>(s, "SendDelegate", "Kalvora.NetClient.SendDelegate");
    Close(s);
    Open(s, "ListView");
    RegisterListViewDelegates(s);
    Close(s);
    // Ends Kalvora, the Close before it having ended ListView; what follows is opened under the
    // root again.
    Close(s);
    Open(s, "SorvaneUI");
    // A module inside SorvaneUI. Both wraps and the scroller delegates go into
    // SorvaneUI.SorvaneScroller, and nothing is registered in SorvaneUI directly.
    Open(s, "SorvaneScroller");
    SorvaneUI_SorvaneScroller_SorvaneScrollerWrap::Register(s);
    SorvaneUI_SorvaneScroller_SorvaneScrollerCellViewWrap::Register(s);
    RegisterScrollerDelegates(s);
    Close(s);
    Close(s);
    Open(s, "Gestures");
    Open(s, "Touch");
    Gestures_Touch_BaseFingerWrap::Register(s);
    // This is Gestures.Touch.TouchGestures, a different module from the TouchGestures opened under
    // the root after the next three Closes. The handlers belong here and the swipe direction type
    // belongs there; merging the two blocks would change the paths scripts use.
    Open(s, "TouchGestures");
    LuaBind::Delegate(s, "TouchCancelHandler", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "Cancel2FingersHandler", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "TouchStartHandler", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "TouchDownHandler", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "TouchUpHandler", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "SimpleTapHandler", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "DoubleTapHandler", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "LongTapStartHandler", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "LongTapHandler", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "LongTapEndHandler", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "DragStartHandler", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "DragHandler", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "DragEndHandler", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "SwipeStartHandler", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "SwipeHandler", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "SwipeEndHandler", LuaDelegateCtor<LuaDelegate>);
    // Two-finger gestures are names of their own, not a parameter of the one-finger entries. As
    // these lines differ only in a string, a misspelt name still compiles and shows up only when a
    // script looks for the right one.
    LuaBind::Delegate(s, "TouchStart2FingersHandler", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "TouchDown2FingersHandler", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "TouchUp2FingersHandler", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "SimpleTap2FingersHandler", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "DoubleTap2FingersHandler", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "LongTapStart2FingersHandler", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "LongTap2FingersHandler", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "LongTapEnd2FingersHandler", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "TwistHandler", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "TwistEndHandler", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "PinchHandler", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "PinchInHandler", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "PinchOutHandler", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "PinchEndHandler", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "DragStart2FingersHandler", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "Drag2FingersHandler", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "DragEnd2FingersHandler", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "SwipeStart2FingersHandler", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "Swipe2FingersHandler", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "SwipeEnd2FingersHandler", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "TouchReadyHandler", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "OverUIElementHandler", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "UIElementTouchUpHandler", LuaDelegateCtor<LuaDelegate>);
    // The three Closes end TouchGestures, Touch and Gestures, in that order, and bring the root
    // back.
    Close(s);
    Close(s);
    Close(s);
    Open(s, "TouchGestures");
    TouchGestures_SwipeDirectionWrap::Register(s);
    Close(s);
    Open(s, "OcclusionObject");
    OcclusionObject_OcclusionItmeWrap::Register(s);
    Close(s);
    Open(s, "Tweens");
    // Tweens itself holds nothing but this module, so the tween classes and callbacks sit at
    // Tweens.Tweening.
    Open(s, "Tweening");
    Tweens_Tweening_TweenEngineWrap::Register(s);
    Tweens_Tweening_TweenWrap::Register(s);
    Tweens_Tweening_SequenceWrap::Register(s);
    Tweens_Tweening_TweenerWrap::Register(s);
    Tweens_Tweening_LoopTypeWrap::Register(s);
    Tweens_Tweening_PathModeWrap::Register(s);
    Tweens_Tweening_PathTypeWrap::Register(s);
    Tweens_Tweening_RotateModeWrap::Register(s);
    Tweens_Tweening_EaseWrap::Register(s);
    LuaBind::Delegate(s, "TweenCallback", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "EaseFunction", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "TweenCallback_int", LuaDelegateCtor<LuaDelegate>);
    // One level deeper, at Tweens.Tweening.Core. Getters and setters come in pairs, one pair per
    // value type. The two halves are independent entries and nothing here checks that a pair is
    // complete, so add both for a new value type.
    Open(s, "Core");
    LuaBind::Delegate(s, "TweenGetter_float", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "TweenSetter_float", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "TweenGetter_double", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "TweenSetter_double", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "TweenGetter_int", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "TweenSetter_int", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "TweenGetter_uint", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "TweenSetter_uint", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "TweenGetter_long", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "TweenSetter_long", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "TweenGetter_ulong", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "TweenSetter_ulong", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "TweenGetter_string", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "TweenSetter_string", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "TweenGetter_Engine_Vector2", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "TweenSetter_Engine_Vector2", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "TweenGetter_Engine_Vector3", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "TweenSetter_Engine_Vector3", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "TweenGetter_Engine_Vector4", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "TweenSetter_Engine_Vector4", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "TweenGetter_Engine_Quaternion", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "TweenSetter_Engine_Quaternion", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "TweenGetter_Engine_Color", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "TweenSetter_Engine_Color", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "TweenGetter_Engine_Rect", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "TweenSetter_Engine_Rect", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "TweenGetter_Engine_RectOffset", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "TweenSetter_Engine_RectOffset", LuaDelegateCtor<LuaDelegate>);
    // Ends Core; the next two Closes end Tweening and Tweens.
    Close(s);
    Close(s);
    Close(s);
    // Typed entries, which name a C++ delegate type, stand here among general ones such as
    // Predicate_int, which supply only the LuaDelegate constructor. When a bound function takes a
    // specific C++ delegate type, its script name needs a typed entry, because an object tagged as
    // LuaDelegate does not match that parameter.
    Open(s, "System");
    LuaRegisterDelegate<Action>(s, "Action", "System.Action");
    LuaBind::Delegate(s, "Predicate_int", LuaDelegateCtor<LuaDelegate>);
    // The C++ type is taken from the class that declares such a callback, but the entry is not
    // tied to that class: parameters elsewhere that spell the same C++ type under another alias
    // share its tag.
    LuaRegisterDelegate<MoveableObject::IntCallback>(s, "Action_int", "System.Action<int>");
    LuaBind::Delegate(s, "Comparison_int", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "Func_int_int", LuaDelegateCtor<LuaDelegate>);
    LuaRegisterDelegate<ActionFloat>(s, "Action_float", "System.Action<float>");
    LuaRegisterDelegate<ActionString>(s, "Action_string", "System.Action<string>");
    LuaBind::Delegate(s, "Action_int_float_float", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "Action_string_Engine_AnimatorStateInfo", LuaDelegateCtor<LuaDelegate>);
    LuaBind::Delegate(s, "Action_bool_string", LuaDelegateCtor<LuaDelegate>);
    LuaRegisterDelegate<ActionGameObject>(s, "Action_Engine_GameObject", "System.Action<Engine.GameObject>");
    LuaRegisterDelegate<MoveableObject::BoolCallback>(s, "Action_bool", "System.Action<bool>");
    LuaRegisterDelegate<MoveableObject::StateCallback>(s, "Action_QingGongState",
                                                       "System.Action<QingGongState>");
    // The full name keeps the generic spelling, System.Action<float,float>, while the script name
    // flattens it to Action_float_float.
    LuaRegisterDelegate<UIJoystick::DragAction>(s, "Action_float_float", "System.Action<float,float>");
    LuaRegisterDelegate<UIJoystick::TouchAction>(s, "Action_bool_int", "System.Action<bool,int>");
    LuaRegisterDelegate<ActionStringFileInfo>(s, "Action_string_Kalvora_AssetBundleFileInfo",
                                              "System.Action<string,Kalvora.AssetBundleFileInfo>");
    LuaRegisterDelegate<ActionObject>(s, "Action_Engine_Object", "System.Action<Engine.Object>");
    LuaRegisterDelegate<ActionScriptable>(s, "Action_Engine_ScriptableObject",
                                          "System.Action<Engine.ScriptableObject>");
    LuaRegisterDelegate<ActionSprite>(s, "Action_Engine_Sprite", "System.Action<Engine.Sprite>");
    LuaRegisterDelegate<ActionTexture>(s, "Action_Engine_Texture", "System.Action<Engine.Texture>");
    LuaBind::Delegate(s, "Action_string_string", LuaDelegateCtor<LuaDelegate>);
    LuaRegisterDelegate<ActionMaterial>(s, "Action_Engine_Material", "System.Action<Engine.Material>");
    LuaBind::Delegate(s, "Action_Engine_AsyncOperation", LuaDelegateCtor<LuaDelegate>);
    // Nested in System, so the file and directory wraps go into System.IO. The first Close after
    // them ends IO and the second ends System.
    Open(s, "IO");
    System_IO_FileWrap::Register(s);
    System_IO_DirectoryWrap::Register(s);
    Close(s);
    Close(s);
    // Opened under the root, although the full name passed below starts with Kalvora. The module
    // and the full name are given separately and need not agree. Unlike the modules after it, this
    // one has no class wrap of the same name in the first block.
    Open(s, "NetClientExtensions");
    LuaRegisterDelegate<NetClientExtensions::ReceiveMessageDelegate>(
        s, "ReceiveMessageDelegate", "Kalvora.NetClientExtensions.ReceiveMessageDelegate");
    Close(s);
    // From here to PageViewSimpleDelegate, each module carries the name of a class registered in
    // the first block and holds the delegate types that belong to it.
    Open(s, "ClickManager");
    LuaRegisterDelegate<ClickManager::ClickGroundDelegate>(s, "ClickGroundDelegate",
                                                           "ClickManager.ClickGroundDelegate");
    Close(s);
    Open(s, "UIDrag");
    LuaRegisterDelegate<UIDrag::DropCallBackAction>(s, "DropCallBackAction", "UIDrag.DropCallBackAction");
    Close(s);
    Open(s, "ListViewDelegate");
    LuaRegisterDelegate<ListViewDelegate::NumberOfCellsDelegate>(s, "NumberOfCellsDelegate",
                                                                 "ListViewDelegate.NumberOfCellsDelegate");
    LuaRegisterDelegate<ListViewDelegate::CellViewSizeDelegate>(s, "CellViewSizeDelegate",
                                                                "ListViewDelegate.CellViewSizeDelegate");
    LuaRegisterDelegate<ListViewDelegate::CellViewDelegate>(s, "CellViewDelegate",
                                                            "ListViewDelegate.CellViewDelegate");
    Close(s);
    Open(s, "ListViewCell");
    LuaRegisterDelegate<ListViewCell::RefreshCell>(s, "RefreshCell", "ListViewCell.RefreshCell");
    Close(s);
    Open(s, "ListViewSimpleDelegate");
    // ListViewDelegate has an entry with this short name too. The enclosing module keeps the
    // script names apart; in C++ the two match each other's parameters only if both classes
    // declare the same type.
    LuaRegisterDelegate<ListViewSimpleDelegate::NumberOfCellsDelegate>(
        s, "NumberOfCellsDelegate", "ListViewSimpleDelegate.NumberOfCellsDelegate");
    LuaRegisterDelegate<ListViewSimpleDelegate::CellSizeDelegate>(s, "CellSizeDelegate",
                                                                  "ListViewSimpleDelegate.CellSizeDelegate");
    LuaRegisterDelegate<ListViewSimpleDelegate::CellRefreshDelegate>(
        s, "CellRefreshDelegate", "ListViewSimpleDelegate.CellRefreshDelegate");
    Close(s);
    Open(s, "PageViewSimpleDelegate");
    RegisterPageViewSimpleDelegateDelegates(s);
    Close(s);
    // Closes the root and so balances the very first Open. No module is current after this, and
    // the preload entries below therefore name their module as a string.
    Close(s);
    LuaBind::BeginPreload(s);
    // Preload is handed an opener instantiated for the wrap, where the lines above call the wrap's
    // Register directly. Module and class are separate strings: Engine and MeshRenderer stand for
    // Engine.MeshRenderer.
    LuaBind::Preload(s, "Engine", "MeshRenderer", LuaPreloadOpener<Engine_MeshRendererWrap>);
    LuaBind::Preload(s, "Engine", "BoxCollider", LuaPreloadOpener<Engine_BoxColliderWrap>);
    LuaBind::Preload(s, "Engine", "MeshCollider", LuaPreloadOpener<Engine_MeshColliderWrap>);
    LuaBind::Preload(s, "Engine", "SphereCollider", LuaPreloadOpener<Engine_SphereColliderWrap>);
    LuaBind::Preload(s, "Engine", "CharacterController", LuaPreloadOpener<Engine_CharacterControllerWrap>);
    LuaBind::Preload(s, "Engine", "CapsuleCollider", LuaPreloadOpener<Engine_CapsuleColliderWrap>);
    LuaBind::Preload(s, "Engine", "Animation", LuaPreloadOpener<Engine_AnimationWrap>);
    LuaBind::Preload(s, "Engine", "AnimationClip", LuaPreloadOpener<Engine_AnimationClipWrap>);
    LuaBind::Preload(s, "Engine", "AnimationState", LuaPreloadOpener<Engine_AnimationStateWrap>);
    LuaBind::Preload(s, "Engine", "BlendWeights", LuaPreloadOpener<Engine_BlendWeightsWrap>);
    LuaBind::Preload(s, "Engine", "RenderTexture", LuaPreloadOpener<Engine_RenderTextureWrap>);
    LuaBind::Preload(s, "Engine", "Rigidbody", LuaPreloadOpener<Engine_RigidbodyWrap>);
    // Preload entries have to stand between BeginPreload and this call.
    LuaBind::EndPreload(s);
}

} // namespace

// Only the hook installation is guarded against repetition. Register runs in full on each call, so
// every state passed in gets its own complete set of types.
void LuaBinder::Bind(LuaState& state) {
    float start = engine::Time::realtimeSinceStartup();
    // Set before registration, so that the hook is already in place for any push that happens
    // while the types are registered.
    InstallFallbackWarning();
    Register(state);
    // Taken before the log text is built, so the figure covers the hook installation and the
    // registration but not the logging.
    float cost = engine::Time::realtimeSinceStartup() - start;
    LuaDebugLog::Log("Register lua type cost time: " + engine::ToString(cost));
}

} // namespace Kalvora
