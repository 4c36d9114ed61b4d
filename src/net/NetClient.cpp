#ifndef ASIO_STANDALONE
#define ASIO_STANDALONE
#endif
#include "net/NetClient.h"

#include <asio.hpp>
#include <asio/bind_allocator.hpp>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include "core/LogSystem.h"
#include "core/Scheduler.h"
#include "engine/runtime/PendingWork.h"
#include "engine/support/Errors.h"
#include "net/NetFrames.h"

namespace Kalvora {

namespace {

using asio::ip::tcp;

const char* const kNullSocket = "Object reference not set to an instance of an object.";
const char* const kDisposed = "Cannot access a disposed object.\nObject name: 'System.Net.Sockets.Socket'.";

const LoggerPtr& Log() {
    static const LoggerPtr logger = LogSystem::GetLogger("NetClient");
    return logger;
}

std::string MessageOf(const std::exception& e) {
    if (const auto* own = dynamic_cast<const engine::Exception*>(&e)) return own->Message();
    return e.what();
}

// One io_context for every client, run by one worker thread for the life of the process.
class NetIo {
  public:
    NetIo() : guard_(asio::make_work_guard(io_)), thread_([this] { io_.run(); }) {}
    ~NetIo() {
        guard_.reset();
        io_.stop();
        if (thread_.joinable()) thread_.join();
    }
    asio::io_context& context() { return io_; }

    static NetIo& Get() {
        static NetIo instance;
        return instance;
    }

  private:
    asio::io_context io_;
    asio::executor_work_guard<asio::io_context::executor_type> guard_;
    std::thread thread_;
};

// Storage for the one outstanding operation of a kind (one receive, one send), so the
// socket's completions do not allocate per message. Allocated on one thread and freed on
// another, hence the atomic flag.
class HandlerMemory {
  public:
    void* Allocate(std::size_t n) {
        if (n <= sizeof(storage_) && !inUse_.exchange(true, std::memory_order_acquire)) return storage_;
        return ::operator new(n);
    }
    void Deallocate(void* p) {
        if (p == storage_)
            inUse_.store(false, std::memory_order_release);
        else
            ::operator delete(p);
    }

  private:
    alignas(std::max_align_t) unsigned char storage_[256];
    std::atomic<bool> inUse_{false};
};

template <class T> struct HandlerAllocator {
    using value_type = T;
    explicit HandlerAllocator(HandlerMemory& m) : memory(&m) {}
    template <class U> HandlerAllocator(const HandlerAllocator<U>& other) : memory(other.memory) {}
    T* allocate(std::size_t n) { return static_cast<T*>(memory->Allocate(sizeof(T) * n)); }
    void deallocate(T* p, std::size_t) { memory->Deallocate(p); }
    template <class U> bool operator==(const HandlerAllocator<U>& o) const { return memory == o.memory; }
    template <class U> bool operator!=(const HandlerAllocator<U>& o) const { return memory != o.memory; }
    HandlerMemory* memory;
};

// A ring of queued packets: a deque would allocate and free blocks as traffic flows.
class PacketQueue {
  public:
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    void push(std::unique_ptr<NetSendPacket> p) {
        if (count_ == ring_.size()) Grow();
        ring_[(head_ + count_) % ring_.size()] = std::move(p);
        ++count_;
    }
    std::unique_ptr<NetSendPacket> pop() {
        auto p = std::move(ring_[head_]);
        head_ = (head_ + 1) % ring_.size();
        --count_;
        return p;
    }
    template <class F> void ForEach(F&& f) const {
        for (std::size_t i = 0; i < count_; ++i)
            f(*ring_[(head_ + i) % ring_.size()]);
    }

