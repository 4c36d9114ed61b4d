/*
 * Declares the scroller, the base class its cell views derive from, and the interface through
 * which it asks its owner for a cell count, a size per item and a view per cell. Items and cells
 * are numbered apart, so jumping and snapping convert between data indices and cell indices. The
 * public jump and snap methods all end in the private Jump, which either finishes inside the call
 * or starts a tween task that sets the scroll position once per frame. Tween and snap keep their
 * flags and the saved inertia on the scroller, so a task that ends by any route has to put them
 * back.
 */
#pragma once
// The recycling scroller: a scroll rect whose content ("Container") holds only the cell views
// that overlap the view, between two padding elements that stand in for all other cells.
// Views that scroll out are parked under the hidden "Recycled Cells" object and handed out
// again by identifier. Loop mode repeats the data three times and wraps inside the middle
// copy. Jumps move along eased curves as resumable tasks on the scroller; snapping jumps to
// the cell under a watch point when a fling slows down.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/Vector.h"
#include "engine/runtime/Coroutine.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UIBehaviour.h"
#include "ui/SmallList.h"
#include "ui/UIDelegate.h"

namespace engine {
// Named here through pointers and references alone, so the header compiles without their
// definitions. Code that reaches into one of them, such as a read of scrollRect_->inertia, needs
// that type's own header.
class ScrollRect;
class Scrollbar;
class RectTransform;
class LayoutElement;
class HorizontalOrVerticalLayoutGroup;
template <class T> class FieldList;
} // namespace engine

namespace SorvaneUI::SorvaneScroller {

class SorvaneScroller;

// The base of every cell view.
class SorvaneScrollerCellView : public engine::UIBehaviour {
  public:
    std::string cellIdentifier;
    // Position in the list of cells, whereas dataIndex is the position in the data. In loop mode
    // one item has three cells: with 10 items, data index 3 belongs to cell indices 3, 13 and 23,
    // and the cell index modulo 10 leads back to 3.
    int32_t cellIndex = 0;
    int32_t dataIndex = 0;
    bool active = false;

    // Does nothing by default, so a view type overrides it only if it has content to refresh.
    virtual void RefreshCellView() {}

    static void DeclareFields(engine::FieldList<SorvaneScrollerCellView>& f);
    // A view destroyed by other code leaves its scroller's lists, so none keeps a dead view.
    void OnDestroy() override;
};

// The scroller's data source.
class ISorvaneScrollerDelegate {
  public:
    // Virtual so that an owner may delete an implementation through a pointer to this interface.
    virtual ~ISorvaneScrollerDelegate() = default;
    virtual int32_t GetNumberOfCells(SorvaneScroller* scroller) = 0;
    // Also called outside a reload: a jump with a cell offset other than zero asks again for the
    // size of its target item. An implementation must therefore be able to answer for a single
    // data index at the moment of the jump.
    virtual float GetCellViewSize(SorvaneScroller* scroller, int32_t dataIndex) = 0;
    virtual SorvaneScrollerCellView* GetCellView(SorvaneScroller* scroller, int32_t dataIndex,
                                                 int32_t cellIndex) = 0;
};

using CellViewVisibilityChangedDelegate =
    Kalvora::UIDelegate<void(SorvaneScrollerCellView*), struct CellViewVisibilityChangedTag>;
using CellViewWillRecycleDelegate =
    Kalvora::UIDelegate<void(SorvaneScrollerCellView*), struct CellViewWillRecycleTag>;
using ScrollerScrolledDelegate =
    Kalvora::UIDelegate<void(SorvaneScroller*, engine::Vector2, float), struct ScrollerScrolledTag>;
using ScrollerSnappedDelegate =
    Kalvora::UIDelegate<void(SorvaneScroller*, int32_t, int32_t, SorvaneScrollerCellView*),
                        struct ScrollerSnappedTag>;
using ScrollerScrollingChangedDelegate =
    Kalvora::UIDelegate<void(SorvaneScroller*, bool), struct ScrollerScrollingChangedTag>;
using ScrollerTweeningChangedDelegate =
    Kalvora::UIDelegate<void(SorvaneScroller*, bool), struct ScrollerTweeningChangedTag>;
using JumpCompleteDelegate = Kalvora::UIDelegate<void()>;

class SorvaneScroller : public engine::UIBehaviour {
  public:
    enum class ScrollDirectionEnum : int32_t { Vertical = 0, Horizontal = 1 };
    enum class CellViewPositionEnum : int32_t { Before = 0, After = 1 };
    enum class ScrollbarVisibilityEnum : int32_t { OnlyIfNeeded = 0, Always = 1, Never = 2 };
    enum class ListPositionEnum : int32_t { First = 0, Last = 1 };
    // Selects the curve that Ease runs. immediate makes a jump finish inside the call whatever its
    // tween time is, and a value outside this list is eased as linear. A new curve needs a case in
    // Ease as well, or it falls into that same linear path.
    enum class TweenType : int32_t {
        immediate = 0,
        linear,
        spring,
        easeInQuad,
        easeOutQuad,
        easeInOutQuad,
        easeInCubic,
        easeOutCubic,
        easeInOutCubic,
        easeInQuart,
        easeOutQuart,
        easeInOutQuart,
        easeInQuint,
        easeOutQuint,
        easeInOutQuint,
        easeInSine,
        easeOutSine,
        easeInOutSine,
        easeInExpo,
        easeOutExpo,
        easeInOutExpo,
        easeInCirc,
        easeOutCirc,
        easeInOutCirc,
        easeInBounce,
        easeOutBounce,
        easeInOutBounce,
        easeInBack,
        easeOutBack,
        easeInOutBack,
        easeInElastic,
        easeOutElastic,
        easeInOutElastic,
    };

