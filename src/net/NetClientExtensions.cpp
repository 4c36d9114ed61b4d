#include "net/NetClientExtensions.h"

namespace Kalvora {

NetClient::ReceiveDelegate NetClientExtensions::ListenMessage(NetClient& client,
                                                              ReceiveMessageDelegate receiveDelegate) {
    NetClient::ReceiveDelegate wrapper =
        [receiveDelegate = std::move(receiveDelegate)](const ByteArray& message, uint32_t length) {
            receiveDelegate(std::span<const uint8_t>(message.data(), length));
        };
    client.ReceiveEvent().Add(wrapper);
    return wrapper;
}

void NetClientExtensions::UnlistenMessage(NetClient& client, const NetClient::ReceiveDelegate& handle) {
    client.ReceiveEvent().Remove(handle);
}

NetClient::DisconnectDelegate NetClientExtensions::ListenDisconnect(NetClient& client,
                                                                    NetClient::DisconnectDelegate handler) {
    client.DisconnectEvent().Add(handler);
    return handler;
}

void NetClientExtensions::UnlistenDisconnect(NetClient& client, const NetClient::DisconnectDelegate& handle) {
    client.DisconnectEvent().Remove(handle);
}

} // namespace Kalvora