  private:
    void Grow() {
        std::vector<std::unique_ptr<NetSendPacket>> next(ring_.empty() ? 8 : ring_.size() * 2);
        for (std::size_t i = 0; i < count_; ++i)
            next[i] = std::move(ring_[(head_ + i) % ring_.size()]);
        ring_.swap(next);
        head_ = 0;
    }
    std::vector<std::unique_ptr<NetSendPacket>> ring_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

} // namespace

struct NetClient::State : std::enable_shared_from_this<State> {
    State() : resolver(NetIo::Get().context()) {}

    // --- shared with the worker ---
    tcp::resolver resolver;
    std::mutex socketMutex; // socket set-up, operation starts and close
    std::optional<tcp::socket> socket;
    std::atomic<bool> hasSocket{false};
    std::atomic<bool> connecting{false};
    std::atomic<bool> connected{false};
    std::atomic<bool> closing{false}; // this object closed (or is closing) the socket
    bool writePending = false;        // under socketMutex
    std::condition_variable writeIdle;
    std::unique_ptr<NetSendPacket> inFlight;
    NetReceiveBuffer receiveBuffer{ReceiveBufferSize};
    std::size_t received = 0;
    bool connectResult = false;
    ConnectDelegate connectDelegate;
    int32_t port = 0;
    HandlerMemory readMemory, writeMemory;
    uint32_t slot = 0, generation = 0;
    // Raised from a connect or a send until the next connect result or received bytes are
    // handed to the main thread: fixed-step runs wait a short bound for it before a frame.
    engine::PendingWork::Slot awaiting{engine::WorkKind::Peer};
    // Raised while a message is being written, until its completion is posted to the main
    // thread: the next message of the queue goes out from there, so a fixed-step frame must
    // not begin before that post (nor wait on the answer to a message still queued). A write
    // ends when the peer reads, so it is peer work, bounded like an answer.
    engine::PendingWork::Slot writing{engine::WorkKind::Peer};

    // --- main thread only ---
    ByteArray messageBuffer = ByteArray(MessageBufferSize);
    PacketQueue sendQueue;
    bool sending = false;
    bool closedOnce = false;
    bool receiveArmed = false; // the receive loop runs: a read is pending or being processed
    uint32_t maxBodyLength = DefaultMaxBodyLength;
    std::size_t queuedBytes = 0; // frames in sendQueue
    std::size_t maxQueuedBytes = DefaultMaxQueuedBytes;
    uint32_t receiveBudget = DefaultReceiveBudget;
    // As set: the kernel keeps time-outs in its own ticks and reads them back rounded.
    int32_t receiveTimeoutMs = 0;
    int32_t sendTimeoutMs = 0;
    NetEvent<void()> disconnectEvent;
    NetEvent<void(const ByteArray&, uint32_t)> receiveEvent;

    // Worker side.
    void OnHostResolved(const asio::error_code& ec, const tcp::resolver::results_type& results);
    void OnConnectCallback(const asio::error_code& ec);
    void OnReceiveCallback(const asio::error_code& ec, std::size_t n);
    void OnSendCallback(const asio::error_code& ec, std::size_t n);
    void StartSendLocked();
    void PostConnect(bool ok);

    // Main side.
    void StartReceive();
    void ArmReceive();
    ssize_t ReadAvailable(int32_t offset);
    void ProcessReceived(std::size_t n);
    void ReceiveTask();
    void SendNext();
    void SendTask();
    void ConnectTask();
    void PostedClose();
    void CloseSocket();
    void CloseAndNotify();
    void Disconnect();
    void GatheredSend(const std::vector<iovec>& ranges);
    int NativeHandle();
    void RequireSocket() const {
        if (!hasSocket.load(std::memory_order_acquire)) throw engine::NullReferenceException(kNullSocket);
    }
};

namespace {

// Posted tasks name their client by slot and generation rather than holding it: the capture
// stays small enough for the task's inline storage (no allocation), and a client destroyed
// meanwhile is simply not found. Main thread only.
struct Registry {
    struct Entry {
        NetClient::State* state = nullptr;
        uint32_t generation = 0;
    };
    std::vector<Entry> entries;
    std::vector<uint32_t> freeSlots;

