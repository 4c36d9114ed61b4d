/*
 * Connects a list on the same object to script callbacks and a prefab pool, and after a drag turns
 * leftover horizontal speed into a jump of one page. Awake gives the list three lambdas that read
 * the callback fields when they run, so the callbacks may be assigned after Awake. A page is
 * spawned from the pool, filled by the refresh callback and freed to the pool on recycling.
 */
#include "ui/PageViewSimpleDelegate.h"

#include <exception>

#include "assets/GameObjectPool.h"
#include "engine/data/Type.h"
#include "engine/support/Console.h"
#include "ui/PageView.h"

KALVORA_TYPE(Kalvora::PageViewSimpleDelegate, "Kalvora", engine::Behaviour);

namespace Kalvora {

void PageViewSimpleDelegate::DeclareFields(engine::FieldList<PageViewSimpleDelegate>& f) {
    f.Add("cellPrefab", &PageViewSimpleDelegate::cellPrefab)
        .Add("scrollRect", &PageViewSimpleDelegate::scrollRect)
        .Add("highSensitivity", &PageViewSimpleDelegate::highSensitivity);
}

namespace {
// A callback's error (a missing callback too) is logged; the page is still handed on.
template <class F> void Guarded(const char* what, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        engine::Console::LogError(std::string("PageViewSimpleDelegate ") + what + ": " + e.what());
    }
}
} // namespace

void PageViewSimpleDelegate::Awake() {
    listView = GetComponent<ListView>();
    auto* list = listView.get();
    if (!list) return;
    list->SetCellCountDel([this]() -> int32_t {
        if (NumberOfCellsDel) return NumberOfCellsDel();
        engine::Console::LogError("PageViewSimpleDelegate has no NumberOfCellsDel", this);
        return 0;
    });
    list->SetGetCellDel([this](int32_t index) -> engine::GameObject* {
        auto* instance = GameObjectPool::Instance().Spawn(cellPrefab.get(), nullptr);
        Guarded("CellRefreshDel", [&] {
            if (!CellRefreshDel) throw std::bad_function_call();
            CellRefreshDel(index, instance);
        });
        return instance;
    });
    list->SetRecycleCellDel([this](int32_t index, engine::GameObject* go) {
        // The callback runs before the pool takes the object back. Unlike a missing refresh
        // callback, a missing recycle callback is passed over without a log entry.
        if (CellRecycleDel) Guarded("CellRecycleDel", [&] { CellRecycleDel(index, go); });
        GameObjectPool::Instance().Free(go, false);
    });
}

void PageViewSimpleDelegate::OnEndDrag(engine::PointerEventData&) {
    if (!highSensitivity) return;
    auto* pages = dynamic_cast<PageView*>(listView.get());
    if (!pages || pages->IsJumping()) return;
    if (!scrollRect) scrollRect = GetComponent<engine::ScrollRect>();
    auto* scroll = scrollRect.get();
    if (!scroll) return;
    // Only the horizontal speed is read. With page 3 at the centre, 8 asks for page 2 and -8 for
    // page 4, while speeds from -5 to 5 do nothing.
    const float vx = scroll->velocity().x;
    if (vx > 5)
        pages->JumpToIndex(pages->ActiveCellsMiddleIndex() - 1, 0, 1);
    else if (vx < -5)
        pages->JumpToIndex(pages->ActiveCellsMiddleIndex() + 1, 0, 1);
}

} // namespace Kalvora
