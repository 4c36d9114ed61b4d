#pragma once
// A cap on the summed cost of optional features. Each feature is a payload item with a
// priority, a cost and two callbacks (on, off). An item that fits is switched on; one that
// fits once lower priorities are switched off takes their room; any other is parked. Lowering
// the limit switches off the lowest priorities first, raising it switches parked items back on
// from the highest priority; within one priority the order is first in, first out.
//
// Sums are 64-bit, so a large cost cannot wrap into a false fit. A callback that calls back
// into the same budget while it runs callbacks is refused with a console error (nothing
// changes), so no list is changed under a walk. A failing callback is logged and the operation
// goes on as if it had succeeded.
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>

class QualityBudget;

struct PayloadItem;

struct PayloadList {
    std::list<PayloadItem> items;
    int64_t Payload = 0; // enabled lists: the sum of their items
};

// What AddPayload hands out; it follows its item between the tables.
struct PayloadHandle {
    int Priority = 0;
    std::list<PayloadItem>::iterator Node;
    bool EnableTable = false;
    // The budget holding the item (its serial number), 0 once removed.
    uint64_t owner = 0;
};

struct PayloadItem {
    int Payload = 0;
    std::function<void()> Enable, Disable;
    std::shared_ptr<PayloadHandle> Handle;
};

class QualityBudget {
  public:
    using Callback = std::function<void()>;
    using HandlePtr = std::shared_ptr<PayloadHandle>;

    explicit QualityBudget(int budget);
    QualityBudget(const QualityBudget&) = delete;
    QualityBudget& operator=(const QualityBudget&) = delete;

    int Budget() const { return budget_; }
    int Payload() const;

    // Null when refused (a call from inside one of this budget's callbacks).
    HandlePtr AddPayload(int priority, int payload, Callback enable, Callback disable);
    // A handle already removed, or of another budget, is left alone.
    void RemovePayload(const HandlePtr& handle);
    void SetBudget(int budget);

    int64_t payload64() const { return payload_; }
    size_t enabledPriorities() const { return enableTable_.size(); }
    size_t parkedPriorities() const { return disableTable_.size(); }

  private:
    using EnableTable = std::map<int, PayloadList, std::less<int>>;
    using DisableTable = std::map<int, PayloadList, std::greater<int>>;

    bool Enter(const char* operation);
    HandlePtr AddPayloadAsEnable(int priority, int payload, Callback enable, Callback disable);
    HandlePtr AddPayloadAsDisable(int priority, int payload, Callback enable, Callback disable);
    HandlePtr AddPayloadWhenOverload(int priority, int payload, Callback enable, Callback disable);
    void Upgrade(int64_t limit);
    void Downgrade(int64_t limit);
    void UpgradeItem(DisableTable::iterator entry, std::list<PayloadItem>::iterator node);
    void DowngradeItem(EnableTable::iterator entry, std::list<PayloadItem>::iterator node);
    static void Run(const Callback& callback);

    int budget_;
    int64_t payload_ = 0;
    EnableTable enableTable_;
    DisableTable disableTable_;
    uint64_t serial_;
    bool busy_ = false;
};
