#include "device/ChannelAgentHost.h"

#include <map>
#include <mutex>

#include "device/ChannelAgent.h"

namespace Kalvora {

namespace {

struct HostState {
    std::mutex lock;
    engine::NString channelID, agentID, initUrl;
    std::map<std::string, std::pair<std::string, std::string>, std::less<>> failures;
    std::map<std::string, int, std::less<>> calls;
    bool instanceMissing = false;
    engine::JavaObjectRef agent;
    engine::JavaProxyRef listener;
};

HostState& S() {
    static HostState state;
    return state;
}

// Counts the call and raises the method's configured failure, if any.
void Enter(std::string_view method) {
    std::pair<std::string, std::string> failure;
    {
        std::lock_guard g(S().lock);
        ++S().calls[std::string(method)];
        auto it = S().failures.find(method);
        if (it == S().failures.end()) return;
        failure = it->second;
    }
    throw engine::JavaException(failure.first, failure.second);
}

engine::JavaValue Text(const engine::NString& text) {
    return text ? engine::JavaValue(*text) : engine::JavaValue();
}

engine::JavaInstanceMethod Answer(const char* method, engine::NString HostState::*field) {
    return [method, field](engine::JavaObject&, const engine::JavaArgs& args) {
        engine::RequireArgs(args, 0, method);
        Enter(method);
        std::lock_guard g(S().lock);
        return Text(S().*field);
    };
}

} // namespace

void ChannelAgentHost::Install(engine::NString channelID, engine::NString agentID, engine::NString initUrl) {
    engine::JavaClassDef def;
    def.name = ChannelAgent::kAgentClassName;
    def.staticMethods["getInstance"] = [](const engine::JavaArgs& args) {
        engine::RequireArgs(args, 0, "getInstance");
        Enter("getInstance");
        std::lock_guard g(S().lock);
        return S().instanceMissing ? engine::JavaValue() : engine::JavaValue(S().agent);
    };
    def.methods["setEventListener"] = [](engine::JavaObject&, const engine::JavaArgs& args) {
        engine::RequireArgs(args, 1, "setEventListener");
        Enter("setEventListener");
        auto listener = args[0].AsProxy();
        std::lock_guard g(S().lock);
        S().listener = std::move(listener);
        return engine::JavaValue();
    };
    def.methods["getChannelID"] = Answer("getChannelID", &HostState::channelID);
    def.methods["getAgentID"] = Answer("getAgentID", &HostState::agentID);
    def.methods["getInitUrl"] = Answer("getInitUrl", &HostState::initUrl);
    engine::JavaHost::RegisterClass(std::move(def));

    auto agent = engine::JavaHost::Instantiate(ChannelAgent::kAgentClassName);
    std::lock_guard g(S().lock);
    S().channelID = std::move(channelID);
    S().agentID = std::move(agentID);
    S().initUrl = std::move(initUrl);
    S().failures.clear();
    S().calls.clear();
    S().instanceMissing = false;
    S().agent = std::move(agent);
    S().listener.reset();
}

void ChannelAgentHost::Uninstall() {
    engine::JavaHost::UnregisterClass(ChannelAgent::kAgentClassName);
    std::lock_guard g(S().lock);
    S().agent.reset();
    S().listener.reset();
    S().failures.clear();
    S().calls.clear();
    S().instanceMissing = false;
}

void ChannelAgentHost::SetChannelID(engine::NString channelID) {
    std::lock_guard g(S().lock);
    S().channelID = std::move(channelID);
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

int ChannelAgentHost::CallCount(std::string_view method) {
    std::lock_guard g(S().lock);
    auto it = S().calls.find(method);
    return it == S().calls.end() ? 0 : it->second;
}

engine::JavaProxyRef ChannelAgentHost::Listener() {
    std::lock_guard g(S().lock);
    return S().listener;
}

} // namespace Kalvora
