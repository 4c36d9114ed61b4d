#pragma once
// The game's adapters over the recycling scroller: a cell view that scripts refresh, the two
// data delegates that feed the scroller from script callbacks (a plain object and a component
// with one cell template), and the swipe pager.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UIBehaviour.h"
#include "ui/SorvaneScroller.h"
#include "ui/UIDelegate.h"

namespace engine {
class RectTransform;
class ScrollRect;
class Toggle;
} // namespace engine

class ListViewCell : public SorvaneUI::SorvaneScroller::SorvaneScrollerCellView {
  public:
    using RefreshCell = Kalvora::UIDelegate<void(), struct RefreshCellTag>;
    RefreshCell refreshCell;

    // Runs refreshCell; a cell without one logs an error and stays as it is.
    void RefreshCellView() override;
};

class ListViewDelegate : public SorvaneUI::SorvaneScroller::ISorvaneScrollerDelegate {
  public:
    using NumberOfCellsDelegate = Kalvora::UIDelegate<int32_t(), struct NumberOfCellsTag>;
    using CellViewSizeDelegate = Kalvora::UIDelegate<int32_t(int32_t), struct CellViewSizeTag>;
    using CellViewDelegate =
        Kalvora::UIDelegate<SorvaneUI::SorvaneScroller::SorvaneScrollerCellView*(
                                SorvaneUI::SorvaneScroller::SorvaneScroller*, int32_t, int32_t),
                            struct CellViewTag>;

    NumberOfCellsDelegate numberOfCellsDel;
    CellViewSizeDelegate cellViewSizeDel;
    CellViewDelegate cellViewDel;

    // Each raises NullReferenceException while its callback is not set.
    int32_t GetNumberOfCells(SorvaneUI::SorvaneScroller::SorvaneScroller* scroller) override;
    float GetCellViewSize(SorvaneUI::SorvaneScroller::SorvaneScroller* scroller, int32_t dataIndex) override;
    SorvaneUI::SorvaneScroller::SorvaneScrollerCellView*
    GetCellView(SorvaneUI::SorvaneScroller::SorvaneScroller* scroller, int32_t dataIndex,
                int32_t cellIndex) override;
};

class ListViewSimpleDelegate : public engine::UIBehaviour,
                               public SorvaneUI::SorvaneScroller::ISorvaneScrollerDelegate {
  public:
    using NumberOfCellsDelegate = Kalvora::UIDelegate<int32_t(), struct SimpleNumberOfCellsTag>;
    using CellSizeDelegate = Kalvora::UIDelegate<int32_t(int32_t), struct SimpleCellSizeTag>;
    using CellRefreshDelegate =
        Kalvora::UIDelegate<void(ListViewCell*, int32_t, int32_t), struct SimpleCellRefreshTag>;

    engine::Ref<ListViewCell> cellPrefab;
    SorvaneUI::SorvaneScroller::SorvaneScroller* scroller = nullptr;
    engine::RectTransform* cellPrefabRect = nullptr;

    ListViewCell* CellPrefab() const { return cellPrefab.get(); }
    void SetCellPrefab(ListViewCell* prefab);
    NumberOfCellsDelegate NumberOfCellsDel;
    CellSizeDelegate CellSizeDel;
    CellRefreshDelegate CellRefreshDel;

    static void DeclareFields(engine::FieldList<ListViewSimpleDelegate>& f);
    void Awake() override;

    int32_t GetNumberOfCells(SorvaneUI::SorvaneScroller::SorvaneScroller* scroller) override;
    float GetCellViewSize(SorvaneUI::SorvaneScroller::SorvaneScroller* scroller, int32_t dataIndex) override;
    SorvaneUI::SorvaneScroller::SorvaneScrollerCellView*
    GetCellView(SorvaneUI::SorvaneScroller::SorvaneScroller* scroller, int32_t dataIndex,
                int32_t cellIndex) override;
    // A new copy of the template, not parented.
    engine::GameObject* CreateCell();

  private:
    void Refresh(ListViewCell* view, int32_t dataIndex, int32_t cellIndex);
};

// What both swipe pagers share: page toggles, the swipe rule and the page of the view. A page
// swipe turns a page when it is long or fast enough; a vertical pager counts its pages from
// the top, so an upward swipe (positive y) selects the next page there, while on a horizontal
// pager a swipe to the right selects the previous one.
class ListViewPagerBase : public engine::UIBehaviour,
                          public engine::IBeginDragHandler,
                          public engine::IEndDragHandler {
  public:
    using JumpToPageDelegate = Kalvora::UIDelegate<void()>;

    std::vector<engine::Ref<engine::Toggle>> pageToggles;
    int32_t pageCellNumber = 5;
    float touchDelta = 75;
    float touchSpeed = 150;
    std::vector<int> pageToggleEvents; // listener handles on the toggles
    engine::ScrollRect* scrollRect = nullptr;
    float dragBeginPosition = 0;
    float dragBeginTime = 0;
    int32_t dragBeginPage = 0;
    int32_t pageCount = 0;
    int32_t currentPage = 0;

    Kalvora::UIMulticast<void()>& JumpToPageEvent() { return jumpToPageEvent_; }

    virtual void JumpToPage(int32_t page) = 0;
    virtual void JumpToPageImmidate(int32_t page) = 0;
    int32_t GetNowPage() const { return currentPage; }
    void SetPageCellNumBer(int32_t num) {
        if (num > 0) pageCellNumber = num;
    }
    void SetPageCount(int32_t count) { pageCount = count; }

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

  protected:
    void SetUpToggles();
    virtual bool IsHorizontal() const = 0;
    int32_t GetCurrentPage() const;
    // Switches toggle `page` on without its listener jumping; nothing without such a toggle.
    void SetToggleWithoutFeedback(int32_t page);
    void RaiseJumpToPage() { jumpToPageEvent_(); }
    bool ValidPage(int32_t page) const { return page >= 0 && page < pageCount; }

  private:
    Kalvora::UIMulticast<void()> jumpToPageEvent_;
};

namespace Kalvora {
class ListView;
}

class ListViewPageScroll : public ListViewPagerBase {
  public:
    SorvaneUI::SorvaneScroller::SorvaneScroller* scroller = nullptr;

    static void DeclareFields(engine::FieldList<ListViewPageScroll>& f);
    void Awake() override;
    void JumpToPage(int32_t page) override;
    void JumpToPageImmidate(int32_t page) override;

  protected:
    bool IsHorizontal() const override;
};

// The same pager over a recycling list view; it can also page without toggles.
class ListViewPageScroll2 : public ListViewPagerBase {
  public:
    bool withoutToggle = false;
    Kalvora::ListView* listView = nullptr;

    static void DeclareFields(engine::FieldList<ListViewPageScroll2>& f);
    void Awake() override;
    void JumpToPage(int32_t page) override;
    void JumpToPageImmidate(int32_t page) override;
    void JumpToPageImmidateWithoutToggle(int32_t page);

  protected:
    bool IsHorizontal() const override;

  private:
    void Jump(int32_t page, float speed, bool toggle);
};