    static Registry& Get() {
        static auto* registry = new Registry();
        return *registry;
    }
    void Add(NetClient::State& s) {
        if (freeSlots.empty()) {
            freeSlots.push_back(static_cast<uint32_t>(entries.size()));
            entries.emplace_back();
        }
        s.slot = freeSlots.back();
        freeSlots.pop_back();
        Entry& e = entries[s.slot];
        e.state = &s;
        s.generation = ++e.generation;
    }
    void Remove(const NetClient::State& s) {
        Entry& e = entries[s.slot];
        if (e.state != &s) return;
        e.state = nullptr;
        freeSlots.push_back(s.slot);
    }
    NetClient::State* Find(uint32_t slot, uint32_t generation) const {
        if (slot >= entries.size()) return nullptr;
        const Entry& e = entries[slot];
        return e.generation == generation ? e.state : nullptr;
    }
};

template <void (NetClient::State::*Step)()> void PostStep(const NetClient::State& s) {
    Scheduler::PostTask([slot = s.slot, generation = s.generation] {
        NetClient::State* state = Registry::Get().Find(slot, generation);
        if (!state) return;
        auto keep = state->shared_from_this(); // a callback may destroy the client
        (state->*Step)();
    });
}

bool ClosedByUs(const asio::error_code& ec) {
    return ec == asio::error::operation_aborted || ec == asio::error::bad_descriptor;
}

} // namespace

// ---------------------------------------------------------------- worker side

void NetClient::State::PostConnect(bool ok) {
    auto answered = awaiting.ClearOnExit();
    connecting.store(false);
    if (connectDelegate.IsEmpty()) return;
    connectResult = ok;
    PostStep<&State::ConnectTask>(*this);
}

void NetClient::State::OnHostResolved(const asio::error_code& ec,
                                      const tcp::resolver::results_type& results) {
    if (closing.load()) return;
    if (ec) {
        Log()->LogWarning("Connect failed: " + ec.message());
        PostConnect(false);
        return;
    }
    if (results.empty()) {
        Log()->LogWarning("Connect failed: can not resolve DNS.");
        PostConnect(false);
        return;
    }
    if (port < 0 || port > 65535) {
        Log()->LogWarning(
            "Connect failed: Specified argument was out of the range of valid values.\nParameter name: port");
        PostConnect(false);
        return;
    }
    tcp::endpoint endpoint = results.begin()->endpoint(); // the first address only
    endpoint.port(static_cast<unsigned short>(port));
    std::unique_lock lock(socketMutex);
    if (closing.load()) return;
    asio::error_code openError;
    socket.emplace(NetIo::Get().context());
    socket->open(endpoint.protocol(), openError);
    hasSocket.store(true, std::memory_order_release);
    if (openError) {
        lock.unlock();
        Log()->LogWarning("Connect failed: " + openError.message());
        PostConnect(false);
        return;
    }
    socket->async_connect(
        endpoint, [self = shared_from_this()](const asio::error_code& e) { self->OnConnectCallback(e); });
}

void NetClient::State::OnConnectCallback(const asio::error_code& ec) {
    if (closing.load() || ClosedByUs(ec)) {
        connecting.store(false);
        return;
    }
    if (ec) {
        Log()->LogWarning("Socket connect: " + ec.message());
        PostConnect(false);
        return;
    }
    connected.store(true);
    PostConnect(true);
}

void NetClient::State::OnReceiveCallback(const asio::error_code& ec, std::size_t n) {
    auto answered = awaiting.ClearOnExit();
    if (closing.load() || ClosedByUs(ec)) return;
    if (ec == asio::error::eof) { // the peer closed
        PostStep<&State::PostedClose>(*this);
        return;
    }
    if (ec) {
        Log()->LogWarning("Socket receive: " + ec.message());
        PostStep<&State::PostedClose>(*this);
        return;
    }
    received = n;
    PostStep<&State::ReceiveTask>(*this);
}

// Under socketMutex.
void NetClient::State::StartSendLocked() {
    const uint8_t* from = inFlight->Data() + inFlight->Offset;
    const std::size_t rest = static_cast<std::size_t>(inFlight->Length() - inFlight->Offset);
    writePending = true;
    socket->async_write_some(
        asio::buffer(from, rest),
        asio::bind_allocator(HandlerAllocator<void>(writeMemory),
                             [self = shared_from_this()](const asio::error_code& e, std::size_t n) {
                                 self->OnSendCallback(e, n);
                             }));
}

void NetClient::State::OnSendCallback(const asio::error_code& ec, std::size_t n) {
    std::unique_lock lock(socketMutex);
    if (!ec) inFlight->Offset += static_cast<int32_t>(n);
    if (closing.load() || ClosedByUs(ec)) {
        // Disconnect takes the rest of this frame over (or the client is gone).
        writePending = false;
        writeIdle.notify_all();
        writing.Clear();
        return;
    }
    if (ec) {
        writePending = false;
        lock.unlock();
        Log()->LogWarning("Socket send: " + ec.message());
        auto written = writing.ClearOnExit();
        PostStep<&State::PostedClose>(*this);
        return;
    }
    if (inFlight->Offset < inFlight->Length()) {
        StartSendLocked();
        return;
    }
    writePending = false;
    lock.unlock();
    // Clears only this write's raise: the posted step may already have started the next.
    auto written = writing.ClearOnExit();
    PostStep<&State::SendTask>(*this);
}

// ---------------------------------------------------------------- main side

void NetClient::State::ConnectTask() {
    ConnectDelegate d = connectDelegate;
    d(connectResult);
}

void NetClient::State::StartReceive() {
    if (!hasSocket.load(std::memory_order_acquire)) {
        Log()->LogWarning(std::string("Socket receive: ") + kNullSocket);
        throw engine::NullReferenceException(kNullSocket);
    }
    if (receiveArmed) {
        Log()->LogWarning("Socket receive: a receive is already pending; StartReceive ignored.");
        return;
    }
    ArmReceive();
}

void NetClient::State::ArmReceive() {
    const int32_t offset = receiveBuffer.Reserve(ReceiveChunkSize);
    {
        std::lock_guard lock(socketMutex);
        if (!closing.load() && socket->is_open()) {
            receiveArmed = true;
            socket->async_read_some(
                asio::buffer(receiveBuffer.Buffer().data() + offset, ReceiveChunkSize),
                asio::bind_allocator(HandlerAllocator<void>(readMemory),
                                     [self = shared_from_this()](const asio::error_code& e, std::size_t n) {
                                         self->OnReceiveCallback(e, n);
                                     }));
            return;
        }
    }
    Log()->LogWarning(std::string("Socket receive: ") + kDisposed);
    CloseAndNotify();
}

// Takes what the socket holds into the reserved chunk without waiting: the byte count, 0
// when the peer closed, or the error number negated. No read is pending while the loop runs.
ssize_t NetClient::State::ReadAvailable(int32_t offset) {
    std::lock_guard lock(socketMutex);
    if (closing.load() || !socket->is_open()) return -EBADF;
    for (;;) {
        const ssize_t n = ::recv(socket->native_handle(), receiveBuffer.Buffer().data() + offset,
                                 ReceiveChunkSize, MSG_DONTWAIT);
        if (n >= 0) return n;
        if (errno != EINTR) return -errno;
    }
}

// One completed read, then what else the socket already holds, chunk by chunk, up to the
// pass's budget: a large message no longer costs one pass per chunk.
void NetClient::State::ReceiveTask() {
    std::size_t n = received;
    std::size_t taken = 0;
    for (;;) {
        ProcessReceived(n);
        taken += n;
        // A listener may have disconnected or destroyed the client.
        if (!connected.load() || closing.load()) {
            receiveArmed = false;
            return;
        }
        // A short read found the socket empty a moment ago.
        if (n < std::size_t(ReceiveChunkSize) || taken >= receiveBudget) break;
        const ssize_t got = ReadAvailable(receiveBuffer.Reserve(ReceiveChunkSize));
        if (got > 0) {
            n = std::size_t(got);
            continue;
        }
        if (got == 0) { // the peer closed
            CloseAndNotify();
            return;
        }
        if (got == -EAGAIN || got == -EWOULDBLOCK) break;
        Log()->LogWarning("Socket receive: " + std::system_category().message(int(-got)));
        CloseAndNotify();
        return;
    }
    ArmReceive();
}

void NetClient::State::ProcessReceived(std::size_t n) {
    if (!receiveBuffer.Submit(static_cast<int32_t>(n)))
        Log()->LogError("NetClient receive buffer submit out of range.");
    const FrameCutResult cut = CutFrames(receiveBuffer, messageBuffer, maxBodyLength,
                                         [this](const ByteArray& message, uint32_t length) {
                                             if (receiveEvent.Empty()) return;
                                             receiveEvent.InvokeGuarded(
                                                 [](std::exception_ptr failure) {
                                                     try {
                                                         std::rethrow_exception(failure);
                                                     } catch (const std::exception& e) {
                                                         Log()->LogError(e);
                                                     } catch (...) {
                                                         Log()->LogError("System.Exception: unknown error");
                                                     }
                                                 },
                                                 message, length);
                                         });
    if (cut.Oversized) {
        Log()->LogWarning("NetClient frame body of " + std::to_string(cut.OversizedLength) +
                          " bytes exceeds the maximum of " + std::to_string(maxBodyLength) + " bytes.");
        CloseAndNotify();
    }
}

void NetClient::State::SendNext() {
    if (sendQueue.empty()) {
        sending = false;
        return;
    }
    auto packet = sendQueue.pop();
    queuedBytes -= static_cast<std::size_t>(packet->Length());
    sending = true;
    {
        std::lock_guard lock(socketMutex);
        if (!closing.load() && socket->is_open()) {
            inFlight = std::move(packet);
            // The answer is owed from the moment the bytes go out, not while they wait.
            awaiting.Raise();
            writing.Raise();
            StartSendLocked();
            return;
        }
    }
    sending = false;
    // A send that completed after we closed the connection (the queue bound, a failure, a
    // disconnect) finds it closed: that close was already notified once.
    if (closedOnce) {
        while (!sendQueue.empty())
            NetSendPacket::Release(sendQueue.pop());
        queuedBytes = 0;
        NetSendPacket::Release(std::move(packet));
        return;
    }
    Log()->LogWarning(std::string("Socket send error: ") + kDisposed);
    CloseAndNotify();
}

void NetClient::State::SendTask() {
    std::unique_ptr<NetSendPacket> packet = std::move(inFlight);
    SendDelegate callback = packet ? packet->State : SendDelegate();
    try {
        NetSendPacket::Release(std::move(packet));
        callback();
    } catch (...) {
        SendNext();
        throw;
    }
    SendNext();
}

void NetClient::State::PostedClose() {
    // Several failing completions of one connection end it once.
    if (closedOnce) return;
    CloseAndNotify();
}

void NetClient::State::CloseSocket() {
    std::lock_guard lock(socketMutex);
    closing.store(true);
    connected.store(false);
    closedOnce = true;
    awaiting.Clear();
    writing.Clear();
    receiveArmed = false; // a pending read ends with the socket
    if (socket && socket->is_open()) {
        asio::error_code ignored;
        socket->close(ignored);
    }
}

void NetClient::State::CloseAndNotify() {
    CloseSocket();
    if (!disconnectEvent.Empty()) disconnectEvent.Invoke();
}

int NetClient::State::NativeHandle() {
    RequireSocket();
    if (!socket->is_open()) throw engine::InvalidOperationException(kDisposed);
    return socket->native_handle();
}

// One blocking send of every range, bounded by the socket's send time-out, or by the default
// bound when none is set.
void NetClient::State::GatheredSend(const std::vector<iovec>& ranges) {
    const int fd = NativeHandle();
    const int64_t timeoutMs = sendTimeoutMs > 0 ? sendTimeoutMs : DefaultFlushTimeout;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);

