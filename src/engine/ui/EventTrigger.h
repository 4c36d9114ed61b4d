#pragma once
// The event-trigger component: it answers every one of the seventeen event kinds. Each
// handler is virtual and by default runs the entries of its kind, in the order they are
// listed (subclasses replace the handlers they take over). An entry's kind comes from scene
// data; its callbacks are added at run time.
#include <functional>
#include <vector>

#include "engine/data/Field.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class EventTrigger : public UIBehaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler,
                     public IUpdateSelectedHandler,
                     public ISelectHandler,
                     public IDeselectHandler,
                     public IMoveHandler,
                     public ISubmitHandler,
                     public ICancelHandler {
  public:
    struct Entry {
        EventKind eventID = EventKind::PointerClick;
        std::vector<std::function<void(BaseEventData&)>> callback;
        static void DeclareFields(FieldList<Entry>& f);
    };
    std::vector<Entry> triggers;

    // Runs the callbacks of every entry of that kind.
    void RunEntries(EventKind kind, BaseEventData& data);

    void OnPointerEnter(PointerEventData& d) override { RunEntries(EventKind::PointerEnter, d); }
    void OnPointerExit(PointerEventData& d) override { RunEntries(EventKind::PointerExit, d); }
    void OnPointerDown(PointerEventData& d) override { RunEntries(EventKind::PointerDown, d); }
    void OnPointerUp(PointerEventData& d) override { RunEntries(EventKind::PointerUp, d); }
    void OnPointerClick(PointerEventData& d) override { RunEntries(EventKind::PointerClick, d); }
    void OnInitializePotentialDrag(PointerEventData& d) override {
        RunEntries(EventKind::InitializePotentialDrag, d);
    }
    void OnBeginDrag(PointerEventData& d) override { RunEntries(EventKind::BeginDrag, d); }
    void OnDrag(PointerEventData& d) override { RunEntries(EventKind::Drag, d); }
    void OnEndDrag(PointerEventData& d) override { RunEntries(EventKind::EndDrag, d); }
    void OnDrop(PointerEventData& d) override { RunEntries(EventKind::Drop, d); }
    void OnScroll(PointerEventData& d) override { RunEntries(EventKind::Scroll, d); }
    void OnUpdateSelected(BaseEventData& d) override { RunEntries(EventKind::UpdateSelected, d); }
    void OnSelect(BaseEventData& d) override { RunEntries(EventKind::Select, d); }
    void OnDeselect(BaseEventData& d) override { RunEntries(EventKind::Deselect, d); }
    void OnMove(AxisEventData& d) override { RunEntries(EventKind::Move, d); }
    void OnSubmit(BaseEventData& d) override { RunEntries(EventKind::Submit, d); }
    void OnCancel(BaseEventData& d) override { RunEntries(EventKind::Cancel, d); }

    static void DeclareFields(FieldList<EventTrigger>& f);
};

} // namespace engine