    // Serialized settings.
    ScrollDirectionEnum scrollDirection = ScrollDirectionEnum::Vertical;
    float spacing = 0;
    engine::RectOffset padding;
    bool loop = false;
    ScrollbarVisibilityEnum scrollbarVisibility = ScrollbarVisibilityEnum::OnlyIfNeeded;
    bool snapping = false;
    float snapVelocityThreshold = 0;
    // Watch point as a fraction of the view length, clamped to 0..1 when a snap starts. With a
    // view 400 long at scroll position 1000, a value of 0.5 watches position 1200.
    float snapWatchOffset = 0;
    // Passed to the jump as its scroller offset: the fraction of the view length at which the
    // snapped cell is placed. It is not clamped the way snapWatchOffset is.
    float snapJumpToOffset = 0;
    // Passed to the jump as its cell offset, the fraction of the cell's own size that lines up
    // with the jump-to point; 0.5 takes the middle of the cell and 0 its start.
    float snapCellCenterOffset = 0;
    bool snapUseCellSpacing = false;
    TweenType snapTweenType = TweenType::immediate;
    // With a time of 0, or with snapTweenType set to immediate, the snap completes before Snap
    // returns, and the snapped event is sent within that call.
    float snapTweenTime = 0;
    CellViewVisibilityChangedDelegate cellViewVisibilityChanged;
    CellViewWillRecycleDelegate cellViewWillRecycle;
    ScrollerScrolledDelegate scrollerScrolled;
    // Sent once a snap's jump has completed, with the cell index found at the watch point, the
    // data index jumped to and the view showing that item. The view is null when no active cell
    // shows the item, so handlers must test it.
    ScrollerSnappedDelegate scrollerSnapped;
    ScrollerScrollingChangedDelegate scrollerScrollingChanged;
    // A tween task sends true when it starts and false when it ends. An immediate jump sends only
    // the false, so handlers cannot count on the two coming in pairs.
    ScrollerTweeningChangedDelegate scrollerTweeningChanged;

    SorvaneScroller();
    ~SorvaneScroller() override;
    static void DeclareFields(engine::FieldList<SorvaneScroller>& f);

    // The data delegate; held weakly when it is an engine object (a component delegate), else
    // shared. Setting it reloads in the next frame.
    ISorvaneScrollerDelegate* Delegate() const;
    // The delegate when it was handed over as a shared object (null for a component delegate).
    const std::shared_ptr<ISorvaneScrollerDelegate>& SharedDelegate() const { return delegateShared_; }
    void SetDelegate(std::shared_ptr<ISorvaneScrollerDelegate> value);
    // A literal nullptr selects this overload, because the conversion to a raw pointer ranks above
    // the converting constructor of shared_ptr.
    void SetDelegate(ISorvaneScrollerDelegate* value);

