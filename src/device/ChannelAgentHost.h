#pragma once
// A stand-in for the host application's side of the device bridge, registered with the host
// bridge so that tests and the headless player can run every device facade:
//   "com.kalvora.channel.ChannelAgent" (static "getInstance" -> the one agent object; on it
//   "setEventListener" and the channel operations) and the seven "com.kalvora.android."
//   classes (DeviceTool, DialogManager, ImagePicker, GameWebView, LocalNotification,
//   AudioPlayer, AudioRecorder) with their static methods. Other arities raise the bridge's
//   no-such-method error.
// It answers from a table, keeps a journal of calls, injects failures, keeps the scheduled
// notifications, and calls the listener proxies from a host thread of its own, on demand or
// at a time of the player's clock. A callback handed to the host thread counts as engine
// work in flight until its proxy has posted it, so under a fixed step it reaches the same
// frame in every run. Thread-safe.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/JavaBridge.h"
#include "engine/text/NString.h"

namespace Kalvora {

class ChannelAgentHost {
  public:
    static constexpr const char* kDefaultChannelID = "kalvora";
    static constexpr const char* kDefaultLoginReply =
        "{\"code\": 0, \"userID\": \"standin\", \"token\": \"t0\"}";

    // Registers the classes with a fresh agent and the default answers; the journal,
    // failures, notifications and pending callbacks are cleared; the host thread starts.
    static void Install(engine::NString channelID = std::string(kDefaultChannelID),
                        engine::NString agentID = std::string(""), engine::NString initUrl = std::string(""));
    // Unregisters the classes and stops the host thread (callbacks not yet delivered are
    // dropped).
    static void Uninstall();

    // Answers by "Class.method" with the short class name ("DeviceTool.getVersion",
    // "ChannelAgent.getChannelID", "AudioRecorder.stop"); a null value is a missing text.
    static void SetAnswer(const std::string& key, engine::JavaValue value);
    static void SetChannelID(engine::NString channelID);
    // From now on the method raises a host exception; `method` is "Class.method" or a bare
    // name for every class ("getInstance" included). ClearFailures ends it.
    static void FailMethod(std::string method, std::string exceptionClass, std::string message);
    // "getInstance" answers null.
    static void SetInstanceMissing(bool missing);
    static void ClearFailures();

    struct Call {
        std::string className; // short: "ChannelAgent", "DeviceTool", ...
        std::string method;
        engine::JavaArgs args;
    };
    // Calls that reached the stand-in, in order (failed ones included).
    static std::vector<Call> Journal();
    static void ClearJournal();
    // By bare method name or "Class.method".
    static int CallCount(std::string_view method);
    // The channel listener handed over by the last "setEventListener" (null before).
    static engine::JavaProxyRef Listener();

    struct Notification {
        int32_t id = 0;
        int64_t triggerAtMillis = 0;
        int64_t interval = 0; // 0: once
        engine::NString title, message;
    };
    // Scheduled and not cancelled, in the order scheduled (a new one with the same id
    // replaces the old). "CancelAllNotifications" cancels ids 0 to maxID.
    static std::vector<Notification> Notifications();

    enum class Target { Channel, AudioPlayer, Dialog, Picker, VoiceChat };
    struct Callback {
        Target target = Target::Channel;
        std::string method; // empty: "onPick" for Dialog and Picker, "onComplete" for AudioPlayer
        engine::JavaArgs args;
        int listener = 0; // Dialog: which listener of the last dialog (0 first, 1 the cancel one)
    };
    // Hands the callback to the host thread now.
    static void Deliver(Callback callback);
    // Hands it over once the clock given to AdvanceClock reaches `time` (seconds).
    static void DeliverAt(Callback callback, double time);
    // The player's clock, each frame on the main thread: due callbacks go to the host thread.
    static void AdvanceClock(double now);
    // Blocks until the host thread has delivered everything handed to it.
    static void WaitIdle();
    // After every "login" an "onLogin" with this reply, `delay` seconds of the clock later
    // (a missing reply: none).
    static void SetLoginReply(engine::NString reply, double delay = 0);
    // After every "initialize" an "onInitialized" with `ok`, `delay` seconds of the clock later
    // (the default: none, as a channel that never finishes its start).
    static void SetInitializeReply(std::optional<bool> ok, double delay = 0);
    // A host object whose "toString" gives `text` (the picker's object form).
    static engine::JavaObjectRef TextObject(const std::string& text);

    // Reads answers and timed callbacks from a JSON document (docs/player.md). Returns an
    // empty text, or what is wrong; nothing is applied then.
    static std::string LoadScript(std::string_view json);
    // The journal's method names, with records of user or order data as their length only.
    static std::vector<std::string> ReportLines();
};

} // namespace Kalvora
