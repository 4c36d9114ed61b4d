#pragma once
// The facade over the host application's distribution-channel agent (login, payment and
// reporting service of the channel the build is made for), reached through the host bridge.
// Every operation first obtains the agent object, then makes one call on it. The agent's
// callbacks arrive on host threads and reach ChannelAgentEvent on the main thread through
// the bridge scheduler; a callback with no subscriber at that moment is lost.
//
// Main thread only; nothing here is locked.
#include <string>

#include "device/ChannelUserInfo.h"
#include "device/DeviceDelegate.h"
#include "engine/platform/JavaBridge.h"
#include "engine/text/NString.h"

namespace Kalvora {

using DeviceAction = DeviceDelegate<void()>;
using DeviceActionBool = DeviceDelegate<void(bool)>;
using DeviceActionString = DeviceDelegate<void(engine::NString)>;

// The five process-wide channel delegates. They outlive script restarts.
struct ChannelAgentEvent {
    static DeviceEvent<void(bool)> InitializedEvent;
    static DeviceEvent<void(engine::NString)> LoginEvent;
    static DeviceEvent<void(engine::NString)> ReserveEvent;
    static DeviceEvent<void()> LogoutEvent;
    static DeviceEvent<void()> ExitEvent;
};

class ChannelAgent {
  public:
    static constexpr const char* kAgentClassName = "com.kalvora.channel.ChannelAgent";
    static constexpr const char* kListenerInterfaceName = "com.kalvora.channel.ChannelListener";

    // Identifier reads: the agent's string unchanged; a null string is a missing text. Host
    // and bridge failures reach the caller as engine::JavaException.
    static engine::NString GetChannelID();
    static engine::NString GetAgentID();
    static engine::NString GetInitUrl();
    static void Initialize();
    // A null record raises NullReferenceException after the agent was obtained.
    static void Login(const ChannelUserInfo* userInfo);
    static void Reserve(const engine::NString& reserveContent);
    static void Logout(const ChannelUserInfo* userInfo);
    static void Pay(const ChannelUserInfo* userInfo, const engine::NString& orderID,
                    const engine::NString& productID, double amount);
    static void ReportEnterZone(const ChannelUserInfo* userInfo);
    static void ReportCreateRole(const ChannelUserInfo* userInfo);
    static void ReportLoginRole(const ChannelUserInfo* userInfo);
    static void ReportLogoutRole(const ChannelUserInfo* userInfo);
    static void ReportLevelUp(const ChannelUserInfo* userInfo);
    static void FacebookActive(const engine::NString& type);
    static void CloseSplash();

    // The listener proxy handed to the agent (made at first use of the class).
    static engine::JavaProxyRef ChannelListener();
    // The agent's handle once an operation has fetched it (null before).
    static engine::JavaObjectRef AgentObjectForTest();
    // Tests: forgets the agent handle so the next operation fetches it again.
    static void ResetForTest();

  private:
    // The stored agent, or: "getInstance" on the agent class, store the handle, then hand it
    // the listener with "setEventListener". A failure while fetching leaves nothing stored
    // (the next operation tries again); once stored, the handle is kept even when handing
    // over the listener fails, and the listener is not handed over again.
    static engine::JavaObjectRef AgentObject();
    static void SendRecord(const char* method, const ChannelUserInfo* userInfo);
};

} // namespace Kalvora