    float ScrollPosition() const { return scrollPosition_; }
    void SetScrollPosition(float value);
    float ScrollSize() const;
    float NormalizedScrollPosition() const;
    bool Loop() const { return loop; }
    void SetLoop(bool value);
    ScrollbarVisibilityEnum ScrollbarVisibility() const { return scrollbarVisibility; }
    void SetScrollbarVisibility(ScrollbarVisibilityEnum value);
    engine::Vector2 Velocity() const;
    void SetVelocity(engine::Vector2 value);
    float LinearVelocity() const;
    void SetLinearVelocity(float value);
    bool IsScrolling() const { return isScrolling_; }
    bool IsTweening() const { return isTweening_; }
    // A cell index, not a data index: in loop mode it counts through all three copies of the data.
    // StartDataIndex and EndDataIndex give the same range in terms of items.
    int32_t StartCellViewIndex() const { return activeStart_; }
    int32_t EndCellViewIndex() const { return activeEnd_; }
    int32_t StartDataIndex() const;
    int32_t EndDataIndex() const;
    // Counts items of data, not cells. Jump relies on this in loop mode, where adding the count to
    // a data index gives the same item in the next copy.
    int32_t NumberOfCells() const;
    // Shares its name with the engine type, so inside this class the type has to be written
    // engine::ScrollRect.
    engine::ScrollRect* ScrollRect() const;
    float ScrollRectSize() const;

    CellViewPositionEnum GetPositionBeforeEnum() const { return CellViewPositionEnum::Before; }
    CellViewPositionEnum GetPositionAfterEnum() const { return CellViewPositionEnum::After; }
    // Not to be confused with the data source's method of the same name: this one takes a prefab,
    // that one takes a data index and a cell index.
    SorvaneScrollerCellView* GetCellView(SorvaneScrollerCellView* cellPrefab);
    void ReloadData(float scrollPositionFactor = 0);
    void RefreshActiveCellViews();
    void RefreshActiveCellViewAtIndex(int32_t index);
    void RefreshAndReloadActiveCellViews(bool recycleCells);
    void RefreshAndReloadActiveCellViews(bool recycleCells, float scrollPositionFactor);
    void ClearAll();
    void ClearActive();
    void ClearRecycled();
    void ToggleLoop() { SetLoop(!loop); }
    // scrollerOffset is a fraction of the view length and cellOffset a fraction of the cell's
    // size, so 0.5 and 0.5 centre the cell in the view. When the whole data range is already
    // active, nothing moves and jumpComplete runs at once. Otherwise jumpComplete runs after the
    // final position is set and before the tweening event reports false.
    void JumpToDataIndex(int32_t dataIndex, float scrollerOffset = 0, float cellOffset = 0,
                         bool useSpacing = true, TweenType tweenType = TweenType::immediate,
                         float tweenTime = 0, JumpCompleteDelegate jumpComplete = {});
    // Same as JumpToDataIndex, except that it moves even if every item is already active. With no
    // data it still completes at once.
    void JumpToDataIndexForce(int32_t dataIndex, float scrollerOffset = 0, float cellOffset = 0,
                              bool useSpacing = true, TweenType tweenType = TweenType::immediate,
                              float tweenTime = 0, JumpCompleteDelegate jumpComplete = {});
    // Jumps to the item of the cell now under the watch point, using the snap settings above. Does
    // nothing, and sends no event, when there are no cells.
    void Snap();
    // Runs the same snap towards a given item. The cell index in the snapped event is still the
    // one found under the watch point, so it need not belong to that item.
    void SnapTest(int32_t dataIndex);
    // Jump uses this form in loop mode, since it must compare the three copies of an item; without
    // looping it uses the data index form below.
    float GetScrollPositionForCellViewIndex(int32_t cellViewIndex, CellViewPositionEnum insertPosition) const;
    float GetScrollPositionForDataIndex(int32_t dataIndex, CellViewPositionEnum insertPosition) const;
    int32_t GetCellViewIndexAtPosition(float position) const;

