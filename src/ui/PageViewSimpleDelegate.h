#pragma once
// Feeds a list (a page view, or any ListView on the same object) from one page template
// through the instance pool and script callbacks, and turns a fast fling into a one-page jump.
#include <cstdint>
#include <functional>

#include "engine/data/Field.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/ScrollRect.h"
#include "ui/ListView.h"

namespace Kalvora {

class PageViewSimpleDelegate : public engine::Behaviour, public engine::IEndDragHandler {
  public:
    using NumberOfCellsDelegate = std::function<int32_t()>;
    using CellRefreshDelegate = std::function<void(int32_t index, engine::GameObject* go)>;
    using CellRecycleDelegate = std::function<void(int32_t index, engine::GameObject* go)>;

    engine::Ref<engine::GameObject> cellPrefab;
    engine::Ref<engine::ScrollRect> scrollRect; // looked up on the first fling when not set
    engine::Ref<ListView> listView;             // the list of this object, found on creation
    bool highSensitivity = false;

    NumberOfCellsDelegate NumberOfCellsDel;
    CellRefreshDelegate CellRefreshDel;
    CellRecycleDelegate CellRecycleDel;

    void Awake() override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

    static void DeclareFields(engine::FieldList<PageViewSimpleDelegate>& f);
};

} // namespace Kalvora