    std::vector<iovec> rest(ranges);
    std::size_t first = 0;
    while (first < rest.size()) {
        msghdr msg{};
        msg.msg_iov = rest.data() + first;
        msg.msg_iovlen = std::min<std::size_t>(rest.size() - first, IOV_MAX);
        const ssize_t sent = ::sendmsg(fd, &msg, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                throw std::system_error(errno, std::generic_category());
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) throw std::system_error(ETIMEDOUT, std::generic_category());
            const int wait =
                static_cast<int>(std::min<int64_t>(left.count(), std::numeric_limits<int>::max()));
            pollfd p{fd, POLLOUT, 0};
            const int ready = ::poll(&p, 1, wait);
            if (ready == 0) throw std::system_error(ETIMEDOUT, std::generic_category());
            if (ready < 0 && errno != EINTR) throw std::system_error(errno, std::generic_category());
            continue;
        }
        std::size_t left = static_cast<std::size_t>(sent);
        while (first < rest.size() && left >= rest[first].iov_len)
            left -= rest[first++].iov_len;
        if (left > 0) {
            rest[first].iov_base = static_cast<uint8_t*>(rest[first].iov_base) + left;
            rest[first].iov_len -= left;
        }
    }
}

void NetClient::State::Disconnect() {
    bool closed = false;
    try {
        RequireSocket();
        if (!connected.load() || closing.load()) return;
        std::vector<iovec> ranges;
        std::vector<std::unique_ptr<NetSendPacket>> dropped;
        {
            std::unique_lock lock(socketMutex);
            closing.store(true);
            // Take the frame in flight over: stop its send, learn how far it got, and send
            // its rest first, so the peer only ever sees whole frames.
            const bool wasPending = writePending;
            asio::error_code ignored;
            socket->cancel(ignored);
            if (!writeIdle.wait_for(lock, std::chrono::seconds(10), [this] { return !writePending; }))
                throw engine::IOException("The frame in flight did not stop in time.");
            if (wasPending && inFlight) {
                if (inFlight->Offset < inFlight->Length())
                    ranges.push_back(iovec{const_cast<uint8_t*>(inFlight->Data()) + inFlight->Offset,
                                           static_cast<std::size_t>(inFlight->Length() - inFlight->Offset)});
                dropped.push_back(std::move(inFlight));
            }
        }
        sendQueue.ForEach([&](const NetSendPacket& p) {
            ranges.push_back(iovec{const_cast<uint8_t*>(p.Data()), static_cast<std::size_t>(p.Length())});
        });
        while (!sendQueue.empty())
            dropped.push_back(sendQueue.pop());
        queuedBytes = 0;
        if (!ranges.empty()) GatheredSend(ranges);
        {
            std::lock_guard lock(socketMutex);
            asio::error_code ignored;
            socket->shutdown(tcp::socket::shutdown_both, ignored);
        }
        CloseSocket();
        closed = true;
        if (!disconnectEvent.Empty()) disconnectEvent.Invoke();
    } catch (const std::exception& e) {
        Log()->LogWarning("Socket disconnect: " + MessageOf(e));
        if (closed || !hasSocket.load() || !closing.load()) return;
        // A failed flush still ends the connection: its receive loop was already stopped.
        try {
            CloseAndNotify();
        } catch (const std::exception& again) {
            Log()->LogWarning("Socket disconnect: " + MessageOf(again));
        }
    }
}