    // Read-only views for inspection.
    const SmallList<float>& CellViewSizes() const { return cellViewSizeArray_; }
    const SmallList<float>& CellViewOffsets() const { return cellViewOffsetArray_; }
    const SmallList<SorvaneScrollerCellView*>& ActiveCellViews() const { return activeCellViews_; }
    const SmallList<SorvaneScrollerCellView*>& RecycledCellViews() const { return recycledCellViews_; }
    engine::RectTransform* Container() const { return container_; }
    engine::LayoutElement* FirstPadder() const { return firstPadder_; }
    engine::LayoutElement* LastPadder() const { return lastPadder_; }
    engine::RectTransform* RecycledCellViewContainer() const { return recycledCellViewContainer_; }
    int32_t LoopFirstCellIndex() const { return loopFirstCellIndex_; }
    int32_t LoopLastCellIndex() const { return loopLastCellIndex_; }
    float LoopFirstScrollPosition() const { return loopFirstScrollPosition_; }
    float LoopLastScrollPosition() const { return loopLastScrollPosition_; }
    float LoopFirstJumpTrigger() const { return loopFirstJumpTrigger_; }
    float LoopLastJumpTrigger() const { return loopLastJumpTrigger_; }
    bool SnapJumping() const { return snapJumping_; }
    // Time the newest tween has already run, despite the name: it starts at 0 and counts up. It
    // keeps its last value after the tween ends, and that value can exceed the requested time by
    // part of a frame.
    float TweenTimeLeft() const { return tweenTimeLeft_; }

    // Eases from start to end at t (0..1 over the tween's time) along the curve.
    static float Ease(TweenType type, float start, float end, float t);

    // Drops a view destroyed by other code from the active and recycled lists.
    void ForgetCellView(SorvaneScrollerCellView* view);
    // The bookkeeping of a tween task that ended without its finish step.
    void TweenEndedEarly(bool snap);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

  private:
    void ScrollRectOnValueChanged(engine::Vector2 val);
    void Resize(bool keepPosition);
    float AddCellViewSizes();
    void DuplicateCellViewSizes(int32_t times, int32_t count);
    void CalculateCellViewOffsets();
    int32_t GetCellIndexAtPosition(float position, int32_t start, int32_t end) const;
    void CalculateCurrentActiveCellRange(int32_t& start, int32_t& end) const;
    void ResetVisibleCellViews();
    void AddCellView(int32_t cellIndex, ListPositionEnum listPosition);
    void RecycleCell(SorvaneScrollerCellView* cellView);
    void RecycleAllCells();
    void SetPadders();
    void RefreshActive();
    // Common path of the public jumps and the snaps. shortcut allows finishing without movement
    // when all items are active; snap tells the task's guard that the inertia and the running-snap
    // flag need putting back if the task is cut short.
    void Jump(int32_t dataIndex, float scrollerOffset, float cellOffset, bool useSpacing, TweenType tweenType,
              float tweenTime, JumpCompleteDelegate jumpComplete, bool shortcut, bool snap);
    void SnapJumpComplete();
    // A coroutine that outlives the call to Jump, so its parameters are taken by value; a
    // reference to one of Jump's locals would dangle after the first suspension.
    engine::Routine TweenPosition(TweenType tweenType, float time, float start, float end,
                                  JumpCompleteDelegate tweenComplete, bool snap, uint32_t generation);
    void SetTweening(bool tweening);
    void StartSnap(int32_t dataIndex, bool given);
    // True as well when just a parent object is being destroyed, since that takes the scroller
    // down with it.
    bool BeingDestroyed() const;
    float ViewLength() const;
    float ContentLength() const;
    float StartPadding() const;
    float LayoutSpacing() const;
    bool Horizontal() const { return scrollDirection == ScrollDirectionEnum::Horizontal; }
    void SetNormalizedAlongAxis(float factor);

