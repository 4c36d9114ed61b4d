#pragma once
// A stand-in for the host application's Java channel agent, registered with the host
// bridge so that tests and the headless player can run the channel facade:
//   class "com.kalvora.channel.ChannelAgent": static "getInstance" -> the one agent object
//   agent: "setEventListener"(listener proxy), "getChannelID", "getAgentID", "getInitUrl"
// Every call is counted; a method can be made to raise a host exception. Thread-safe.
#include <string>
#include <string_view>

#include "engine/platform/JavaBridge.h"
#include "engine/text/NString.h"

namespace Kalvora {

class ChannelAgentHost {
  public:
    static constexpr const char* kDefaultChannelID = "kalvora";

    // Registers the class with a fresh agent and these answers; counters and failures are
    // cleared.
    static void Install(engine::NString channelID = std::string(kDefaultChannelID),
                        engine::NString agentID = std::string(""), engine::NString initUrl = std::string(""));
    static void Uninstall();

    // A missing text is answered as a null string.
    static void SetChannelID(engine::NString channelID);
    // From now on the method (static "getInstance" included) raises a host exception of that
    // class with that message; ClearFailures ends it.
    static void FailMethod(std::string method, std::string exceptionClass, std::string message);
    // "getInstance" answers null.
    static void SetInstanceMissing(bool missing);
    static void ClearFailures();

    // Calls that reached the stand-in, by method name (failed calls included).
    static int CallCount(std::string_view method);
    // The listener handed over by the last "setEventListener" (null before).
    static engine::JavaProxyRef Listener();
};

} // namespace Kalvora
