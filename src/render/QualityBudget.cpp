/*
 * Keeps a set of optional features under a cost limit and does the bookkeeping for it. Items sit
 * in one table while on and in another while parked, and a switch moves the list node across and
 * updates its handle. Adding an item and changing the limit can run callbacks, so both set a busy
 * flag that each modifying public call checks first. The total and the per-priority sums follow
 * every move.
 */
#include "render/QualityBudget.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/support/Console.h"

namespace {
// Starts at 1, because an owner of 0 marks a removed handle.
uint64_t nextSerial = 1; // main thread only
}

QualityBudget::QualityBudget(int budget) : budget_(budget), serial_(nextSerial++) {}

// A total of 3000000000 reads as 2147483647 here; payload64 gives the exact sum.
int QualityBudget::Payload() const {
    return static_cast<int>(std::clamp<int64_t>(payload_, INT32_MIN, INT32_MAX));
}

// Only tests the flag; the callers that run callbacks set it themselves.
bool QualityBudget::Enter(const char* operation) {
    if (!busy_) return true;
    engine::Console::LogError(std::string("QualityBudget.") + operation +
                              " called from a callback of the same budget; ignored.");
    return false;
}

// No exception from a callback gets out, so the table updates that follow are still made.
void QualityBudget::Run(const Callback& callback) {
    if (!callback) return;
    try {
        callback();
    } catch (const std::exception& error) {
        engine::Console::LogError(error.what());
    } catch (...) {
        engine::Console::LogError("QualityBudget: a callback failed.");
    }
}

QualityBudget::HandlePtr QualityBudget::AddPayload(int priority, int payload, Callback enable,
                                                   Callback disable) {
    if (!Enter("AddPayload")) return nullptr;
    busy_ = true;
    struct Exit {
        bool& busy;
        ~Exit() { busy = false; }
    } exit{busy_};
    if (payload_ + payload <= budget_)
        return AddPayloadAsEnable(priority, payload, std::move(enable), std::move(disable));
    return AddPayloadWhenOverload(priority, payload, std::move(enable), std::move(disable));
}

QualityBudget::HandlePtr QualityBudget::AddPayloadWhenOverload(int priority, int payload, Callback enable,
                                                               Callback disable) {
    // Counts the free room plus what lower priorities hold. With budget 10, 4 used at priority 1
    // and 5 at priority 2, a new item of cost 4 at priority 3 finds 1 + 4 + 5 = 10. Downgrade(6)
    // then parks the 4, the total drops from 9 to 5, and the new item brings it back to 9.
    int64_t room = int64_t(budget_) - payload_;
    for (const auto& [p, list] : enableTable_) {
        if (p >= priority) break;
        room += list.Payload;
    }
    if (room > payload) {
        Downgrade(int64_t(budget_) - payload);
        return AddPayloadAsEnable(priority, payload, std::move(enable), std::move(disable));
    }
    return AddPayloadAsDisable(priority, payload, std::move(enable), std::move(disable));
}

QualityBudget::HandlePtr QualityBudget::AddPayloadAsEnable(int priority, int payload, Callback enable,
                                                           Callback disable) {
    PayloadList& list = enableTable_[priority];
    Run(enable);
    payload_ += payload;
    list.Payload += payload;
    // The item shares ownership of its handle, so later moves can update it even if the caller
    // dropped it.
    auto handle = std::make_shared<PayloadHandle>();
    list.items.push_back({payload, std::move(enable), std::move(disable), handle});
    *handle = {priority, std::prev(list.items.end()), true, serial_};
    return handle;
}

QualityBudget::HandlePtr QualityBudget::AddPayloadAsDisable(int priority, int payload, Callback enable,
                                                            Callback disable) {
    Run(disable);
    PayloadList& list = disableTable_[priority];
    auto handle = std::make_shared<PayloadHandle>();
    list.items.push_back({payload, std::move(enable), std::move(disable), handle});
    *handle = {priority, std::prev(list.items.end()), false, serial_};
    return handle;
}

// Switches nothing back on: parked items wait for a SetBudget that leaves room.
void QualityBudget::RemovePayload(const HandlePtr& handle) {
    // The serial is compared before Node is used, since the iterator of a removed item must not be
    // followed.
    if (!handle || handle->owner != serial_) return;
    if (!Enter("RemovePayload")) return;
    if (handle->EnableTable) {
        auto entry = enableTable_.find(handle->Priority);
        if (entry == enableTable_.end()) return;
        const int p = handle->Node->Payload;
        entry->second.Payload -= p;
        payload_ -= p;
        entry->second.items.erase(handle->Node);
        if (entry->second.items.empty()) enableTable_.erase(entry);
    } else {
        auto entry = disableTable_.find(handle->Priority);
        if (entry == disableTable_.end()) return;
        entry->second.items.erase(handle->Node);
        if (entry->second.items.empty()) disableTable_.erase(entry);
    }
    handle->owner = 0;
}

void QualityBudget::SetBudget(int budget) {
    if (!Enter("SetBudget")) return;
    busy_ = true;
    struct Exit {
        bool& busy;
        ~Exit() { busy = false; }
    } exit{busy_};
    budget_ = budget;
    if (payload_ < budget)
        Upgrade(budget);
    else if (payload_ > budget)
        Downgrade(budget);
}

// Parks whole items, so the total can end well below the limit. A negative limit can empty the
// table.
void QualityBudget::Downgrade(int64_t limit) {
    while (payload_ > limit && !enableTable_.empty()) {
        auto entry = enableTable_.begin();
        if (entry->second.items.empty()) {
            enableTable_.erase(entry);
            continue;
        }
        DowngradeItem(entry, entry->second.items.begin());
    }
}

void QualityBudget::Upgrade(int64_t limit) {
    while (!disableTable_.empty()) {
        auto entry = disableTable_.begin();
        if (entry->second.items.empty()) {
            disableTable_.erase(entry);
            continue;
        }
        auto node = entry->second.items.begin();
        // Stops at the first item that does not fit, even if a later one would: with 4 used of 10,
        // a parked 7 holds back a parked 2 behind it.
        if (payload_ + node->Payload > limit) break;
        UpgradeItem(entry, node);
    }
}

void QualityBudget::DowngradeItem(EnableTable::iterator entry, std::list<PayloadItem>::iterator node) {
    // The callback comes before the sums change, so Payload() read inside it still gives the old
    // total.
    Run(node->Disable);
    const int priority = entry->first;
    const int p = node->Payload;
    PayloadList& to = disableTable_[priority];
    // Moving the node keeps the item (and what its handle points at) in place.
    to.items.splice(to.items.end(), entry->second.items, node);
    entry->second.Payload -= p;
    payload_ -= p;
    if (entry->second.items.empty()) enableTable_.erase(entry);
    node->Handle->Node = node;
    node->Handle->EnableTable = false;
}

void QualityBudget::UpgradeItem(DisableTable::iterator entry, std::list<PayloadItem>::iterator node) {
    Run(node->Enable);
    const int priority = entry->first;
    const int p = node->Payload;
    PayloadList& to = enableTable_[priority];
    to.items.splice(to.items.end(), entry->second.items, node);
    if (entry->second.items.empty()) disableTable_.erase(entry);
    // Only the enabled side is summed; parked lists leave their Payload at 0.
    to.Payload += p;
    payload_ += p;
    node->Handle->Node = node;
    node->Handle->EnableTable = true;
}
