#pragma once
// The facade over the host application's distribution-channel agent (login, payment and
// reporting service of the channel the build is made for), reached through the host bridge.
//
// Present so far: obtaining the agent (with the listener proxy handed to it) and
// GetChannelID. The other operations, the channel events and the user record come with the
// device-bridge subsystem.
//
// Main thread only; nothing here is locked.
#include "engine/platform/JavaBridge.h"
#include "engine/text/NString.h"

namespace Kalvora {

class ChannelAgent {
  public:
    static constexpr const char* kAgentClassName = "com.kalvora.channel.ChannelAgent";
    static constexpr const char* kListenerInterfaceName = "com.kalvora.channel.ChannelListener";

    // The channel's identifier text from the agent's "getChannelID"; a null string from the
    // host is a missing text. Host and bridge failures (class not found, method missing, a
    // host exception) reach the caller as engine::JavaException.
    static engine::NString GetChannelID();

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
    static engine::JavaProxyRef ChannelListener();
};

} // namespace Kalvora