// ---------------------------------------------------------------- NetClient

NetClient::NetClient() : state_(std::make_shared<State>()) {
    Registry::Get().Add(*state_);
}

NetClient::~NetClient() {
    Registry::Get().Remove(*state_);
    std::lock_guard lock(state_->socketMutex);
    state_->closing.store(true);
    state_->connected.store(false);
    state_->resolver.cancel();
    state_->awaiting.Clear();
    state_->writing.Clear();
    if (state_->socket && state_->socket->is_open()) {
        asio::error_code ignored;
        state_->socket->close(ignored);
    }
}

void NetClient::Connect(std::string_view host, int32_t port, ConnectDelegate completeDelegate) {
    State& s = *state_;
    if (s.hasSocket.load(std::memory_order_acquire) || s.connecting.load()) {
        completeDelegate(false);
        return;
    }
    s.connecting.store(true);
    s.awaiting.Raise();
    s.connectDelegate = std::move(completeDelegate);
    s.port = port;
    s.resolver.async_resolve(
        std::string(host), std::string(),
        [self = state_](const asio::error_code& ec, const tcp::resolver::results_type& results) {
            self->OnHostResolved(ec, results);
        });
}

void NetClient::StartReceive() {
    state_->StartReceive();
}

void NetClient::SendMsg(std::span<const uint8_t> data, SendDelegate sendDelegate) {
    State& s = *state_;
    s.RequireSocket();
    if (!s.connected.load() || s.closing.load()) {
        s.CloseAndNotify();
        return;
    }
    // A peer that stops reading must not make the queue grow without end (a bot outrunning
    // its server): past the bound the connection closes as on a send error.
    // One frame is always taken, however large: only a queue that already waits is bounded.
    if (!s.sendQueue.empty() && s.queuedBytes + data.size() + 4 > s.maxQueuedBytes) {
        Log()->LogWarning("NetClient send queue would hold " +
                          std::to_string(s.queuedBytes + data.size() + 4) +
                          " bytes, more than the maximum of " + std::to_string(s.maxQueuedBytes) +
                          " bytes; the peer does not keep up.");
        s.CloseAndNotify();
        return;
    }
    auto packet = NetSendPacket::Get();
    packet->SetData(data);
    packet->Offset = 0;
    packet->State = std::move(sendDelegate);
    s.queuedBytes += static_cast<std::size_t>(packet->Length());
    s.sendQueue.push(std::move(packet));
    if (!s.sending) s.SendNext();
}

