#include "script_api/NetWraps.h"

#include <unordered_map>

namespace Kalvora {

namespace {

using ConnectDelegate = NetClient::ConnectDelegate;
using SendDelegate = NetClient::SendDelegate;
using ReceiveDelegate = NetClient::ReceiveDelegate;
using DisconnectDelegate = NetClient::DisconnectDelegate;
using MessageDelegate = NetClientExtensions::ReceiveMessageDelegate;

// Bytes as a Lua string of exactly that length; an empty body is the empty string, not nil.
LuaByteBuffer Bytes(const uint8_t* data, std::size_t length) {
    static const uint8_t none = 0;
    return LuaByteBuffer{data ? data : &none, length};
}

// The handle ListenMessage gives the script: a target of its own (no script function) that
// carries the wrapper added to the event. The script's delegate object keeps it alive.
struct ReceiveHandleTarget : LuaDelegateTarget {
    ReceiveDelegate wrapper;
};

// Targets of live handles, so a handle coming back from a script finds its wrapper. Entries
// of collected handles are swept when the next handle is made. Main thread only.
std::unordered_map<const LuaDelegateTarget*, std::weak_ptr<ReceiveHandleTarget>>& ReceiveHandles() {
    static auto* handles =
        new std::unordered_map<const LuaDelegateTarget*, std::weak_ptr<ReceiveHandleTarget>>();
    return *handles;
}

const ReceiveDelegate* FindReceiveHandle(const LuaDelegate& d) {
    auto& handles = ReceiveHandles();
    auto it = handles.find(d.Target().get());
    if (it == handles.end()) return nullptr;
    auto target = it->second.lock();
    // An expired entry whose address was reused by another target is not a handle.
    if (!target || static_cast<const LuaDelegateTarget*>(target.get()) != d.Target().get()) return nullptr;
    return &target->wrapper; // the caller's delegate keeps the target alive
}

NetScriptDelegate<ReceiveDelegate> MakeReceiveHandle(ReceiveDelegate wrapper) {
    auto& handles = ReceiveHandles();
    std::erase_if(handles, [](const auto& entry) { return entry.second.expired(); });
    auto target = std::make_shared<ReceiveHandleTarget>();
    target->wrapper = wrapper;
    handles[target.get()] = target;
    NetScriptDelegate<ReceiveDelegate> handle;
    handle.script = LuaDelegate(std::shared_ptr<LuaDelegateTarget>(target, target.get()));
    handle.value = std::move(wrapper);
    return handle;
}

// Shorter forms of the members with default parameters.
void Connect2(NetClient& c, std::string_view host, int32_t port) {
    c.Connect(host, port);
}
void Connect3(NetClient& c, std::string_view host, int32_t port, ConnectDelegate completeDelegate) {
    c.Connect(host, port, std::move(completeDelegate));
}

// nil data is refused before anything is queued: there is no frame to make of it.
void RequireData(std::span<const uint8_t> data) {
    if (data.data() == nullptr)
        throw engine::NullReferenceException("Object reference not set to an instance of an object.");
}
void SendMsg1(NetClient& c, std::span<const uint8_t> data) {
    RequireData(data);
    c.SendMsg(data);
}
void SendMsg2(NetClient& c, std::span<const uint8_t> data, SendDelegate sendDelegate) {
    RequireData(data);
    c.SendMsg(data, std::move(sendDelegate));
}

// The listener helpers with the client as receiver.
void UnlistenDisconnect(NetClient& c, DisconnectDelegate handle) {
    NetClientExtensions::UnlistenDisconnect(c, handle);
}
NetScriptDelegate<DisconnectDelegate> ListenDisconnect(NetClient& c,
                                                       NetScriptDelegate<DisconnectDelegate> handler) {
    NetClientExtensions::ListenDisconnect(c, handler.value);
    return handler;
}
void UnlistenMessage(NetClient& c, ReceiveDelegate handle) {
    NetClientExtensions::UnlistenMessage(c, handle);
}
NetScriptDelegate<ReceiveDelegate> ListenMessage(NetClient& c, MessageDelegate receiveDelegate) {
    return MakeReceiveHandle(NetClientExtensions::ListenMessage(c, std::move(receiveDelegate)));
}

} // namespace

ReceiveDelegate LuaDelegateOf<ReceiveDelegate>::Make(const LuaDelegate& d) {
    if (d.IsEmpty()) return {};
    if (const ReceiveDelegate* wrapper = FindReceiveHandle(d)) return *wrapper;
    return ReceiveDelegate::WithKey(
        [d](const ByteArray& message, uint32_t length) {
            // Only the body: the bytes after it in the reused array are stale.
            const std::size_t n = std::min<std::size_t>(length, message.size());
            d.Invoke(Bytes(message.data(), n), length);
        },
        d.Target());
}

MessageDelegate LuaDelegateOf<MessageDelegate>::Make(const LuaDelegate& d) {
    if (d.IsEmpty()) return {};
    return MessageDelegate::WithKey(
        [d](std::span<const uint8_t> message) { d.Invoke(Bytes(message.data(), message.size())); },
        d.Target());
}

std::size_t NetReceiveHandleCount() {
    std::size_t n = 0;
    for (const auto& [target, weak] : ReceiveHandles())
        n += !weak.expired();
    return n;
}

void Kalvora_NetClientWrap::Register(LuaState& s) {
    LuaBeginClass<NetClient>(s, kScriptName, kFullName, "");
    LuaBind::Function(s, "Connect", LuaOverloads<M<&Connect2>, M<&Connect3>>);
    LuaBind::Function(s, "Disconnect", LuaMethod<&NetClient::Disconnect>);
    LuaBind::Function(s, "SetKeepAlive", LuaMethod<&NetClient::SetKeepAlive>);
    LuaBind::Function(s, "SendMsg", LuaOverloads<M<&SendMsg1>, M<&SendMsg2>>);
    LuaBind::Function(s, "StartReceive", LuaMethod<&NetClient::StartReceive>);
    LuaBind::Function(s, "UnlistenDisconnect", LuaMethod<&UnlistenDisconnect>);
    LuaBind::Function(s, "ListenDisconnect", LuaMethod<&ListenDisconnect>);
    LuaBind::Function(s, "UnlistenMessage", LuaMethod<&UnlistenMessage>);
    LuaBind::Function(s, "ListenMessage", LuaMethod<&ListenMessage>);
    LuaBind::Function(s, "New", LuaCtor<S<&LuaNew<NetClient>::Make>>);
    LuaBind::Function(s, "__tostring", LuaToString<NetClient>);
    LuaBind::Variable(s, "ReceiveTimeout", LuaGetter<&NetClient::ReceiveTimeout>,
                      LuaSetter<&NetClient::SetReceiveTimeout>);
    LuaBind::Variable(s, "SendTimeout", LuaGetter<&NetClient::SendTimeout>,
                      LuaSetter<&NetClient::SetSendTimeout>);
    LuaBind::Variable(s, "DisconnectEvent", LuaEventGetter<&NetClient::DisconnectEvent>,
                      LuaEventSetter<&NetClient::DisconnectEvent>);
    LuaBind::Variable(s, "ReceiveEvent", LuaEventGetter<&NetClient::ReceiveEvent>,
                      LuaEventSetter<&NetClient::ReceiveEvent>);
    LuaRegisterDelegate<ConnectDelegate>(s, "ConnectDelegate", "Kalvora.NetClient.ConnectDelegate");
    LuaRegisterDelegate<SendDelegate>(s, "SendDelegate", "Kalvora.NetClient.SendDelegate");
    LuaRegisterDelegate<ReceiveDelegate>(s, "ReceiveDelegate", "Kalvora.NetClient.ReceiveDelegate");
    LuaRegisterDelegate<DisconnectDelegate>(s, "DisconnectDelegate", "Kalvora.NetClient.DisconnectDelegate");
    LuaBind::EndClass(s);
}

} // namespace Kalvora
