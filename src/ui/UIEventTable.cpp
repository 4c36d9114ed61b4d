/*
 * Keeps a screen's named signals, which scripts listen to and the event binds raise. The
 * serialized names become a lookup on the first call that needs it, so each public operation goes
 * through EnsureLookup before searching. An unknown name is logged when listening or clearing, but
 * FindEvent just returns null.
 */
#include "ui/UIEventTable.h"

#include "core/LogSystem.h"
#include "engine/data/Type.h"
#include "engine/scene/GameObject.h"
#include "engine/support/Errors.h"

KALVORA_TYPE(Kalvora::UIEventTable, "Kalvora", engine::Behaviour);

namespace Kalvora {

namespace {
const LoggerPtr& TableLogger() {
    static const auto logger = LogSystem::GetLogger("UIEventTable");
    return logger;
}
std::string ObjectName(const UIEventTable& table) {
    return table.gameObject() ? table.gameObject()->name() : std::string();
}
} // namespace

void UIEventTable::DeclareFields(engine::FieldList<UIEventTable>& f) {
    f.Add("events", &UIEventTable::events);
}

void UIEventTable::EnsureLookup() {
    if (built_) return;
    built_ = true;
    // The first of a repeated name counts; the rest are skipped without a word.
    for (const auto& name : events)
        lookup_.try_emplace(name);
    // The names now live as keys of the lookup, so the list is freed; names added to it later are
    // not picked up.
    events.clear();
    events.shrink_to_fit();
}

SignalHandle UIEventTable::ListenEvent(const engine::NString& eventName, SignalDelegate callback) {
    if (!eventName) throw engine::ArgumentNullException("Value cannot be null. Parameter name: key");
    EnsureLookup();
    auto it = lookup_.find(*eventName);
    if (it == lookup_.end()) {
        TableLogger()->LogWarning("{0} is trying to listen event {1}, but it does not existed.",
                                  ObjectName(*this), *eventName);
        // The caller gets a default handle, not an exception.
        return SignalHandle();
    }
    return it->second.Add(std::move(callback));
}

void UIEventTable::ClearEvent(const engine::NString& eventName) {
    if (!eventName) throw engine::ArgumentNullException("Value cannot be null. Parameter name: key");
    EnsureLookup();
    auto it = lookup_.find(*eventName);
    if (it == lookup_.end()) {
        TableLogger()->LogWarning("{0} is trying to clear event {1}, but it does not existed.",
                                  ObjectName(*this), *eventName);
        return;
    }
    it->second.Clear();
}

void UIEventTable::ClearAllEvents() {
    EnsureLookup();
    // Only the listeners go. The entries stay, so signals cached by the binds remain usable and
    // can be listened to again.
    for (auto& [name, signal] : lookup_)
        signal.Clear();
}

Signal* UIEventTable::FindEvent(const engine::NString& eventName) {
    // A null name is tolerated here, where ListenEvent and ClearEvent throw.
    if (engine::IsNullOrEmpty(eventName)) return nullptr;
    EnsureLookup();
    auto it = lookup_.find(*eventName);
    // The pointer leads into the lookup itself, so callers share the signal that ListenEvent adds
    // to.
    return it == lookup_.end() ? nullptr : &it->second;
}

} // namespace Kalvora