void NetClient::Disconnect() {
    state_->Disconnect();
}

std::array<uint8_t, 12> NetClient::KeepAliveValues(uint32_t onOff, uint32_t keepAliveTime,
                                                   uint32_t keepAliveInterval) {
    std::array<uint8_t, 12> bytes{};
    const uint32_t values[3] = {onOff, keepAliveTime, keepAliveInterval};
    for (int i = 0; i < 3; ++i)
        for (int b = 0; b < 4; ++b)
            bytes[std::size_t(i * 4 + b)] = static_cast<uint8_t>(values[i] >> (8 * b));
    return bytes;
}

void NetClient::SetKeepAlive(uint32_t onOff, uint32_t keepAliveTime, uint32_t keepAliveInterval) {
    const int fd = state_->NativeHandle();
    // The 12-byte value, read back as the platform's options: on/off, then the idle time and
    // the probe interval in whole seconds (at least 1).
    const auto bytes = KeepAliveValues(onOff, keepAliveTime, keepAliveInterval);
    auto word = [&](int i) {
        return uint32_t(bytes[std::size_t(i)]) | uint32_t(bytes[std::size_t(i + 1)]) << 8 |
               uint32_t(bytes[std::size_t(i + 2)]) << 16 | uint32_t(bytes[std::size_t(i + 3)]) << 24;
    };
    const int on = word(0) != 0 ? 1 : 0;
    if (::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof(on)) != 0)
        throw std::system_error(errno, std::generic_category());
