#pragma once
// A screen's named UI events: the table on the screen's root declares the names, the event
// binds on its widgets raise them, and scripts listen by name. Each name is one Signal.
// Main thread only.
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Signal.h"
#include "engine/data/Field.h"
#include "engine/scene/Component.h"
#include "engine/text/NString.h"

namespace Kalvora {

class UIEventTable : public engine::Behaviour {
  public:
    UIEventTable() = default;
    UIEventTable(const UIEventTable&) = delete;
    UIEventTable& operator=(const UIEventTable&) = delete;

    // A name the table lacks logs a warning and gives an empty handle; a null name raises
    // ArgumentNullException.
    SignalHandle ListenEvent(const engine::NString& eventName, SignalDelegate callback);
    void ClearEvent(const engine::NString& eventName);
    void ClearAllEvents();
    // The binds' lookup: null for an empty name or one the table lacks; never logs.
    Signal* FindEvent(const engine::NString& eventName);

    static void DeclareFields(engine::FieldList<UIEventTable>& f);

    // The declared names; released once the lookup is built.
    std::vector<std::string> events;

  private:
    void EnsureLookup();
    bool built_ = false;
    // Signals are not movable: the map holds them by node, so their addresses stay fixed.
    std::unordered_map<std::string, Signal> lookup_;
};

} // namespace Kalvora
