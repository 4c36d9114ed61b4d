#pragma once
// Listener helpers that scripts call as members of a NetClient.
#include <cstdint>
#include <span>

#include "net/NetClient.h"

namespace Kalvora {

class NetClientExtensions {
  public:
    // One received body as the binding layer's byte buffer: exactly the body's bytes, a view
    // into the client's reused message array, valid only during the call.
    using ReceiveMessageDelegate = NetDelegate<void(std::span<const uint8_t>)>;

    // Adds a new wrapper per call (the same function twice makes two) and returns it: pass it
    // to UnlistenMessage.
    static NetClient::ReceiveDelegate ListenMessage(NetClient& client,
                                                    ReceiveMessageDelegate receiveDelegate);
    static void UnlistenMessage(NetClient& client, const NetClient::ReceiveDelegate& handle);
    static NetClient::DisconnectDelegate ListenDisconnect(NetClient& client,
                                                          NetClient::DisconnectDelegate handler);
    static void UnlistenDisconnect(NetClient& client, const NetClient::DisconnectDelegate& handle);
};

} // namespace Kalvora
