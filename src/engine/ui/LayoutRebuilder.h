#pragma once
// The layout system's rebuild. A mark on a rectangle (a child added, removed, activated or
// resized, a layout property changed, a graphic's layout dirtied) finds its layout root: the
// rectangle itself, raised through every parent that has an active layout group. The root's
// first active layout controller joins the canvas update's layout queue, so however many
// marks a frame sees the root rebuilds once. A rebuild runs four walks over the root's
// active subtree:
// 1. horizontal input, 2. vertical input: children first, then the element;
// 3. horizontal placing, 4. vertical placing: from the root down, on each rectangle its
//    self-controllers (fitters) first, then its group.
// Each walk visits every rectangle once, and marks raised while a rebuild runs are dropped:
// the rebuild itself caused them, so fitters nested under groups cannot requeue each other.
#include <cstdint>

#include "engine/scene/Transform.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIInterfaces.h"

namespace engine {

// A component that drives rectangles in the placing walks: a layout group (its children) or
// a self-controller (its own rectangle).
class LayoutController : public UIBehaviour, public ICanvasElement {
  public:
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    virtual bool isSelfController() const { return false; }

    RectTransform* rectTransform() const;
    // The rectangle laid out in; empty on an object without a rectangle transform, where a
    // misplaced layout component lays nothing out instead of failing.
    Rect layoutRect() const;
    const DrivenRectTransformTracker& tracker() const { return tracker_; }

    // ICanvasElement: the queued controller rebuilds its rectangle's layout.
    void Rebuild() override;
    Transform* elementTransform() const override { return transform(); }
    bool IsElementDestroyed() const override { return IsDestroyed() || !IsActive(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformParentChanged() override;

  protected:
    void SetDirty();
    // Sets a property and marks the layout when it changed.
    template <class V> void SetProperty(V& field, const V& value) {
        if (field == value) return;
        field = value;
        SetDirty();
    }
    DrivenRectTransformTracker tracker_;
};

class LayoutRebuilder {
  public:
    // Queues the layout root of `rect` for the next canvas update (nothing without one).
    static void MarkLayoutForRebuild(RectTransform* rect);
    // Rebuilds the layout below `rect` now, for callers that measure at once.
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    // Makes the canvas update's layout marks reach MarkLayoutForRebuild.
    static void Install();
    static bool rebuilding();
    // Rebuilds run since the start (tests).
    static uint64_t rebuildCount();
};

} // namespace engine