#if defined(__linux__)
    if (on) {
        auto seconds = [](uint32_t ms) {
            const uint32_t s = ms / 1000 + (ms % 1000 != 0 ? 1 : 0);
            return static_cast<int>(std::clamp<uint32_t>(s, 1, 32767));
        };
        const int idle = seconds(word(4));
        const int interval = seconds(word(8));
        if (::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof(idle)) != 0 ||
            ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof(interval)) != 0)
            throw std::system_error(errno, std::generic_category());
    }
#endif
}

namespace {

int32_t SetTimeout(int fd, int option, int32_t ms) {
    if (ms < -1)
        throw engine::ArgumentOutOfRangeException(
            "Specified argument was out of the range of valid values.\nParameter name: value");
    if (ms == -1) ms = 0;
    timeval tv{};
    tv.tv_sec = ms / 1000;
    tv.tv_usec = (ms % 1000) * 1000;
    if (::setsockopt(fd, SOL_SOCKET, option, &tv, sizeof(tv)) != 0)
        throw std::system_error(errno, std::generic_category());
    return ms;
}

} // namespace

int32_t NetClient::ReceiveTimeout() const {
    state_->NativeHandle();
    return state_->receiveTimeoutMs;
}
void NetClient::SetReceiveTimeout(int32_t ms) {
    state_->receiveTimeoutMs = SetTimeout(state_->NativeHandle(), SO_RCVTIMEO, ms);
}
int32_t NetClient::SendTimeout() const {
    state_->NativeHandle();
    return state_->sendTimeoutMs;
}
void NetClient::SetSendTimeout(int32_t ms) {
    state_->sendTimeoutMs = SetTimeout(state_->NativeHandle(), SO_SNDTIMEO, ms);
}

