/*
 * Publishes the device-side classes to Lua. A Register function opens one class on the Lua state,
 * adds its functions and variables under their script names and closes it again, while the
 * calendar-unit enum is handed over as a table of names and values. Some device functions are
 * bound directly, others through small adapters in the unnamed namespace, which give the binding
 * templates one exact signature and turn plain actions into device delegates. Channel events are
 * passed by reference, so scripts subscribe to the agent's own static event objects.
 */
#include "script_api/DeviceWraps.h"

#include "core/Scheduler.h"

namespace Kalvora {

// Marks Rect as a value type for the binding templates. The specialization has to be visible
// before a template here uses it for Rect, and EngineWraps.cpp repeats it for its own use; being
// inline, the two may coexist as long as they stay identical.
template <> inline constexpr bool LuaValueType<engine::Rect> = true;

namespace {

using engine::NString;
using Unit = LocalNotification::CalendarUnit;
using Texts = DeviceDelegate<void(NString, NString)>;

// An empty action becomes an empty delegate, so "no callback" stays recognisable on the device
// side instead of turning into a delegate that wraps an empty callable. A filled action is moved
// in, not copied.
DeviceDelegate<void()> FromAction(Action a) {
    if (!a) return {};
    return DeviceDelegate<void()>(std::move(a));
}

// ---- DeviceTool ----
void SafeArea(LuaOut<engine::Rect>& area, LuaOut<int32_t>& w, LuaOut<int32_t>& h) {
    // The device call fills the value members of the three wrappers; the LuaOut type in the
    // signature is what tells the binding that these are results and not ordinary arguments.
    DeviceTool::GetScreenSafeArea(area.value, w.value, h.value);
}
void SafeAreaFix(LuaOut<engine::Rect>& area, LuaOut<int32_t>& w, LuaOut<int32_t>& h) {
    DeviceTool::GetScreenSafeAreaFix(area.value, w.value, h.value);
}

// ---- ChannelAgent ----
DeviceEvent<void(bool)>& Initialized() {
    // Returns a reference to the static event itself. A copy would take the script's subscription
    // and then be lost, leaving the agent's event without the listener. The four accessors below
    // follow the same rule.
    return ChannelAgentEvent::InitializedEvent;
}
DeviceEvent<void(NString)>& Login() {
    return ChannelAgentEvent::LoginEvent;
}
DeviceEvent<void(NString)>& Reserve() {
    return ChannelAgentEvent::ReserveEvent;
}
DeviceEvent<void()>& Logout() {
    return ChannelAgentEvent::LogoutEvent;
}
DeviceEvent<void()>& Exit() {
    return ChannelAgentEvent::ExitEvent;
}

// The user record goes through as the pointer the binding delivers, with no null check at this
// level.
void LoginWith(ChannelUserInfo* u) {
    ChannelAgent::Login(u);
}
void LogoutWith(ChannelUserInfo* u) {
    ChannelAgent::Logout(u);
}
void PayWith(ChannelUserInfo* u, NString order, NString product, double amount) {
    ChannelAgent::Pay(u, order, product, amount);
}
// F is a template argument, so each report function yields its own plain function whose address
// LuaStatic can take. A report function must have exactly the signature void(const
// ChannelUserInfo*) to fit; the script's mutable pointer gains the const on the way in.
template <void (*F)(const ChannelUserInfo*)> void Report(ChannelUserInfo* u) {
    F(u);
}
void ReserveWith(NString content) {
    ChannelAgent::Reserve(content);
}
void Facebook(NString type) {
    ChannelAgent::FacebookActive(type);
}

// ---- ChannelUserInfo ----
int64_t GetCreateTime(ChannelUserInfo& u) {
    // CreateTime goes through this pair instead of a member pointer, which sets the script-side
    // type to int64_t on both reading and writing.
    return u.CreateTime;
}
void SetCreateTime(ChannelUserInfo& u, int64_t v) {
    u.CreateTime = v;
}

// ---- dialogs, picker, web view ----
void ShowMessage(NString title, NString message, NString label, Action listener) {
    DialogManager::ShowMessage(title, message, label, FromAction(std::move(listener)));
}
// Labels and actions alternate: confirm label, confirm action, cancel label, cancel action. Both
// labels have the same type, as do both actions, so a swapped pair would still compile and put the
// wrong text or reaction on a button.
void ShowConfirm(NString title, NString message, NString confirmLabel, Action confirm, NString cancelLabel,
                 Action cancel) {
    DialogManager::ShowConfirm(title, message, confirmLabel, FromAction(std::move(confirm)), cancelLabel,
                               FromAction(std::move(cancel)));
}
// The callback is already a device delegate taking two strings, so it is moved straight on without
// FromAction, which handles only actions without arguments.
void PickFromCamera(int32_t pick, int32_t scale, Texts complete) {
    ImagePicker::PickFromCamera(pick, scale, std::move(complete));
}
void PickFromPhoto(int32_t pick, int32_t scale, Texts complete) {
    ImagePicker::PickFromPhoto(pick, scale, std::move(complete));
}
void OpenUrl(NString url) {
    WebView::Open(url);
}

// ---- notifications ----
void Send(int32_t id, int64_t at, NString title, NString message) {
    // The id chosen by the script is the handle for later: Cancel takes the same kind of number,
    // so scripts need to remember it if they want to withdraw a single notification.
    LocalNotification::SendNotification(id, at, title, message);
}
void SendRepeating(int32_t id, int64_t at, Unit unit, NString title, NString message) {
    LocalNotification::SendRepeatingNotification(id, at, unit, title, message);
}
void Cancel(int32_t id) {
    LocalNotification::CancelNotification(id);
}
// The two forms have different names because a template argument needs the address of one definite
// function. Registration joins them again under a single script name.
void CancelAll0() {
    LocalNotification::CancelAllNotifications();
}
void CancelAll1(int32_t maxID) {
    LocalNotification::CancelAllNotifications(maxID);
}

// ---- audio ----
void Play1(NString uri) {
    // The braces pass an empty delegate, the same value Play2 passes when its action is empty.
    AudioPlayer::Play(uri, {});
}
void Play2(NString uri, Action complete) {
    AudioPlayer::Play(uri, FromAction(std::move(complete)));
}

} // namespace

// The calls that add members name no class; they receive just the state. They therefore belong
// between BeginClass and EndClass, which decide the class they land in.
void Kalvora_DeviceToolWrap::Register(LuaState& s) {
    LuaBind::BeginClass(s, LuaBindKind::Static, kScriptName, kFullName, "", nullptr);
    LuaBind::Function(s, "GetDeviceID", LuaStatic<&DeviceTool::GetDeviceID>);
    LuaBind::Function(s, "GetVersion", LuaStatic<&DeviceTool::GetVersion>);
    LuaBind::Function(s, "Quit", LuaStatic<&DeviceTool::Quit>);
    LuaBind::Function(s, "SetScreenBrightness", LuaStatic<&DeviceTool::SetScreenBrightness>);
    LuaBind::Function(s, "GetScreenBrightness", LuaStatic<&DeviceTool::GetScreenBrightness>);
    LuaBind::Function(s, "GetUserScreenBrightness", LuaStatic<&DeviceTool::GetUserScreenBrightness>);
    LuaBind::Function(s, "GetScreenSafeArea", LuaStatic<&SafeArea>);
    LuaBind::Function(s, "GetScreenSafeAreaFix", LuaStatic<&SafeAreaFix>);
    LuaBind::EndClass(s);
}

void Kalvora_WebViewWrap::Register(LuaState& s) {
    LuaBind::BeginClass(s, LuaBindKind::Static, kScriptName, kFullName, "", nullptr);
    LuaBind::Function(s, "Open", LuaStatic<&OpenUrl>);
    LuaBind::EndClass(s);
}

void Kalvora_AudioRecorderWrap::Register(LuaState& s) {
    LuaBind::BeginClass(s, LuaBindKind::Static, kScriptName, kFullName, "", nullptr);
    LuaBind::Function(s, "Start", LuaStatic<&AudioRecorder::Start>);
    LuaBind::Function(s, "Stop", LuaStatic<&AudioRecorder::Stop>);
    LuaBind::EndClass(s);
}

void Kalvora_AudioPlayerWrap::Register(LuaState& s) {
    LuaBind::BeginClass(s, LuaBindKind::Static, kScriptName, kFullName, "", nullptr);
    // The argument count separates the two forms: Play(uri) fits Play1, and Play(uri, f) fits
    // Play2.
    LuaBind::Function(s, "Play", LuaOverloads<S<&Play1>, S<&Play2>>);
    LuaBind::Function(s, "Stop", LuaStatic<&AudioPlayer::Stop>);
    LuaBind::EndClass(s);
}

void Kalvora_ImagePickerWrap::Register(LuaState& s) {
    LuaBind::BeginClass(s, LuaBindKind::Static, kScriptName, kFullName, "", nullptr);
    LuaBind::Function(s, "PickFromCamera", LuaStatic<&PickFromCamera>);
    LuaBind::Function(s, "PickFromPhoto", LuaStatic<&PickFromPhoto>);
    LuaBind::EndClass(s);
}

void Kalvora_ChannelAgentWrap::Register(LuaState& s) {
    LuaBind::BeginClass(s, LuaBindKind::Static, kScriptName, kFullName, "", nullptr);
    LuaBind::Function(s, "GetChannelID", LuaStatic<&ChannelAgent::GetChannelID>);
    LuaBind::Function(s, "GetAgentID", LuaStatic<&ChannelAgent::GetAgentID>);
    LuaBind::Function(s, "GetInitUrl", LuaStatic<&ChannelAgent::GetInitUrl>);
    LuaBind::Function(s, "Initialize", LuaStatic<&ChannelAgent::Initialize>);
    LuaBind::Function(s, "Login", LuaStatic<&LoginWith>);
    LuaBind::Function(s, "Reserve", LuaStatic<&ReserveWith>);
    LuaBind::Function(s, "Logout", LuaStatic<&LogoutWith>);
    LuaBind::Function(s, "Pay", LuaStatic<&PayWith>);
    LuaBind::Function(s, "ReportEnterZone", LuaStatic<&Report<&ChannelAgent::ReportEnterZone>>);
    LuaBind::Function(s, "ReportCreateRole", LuaStatic<&Report<&ChannelAgent::ReportCreateRole>>);
    LuaBind::Function(s, "ReportLoginRole", LuaStatic<&Report<&ChannelAgent::ReportLoginRole>>);
    LuaBind::Function(s, "ReportLogoutRole", LuaStatic<&Report<&ChannelAgent::ReportLogoutRole>>);
    LuaBind::Function(s, "ReportLevelUp", LuaStatic<&Report<&ChannelAgent::ReportLevelUp>>);
    LuaBind::Function(s, "FacebookActive", LuaStatic<&Facebook>);
    LuaBind::Function(s, "CloseSplash", LuaStatic<&ChannelAgent::CloseSplash>);
    // Getter and setter are instantiated with the same accessor, so reading the variable and
    // assigning to it both reach the one event object.
    LuaBind::StaticVariable(s, "InitializedEvent", LuaEventGetter<&Initialized>,
                            LuaEventSetter<&Initialized>);
    LuaBind::StaticVariable(s, "LoginEvent", LuaEventGetter<&Login>, LuaEventSetter<&Login>);
    LuaBind::StaticVariable(s, "ReserveEvent", LuaEventGetter<&Reserve>, LuaEventSetter<&Reserve>);
    LuaBind::StaticVariable(s, "LogoutEvent", LuaEventGetter<&Logout>, LuaEventSetter<&Logout>);
    LuaBind::StaticVariable(s, "ExitEvent", LuaEventGetter<&Exit>, LuaEventSetter<&Exit>);
    LuaBind::EndClass(s);
}

void Kalvora_ChannelUserInfoWrap::Register(LuaState& s) {
    using U = ChannelUserInfo;
    // Unlike the static classes here, this one has instances: scripts build an empty record with
    // New, fill its fields and hand it to ChannelAgent.
    LuaBeginClass<U>(s, kScriptName, kFullName, "");
    LuaBind::Function(s, "New", LuaCtor<S<&LuaNew<U>::Make>>);
    LuaBind::Function(s, "__tostring", LuaToString<U>);
// The script name is the member name turned into a string, so KALVORA_FIELD(ZoneID) binds "ZoneID"
// to U::ZoneID for reading and writing. Renaming a member in C++ thus renames it for scripts too.
// The macro relies on the local names s and U.
#define KALVORA_FIELD(name) LuaBind::Variable(s, #name, LuaGetter<&U::name>, LuaSetter<&U::name>)
    KALVORA_FIELD(ZoneID);
    KALVORA_FIELD(ZoneName);
    KALVORA_FIELD(RoleID);
    KALVORA_FIELD(RoleName);
    KALVORA_FIELD(RoleLevel);
    KALVORA_FIELD(Currency);
    KALVORA_FIELD(Diamond);
    KALVORA_FIELD(VIP);
    KALVORA_FIELD(GuildName);
    KALVORA_FIELD(UserID);
    LuaBind::Variable(s, "CreateTime", LuaGetter<&GetCreateTime>, LuaSetter<&SetCreateTime>);
    KALVORA_FIELD(ProductName);
    KALVORA_FIELD(ProductDesc);
    KALVORA_FIELD(Ratio);
    KALVORA_FIELD(paramStr);
#undef KALVORA_FIELD
    LuaBind::EndClass(s);
}

void Kalvora_DialogManagerWrap::Register(LuaState& s) {
    LuaBind::BeginClass(s, LuaBindKind::Static, kScriptName, kFullName, "", nullptr);
    LuaBind::Function(s, "ShowMessage", LuaStatic<&ShowMessage>);
    LuaBind::Function(s, "ShowConfirm", LuaStatic<&ShowConfirm>);
    LuaBind::EndClass(s);
}

void Kalvora_LocalNotificationWrap::Register(LuaState& s) {
    LuaBind::BeginClass(s, LuaBindKind::Static, kScriptName, kFullName, "", nullptr);
    LuaBind::Function(s, "SendNotification", LuaStatic<&Send>);
    LuaBind::Function(s, "SendRepeatingNotification", LuaStatic<&SendRepeating>);
    LuaBind::Function(s, "CancelNotification", LuaStatic<&Cancel>);
    // CancelAllNotifications() fits CancelAll0, while CancelAllNotifications(20) fits CancelAll1
    // with maxID = 20.
    LuaBind::Function(s, "CancelAllNotifications", LuaOverloads<S<&CancelAll0>, S<&CancelAll1>>);
    LuaBind::EndClass(s);
}

void Kalvora_LocalNotification_CalendarUnitWrap::Register(LuaState& s) {
    // Each row pairs a name with its enumerator, so the order of rows does not affect the values.
    // A further unit reaches scripts only once it has a row here.
    LuaRegisterEnum<Unit>(s, kScriptName, kFullName,
                          {{"Era", Unit::Era},
                           {"Year", Unit::Year},
                           {"Month", Unit::Month},
                           {"Day", Unit::Day},
                           {"Hour", Unit::Hour},
                           {"Minute", Unit::Minute},
                           {"Second", Unit::Second},
                           {"Week", Unit::Week},
                           {"Quarter", Unit::Quarter}});
}

} // namespace Kalvora
