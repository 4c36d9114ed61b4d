#pragma once
// TCP client of the game server. Every message is one frame: a 4-byte little-endian body
// length, then the body. Name look-up, connect, send and receive complete on the network
// worker thread; everything that reaches the caller's callbacks is handed to the main thread
// with Scheduler::PostTask. All public operations are main-thread only.
//
//   auto client = std::make_unique<NetClient>();
//   client->ReceiveEvent().Add([](const ByteArray& message, uint32_t length) { ... });
//   client->Connect("127.0.0.1", 7000, [&](bool ok) { if (ok) client->StartReceive(); });
//   client->SendMsg(body, [] { /* the whole frame went to the socket */ });
//
// The socket and the buffers the worker touches live in a state shared with the pending
// completions, so destroying a client with operations in flight is safe: the destructor
// closes the socket quietly (no event) and results that arrive later are dropped.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "net/NetDelegate.h"
#include "net/NetReceiveBuffer.h"
#include "net/NetSendPacket.h"

namespace Kalvora {

class NetClient {
  public:
    using ConnectDelegate = NetDelegate<void(bool)>;
    using DisconnectDelegate = NetDelegate<void()>;
    using SendDelegate = NetSendDelegate;
    using ReceiveDelegate = NetDelegate<void(const ByteArray&, uint32_t)>;

    static constexpr int32_t ReceiveChunkSize = 2048;
    static constexpr int32_t ReceiveBufferSize = 4096;
    static constexpr int32_t MessageBufferSize = 16384;
    static constexpr uint32_t DefaultMaxBodyLength = 16u * 1024 * 1024;
    static constexpr std::size_t DefaultMaxQueuedBytes = 16u * 1024 * 1024;
    // Bytes one scheduler pass may take from the socket before the loop waits again.
    static constexpr uint32_t DefaultReceiveBudget = 256u * 1024;
    // Bounds Disconnect's flush when no send time-out is set, so a peer that stops reading
    // cannot hold the main thread.
    static constexpr int32_t DefaultFlushTimeout = 3000;

    NetClient();
    ~NetClient();
    NetClient(const NetClient&) = delete;
    NetClient& operator=(const NetClient&) = delete;

    // A client that already has a socket (or is looking up its host) calls back false at
    // once; otherwise the outcome arrives on the main thread. An empty delegate: no callback.
    void Connect(std::string_view host, int32_t port, ConnectDelegate completeDelegate = {});
    // Starts the receive loop once after a successful connect; it re-arms itself. A call
    // while the loop runs does nothing but warn: a second read would share its buffer region.
    void StartReceive();
    // Queues one frame with `data` as its body; `sendDelegate` runs on the main thread once
    // the whole frame was accepted by the socket. Not connected: DisconnectEvent at once.
    void SendMsg(std::span<const uint8_t> data, SendDelegate sendDelegate = {});
    void SendMsg(std::string_view data, SendDelegate sendDelegate = {}) {
        SendMsg(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(data.data()), data.size()),
                std::move(sendDelegate));
    }
    // Sends the rest of the frame in flight and every queued frame (whole), shuts down and
    // closes, then raises DisconnectEvent. Errors are logged; nothing reaches the caller.
    void Disconnect();

    void SetKeepAlive(uint32_t onOff, uint32_t keepAliveTime, uint32_t keepAliveInterval);
    // The 12-byte keep-alive value: the three numbers in order, each 4 bytes little-endian.
    static std::array<uint8_t, 12> KeepAliveValues(uint32_t onOff, uint32_t keepAliveTime,
                                                   uint32_t keepAliveInterval);

    // The socket's own time-outs in milliseconds (0: none); the send time-out bounds
    // Disconnect's send (DefaultFlushTimeout when none is set).
    int32_t ReceiveTimeout() const;
    void SetReceiveTimeout(int32_t milliseconds);
    int32_t SendTimeout() const;
    void SetSendTimeout(int32_t milliseconds);

    // A frame announcing a longer body is refused: a warning, then the connection closes
    // with the usual DisconnectEvent.
    uint32_t MaxBodyLength() const;
    void SetMaxBodyLength(uint32_t bytes);

    // Frames queued behind the one in flight (length prefixes included). A SendMsg that
    // would take a non-empty queue past this is refused: a warning, then the connection
    // closes with the usual DisconnectEvent.
    std::size_t MaxQueuedBytes() const;
    void SetMaxQueuedBytes(std::size_t bytes);
    // Within one pass the loop keeps reading, one chunk at a time and without blocking, what
    // the socket already holds, until this many bytes were taken; then it waits for the next
    // pass. At most one chunk per pass when it is no larger than ReceiveChunkSize.
    uint32_t ReceiveBudget() const;
    void SetReceiveBudget(uint32_t bytes);

    NetEvent<void()>& DisconnectEvent();
    NetEvent<void(const ByteArray&, uint32_t)>& ReceiveEvent();

    // Inspection.
    bool HasSocket() const;
    bool Connected() const;
    // A connect or a sent frame whose answer (connect result, received bytes) has not come.
    bool AwaitingAnswer() const;
    bool Sending() const;
    std::size_t SendQueueCount() const;
    const ByteArray& MessageBuffer() const;
    const NetReceiveBuffer& ReceiveBuffer() const;
    // The socket's descriptor; -1 without an open socket.
    int SocketHandle() const;

    struct State;

  private:
    std::shared_ptr<State> state_;
};

} // namespace Kalvora