uint32_t NetClient::MaxBodyLength() const {
    return state_->maxBodyLength;
}
void NetClient::SetMaxBodyLength(uint32_t bytes) {
    // A frame (body + 4) must stay addressable by the buffers' 32-bit indices.
    state_->maxBodyLength =
        std::min<uint32_t>(bytes, std::numeric_limits<int32_t>::max() - 4 - ReceiveChunkSize);
}

std::size_t NetClient::MaxQueuedBytes() const {
    return state_->maxQueuedBytes;
}
void NetClient::SetMaxQueuedBytes(std::size_t bytes) {
    state_->maxQueuedBytes = bytes;
}
uint32_t NetClient::ReceiveBudget() const {
    return state_->receiveBudget;
}
void NetClient::SetReceiveBudget(uint32_t bytes) {
    state_->receiveBudget = bytes;
}

NetEvent<void()>& NetClient::DisconnectEvent() {
    return state_->disconnectEvent;
}
NetEvent<void(const ByteArray&, uint32_t)>& NetClient::ReceiveEvent() {
    return state_->receiveEvent;
}

bool NetClient::HasSocket() const {
    return state_->hasSocket.load(std::memory_order_acquire);
}
bool NetClient::AwaitingAnswer() const {
    return state_->awaiting.raised();
}

bool NetClient::Connected() const {
    return state_->connected.load();
}
bool NetClient::Sending() const {
    return state_->sending;
}
std::size_t NetClient::SendQueueCount() const {
    return state_->sendQueue.size();
}
const ByteArray& NetClient::MessageBuffer() const {
    return state_->messageBuffer;
}
const NetReceiveBuffer& NetClient::ReceiveBuffer() const {
    return state_->receiveBuffer;
}

int NetClient::SocketHandle() const {
    State& s = *state_;
    if (!HasSocket()) return -1;
    std::lock_guard lock(s.socketMutex);
    return s.socket->is_open() ? s.socket->native_handle() : -1;
}

} // namespace Kalvora
