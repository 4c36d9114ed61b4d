/*
 * Numbers the registered elements of each screen by their place in the hierarchy, so that drawing
 * order follows it. Elements join the group of the canvas above them and receive nothing at once:
 * joining, leaving and moving only mark the group dirty. The manager's frame step drops groups
 * without a canvas, notices changed canvas orders and then renumbers the dirty groups, calling
 * back into each element. Groups live in a vector with a map from canvas id to index, and the two
 * must change together. A separate component here simply applies one fixed order to the renderers
 * beneath it.
 */
#include "ui/OverrideOrder.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <type_traits>

#include "engine/data/Type.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

KALVORA_TYPE(UIOverrideOrder, "", engine::Behaviour);
KALVORA_TYPE(Kalvora::SortingOrderOverrider, "Kalvora", engine::Behaviour);

int32_t SaturatedOrder(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool OverrideOrderGroupItem::IsInvalid() const {
    return groupCanvas.get() == nullptr;
}

OverrideOrderGroupMgr::OverrideOrderGroupMgr() {
    // The listener captures this, so the destructor has to remove it before the manager goes away.
    frameListener_ = Kalvora::Scheduler::AddFrameListener([this] { Update(); });
}

OverrideOrderGroupMgr::~OverrideOrderGroupMgr() {
    try {
        Kalvora::Scheduler::RemoveFrameListener(frameListener_);
    } catch (const std::exception&) {
        // The scheduler's lists were cleared first (a test's reset): nothing to remove.
    }
}

// The canvas must not be null here; FindGroup is the variant that accepts null.
OverrideOrderGroupItem* OverrideOrderGroupMgr::Group(const engine::Canvas* canvas) {
    auto it = byCanvasId_.find(canvas->GetInstanceID());
    return it == byCanvasId_.end() ? nullptr : groups_[it->second].get();
}

const OverrideOrderGroupItem* OverrideOrderGroupMgr::FindGroup(const engine::Canvas* canvas) const {
    if (!canvas) return nullptr;
    auto it = byCanvasId_.find(canvas->GetInstanceID());
    return it == byCanvasId_.end() ? nullptr : groups_[it->second].get();
}

// Removes the group from both containers and repairs the map. Dropping index 1 of 4 moves groups 2
// and 3 to 1 and 2, so their entries are rewritten; stale ones would lead to the wrong group.
// References to the dropped group are dead afterwards.
void OverrideOrderGroupMgr::DropGroup(std::size_t index) {
    // The id comes from the stored reference, because the frame step calls this when the canvas
    // itself can no longer be asked.
    byCanvasId_.erase(groups_[index]->groupCanvas.id());
    groups_.erase(groups_.begin() + static_cast<std::ptrdiff_t>(index));
    for (std::size_t i = index; i < groups_.size(); ++i)
        byCanvasId_[groups_[i]->groupCanvas.id()] = i;
}

engine::Canvas* OverrideOrderGroupMgr::AddToGroup(IOverrideOrder* overrideOrder) {
    if (!overrideOrder) return nullptr;
    auto* target = overrideOrder->Target();
    if (!engine::IsAlive(target)) return nullptr;
    // The scaler marks the screen's root, so nested canvases in between are passed over. The
    // canvas must sit on the same object as the scaler.
    auto* scaler = target->GetComponentInParent<engine::CanvasScaler>();
    auto* canvas = scaler ? scaler->gameObject()->GetComponent<engine::Canvas>() : nullptr;
    if (!canvas) return nullptr;
    auto* group = Group(canvas);
    if (!group) {
        auto made = std::make_unique<OverrideOrderGroupItem>();
        made->groupCanvas = canvas;
        made->groupOverrideOrder = canvas->sortingOrder();
        // The size before the push is the index the new group is about to get.
        byCanvasId_[canvas->GetInstanceID()] = groups_.size();
        group = made.get();
        groups_.push_back(std::move(made));
    }
    // Joining twice keeps the first place and only marks the group dirty. The component is found
    // by a cast; an element that is no component gets a null reference and is skipped in every
    // refresh.
    auto& set = group->orderSet;
    if (std::none_of(set.begin(), set.end(), [&](const auto& e) { return e.first == overrideOrder; }))
        set.emplace_back(overrideOrder, dynamic_cast<engine::Component*>(overrideOrder));
    group->isDirtry = true;
    return canvas;
}

void OverrideOrderGroupMgr::RemoveFromGroup(engine::Canvas* groupCanvas, IOverrideOrder* overrideOrder) {
    // Nothing is removed for a gone canvas: the next frame step drops its whole group.
    if (!overrideOrder || !engine::IsAlive(groupCanvas)) return;
    auto it = byCanvasId_.find(groupCanvas->GetInstanceID());
    if (it == byCanvasId_.end()) return;
    auto& group = *groups_[it->second];
    std::erase_if(group.orderSet, [&](const auto& e) { return e.first == overrideOrder; });
    group.isDirtry = true;
    // Must stay last, since it destroys the group that the local reference names.
    if (group.orderSet.empty()) DropGroup(it->second);
}

void OverrideOrderGroupMgr::SetGroupCanvasDirty(engine::Canvas* groupCanvas) {
    if (!engine::IsAlive(groupCanvas)) return;
    if (auto* group = Group(groupCanvas)) group->isDirtry = true;
}

void OverrideOrderGroupMgr::SetGroupCanvasOrderInterval(int32_t groupCanvasOrderInterval) {
    // Marks no group dirty, so a new interval shows in each group from its next refresh on.
    if (groupCanvasOrderInterval > 0) groupCanvasOrderInterval_ = groupCanvasOrderInterval;
}

void OverrideOrderGroupMgr::Update() {
    // Runs backwards because DropGroup shifts the later groups down; those have been checked
    // already, so none is skipped.
    for (std::size_t i = groups_.size(); i-- > 0;) {
        auto& group = *groups_[i];
        auto* canvas = group.groupCanvas.get();
        if (!canvas) {
            DropGroup(i);
            continue;
        }
        const int32_t order = canvas->sortingOrder();
        // Compares with the order seen last time, which catches changes made directly on the
        // canvas without telling the manager.
        if (order != group.groupOverrideOrder) {
            group.groupOverrideOrder = order;
            group.isDirtry = true;
        }
    }
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        auto& group = *groups_[i];
        if (!group.isDirtry || group.IsInvalid()) continue;
        // Cleared before the refresh, so a mark set by an element during its callback survives
        // until the next frame.
        group.isDirtry = false;
        Refresh(group);
    }
}

