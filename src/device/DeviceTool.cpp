/*
 * Turns facade operations into static calls on host classes, and host callbacks into tasks for the
 * main thread. Texts leave through Text and come back through TextOf, which map a missing text to
 * a host null and back. A listener's handler only checks its arguments and posts to SdkScheduler;
 * the user's callback runs inside that task. Dialogs and image picks get a new listener per call,
 * while the audio player shares one that PlayerClass hands over ahead of the first "play" or
 * "stop". The class handles are the state the facades share, and ResetDeviceFacadesForTest clears
 * them.
 */
#include "device/DeviceTool.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "device/HostClass.h"
#include "device/SdkScheduler.h"
#include "engine/runtime/Application.h"
#include "engine/support/Errors.h"
#include "engine/text/Parse.h"

namespace Kalvora {

namespace {

// One handle per host class, kept for the whole run. A handle added here also belongs in the list
// in ResetDeviceFacadesForTest, or its state carries over from one test to the next.
HostClass deviceToolClass(DeviceTool::kClassName);
HostClass dialogManager(DialogManager::kClassName);
HostClass imagePickerClass(ImagePicker::kClassName);
HostClass webView(WebView::kClassName);
HostClass localNotification(LocalNotification::kClassName);
HostClass audioPlayerClass(AudioPlayer::kClassName);
HostClass audioRecorderClass(AudioRecorder::kClassName);

// A missing text becomes a host null, which stays distinct from an empty string.
engine::JavaValue Text(const engine::NString& text) {
    return text ? engine::JavaValue(*text) : engine::JavaValue();
}
engine::NString TextOf(const engine::JavaValue& v) {
    if (v.IsNull()) return std::nullopt;
    return v.AsString();
}

// A part that parses to infinity or NaN is refused like a malformed one, so no such value reaches
// the rectangle.
float FinitePart(std::string_view part) {
    const float v = engine::ParseFloat(part);
    if (!std::isfinite(v))
        throw engine::FormatException("Input string was not in a correct format: '" + std::string(part) +
                                      "'");
    return v;
}

// A host object's text, read on the main thread; a null reference gives a missing text.
engine::NString PathOf(const engine::JavaValue& v) {
    if (v.IsNull()) return std::nullopt;
    // The picker may answer with strings or with objects; a string is taken as it is, anything
    // else is asked for its "toString", whose null result again gives a missing text.
    if (v.GetKind() == engine::JavaValue::Kind::String) return v.AsString();
    return TextOf(v.AsObject()->Call("toString"));
}

} // namespace

// ---- DeviceTool ----

engine::NString DeviceTool::GetDeviceID() {
    return TextOf(deviceToolClass.Get().CallStatic("getDeviceID"));
}
engine::NString DeviceTool::GetVersion() {
    return TextOf(deviceToolClass.Get().CallStatic("getVersion"));
}
void DeviceTool::Quit() {
    deviceToolClass.Get().CallStatic("finish");
}
// The value goes to the host as given; no range is applied here.
void DeviceTool::SetScreenBrightness(float brightness) {
    deviceToolClass.Get().CallStatic("setScreenBrightness", brightness);
}
float DeviceTool::GetScreenBrightness() {
    return deviceToolClass.Get().CallStatic("getScreenBrightness").AsFloat();
}
float DeviceTool::GetUserScreenBrightness() {
    return deviceToolClass.Get().CallStatic("getUserScreenBrightness").AsFloat();
}

void DeviceTool::GetScreenSafeArea(engine::Rect& safe_area, int32_t& resolution_width,
                                   int32_t& resolution_height) {
    float h = deviceToolClass.Get().CallStatic("getNotchScreenHeight").AsFloat();
    const float w = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    // This must come before the clamp: NaN compares false with both bounds, so std::clamp would
    // let it through.
    if (!std::isfinite(h)) h = 0;
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires. With a
    // width of 2000, a height of 1500 is held to 1000.
    h = std::clamp(h, 0.0f, std::max(0.0f, w / 2));
    resolution_width = 0;
    resolution_height = 0;
    // The inset is taken off both sides: width 2000 and h 80 give x 80 and width 1840. At the
    // largest h the width is 0, not negative.
    safe_area = engine::Rect(h, 0, w + h * -2.0f, height);
}

void DeviceTool::GetScreenSafeAreaFix(engine::Rect& safe_area, int32_t& resolution_width,
                                      int32_t& resolution_height) {
    // The resolution is cleared before the host is asked, so it reads 0 x 0 after an exception
    // too; safe_area keeps its old value in that case.
    resolution_width = 0;
    resolution_height = 0;
    const engine::JavaValue answer = deviceToolClass.Get().CallStatic("getNotchScreenInfo");
    if (answer.IsNull())
        throw engine::NullReferenceException("Object reference not set to an instance of an object.");
    const std::string text = answer.AsString();
    // The parts are views into text, which therefore has to outlive them.
    std::vector<std::string_view> parts;
    std::string_view rest(text);
    for (;;) {
        const size_t cut = rest.find('_');
        parts.push_back(rest.substr(0, cut));
        // Stops at the last part or after six, whichever comes first. "10_0_1900_1080_1920_1080"
        // gives exactly six; an empty answer gives one empty part and so ends in the zero area.
        // Two underscores in a row yield an empty part, which counts.
        if (cut == std::string_view::npos || parts.size() == 6) break;
        rest.remove_prefix(cut + 1);
    }
    if (parts.size() < 6) {
        safe_area = engine::Rect(0, 0, 0, 0);
        return;
    }
    // All six parts are parsed into locals before the outputs are assigned, so a bad sixth part
    // cannot leave a new area beside an old resolution.
    const engine::Rect area(FinitePart(parts[0]), FinitePart(parts[1]), FinitePart(parts[2]),
                            FinitePart(parts[3]));
    const int32_t rw = engine::ParseInt32(parts[4]);
    const int32_t rh = engine::ParseInt32(parts[5]); // later parts are not read
    safe_area = area;
    resolution_width = rw;
    resolution_height = rh;
}

// ---- DialogManager ----

DialogManager::DialogListener::DialogListener(Callback cb)
    : JavaProxy(kListenerInterfaceName), callback(std::move(cb)) {
    // The handler captures a plain this, since a shared pointer stored inside the listener's own
    // handler would keep it alive forever. The shared pointer is taken per call and travels with
    // the task, so the listener lives until the callback has run even if the host lets go of it.
    // This needs an object owned by a shared_ptr, hence make_shared at the call sites.
    On("onPick", [this](const engine::JavaArgs& args) {
        engine::RequireArgs(args, 0, "onPick");
        auto self = std::static_pointer_cast<DialogListener>(shared_from_this());
        SdkScheduler::PostTask([self] { self->callback(); });
        return engine::JavaValue();
    });
}

void DialogManager::ShowMessage(const engine::NString& title, const engine::NString& message,
                                const engine::NString& buttonLabel, Callback buttonListener) {
    dialogManager.Get().CallStatic("showMessage", Text(title), Text(message), Text(buttonLabel),
                                   std::make_shared<DialogListener>(std::move(buttonListener)));
}

void DialogManager::ShowConfirm(const engine::NString& title, const engine::NString& message,
                                const engine::NString& confirmLabel, Callback confirmListener,
                                const engine::NString& cancelLabel, Callback cancelListener) {
    // Both buttons report through the same "onPick" without arguments, so the separate listener
    // objects are what tells confirm from cancel.
    dialogManager.Get().CallStatic("showConfirm", Text(title), Text(message), Text(confirmLabel),
                                   std::make_shared<DialogListener>(std::move(confirmListener)),
                                   Text(cancelLabel),
                                   std::make_shared<DialogListener>(std::move(cancelListener)));
}

// ---- ImagePicker ----

ImagePicker::PickListener::PickListener(Callback cb)
    : JavaProxy(kListenerInterfaceName), callback(std::move(cb)) {
    On("onPick", [this](const engine::JavaArgs& args) {
        engine::RequireArgs(args, 2, "onPick");
        auto self = std::static_pointer_cast<PickListener>(shared_from_this());
        // The two values are copied into the task because args is only borrowed for the duration
        // of the call. Turning them into texts waits for the task, as that may call back into the
        // host.
        SdkScheduler::PostTask([self, picked = args[0], scaled = args[1]] {
            // Tested before PathOf runs, so that no "toString" calls are made for a result nobody
            // wants.
            if (self->callback.IsEmpty()) return;
            self->callback(PathOf(picked), PathOf(scaled));
        });
        return engine::JavaValue();
    });
}

void ImagePicker::PickFromCamera(int32_t pickSize, int32_t scaleSize, Callback complete) {
    imagePickerClass.Get().CallStatic("pickFromCamera", pickSize, scaleSize,
                                      std::make_shared<PickListener>(std::move(complete)));
}
void ImagePicker::PickFromPhoto(int32_t pickSize, int32_t scaleSize, Callback complete) {
    imagePickerClass.Get().CallStatic("pickFromPhoto", pickSize, scaleSize,
                                      std::make_shared<PickListener>(std::move(complete)));
}

// ---- WebView ----

void WebView::Open(const engine::NString& url) {
    webView.Get().CallStatic("open", Text(url));
}

// ---- LocalNotification ----

int64_t LocalNotification::IntervalOf(CalendarUnit unit) {
    // Indexed by the CalendarUnit value, so both must keep the same order, and a new unit also
    // needs the bound below raised. The lengths are fixed, not calendar-aware: Year is 365 days
    // and Month 30 days, so a monthly repeat drifts from its day of the month.
    static constexpr int64_t kIntervals[] = {
        3153600000000, 31536000000, 2592000000, 86400000, 3600000, 60000, 1000, 604800000, 900000,
    };
    const auto i = static_cast<int32_t>(unit);
    // Week has the value 7 and gives 604800000; a cast value of -1 or 9 gives 0 instead of reading
    // outside the table.
    return i >= 0 && i < 9 ? kIntervals[i] : 0;
}

void LocalNotification::SendNotification(int32_t id, int64_t triggerAtMillis, const engine::NString& title,
                                         const engine::NString& message) {
    localNotification.Get().CallStatic("SetNotification", id, triggerAtMillis, Text(title), Text(message),
                                       Text(message));
}

void LocalNotification::SendRepeatingNotification(int32_t id, int64_t triggerAtMillis,
                                                  CalendarUnit repeatInterval, const engine::NString& title,
                                                  const engine::NString& message) {
    // The unit is sent as milliseconds, between the trigger time and the texts; a value outside
    // the enumeration goes out as interval 0.
    localNotification.Get().CallStatic("SetRepeatingNotification", id, triggerAtMillis,
                                       IntervalOf(repeatInterval), Text(title), Text(message), Text(message));
}

void LocalNotification::CancelNotification(int32_t id) {
    localNotification.Get().CallStatic("CancelNotification", id);
}
void LocalNotification::CancelAllNotifications(int32_t maxID) {
    localNotification.Get().CallStatic("CancelAllNotifications", maxID);
}

// ---- AudioPlayer ----

AudioPlayer::AudioPlayerListener::AudioPlayerListener() : JavaProxy(kListenerInterfaceName) {
    On("onComplete", [](const engine::JavaArgs& args) {
        engine::RequireArgs(args, 0, "onComplete");
        // The delegate is looked up when the task runs, not when the host reports. If Play
        // installs another callback between the two, that newer callback gets the completion.
        SdkScheduler::PostTask([] { AudioPlayer::Listener()->CompleteDelegate(); });
        return engine::JavaValue();
    });
}

std::shared_ptr<AudioPlayer::AudioPlayerListener> AudioPlayer::Listener() {
    // Created on first use and never replaced, so Play and the listener's own task work on the
    // same object.
    static const auto listener = std::make_shared<AudioPlayerListener>();
    return listener;
}

namespace {
const engine::JavaClass& PlayerClass() {
    // Get opens the class, so IsOpen has to be asked first; it is what marks the listener as
    // already handed over. After ResetForTest the next call hands it over again.
    if (audioPlayerClass.IsOpen()) return audioPlayerClass.Get();
    const engine::JavaClass& cls = audioPlayerClass.Get();
    cls.CallStatic("setListener", AudioPlayer::Listener()); // once, even when it fails
    return cls;
}
} // namespace

void AudioPlayer::Play(const engine::NString& uri, Callback complete) {
    // Set before the host is called, so a completion finds the new callback however early it
    // comes. If "play" raises, the new callback stays and the previous one is gone.
    Listener()->CompleteDelegate = std::move(complete);
    PlayerClass().CallStatic("play", Text(uri));
}
// Leaves the completion callback in place. As the first audio call it also hands over the
// listener.
void AudioPlayer::Stop() {
    PlayerClass().CallStatic("stop");
}

// ---- AudioRecorder ----

bool AudioRecorder::Start() {
    return audioRecorderClass.Get().CallStatic("start").AsBool();
}
// A null from the host comes back as a missing text.
engine::NString AudioRecorder::Stop() {
    return TextOf(audioRecorderClass.Get().CallStatic("stop"));
}

// ---- AudioVoiceChat ----

AudioVoiceChat::AudioVoiceChatListener::AudioVoiceChatListener() : JavaProxy(kListenerInterfaceName) {
    using Texts = DeviceDelegate<void(engine::NString, engine::NString)> AudioVoiceChatListener::*;
    // Registers a two-text callback; the member pointer names the delegate, which is read when the
    // task runs. method is kept as a bare pointer, so it must be a literal or outlive the
    // listener.
    auto two = [this](const char* method, Texts field) {
        On(method, [this, method, field](const engine::JavaArgs& args) {
            engine::RequireArgs(args, 2, method);
            auto self = std::static_pointer_cast<AudioVoiceChatListener>(shared_from_this());
            // Unlike the picker, the texts are extracted here on the calling thread, so the task
            // carries plain strings and no host values.
            SdkScheduler::PostTask(
                [self, field, a = TextOf(args[0]), b = TextOf(args[1])] { (self.get()->*field)(a, b); });
            return engine::JavaValue();
        });
    };
    two("onRecorderCallback", &AudioVoiceChatListener::RecorderDelegate);
    two("onErrorCallback", &AudioVoiceChatListener::ErrorDelegate);
    On("onPlayerCallback", [this](const engine::JavaArgs& args) {
        engine::RequireArgs(args, 0, "onPlayerCallback");
        auto self = std::static_pointer_cast<AudioVoiceChatListener>(shared_from_this());
        SdkScheduler::PostTask([self] { self->PlayEndDelegate(); });
        return engine::JavaValue();
    });
}

std::shared_ptr<AudioVoiceChat::AudioVoiceChatListener> AudioVoiceChat::Listener() {
    static const auto listener = std::make_shared<AudioVoiceChatListener>();
    return listener;
}

void ResetDeviceFacadesForTest() {
    // Only the class handles are reset. The shared listeners live on, and the audio player's keeps
    // its last completion callback until the next Play.
    for (HostClass* c : {&deviceToolClass, &dialogManager, &imagePickerClass, &webView, &localNotification,
                         &audioPlayerClass, &audioRecorderClass})
        c->ResetForTest();
}

} // namespace Kalvora
