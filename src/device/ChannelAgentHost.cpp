#include "device/ChannelAgentHost.h"

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include <nlohmann/json.hpp>

#include "device/ChannelAgent.h"
#include "device/DeviceTool.h"
#include "engine/runtime/PendingWork.h"
#include "engine/support/Console.h"

namespace Kalvora {

namespace {

using engine::JavaArgs;
using engine::JavaValue;
using Kind = JavaValue::Kind;

constexpr const char* kTextClass = "com.kalvora.standin.Text";
constexpr const char* kAndroid = "com.kalvora.android.";
// A long run must not grow without bound: the oldest calls and notifications give way.
constexpr size_t kJournalLimit = 4096;
constexpr size_t kNotificationLimit = 1024;

struct Job {
    ChannelAgentHost::Callback callback;
    engine::PendingWork::Ticket ticket;
};

struct Timed {
    double time;
    ChannelAgentHost::Callback callback;
};

struct HostState {
    std::mutex lock;
    std::map<std::string, JavaValue, std::less<>> answers;
    std::map<std::string, std::pair<std::string, std::string>, std::less<>> failures;
    std::deque<ChannelAgentHost::Call> journal;
    long long journalDropped = 0; // oldest calls let go of to bound the journal
    std::vector<ChannelAgentHost::Notification> notifications;
    bool instanceMissing = false;
    engine::JavaObjectRef agent;
    engine::JavaProxyRef channelListener, audioListener, pickListener;
    std::vector<engine::JavaProxyRef> dialogListeners;
    engine::NString loginReply = std::string(ChannelAgentHost::kDefaultLoginReply);
    double loginDelay = 0;
    std::optional<bool> initializeReply;
    double initializeDelay = 0;
    double now = 0;
    std::vector<Timed> timed;

