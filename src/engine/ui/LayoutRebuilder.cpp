/*
 * Turns layout changes into queued rebuilds of a layout root, and runs those rebuilds. A mark
 * climbs from the changed rectangle to its root and hands the root's controller to CanvasUpdate;
 * that controller's Rebuild comes back through ForceRebuildLayoutImmediate, which runs Calculate
 * and Control once for each axis. Both paths share gRebuilding, which blocks marks and nested
 * rebuilds while a pass runs. Install connects the canvas update and the transform hooks to the
 * marking, and a controller's OnEnable runs it before its own first mark.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {

namespace {
bool gRebuilding = false;
uint64_t gRebuilds = 0;

// A component that is not a Behaviour has no enabled state, so it counts as active.
bool Active(const Component* c) {
    auto* b = dynamic_cast<const Behaviour*>(c);
    return !b || b->isActiveAndEnabled();
}
bool HasActiveGroup(const Transform* t) {
    for (auto& c : LayoutComponents(t))
        if (auto* g = dynamic_cast<LayoutGroup*>(c.get()); g && g->IsActive()) return true;
    return false;
}
LayoutController* FirstController(const Transform* t) {
    for (auto& c : LayoutComponents(t))
        if (auto* l = dynamic_cast<LayoutController*>(c.get()); l && l->IsActive()) return l;
    return nullptr;
}

// The child count is read once, so f must not add or remove children of t. Testing activeSelf is
// enough because the walks start at a rectangle active in the hierarchy and go down through active
// children.
template <class F> void ForActiveChildren(Transform* t, F&& f) {
    for (int i = 0, n = t->childCount(); i < n; ++i) {
        Transform* child = t->GetChild(i);
        if (child->gameObject()->activeSelf()) f(child);
    }
}

// Goes below t only when t has an active group; under a plain rectangle the walk ends, even if a
// deeper object has a group of its own.
void Calculate(Transform* t, bool vertical) {
    if (HasActiveGroup(t)) ForActiveChildren(t, [&](Transform* c) { Calculate(c, vertical); });
    for (auto& c : LayoutComponents(t)) {
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        if (!e || !Active(c.get())) continue;
        if (vertical)
            e->CalculateLayoutInputVertical();
        else
            e->CalculateLayoutInputHorizontal();
    }
}

void Control(Transform* t, bool vertical) {
    auto run = [&](LayoutController* l) {
        if (vertical)
            l->SetLayoutVertical();
        else
            l->SetLayoutHorizontal();
    };
    // Self-controllers first, then the others (a second walk only when there are some).
    bool any = false, others = false;
    // This is a view of the object's component list, not a copy, so a SetLayout call must not add
    // or remove components on this object.
    auto components = LayoutComponents(t);
    for (auto& c : components) {
        auto* l = dynamic_cast<LayoutController*>(c.get());
        if (!l || !l->IsActive()) continue;
        // Set by either kind of controller, so a rectangle with only a fitter still passes the
        // placing walk on to its children, while Calculate needs a group for that.
        any = true;
        if (l->isSelfController())
            run(l);
        else
            others = true;
    }
    if (others)
        for (auto& c : components)
            if (auto* l = dynamic_cast<LayoutController*>(c.get());
                l && l->IsActive() && !l->isSelfController())
                run(l);
    if (any) ForActiveChildren(t, [&](Transform* c) { Control(c, vertical); });
}
} // namespace

RectTransform* LayoutController::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}
Rect LayoutController::layoutRect() const {
    const RectTransform* rt = rectTransform();
    return rt ? rt->rect() : Rect();
}
void LayoutController::Rebuild() {
    LayoutRebuilder::ForceRebuildLayoutImmediate(rectTransform());
}
void LayoutController::SetDirty() {
    if (IsActive()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}
void LayoutController::OnEnable() {
    LayoutRebuilder::Install();
    SetDirty();
}
void LayoutController::OnDisable() {
    tracker_.Clear();
    CanvasUpdate::UnregisterForLayoutRebuild(this);
    // Marks directly instead of through SetDirty, whose IsActive test could drop the mark of a
    // controller that is being switched off.
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}
void LayoutController::OnDestroy() {
    tracker_.Clear();
    CanvasUpdate::UnregisterForLayoutRebuild(this);
}
void LayoutController::OnTransformParentChanged() {
    SetDirty();
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (gRebuilding) return;
    // An object leaving the hierarchy's active part still changes its parent's layout.
    Transform* root = rect;
    // Climbs to the nearest active rectangle. A parent that is missing or has no RectTransform
    // ends the climb with null, and the mark is dropped.
    while (root && !root->gameObject()->activeInHierarchy())
        root = dynamic_cast<RectTransform*>(root->parent());
    if (!root) return;
    // The climb stops at the first parent without an active group. For a label in group A, inside
    // group B, inside a plain panel, root goes from the label to A to B and stays there, whatever
    // lies above the panel.
    for (Transform* p = root->parent(); p && dynamic_cast<RectTransform*>(p) && HasActiveGroup(p);
         p = p->parent())
        root = p;
    if (LayoutController* c = FirstController(root)) CanvasUpdate::RegisterForLayoutRebuild(c);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect || gRebuilding || !rect->gameObject()->activeInHierarchy()) return;
    // The destructor clears the flag even when a layout call throws; left set, it would make every
    // later mark and rebuild return at once.
    struct Flag {
        Flag() { gRebuilding = true; }
        ~Flag() { gRebuilding = false; }
    } flag;
    ++gRebuilds;
    // Both input walks end before any placing, so a vertical input cannot count on widths that
    // this pass is still going to set.
    Calculate(rect, false);
    Calculate(rect, true);
    Control(rect, false);
    Control(rect, true);
}

void LayoutRebuilder::Install() {
    CanvasUpdate::SetLayoutDirtyHandler(&LayoutRebuilder::MarkLayoutForRebuild);
    // Children added or removed and sizes written by anyone re-lay out the nearest root.
    TransformLayoutHooks hooks;
    hooks.childrenChanged = [](Transform* parent) {
        if (auto* rect = dynamic_cast<RectTransform*>(parent)) LayoutRebuilder::MarkLayoutForRebuild(rect);
    };
    hooks.dimensionsChanged = &LayoutRebuilder::MarkLayoutForRebuild;
    SetTransformLayoutHooks(hooks);
}
bool LayoutRebuilder::rebuilding() {
    return gRebuilding;
}
uint64_t LayoutRebuilder::rebuildCount() {
    return gRebuilds;
}

} // namespace engine