    // The curves, each over (start, end, t).
    static float linear(float start, float end, float val);
    // Clamps its fraction to 0..1, as linear does. The curves below do not clamp and expect a
    // fraction already in that range.
    static float spring(float start, float end, float val);
    static float easeInQuad(float start, float end, float val);
    static float easeOutQuad(float start, float end, float val);
    static float easeInOutQuad(float start, float end, float val);
    static float easeInCubic(float start, float end, float val);
    static float easeOutCubic(float start, float end, float val);
    static float easeInOutCubic(float start, float end, float val);
    static float easeInQuart(float start, float end, float val);
    static float easeOutQuart(float start, float end, float val);
    static float easeInOutQuart(float start, float end, float val);
    static float easeInQuint(float start, float end, float val);
    static float easeOutQuint(float start, float end, float val);
    static float easeInOutQuint(float start, float end, float val);
    static float easeInSine(float start, float end, float val);
    static float easeOutSine(float start, float end, float val);
    static float easeInOutSine(float start, float end, float val);
    static float easeInExpo(float start, float end, float val);
    static float easeOutExpo(float start, float end, float val);
    static float easeInOutExpo(float start, float end, float val);
    static float easeInCirc(float start, float end, float val);
    static float easeOutCirc(float start, float end, float val);
    static float easeInOutCirc(float start, float end, float val);
    static float easeInBounce(float start, float end, float val);
    static float easeOutBounce(float start, float end, float val);
    static float easeInOutBounce(float start, float end, float val);
    static float easeInBack(float start, float end, float val);
    static float easeOutBack(float start, float end, float val);
    static float easeInOutBack(float start, float end, float val);
    static float easeInElastic(float start, float end, float val);
    static float easeOutElastic(float start, float end, float val);
    static float easeInOutElastic(float start, float end, float val);

    bool isScrolling_ = false;
    bool isTweening_ = false;
    engine::ScrollRect* scrollRect_ = nullptr;
    engine::RectTransform* scrollRectTransform_ = nullptr;
    engine::Scrollbar* scrollbar_ = nullptr;
    engine::RectTransform* container_ = nullptr;
    engine::HorizontalOrVerticalLayoutGroup* layoutGroup_ = nullptr;
    std::shared_ptr<ISorvaneScrollerDelegate> delegateShared_;
    // Lets a component delegate's lifetime be observed without extending it, so a scroller does
    // not keep its data source alive.
    std::weak_ptr<engine::Object> delegateObject_;
    ISorvaneScrollerDelegate* delegate_ = nullptr;
    bool reloadData_ = false;
    bool refreshActive_ = false;
    SmallList<SorvaneScrollerCellView*> recycledCellViews_;
    engine::LayoutElement* firstPadder_ = nullptr;
    engine::LayoutElement* lastPadder_ = nullptr;
    engine::RectTransform* recycledCellViewContainer_ = nullptr;
    // Indexed by cell index, loop copies included. Jump takes Count - 1 as the last cell when it
    // limits its target.
    SmallList<float> cellViewSizeArray_;
    SmallList<float> cellViewOffsetArray_;
    float scrollPosition_ = 0;
    SmallList<SorvaneScrollerCellView*> activeCellViews_;
    int32_t activeStart_ = 0, activeEnd_ = 0;
    int32_t loopFirstCellIndex_ = 0, loopLastCellIndex_ = 0;
    // Positions a looping tween continues from after it passes a jump trigger: the first when
    // moving forward past the last trigger, the last when moving backward past the first trigger.
    float loopFirstScrollPosition_ = 0, loopLastScrollPosition_ = 0;
    float loopFirstJumpTrigger_ = 0, loopLastJumpTrigger_ = 0;
    float lastScrollRectSize_ = 0;
    bool lastLoop_ = false;
    // Set when a snap starts and read when its jump completes, so they describe the snap rather
    // than whatever lies under the watch point at the end.
    int32_t snapCellViewIndex_ = 0, snapDataIndex_ = 0;
    bool snapJumping_ = false;
    // The scroll rect's inertia setting as found when the snap began. It has meaning only while
    // snapJumping_ is set; both the completion and the early end write it back.
    bool snapInertia_ = false;
    ScrollbarVisibilityEnum lastScrollbarVisibility_ = ScrollbarVisibilityEnum::OnlyIfNeeded;
    float tweenTimeLeft_ = 0;
    // Number of the newest jump. It is compared for equality only, so wrapping round to 0 does no
    // harm.
    uint32_t tweenGeneration_ = 0;
    int valueChangedListener_ = 0;
};

} // namespace SorvaneUI::SorvaneScroller
