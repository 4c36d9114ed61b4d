/*
 * Bridges the game to a Java agent object in both directions. Outgoing calls obtain the agent
 * through AgentObject, which fetches it on first use, caches it and registers the listener, then
 * call a Java method by name. Incoming callbacks reach the listener proxy, which checks the
 * argument count, copies the argument and posts a task to SdkScheduler; the matching event fires
 * when that task runs. Text that may be missing is converted between NString and JavaValue at the
 * border.
 */
#include "device/ChannelAgent.h"

#include "device/SdkScheduler.h"
#include "engine/support/Errors.h"

namespace Kalvora {

// These have static storage, so the addresses the proxy hands to its posted tasks stay valid while
// those tasks wait.
DeviceEvent<void(bool)> ChannelAgentEvent::InitializedEvent;
DeviceEvent<void(engine::NString)> ChannelAgentEvent::LoginEvent;
DeviceEvent<void(engine::NString)> ChannelAgentEvent::ReserveEvent;
DeviceEvent<void()> ChannelAgentEvent::LogoutEvent;
DeviceEvent<void()> ChannelAgentEvent::ExitEvent;

namespace {

engine::JavaObjectRef agentObject;

// Null stays distinct from an empty string: it becomes an empty optional.
engine::NString TextOf(const engine::JavaValue& v) {
    if (v.IsNull()) return std::nullopt;
    return v.AsString();
}

// Each callback posts one task carrying its argument; the task reads the event when it runs.
class ChannelListenerProxy final : public engine::JavaProxy {
  public:
    ChannelListenerProxy() : JavaProxy(ChannelAgent::kListenerInterfaceName) {
        // The names passed to On must match the methods of the Java interface exactly, as
        // callbacks are found by name.
        On("onInitialized", [](const engine::JavaArgs& args) {
            engine::RequireArgs(args, 1, "onInitialized");
            // The value is read before posting, so the task does not refer to args, which belongs
            // to the callback.
            const bool success = args[0].AsBool();
            SdkScheduler::PostTask([success] { ChannelAgentEvent::InitializedEvent.Invoke(success); });
            return engine::JavaValue();
        });
        OnText("onLogin", &ChannelAgentEvent::LoginEvent);
        OnText("onReserve", &ChannelAgentEvent::ReserveEvent);
        OnNone("onLogout", &ChannelAgentEvent::LogoutEvent);
        OnNone("onExit", &ChannelAgentEvent::ExitEvent);
    }

  private:
    void OnText(const char* method, DeviceEvent<void(engine::NString)>* event) {
        // method is captured as a bare pointer, so it must outlive the proxy; the string literals
        // passed by the constructor do.
        On(method, [method, event](const engine::JavaArgs& args) {
            engine::RequireArgs(args, 1, method);
            SdkScheduler::PostTask([event, json = TextOf(args[0])] { event->Invoke(json); });
            return engine::JavaValue();
        });
    }
    void OnNone(const char* method, DeviceEvent<void()>* event) {
        On(method, [method, event](const engine::JavaArgs& args) {
            engine::RequireArgs(args, 0, method);
            SdkScheduler::PostTask([event] { event->Invoke(); });
            return engine::JavaValue();
        });
    }
};

// The reverse of TextOf: missing text becomes an empty JavaValue.
engine::JavaValue Text(const engine::NString& text) {
    return text ? engine::JavaValue(*text) : engine::JavaValue();
}

} // namespace

engine::JavaProxyRef ChannelAgent::ChannelListener() {
    // One proxy serves the whole process, so an agent fetched again after ResetForTest gets the
    // same listener.
    static const engine::JavaProxyRef listener = std::make_shared<ChannelListenerProxy>();
    return listener;
}

engine::JavaObjectRef ChannelAgent::AgentObject() {
    if (agentObject) return agentObject;
    const engine::JavaClass agentClass(kAgentClassName);
    engine::JavaObjectRef fetched = agentClass.CallStatic("getInstance").AsObject();
    // Raised before the cache is filled, so the next call asks Java again.
    if (!fetched)
        throw engine::NullReferenceException(std::string(kAgentClassName) + ".getInstance returned null");
    agentObject = fetched;
    fetched->Call("setEventListener", ChannelListener());
    return fetched;
}

engine::NString ChannelAgent::GetChannelID() {
    return TextOf(AgentObject()->Call("getChannelID"));
}
engine::NString ChannelAgent::GetAgentID() {
    return TextOf(AgentObject()->Call("getAgentID"));
}
engine::NString ChannelAgent::GetInitUrl() {
    return TextOf(AgentObject()->Call("getInitUrl"));
}
void ChannelAgent::Initialize() {
    // AgentObject registers the listener before this call goes out, so onInitialized has a
    // receiver.
    AgentObject()->Call("initialize");
}

void ChannelAgent::SendRecord(const char* method, const ChannelUserInfo* userInfo) {
    // The agent is obtained before userInfo is checked, so a failure to get it is reported first,
    // and a null userInfo can still cause the agent to be fetched and cached.
    auto agent = AgentObject();
    if (!userInfo)
        throw engine::NullReferenceException("Object reference not set to an instance of an object.");
    agent->Call(method, userInfo->GetJson());
}

void ChannelAgent::Login(const ChannelUserInfo* userInfo) {
    SendRecord("login", userInfo);
}
void ChannelAgent::Reserve(const engine::NString& reserveContent) {
    AgentObject()->Call("reserve", Text(reserveContent));
}
void ChannelAgent::Logout(const ChannelUserInfo* userInfo) {
    SendRecord("logout", userInfo);
}
void ChannelAgent::Pay(const ChannelUserInfo* userInfo, const engine::NString& orderID,
                       const engine::NString& productID, double amount) {
    // Keeps the order of checks in SendRecord, which cannot be used here because it passes just
    // the JSON.
    auto agent = AgentObject();
    if (!userInfo)
        throw engine::NullReferenceException("Object reference not set to an instance of an object.");
    // Arguments are passed by position, so their order and types must agree with the Java method;
    // amount goes over as a double.
    agent->Call("pay", userInfo->GetJson(), Text(orderID), Text(productID), amount);
}
void ChannelAgent::ReportEnterZone(const ChannelUserInfo* userInfo) {
    SendRecord("reportEnterZone", userInfo);
}
void ChannelAgent::ReportCreateRole(const ChannelUserInfo* userInfo) {
    SendRecord("reportCreateRole", userInfo);
}
void ChannelAgent::ReportLoginRole(const ChannelUserInfo* userInfo) {
    SendRecord("reportLoginRole", userInfo);
}
void ChannelAgent::ReportLogoutRole(const ChannelUserInfo* userInfo) {
    SendRecord("reportLogoutRole", userInfo);
}
void ChannelAgent::ReportLevelUp(const ChannelUserInfo* userInfo) {
    SendRecord("reportLevelUp", userInfo);
}
void ChannelAgent::FacebookActive(const engine::NString& type) {
    AgentObject()->Call("facebookActive", Text(type));
}
void ChannelAgent::CloseSplash() {
    // Java method names are case-sensitive, so the capital D matters, unlike the lower-case names
    // used above.
    AgentObject()->Call("DeleteSplash");
}

engine::JavaObjectRef ChannelAgent::AgentObjectForTest() {
    return agentObject;
}

void ChannelAgent::ResetForTest() {
    // Drops just the cached agent, so the next call fetches and registers again. Handlers on the
    // events are left in place.
    agentObject.reset();
}

} // namespace Kalvora
