#include "device/ChannelAgent.h"

#include "engine/support/Errors.h"

namespace Kalvora {

namespace {

engine::JavaObjectRef agentObject;

// The channel's callbacks arrive on host threads. Until the device-bridge subsystem routes
// them to the main thread they are accepted and dropped, as a callback without a subscriber
// is; an unknown method still raises the bridge's error.
class ChannelListenerProxy final : public engine::JavaProxy {
  public:
    ChannelListenerProxy() : JavaProxy(ChannelAgent::kListenerInterfaceName) {
        for (const char* method : {"onInitialized", "onLogin", "onReserve", "onLogout", "onExit"})
            On(method, [](const engine::JavaArgs&) { return engine::JavaValue(); });
    }
};

} // namespace

engine::JavaProxyRef ChannelAgent::ChannelListener() {
    static const engine::JavaProxyRef listener = std::make_shared<ChannelListenerProxy>();
    return listener;
}

engine::JavaObjectRef ChannelAgent::AgentObject() {
    if (agentObject) return agentObject;
    const engine::JavaClass agentClass(kAgentClassName);
    engine::JavaObjectRef fetched = agentClass.CallStatic("getInstance").AsObject();
    if (!fetched)
        throw engine::NullReferenceException(std::string(kAgentClassName) + ".getInstance returned null");
    agentObject = fetched;
    fetched->Call("setEventListener", ChannelListener());
    return fetched;
}

engine::NString ChannelAgent::GetChannelID() {
    const engine::JavaValue id = AgentObject()->Call("getChannelID");
    if (id.IsNull()) return std::nullopt;
    return id.AsString();
}

engine::JavaObjectRef ChannelAgent::AgentObjectForTest() {
    return agentObject;
}

void ChannelAgent::ResetForTest() {
    agentObject.reset();
}

} // namespace Kalvora
