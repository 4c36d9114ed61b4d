#pragma once
// The facades over the host application's device services, each one host class opened on
// first use, each operation one static call with a fixed method name and argument list.
// Host and bridge failures are not caught and reach the caller as engine::JavaException.
// Callbacks arrive on host threads and run on the main thread through the bridge scheduler
// (a listener whose callback is empty does nothing). Main thread only.
#include <cstdint>

#include "device/DeviceDelegate.h"
#include "engine/math/Rect.h"
#include "engine/platform/JavaBridge.h"
#include "engine/text/NString.h"

namespace Kalvora {

class DeviceTool {
  public:
    static constexpr const char* kClassName = "com.kalvora.android.DeviceTool";

    static engine::NString GetDeviceID();
    static engine::NString GetVersion();
    static void Quit();
    static void SetScreenBrightness(float brightness);
    static float GetScreenBrightness();
    static float GetUserScreenBrightness();
    // The screen inset by the notch height h on the left and the right; resolution 0 x 0.
    // A non-finite h counts as 0, and h is held to 0..width/2, so the area stays on screen.
    static void GetScreenSafeArea(engine::Rect& safe_area, int32_t& resolution_width,
                                  int32_t& resolution_height);
    // The display's safe area in device pixels and the resolution it refers to, from the
    // host's "getNotchScreenInfo" ("x_y_width_height_resolutionWidth_resolutionHeight").
    // An answer of fewer than six parts gives the all-zero area and 0 x 0. A part that is no
    // invariant number, not finite or out of range raises engine::FormatException; a null
    // answer NullReferenceException.
    static void GetScreenSafeAreaFix(engine::Rect& safe_area, int32_t& resolution_width,
                                     int32_t& resolution_height);
};

class DialogManager {
  public:
    static constexpr const char* kClassName = "com.kalvora.android.DialogManager";
    static constexpr const char* kListenerInterfaceName = "com.kalvora.android.DialogListener";
    using Callback = DeviceDelegate<void()>;

    // A new listener per button; the host holds it and may press it more than once.
    class DialogListener final : public engine::JavaProxy {
      public:
        explicit DialogListener(Callback callback);
        Callback callback;
    };

    static void ShowMessage(const engine::NString& title, const engine::NString& message,
                            const engine::NString& buttonLabel, Callback buttonListener);
    static void ShowConfirm(const engine::NString& title, const engine::NString& message,
                            const engine::NString& confirmLabel, Callback confirmListener,
                            const engine::NString& cancelLabel, Callback cancelListener);
};

class ImagePicker {
  public:
    static constexpr const char* kClassName = "com.kalvora.android.ImagePicker";
    static constexpr const char* kListenerInterfaceName = "com.kalvora.android.ImagePickListener";
    using Callback = DeviceDelegate<void(engine::NString, engine::NString)>;

    // "onPick" with two strings, or with two host objects (one may be null) whose "toString"
    // is read on the main thread.
    class PickListener final : public engine::JavaProxy {
      public:
        explicit PickListener(Callback callback);
        Callback callback;
    };

    static void PickFromCamera(int32_t pickSize, int32_t scaleSize, Callback complete);
    static void PickFromPhoto(int32_t pickSize, int32_t scaleSize, Callback complete);
};

class WebView {
  public:
    static constexpr const char* kClassName = "com.kalvora.android.GameWebView";
    static void Open(const engine::NString& url);
};

class LocalNotification {
  public:
    static constexpr const char* kClassName = "com.kalvora.android.LocalNotification";
    enum class CalendarUnit : int32_t { Era, Year, Month, Day, Hour, Minute, Second, Week, Quarter };

    // The repeat interval in milliseconds; 0 for any value outside the enumeration.
    static int64_t IntervalOf(CalendarUnit unit);
    // The message goes twice, as the last two arguments.
    static void SendNotification(int32_t id, int64_t triggerAtMillis, const engine::NString& title,
                                 const engine::NString& message);
    static void SendRepeatingNotification(int32_t id, int64_t triggerAtMillis, CalendarUnit repeatInterval,
                                          const engine::NString& title, const engine::NString& message);
    static void CancelNotification(int32_t id);
    static void CancelAllNotifications(int32_t maxID = 50);
};

class AudioPlayer {
  public:
    static constexpr const char* kClassName = "com.kalvora.android.AudioPlayer";
    static constexpr const char* kListenerInterfaceName = "com.kalvora.android.AudioPlayerListener";
    using Callback = DeviceDelegate<void()>;

    class AudioPlayerListener final : public engine::JavaProxy {
      public:
        AudioPlayerListener();
        Callback CompleteDelegate; // read when the completion's task runs
    };

    // Replaces the one completion callback (also by none), then calls "play".
    static void Play(const engine::NString& uri, Callback complete = {});
    static void Stop();
    static std::shared_ptr<AudioPlayerListener> Listener();
};

class AudioRecorder {
  public:
    static constexpr const char* kClassName = "com.kalvora.android.AudioRecorder";
    static bool Start();
    static engine::NString Stop();
};

// The voice-chat service's listener; nothing hands it to the host or sets its callbacks yet.
class AudioVoiceChat {
  public:
    static constexpr const char* kListenerInterfaceName = "com.kalvora.android.AudioVoiceChatListener";
    class AudioVoiceChatListener final : public engine::JavaProxy {
      public:
        AudioVoiceChatListener();
        DeviceDelegate<void(engine::NString, engine::NString)> RecorderDelegate;
        DeviceDelegate<void()> PlayEndDelegate;
        DeviceDelegate<void(engine::NString, engine::NString)> ErrorDelegate;
    };
    static std::shared_ptr<AudioVoiceChatListener> Listener();
};

// Tests: forget every facade's class handle and the audio player's hand-over.
void ResetDeviceFacadesForTest();

} // namespace Kalvora