    // The host thread.
    std::condition_variable wake, idle;
    std::deque<Job> queue;
    bool busy = false, stop = false;
    std::thread thread;
};

// Never destroyed: the host thread may still run while statics go away.
HostState& S() {
    static HostState* state = new HostState();
    return *state;
}

// Journals the call and raises the configured failure, if any.
void Enter(const char* cls, const char* method, const JavaArgs& args) {
    std::pair<std::string, std::string> failure;
    {
        std::lock_guard g(S().lock);
        S().journal.push_back({cls, method, args});
        if (S().journal.size() > kJournalLimit) {
            S().journal.pop_front();
            ++S().journalDropped;
        }
        auto it = S().failures.find(std::string(cls) + "." + method);
        if (it == S().failures.end()) it = S().failures.find(std::string_view(method));
        if (it == S().failures.end()) return;
        failure = it->second;
    }
    throw engine::JavaException(failure.first, failure.second);
}

JavaValue AnswerOf(const char* cls, const char* method) {
    std::lock_guard g(S().lock);
    auto it = S().answers.find(std::string(cls) + "." + method);
    return it == S().answers.end() ? JavaValue() : it->second;
}

using Handler = std::function<JavaValue(const JavaArgs&)>;

// A method that checks its argument kinds, journals the call, runs `then` and answers from
// the table.
Handler Method(const char* cls, const char* method, std::initializer_list<Kind> kinds,
               std::function<void(const JavaArgs&)> then = {}) {
    std::vector<Kind> list(kinds);
    return [cls, method, list, then](const JavaArgs& args) {
        engine::RequireArgs(args, list.size(), method);
        for (size_t i = 0; i < list.size(); ++i) {
            const Kind got = args[i].GetKind(), k = list[i];
            if (got != k && !(got == Kind::Null && (k == Kind::String || k == Kind::Proxy)))
                throw engine::JavaException("java.lang.NoSuchMethodError",
                                            "no method '" + std::string(method) + "' taking " +
                                                args[i].Describe());
        }
        Enter(cls, method, args);
        if (then) then(args);
        return AnswerOf(cls, method);
    };
}

void Schedule(ChannelAgentHost::Callback cb, double delay);

void RegisterAgent() {
    engine::JavaClassDef def;
    def.name = ChannelAgent::kAgentClassName;
    def.staticMethods["getInstance"] = [](const JavaArgs& args) {
        engine::RequireArgs(args, 0, "getInstance");
        Enter("ChannelAgent", "getInstance", args);
        std::lock_guard g(S().lock);
        return S().instanceMissing ? JavaValue() : JavaValue(S().agent);
    };
    auto instance = [](Handler h) {
        return [h](engine::JavaObject&, const JavaArgs& args) { return h(args); };
    };
    def.methods["setEventListener"] =
        instance(Method("ChannelAgent", "setEventListener", {Kind::Proxy}, [](const JavaArgs& a) {
            std::lock_guard g(S().lock);
            S().channelListener = a[0].AsProxy();
        }));
    for (const char* m : {"getChannelID", "getAgentID", "getInitUrl", "DeleteSplash"})
        def.methods[m] = instance(Method("ChannelAgent", m, {}));
    def.methods["initialize"] = instance(Method("ChannelAgent", "initialize", {}, [](const JavaArgs&) {
        std::optional<bool> ok;
        double delay;
        {
            std::lock_guard g(S().lock);
            ok = S().initializeReply;
            delay = S().initializeDelay;
        }
        if (ok) Schedule({ChannelAgentHost::Target::Channel, "onInitialized", {JavaValue(*ok)}, 0}, delay);
    }));
    for (const char* m : {"logout", "reserve", "reportEnterZone", "reportCreateRole", "reportLoginRole",
                          "reportLogoutRole", "reportLevelUp", "facebookActive"})
        def.methods[m] = instance(Method("ChannelAgent", m, {Kind::String}));
    def.methods["login"] = instance(Method("ChannelAgent", "login", {Kind::String}, [](const JavaArgs&) {
        engine::NString reply;
        double delay;
        {
            std::lock_guard g(S().lock);
            reply = S().loginReply;
            delay = S().loginDelay;
        }
        if (reply) Schedule({ChannelAgentHost::Target::Channel, "onLogin", {JavaValue(*reply)}, 0}, delay);
    }));
    def.methods["pay"] =
        instance(Method("ChannelAgent", "pay", {Kind::String, Kind::String, Kind::String, Kind::Double}));
    engine::JavaHost::RegisterClass(std::move(def));
}

void RegisterStatic(const char* shortName, std::vector<std::pair<const char*, Handler>> methods) {
    engine::JavaClassDef def;
    def.name = std::string(kAndroid) + shortName;
    for (auto& [name, h] : methods)
        def.staticMethods[name] = std::move(h);
    engine::JavaHost::RegisterClass(std::move(def));
}

void KeepNotification(const JavaArgs& a, bool repeating) {
    ChannelAgentHost::Notification n;
    n.id = a[0].AsInt();
    n.triggerAtMillis = a[1].AsLong();
    const size_t t = repeating ? 3 : 2;
    if (repeating) n.interval = a[2].AsLong();
    if (!a[t].IsNull()) n.title = a[t].AsString();
    if (!a[t + 1].IsNull()) n.message = a[t + 1].AsString();
    std::lock_guard g(S().lock);
    auto& list = S().notifications;
    std::erase_if(list, [&](const auto& o) { return o.id == n.id; });
    list.push_back(std::move(n));
    if (list.size() > kNotificationLimit) list.erase(list.begin());
}

void RegisterAndroid() {
    const Kind S_ = Kind::String, I = Kind::Int, L = Kind::Long, F = Kind::Float, P = Kind::Proxy;
    RegisterStatic("DeviceTool",
                   {{"getDeviceID", Method("DeviceTool", "getDeviceID", {})},
                    {"getVersion", Method("DeviceTool", "getVersion", {})},
                    {"finish", Method("DeviceTool", "finish", {})},
                    {"setScreenBrightness", Method("DeviceTool", "setScreenBrightness", {F})},
                    {"getScreenBrightness", Method("DeviceTool", "getScreenBrightness", {})},
                    {"getUserScreenBrightness", Method("DeviceTool", "getUserScreenBrightness", {})},
                    {"getNotchScreenHeight", Method("DeviceTool", "getNotchScreenHeight", {})},
                    {"getNotchScreenInfo", Method("DeviceTool", "getNotchScreenInfo", {})}});
    RegisterStatic("DialogManager",
                   {{"showMessage", Method("DialogManager", "showMessage", {S_, S_, S_, P},
                                           [](const JavaArgs& a) {
                                               std::lock_guard g(S().lock);
                                               S().dialogListeners = {a[3].AsProxy()};
                                           })},
                    {"showConfirm",
                     Method("DialogManager", "showConfirm", {S_, S_, S_, P, S_, P}, [](const JavaArgs& a) {
                         std::lock_guard g(S().lock);
                         S().dialogListeners = {a[3].AsProxy(), a[5].AsProxy()};
                     })}});
    auto keepPicker = [](const JavaArgs& a) {
        std::lock_guard g(S().lock);
        S().pickListener = a[2].AsProxy();
    };
    RegisterStatic("ImagePicker",
                   {{"pickFromCamera", Method("ImagePicker", "pickFromCamera", {I, I, P}, keepPicker)},
                    {"pickFromPhoto", Method("ImagePicker", "pickFromPhoto", {I, I, P}, keepPicker)}});
    RegisterStatic("GameWebView", {{"open", Method("GameWebView", "open", {S_})}});
    RegisterStatic(
        "LocalNotification",
        {{"SetNotification", Method("LocalNotification", "SetNotification", {I, L, S_, S_, S_},
                                    [](const JavaArgs& a) { KeepNotification(a, false); })},
         {"SetRepeatingNotification",
          Method("LocalNotification", "SetRepeatingNotification", {I, L, L, S_, S_, S_},
                 [](const JavaArgs& a) { KeepNotification(a, true); })},
         {"CancelNotification", Method("LocalNotification", "CancelNotification", {I},
                                       [](const JavaArgs& a) {
                                           std::lock_guard g(S().lock);
                                           std::erase_if(S().notifications,
                                                         [&](const auto& n) { return n.id == a[0].AsInt(); });
                                       })},
         {"CancelAllNotifications",
          Method("LocalNotification", "CancelAllNotifications", {I}, [](const JavaArgs& a) {
              std::lock_guard g(S().lock);
              const int32_t max = a[0].AsInt();
              std::erase_if(S().notifications, [&](const auto& n) { return n.id >= 0 && n.id <= max; });
          })}});
    RegisterStatic("AudioPlayer", {{"setListener", Method("AudioPlayer", "setListener", {P},
                                                          [](const JavaArgs& a) {
                                                              std::lock_guard g(S().lock);
                                                              S().audioListener = a[0].AsProxy();
                                                          })},
                                   {"play", Method("AudioPlayer", "play", {S_})},
                                   {"stop", Method("AudioPlayer", "stop", {})}});
    RegisterStatic("AudioRecorder", {{"start", Method("AudioRecorder", "start", {})},
                                     {"stop", Method("AudioRecorder", "stop", {})}});

    engine::JavaClassDef text;
    text.name = kTextClass;
    text.fields["text"] = JavaValue();
    text.methods["toString"] = [](engine::JavaObject& self, const JavaArgs& args) {
        engine::RequireArgs(args, 0, "toString");
        return self.Get("text");
    };
    engine::JavaHost::RegisterClass(std::move(text));
}

const char* const kClasses[] = {"DeviceTool",        "DialogManager", "ImagePicker",  "GameWebView",
                                "LocalNotification", "AudioPlayer",   "AudioRecorder"};

void DefaultAnswers(std::map<std::string, JavaValue, std::less<>>& a) {
    a["DeviceTool.getDeviceID"] = JavaValue("standin-device");
    a["DeviceTool.getVersion"] = JavaValue("1.0.0");
    a["DeviceTool.getScreenBrightness"] = JavaValue(0.5f);
    a["DeviceTool.getUserScreenBrightness"] = JavaValue(0.5f);
    a["DeviceTool.getNotchScreenHeight"] = JavaValue(0.0f);
    a["DeviceTool.getNotchScreenInfo"] = JavaValue("");
    a["AudioRecorder.start"] = JavaValue(true);
    a["AudioRecorder.stop"] = JavaValue("standin-recording.amr");
}

// ---- the host thread ----

engine::JavaProxyRef Resolve(const ChannelAgentHost::Callback& cb, std::string& method) {
    using T = ChannelAgentHost::Target;
    method = cb.method;
    std::lock_guard g(S().lock);
    switch (cb.target) {
    case T::Channel:
        return S().channelListener;
    case T::AudioPlayer:
        if (method.empty()) method = "onComplete";
        return S().audioListener;
    case T::Dialog:
        if (method.empty()) method = "onPick";
        return cb.listener >= 0 && size_t(cb.listener) < S().dialogListeners.size()
                   ? S().dialogListeners[size_t(cb.listener)]
                   : nullptr;
    case T::Picker:
        if (method.empty()) method = "onPick";
        return S().pickListener;
    case T::VoiceChat:
        return AudioVoiceChat::Listener();
    }
    return nullptr;
}

void HostThread() {
    auto& s = S();
    std::unique_lock lock(s.lock);
    for (;;) {
        s.wake.wait(lock, [&] { return s.stop || !s.queue.empty(); });
        if (s.stop) break;
        Job job = std::move(s.queue.front());
        s.queue.pop_front();
        s.busy = true;
        lock.unlock();
        std::string method;
        auto proxy = Resolve(job.callback, method);
        if (!proxy)
            engine::Console::LogWarning("Stand-in host: no listener for " + method +
                                        " yet; the callback is dropped");
        if (proxy) {
            try {
                proxy->Invoke(method, job.callback.args);
            } catch (const std::exception& e) {
                engine::Console::LogWarning(std::string("Stand-in host: callback ") + method +
                                            " failed: " + e.what());
            }
        }
        job = {}; // the ticket ends once the proxy has posted
        lock.lock();
        s.busy = false;
        if (s.queue.empty()) s.idle.notify_all();
    }
}

void Hand(ChannelAgentHost::Callback cb) {
    auto& s = S();
    {
        std::lock_guard g(s.lock);
        if (!s.thread.joinable()) return;
        s.queue.push_back({std::move(cb), engine::PendingWork::Ticket(engine::WorkKind::Local)});
    }
    s.wake.notify_one();
}

void Schedule(ChannelAgentHost::Callback cb, double delay) {
    if (delay <= 0) return Hand(std::move(cb));
    std::lock_guard g(S().lock);
    S().timed.push_back({S().now + delay, std::move(cb)});
}

void StopThread() {
    auto& s = S();
    std::thread t;
    {
        std::lock_guard g(s.lock);
        s.stop = true;
        t = std::move(s.thread);
    }
    s.wake.notify_all();
    if (t.joinable()) t.join();
    std::lock_guard g(s.lock);
    s.queue.clear();
    s.stop = false;
    s.busy = false;
    s.idle.notify_all();
}

} // namespace

void ChannelAgentHost::Install(engine::NString channelID, engine::NString agentID, engine::NString initUrl) {
    StopThread();
    RegisterAgent();
    RegisterAndroid();
    auto agent = engine::JavaHost::Instantiate(ChannelAgent::kAgentClassName);
    auto& s = S();
    std::lock_guard g(s.lock);
    s.answers.clear();
    DefaultAnswers(s.answers);
    auto text = [](engine::NString t) { return t ? JavaValue(*t) : JavaValue(); };
    s.answers["ChannelAgent.getChannelID"] = text(std::move(channelID));
    s.answers["ChannelAgent.getAgentID"] = text(std::move(agentID));
    s.answers["ChannelAgent.getInitUrl"] = text(std::move(initUrl));
    s.failures.clear();
    s.journal.clear();
    s.journalDropped = 0;
    s.notifications.clear();
    s.instanceMissing = false;
    s.agent = std::move(agent);
    s.channelListener.reset();
    s.audioListener.reset();
    s.pickListener.reset();
    s.dialogListeners.clear();
    s.loginReply = std::string(kDefaultLoginReply);
    s.loginDelay = 0;
    s.initializeReply.reset();
    s.initializeDelay = 0;
    s.now = 0;
    s.timed.clear();
    s.thread = std::thread(HostThread);
}

void ChannelAgentHost::Uninstall() {
    StopThread();
    engine::JavaHost::UnregisterClass(ChannelAgent::kAgentClassName);
    engine::JavaHost::UnregisterClass(kTextClass);
    for (const char* c : kClasses)
        engine::JavaHost::UnregisterClass(std::string(kAndroid) + c);
    auto& s = S();
    std::lock_guard g(s.lock);
    s.agent.reset();
    s.channelListener.reset();
    s.audioListener.reset();
    s.pickListener.reset();
    s.dialogListeners.clear();
    s.failures.clear();
    s.journal.clear();
    s.journalDropped = 0;
    s.timed.clear();
    s.instanceMissing = false;
}

void ChannelAgentHost::SetAnswer(const std::string& key, JavaValue value) {
    std::lock_guard g(S().lock);
    S().answers[key] = std::move(value);
}

void ChannelAgentHost::SetChannelID(engine::NString channelID) {
    SetAnswer("ChannelAgent.getChannelID", channelID ? JavaValue(*channelID) : JavaValue());
}

void ChannelAgentHost::FailMethod(std::string method, std::string exceptionClass, std::string message) {
    std::lock_guard g(S().lock);
    S().failures[std::move(method)] = {std::move(exceptionClass), std::move(message)};
}

void ChannelAgentHost::SetInstanceMissing(bool missing) {
    std::lock_guard g(S().lock);
    S().instanceMissing = missing;
}

void ChannelAgentHost::ClearFailures() {
    std::lock_guard g(S().lock);
    S().failures.clear();
    S().instanceMissing = false;
}

std::vector<ChannelAgentHost::Call> ChannelAgentHost::Journal() {
    std::lock_guard g(S().lock);
    return {S().journal.begin(), S().journal.end()};
}

void ChannelAgentHost::ClearJournal() {
    std::lock_guard g(S().lock);
    S().journal.clear();
    S().journalDropped = 0;
}

int ChannelAgentHost::CallCount(std::string_view method) {
    std::lock_guard g(S().lock);
    return int(std::count_if(S().journal.begin(), S().journal.end(), [&](const Call& c) {
        return c.method == method || c.className + "." + c.method == method;
    }));
}

engine::JavaProxyRef ChannelAgentHost::Listener() {
    std::lock_guard g(S().lock);
    return S().channelListener;
}

std::vector<ChannelAgentHost::Notification> ChannelAgentHost::Notifications() {
    std::lock_guard g(S().lock);
    return S().notifications;
}

void ChannelAgentHost::Deliver(Callback callback) {
    Hand(std::move(callback));
}

void ChannelAgentHost::DeliverAt(Callback callback, double time) {
    std::lock_guard g(S().lock);
    S().timed.push_back({time, std::move(callback)});
}

void ChannelAgentHost::AdvanceClock(double now) {
    std::vector<Timed> due;
    {
        std::lock_guard g(S().lock);
        S().now = now;
        auto& timed = S().timed;
        std::stable_partition(timed.begin(), timed.end(), [&](const Timed& t) { return t.time > now; });
        auto first = std::find_if(timed.begin(), timed.end(), [&](const Timed& t) { return t.time <= now; });
        due.assign(std::make_move_iterator(first), std::make_move_iterator(timed.end()));
        timed.erase(first, timed.end());
    }
    std::stable_sort(due.begin(), due.end(), [](const Timed& a, const Timed& b) { return a.time < b.time; });
    for (auto& t : due)
        Hand(std::move(t.callback));
}

void ChannelAgentHost::WaitIdle() {
    auto& s = S();
    std::unique_lock lock(s.lock);
    s.idle.wait(lock, [&] { return s.queue.empty() && !s.busy; });
}

void ChannelAgentHost::SetInitializeReply(std::optional<bool> ok, double delay) {
    std::lock_guard g(S().lock);
    S().initializeReply = ok;
    S().initializeDelay = delay;
}

void ChannelAgentHost::SetLoginReply(engine::NString reply, double delay) {
    std::lock_guard g(S().lock);
    S().loginReply = std::move(reply);
    S().loginDelay = delay;
}

engine::JavaObjectRef ChannelAgentHost::TextObject(const std::string& text) {
    auto object = engine::JavaHost::Instantiate(kTextClass);
    object->Set("text", JavaValue(text));
    return object;
}

std::vector<std::string> ChannelAgentHost::ReportLines() {
    // Records of the player's role and of orders: their length only.
    static const std::string_view kPrivate[] = {
        "login",           "logout",           "pay",          "reportEnterZone", "reportCreateRole",
        "reportLoginRole", "reportLogoutRole", "reportLevelUp"};
    std::vector<std::string> lines;
    std::string calls;
    std::lock_guard g(S().lock);
    for (const auto& c : S().journal) {
        if (!calls.empty()) calls += ", ";
        calls += c.method;
        if (std::find(std::begin(kPrivate), std::end(kPrivate), c.method) != std::end(kPrivate)) {
            size_t bytes = 0;
            for (const auto& a : c.args)
                if (a.GetKind() == Kind::String) bytes += a.AsString().size();
            calls += " [" + std::to_string(bytes) + " bytes]";
        }
    }
    if (S().journalDropped > 0)
        calls = "(" + std::to_string(S().journalDropped) + " earlier not kept) " + calls;
    lines.push_back("host calls: " + (calls.empty() ? std::string("none") : calls));
    for (const auto& n : S().notifications)
        lines.push_back("notification " + std::to_string(n.id) + " at " + std::to_string(n.triggerAtMillis) +
                        (n.interval ? " every " + std::to_string(n.interval) + " ms" : std::string()) + ": " +
                        n.title.value_or("") + " / " + n.message.value_or(""));
    return lines;
}

std::string ChannelAgentHost::LoadScript(std::string_view text) {
    using nlohmann::json;
    constexpr size_t kMaxBytes = 1 << 20, kMaxCallbacks = 10000;
    if (text.size() > kMaxBytes) return "larger than 1 MiB";
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return "not a JSON object";
    auto value = [](const json& v, std::string& error) -> JavaValue {
        if (v.is_null()) return {};
        if (v.is_boolean()) return JavaValue(v.get<bool>());
        if (v.is_number_integer())
            return JavaValue(int32_t(std::clamp<int64_t>(v.get<int64_t>(), INT32_MIN, INT32_MAX)));
        if (v.is_number()) return JavaValue(v.get<float>());
        if (v.is_string()) return JavaValue(v.get<std::string>());
        error = "a value must be null, a boolean, a number or a text";
        return {};
    };
    std::string error;
    std::vector<std::pair<std::string, JavaValue>> answers;
    if (doc.contains("answers")) {
        if (!doc["answers"].is_object()) return "\"answers\" must be an object";
        for (const auto& [key, v] : doc["answers"].items()) {
            if (key.find('.') == std::string::npos) return "answer key \"" + key + "\" is not Class.method";
            JavaValue jv = value(v, error);
            if (!error.empty()) return "answer \"" + key + "\": " + error;
            answers.emplace_back(key, std::move(jv));
        }
    }
    // An object's optional "delay" in seconds; false when it is not a number of 0 or more.
    auto delayOf = [](const json& o, double& delay) {
        if (!o.contains("delay")) return true;
        if (!o["delay"].is_number() || o["delay"].get<double>() < 0) return false;
        delay = o["delay"].get<double>();
        return true;
    };
    std::optional<std::pair<engine::NString, double>> login;
    if (doc.contains("login")) {
        const json& l = doc["login"];
        if (!l.is_object()) return "\"login\" must be an object";
        engine::NString reply = std::string(kDefaultLoginReply);
        if (l.contains("reply")) {
            if (l["reply"].is_null())
                reply.reset();
            else if (l["reply"].is_string())
                reply = l["reply"].get<std::string>();
            else
                return "\"login.reply\" must be a text or null";
        }
        double delay = 0;
        if (!delayOf(l, delay)) return "\"login.delay\" must be a number of seconds";
        login.emplace(std::move(reply), delay);
    }
    std::optional<std::pair<bool, double>> initialize;
    if (doc.contains("initialize")) {
        const json& i = doc["initialize"];
        if (!i.is_object() || !i.contains("ok") || !i["ok"].is_boolean())
            return "\"initialize\" must be an object with a boolean \"ok\"";
        double delay = 0;
        if (!delayOf(i, delay)) return "\"initialize.delay\" must be a number of seconds";
        initialize.emplace(i["ok"].get<bool>(), delay);
    }
    std::vector<std::pair<std::string, std::pair<std::string, std::string>>> failures;
    if (doc.contains("failures")) {
        if (!doc["failures"].is_object()) return "\"failures\" must be an object";
        for (const auto& [key, f] : doc["failures"].items()) {
            if (!f.is_object() || !f.contains("exception") || !f["exception"].is_string() ||
                !f.contains("message") || !f["message"].is_string())
                return "failure \"" + key +
                       "\" must be an object with the texts \"exception\" and \"message\"";
            failures.emplace_back(
                key, std::make_pair(f["exception"].get<std::string>(), f["message"].get<std::string>()));
        }
    }
    std::vector<Timed> timed;
    if (doc.contains("callbacks")) {
        const json& list = doc["callbacks"];
        if (!list.is_array()) return "\"callbacks\" must be an array";
        if (list.size() > kMaxCallbacks) return "more than 10000 callbacks";
        static const std::map<std::string, Target, std::less<>> kTargets = {
            {"channel", Target::Channel},
            {"audioPlayer", Target::AudioPlayer},
            {"dialog", Target::Dialog},
            {"picker", Target::Picker},
            {"voiceChat", Target::VoiceChat}};
        for (size_t i = 0; i < list.size(); ++i) {
            const json& c = list[i];
            const std::string where = "callback " + std::to_string(i) + ": ";
            if (!c.is_object()) return where + "not an object";
            if (!c.contains("at") || !c["at"].is_number() || c["at"].get<double>() < 0)
                return where + "\"at\" must be a number of seconds";
            if (!c.contains("target") || !c["target"].is_string() ||
                !kTargets.count(c["target"].get<std::string>()))
                return where + "\"target\" must be channel, audioPlayer, dialog, picker or voiceChat";
            Callback cb;
            cb.target = kTargets.at(c["target"].get<std::string>());
            if (c.contains("method")) {
                if (!c["method"].is_string()) return where + "\"method\" must be a text";
                cb.method = c["method"].get<std::string>();
            }
            if (c.contains("listener")) {
                if (!c["listener"].is_number_integer()) return where + "\"listener\" must be a whole number";
                cb.listener = int(std::clamp<int64_t>(c["listener"].get<int64_t>(), -1, 1));
            }
            const bool objects = c.value("objects", false);
            if (c.contains("args")) {
                if (!c["args"].is_array() || c["args"].size() > 8)
                    return where + "\"args\" must be an array of at most 8";
                for (const auto& a : c["args"]) {
                    JavaValue jv = value(a, error);
                    if (!error.empty()) return where + error;
                    if (objects && jv.GetKind() == Kind::String) jv = JavaValue(TextObject(jv.AsString()));
                    cb.args.push_back(std::move(jv));
                }
            }
            timed.push_back({c["at"].get<double>(), std::move(cb)});
        }
    }
    for (auto& [k, v] : answers)
        SetAnswer(k, std::move(v));
    if (login) SetLoginReply(std::move(login->first), login->second);
    if (initialize) SetInitializeReply(initialize->first, initialize->second);
    for (auto& [method, f] : failures)
        FailMethod(method, std::move(f.first), std::move(f.second));
    std::lock_guard g(S().lock);
    for (auto& t : timed)
        S().timed.push_back(std::move(t));
    return {};
}

} // namespace Kalvora
