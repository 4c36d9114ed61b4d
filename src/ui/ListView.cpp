/*
 * Keeps a window of live cells in step with a scroll rect. Reload, JumpToIndex and the scroll
 * listener only record what is wanted; the work is done in FrameStep, which runs from both Update
 * and LateUpdate. Sizing comes first because jumps and ranges need the cell count and content
 * size, and the cell refresh comes last so that it sees the position a jump has just set. Cells
 * are requested through AddCell and given up through HandBack.
 */
#include "ui/ListView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "assets/GameObjectPool.h"
#include "engine/data/Type.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"

KALVORA_TYPE(Kalvora::ListView, "Kalvora", engine::UIBehaviour);

namespace Kalvora {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

// Rounds down for negative values too: -5 / 110 gives -1, where a plain cast would give 0.
int32_t FloorQuotient(float numerator, float pitch) {
    if (pitch == 0 || !std::isfinite(pitch)) return 0;
    return engine::Mathf::FloorToInt(numerator / pitch);
}

int32_t SaturatedProduct(int32_t n, int32_t multiple) {
    // The product of two 32-bit values always fits in 64 bits, so clamping afterwards is enough.
    const int64_t p = int64_t(n) * int64_t(multiple);
    return int32_t(
        std::clamp<int64_t>(p, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

ListView::ListView() : logger_(LogSystem::GetLogger("ListView")) {}
ListView::~ListView() = default;

// Until a scroll rect is found the lookup is repeated on each call, so one added later is picked
// up.
engine::ScrollRect* ListView::ScrollRect() {
    if (!cachedScrollRect_) cachedScrollRect_ = GetComponent<engine::ScrollRect>();
    return cachedScrollRect_.get();
}

RectTransform* ListView::ScrollContent() {
    auto* scroll = ScrollRect();
    return scroll ? scroll->content.get() : nullptr;
}

RectTransform* ListView::ScrollView() {
    auto* scroll = ScrollRect();
    return scroll ? scroll->viewRect() : nullptr;
}

Vector2 ListView::ContentSize() {
    auto* content = ScrollContent();
    if (!content) return {0, 0};
    auto r = content->rect();
    return {r.width, r.height};
}

Vector2 ListView::ViewSize() {
    auto* view = ScrollView();
    if (!view) return {0, 0};
    auto r = view->rect();
    return {r.width, r.height};
}

std::vector<GameObject*> ListView::ActiveCells() {
    // AddCell appends, so scrolling back leaves the cells out of order: 3, 4 and then 2, for
    // example. The sort reorders the stored list itself.
    std::stable_sort(activeCells_.begin(), activeCells_.end(),
                     [](const ActiveCell& a, const ActiveCell& b) { return a.index() < b.index(); });
    std::vector<GameObject*> cells;
    cells.reserve(activeCells_.size());
    for (const auto& c : activeCells_)
        cells.push_back(c.cell());
    return cells;
}

// A second call before the next frame step replaces the first callback, which then never runs.
void ListView::Reload(ReloadCallback callback) {
    sizeDirty_ = true;
    reloadPending_ = true;
    reloadCallback_ = std::move(callback);
}

// Replaces any jump in progress. A speed of 0 or less jumps at once; a positive speed is in
// normalized scroll units per second. The request waits while the list has no cells, and a
// negative index cancels it.
void ListView::JumpToIndex(int32_t index, float offset, float speed) {
    jumpIndex_ = index;
    jumpOffset_ = offset;
    jumpSpeed_ = speed;
}

void ListView::OnBeginDrag(engine::PointerEventData&) {
    dragging_ = true;
}
void ListView::OnEndDrag(engine::PointerEventData&) {
    dragging_ = false;
}

void ListView::OnEnable() {
    Subscribe();
}

void ListView::Subscribe() {
    auto* scroll = ScrollRect();
    // Returns early when already listening to this scroll rect, which avoids a second listener.
    if (!scroll || subscribed_.get() == scroll) return;
    subscribed_ = scroll;
    listenerHandle_ = scroll->onValueChanged.AddListener([this](Vector2) { OnScrollValueChanged(); });
}

void ListView::OnDisable() {
    // The listener captures this, so it is removed from the scroll rect that was subscribed to.
    if (auto* scroll = subscribed_.get()) scroll->onValueChanged.RemoveListener(listenerHandle_);
    subscribed_ = nullptr;
    listenerHandle_ = 0;
}

void ListView::OnScrollValueChanged() {
    // Only a mark: several scroll events between two frame steps cost one refresh.
    scrolled_ = true;
}

void ListView::Update() {
    FrameStep(false);
}
void ListView::LateUpdate() {
    FrameStep(true);
}

void ListView::FrameStep(bool late) {
    // A scroll rect added after the list was enabled is met here.
    if (!subscribed_) Subscribe();
    UpdateContentSize();
    if (late) {
        // Catches immediate jumps requested after Update in the same frame. Timed jumps are left
        // to Update, so they advance once per frame.
        if (jumpIndex_ >= 0 && jumpSpeed_ <= 0 && cellCount_ > 0) UpdateJump();
    } else if (jumpIndex_ < 0) {
        if (!dragging_) UpdateSnapping();
    } else if (cellCount_ > 0) {
        UpdateJump();
    }
    RefreshCells();
}

void ListView::UpdateContentSize() {
    if (!sizeDirty_) return;
    auto* scroll = ScrollRect();
    auto* content = ScrollContent();
    if (!scroll || !content) {
        logger_->LogError(this, "ListView {0} has no scroll rect with a content", name());
        // sizeDirty_ stays set, so sizing is tried again at the next step.
        return;
    }
    cellCount_ = cellCountDel_ ? cellCountDel_() : 0;
    if (!cellCountDel_) logger_->LogError(this, "ListView {0} has no CellCountDel", name());
    // A negative count would give std::clamp an upper bound below its lower one in ClampedRange.
    cellCount_ = std::max(cellCount_, 0);
    Vector2 size = CalculateContentSize(cellCount_);
    if (auto* viewport = scroll->viewport.get()) {
        auto r = viewport->rect();
        // Content is at least as large as the viewport, so the scroll range does not go negative:
        // 240 of cells in a 300 viewport gives 300 and a range of 0.
        size.x = std::max(size.x, r.width);
        size.y = std::max(size.y, r.height);
    }
    content->SetAnchorMin({0.5f, 0.5f});
    content->SetAnchorMax({0.5f, 0.5f});
    content->SetPivot({0.5f, 0.5f});
    content->SetSizeDelta(size);
    sizeDirty_ = false;
}

// Needs cellCount_ above 0, which FrameStep checks; otherwise the clamp below would have an upper
// bound of -1.
void ListView::UpdateJump() {
    auto* scroll = ScrollRect();
    if (!scroll || !ScrollContent()) return;
    const int32_t index = std::clamp(jumpIndex_, 0, cellCount_ - 1);
    jumpIndex_ = index;
    const Vector2 pos = GetCellPositionAtIndex(index);
    const Vector2 content = ContentSize(), view = ViewSize();
    const float rangeX = content.x - view.x, rangeY = content.y - view.y;
    const Vector2 cur = scroll->normalizedPosition();
    // Positions are measured from the top but normalized y is 1 there, hence the 1 - on y. With
    // content 1000, view 300 and a cell 350 down, the range is 700 and the target is 0.5. An axis
    // without range keeps its position.
    const Vector2 target{rangeX > 0 ? (pos.x + jumpOffset_) / rangeX : cur.x,
                         rangeY > 0 ? 1 - (pos.y + jumpOffset_) / rangeY : cur.y};
    if (jumpSpeed_ > 0) {
        const float step = jumpSpeed_ * engine::Time::deltaTime();
        const float dx = target.x - cur.x, dy = target.y - cur.y;
        // Each axis moves by at most one step, and an axis closer than that lands exactly. Speed 2
        // at 0.02 s per frame moves 0.04. jumpIndex_ is kept until both arrive, so IsJumping()
        // stays true.
        if (std::fabs(dx) > step || std::fabs(dy) > step) {
            auto towards = [step](float c, float t, float d) {
                return std::fabs(d) > step ? c + (d > 0 ? step : -step) : t;
            };
            scroll->SetNormalizedPosition({towards(cur.x, target.x, dx), towards(cur.y, target.y, dy)});
            return;
        }
    }
    scroll->SetNormalizedPosition(target);
    jumpIndex_ = -1;
}

void ListView::RefreshCells() {
    if (reloadPending_) {
        ReloadCells();
        reloadPending_ = false;
        scrolled_ = false;
        // Taken out first: a Reload made by the callback keeps its own callback for the
        // next rebuild.
        if (auto callback = std::move(reloadCallback_)) {
            // A moved-from std::function has an unspecified value, so it is emptied explicitly.
            reloadCallback_ = nullptr;
            callback();
        }
    } else if (scrolled_) {
        RefreshActiveRange();
        scrolled_ = false;
    }
}

void ListView::ClampedRange(int32_t& start, int32_t& end) {
    auto* scroll = ScrollRect();
    start = end = 0;
    if (!scroll || !ScrollContent()) return;
    CalculateCurrentActiveCellRange(scroll->normalizedPosition(), start, end);
    // Layouts may return indices outside the list: -3 to 12 with 10 cells becomes 0 to 10.
    start = std::clamp(start, 0, cellCount_);
    end = std::clamp(end, 0, cellCount_);
}

// The recycle delegate is called even when the cell's object is gone, so it must accept null. The
// pool only gets existing objects.
void ListView::HandBack(const ActiveCell& cell) {
    GameObject* go = cell.cell();
    if (recycleCellDel_)
        recycleCellDel_(cell.index(), go);
    else if (go)
        GameObjectPool::Instance().Free(go, false);
}

void ListView::AddCell(int32_t index) {
    GameObject* cell = getCellDel_ ? getCellDel_(index) : nullptr;
    // An index without a cell gets no entry; it is requested again when the range next changes
    // while still covering it, or on a reload.
    if (!cell || !engine::IsAlive(cell)) {
        logger_->LogError(this, "ListView {0}: GetCellDel returned no cell for index {1}", name(), index);
        return;
    }
    // Parented before layout, since the anchored position is relative to the content.
    cell->transform()->SetParent(ScrollContent(), false);
    LayoutCell(cell, index);
    activeCells_.emplace_back(cell, index);
}

void ListView::UpdateActiveCells() {
    for (size_t i = 0; i < activeCells_.size(); ++i) {
        const ActiveCell& c = activeCells_[i];
        if (GameObject* go = c.cell()) UpdateCell(go, c.index());
    }
}

void ListView::ReloadCells() {
    int32_t start, end;
    ClampedRange(start, end);
    std::vector<ActiveCell> leaving;
    // Emptied before any cell is handed back, so a recycle delegate that asks for ActiveCells()
    // does not see leaving cells. All are handed back before new ones are requested.
    leaving.swap(activeCells_);
    for (const auto& c : leaving)
        HandBack(c);
    leaving.clear();
    if (ScrollContent())
        for (int32_t i = start; i < end; ++i)
            AddCell(i);
    activeStart_ = start;
    activeEnd_ = end;
    UpdateActiveCells();
}

void ListView::RefreshActiveRange() {
    int32_t start, end;
    ClampedRange(start, end);
    if (start != activeStart_ || end != activeEnd_) ChangeActiveRange(start, end);
    // Runs even when the range is unchanged, so that UpdateCell follows every scroll refresh.
    UpdateActiveCells();
}

// Moving from 2..6 to 4..8, ends excluded, keeps 4 and 5, hands back 2 and 3 and adds 6 and 7.
void ListView::ChangeActiveRange(int32_t start, int32_t end) {
    size_t kept = 0;
    for (size_t i = 0; i < activeCells_.size(); ++i) {
        ActiveCell c = activeCells_[i];
        if (c.index() >= start && c.index() < end) {
            // Compacts in place: kept never passes i, so no unvisited entry is overwritten.
            activeCells_[kept++] = c;
            continue;
        }
        if (GameObject* go = c.cell()) {
            auto* t = go->transform();
            // Reset before HandBack, after which the object belongs to the delegate or the pool.
            t->SetLocalPosition({0, 0, 0});
            t->SetLocalRotation(engine::Quaternion::identity);
            t->SetLocalScale({1, 1, 1});
        }
        HandBack(c);
    }
    activeCells_.resize(kept);
    for (int32_t i = start; i < end; ++i) {
        bool held = false;
        // Searching only the kept cells is enough, as each new index is visited once.
        for (size_t k = 0; k < kept && !held; ++k)
            held = activeCells_[k].index() == i;
        if (!held) AddCell(i);
    }
    activeStart_ = start;
    activeEnd_ = end;
}

} // namespace Kalvora