void OverrideOrderGroupMgr::Refresh(OverrideOrderGroupItem& group) {
    auto* canvas = group.groupCanvas.get();
    canvas->SetOverrideSorting(true);
    // Held in 64 bits so that adding the step can't overflow near the 32-bit limit; SaturatedOrder
    // cuts the sum back.
    const int64_t base = canvas->sortingOrder();

    candidates_.clear();
    for (std::size_t r = 0; r < group.orderSet.size(); ++r) {
        const auto& [element, owner] = group.orderSet[r];
        if (!owner.get()) continue; // destroyed without leaving
        auto* target = element->Target();
        if (engine::IsAlive(target) && target->transform())
            candidates_.push_back({target->transform(), r, element});
    }
    // Sorted by transform so the walk can find a node's elements by binary search, then by
    // registration to keep their order on one object. std::less gives a total order even for
    // unrelated pointers.
    std::sort(candidates_.begin(), candidates_.end(), [](const Candidate& a, const Candidate& b) {
        return a.transform != b.transform ? std::less<>()(a.transform, b.transform)
                                          : a.registration < b.registration;
    });

    // Pre-order over the canvas's descendants (not the canvas itself), inactive ones too.
    int64_t k = 0;
    // Keeps the numbers below the next interval. With base 100 and interval 10 the elements get
    // 101 to 109, and the tenth and later ones share 109. With interval 1 all of them get 100.
    const int64_t cap = groupCanvasOrderInterval_ - 1;
    walk_.clear();
    const engine::Transform* root = canvas->transform();
    // Children are pushed last to first, so the first child is popped first and its subtree is
    // finished before its next sibling.
    for (int c = root->childCount(); c-- > 0;)
        walk_.push_back(root->GetChild(c));
    while (!walk_.empty()) {
        const engine::Transform* t = walk_.back();
        walk_.pop_back();
        auto [first, last] =
            std::equal_range(candidates_.begin(), candidates_.end(), t, [](const auto& a, const auto& b) {
                // equal_range compares in both directions, candidate with transform and transform
                // with candidate; the type of the first argument tells which.
                if constexpr (std::is_same_v<std::decay_t<decltype(a)>, Candidate>)
                    return std::less<>()(a.transform, b);
                else
                    return std::less<>()(a, b.transform);
            });
        for (auto it = first; it != last; ++it)
            it->element->SetOverrideOrder(SaturatedOrder(base + std::min(++k, cap)));
        for (int c = t->childCount(); c-- > 0;)
            walk_.push_back(t->GetChild(c));
    }
}

engine::Canvas* UIOverrideOrder::groupCanvas() const {
    return groupCanvas_.get();
}

void UIOverrideOrder::Start() {
    // A null result means no group was joined, and the later calls then pass null, which the
    // manager ignores.
    groupCanvas_ = OverrideOrderGroupMgr::Instance().AddToGroup(this);
}

void UIOverrideOrder::OnDestroy() {
    OverrideOrderGroupMgr::Instance().RemoveFromGroup(groupCanvas_.get(), this);
}

void UIOverrideOrder::OnTransformParentChanged() {
    // The element keeps the group it joined in Start; only its place in the walk is worked out
    // again.
    if (engine::Application::isPlaying())
        OverrideOrderGroupMgr::Instance().SetGroupCanvasDirty(groupCanvas_.get());
}

// Needs a canvas on this same object; without one the assigned number has no effect.
void UIOverrideOrder::SetOverrideOrder(int32_t order) {
    auto* canvas = gameObject()->GetComponent<engine::Canvas>();
    if (!canvas) return;
    // A nested canvas takes its parent's order unless it overrides sorting, so the number would
    // not count without this.
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(order);
}

namespace Kalvora {

void SortingOrderOverrider::DeclareFields(engine::FieldList<SortingOrderOverrider>& f) {
    f.Add("sortingOrder", &SortingOrderOverrider::sortingOrder);
}

void SortingOrderOverrider::Awake() {
    // Taken once: renderers added below this object later are not in the list. References are
    // stored so that destroyed ones can be told apart in Apply.
    for (auto* r : gameObject()->GetComponentsInChildren<engine::Renderer>(true))
        renderers_.emplace_back(r);
    Apply();
}

void SortingOrderOverrider::SetSortingOrder(int32_t value) {
    // Stored even when no renderer is known yet, so a value set before Awake is applied there.
    sortingOrder = value;
    Apply();
}

void SortingOrderOverrider::Apply() {
    for (auto& r : renderers_)
        if (auto* renderer = r.get()) renderer->SetSortingOrder(sortingOrder);
}

} // namespace Kalvora
