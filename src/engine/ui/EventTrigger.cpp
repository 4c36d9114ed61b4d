/*
 * Runs the callbacks listed for one event kind, and declares the trigger list and each entry's
 * kind as data fields.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/data/Type.h"

KALVORA_TYPE(engine::EventTrigger, "engine", engine::Behaviour);

namespace engine {

void EventTrigger::Entry::DeclareFields(FieldList<Entry>& f) {
    f.Add("eventID", &Entry::eventID);
}

void EventTrigger::DeclareFields(FieldList<EventTrigger>& f) {
    f.Add("triggers", &EventTrigger::triggers);
}

void EventTrigger::RunEntries(EventKind kind, BaseEventData& data) {
    // By index: a callback may add entries.
    for (size_t i = 0; i < triggers.size(); ++i) {
        if (triggers[i].eventID != kind) continue;
        // Each callback is copied before the call, because one that adds entries or callbacks can
        // move the vectors holding it.
        for (size_t k = 0; k < triggers[i].callback.size(); ++k)
            if (auto fn = triggers[i].callback[k]) fn(data);
    }
}

} // namespace engine
