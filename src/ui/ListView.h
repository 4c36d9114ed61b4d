#pragma once
// The base of the recycling lists: a scroll rect's content is sized for every cell, but only
// the cells of the visible range exist. Cells come from GetCellDel when their index enters the
// range and go back to RecycleCellDel (else the instance pool) when it leaves. The layouts
// (LinearView, GridView, PageView) give the content size, the range, the cell placement and the
// jump position. Each frame: size update, snapping or jump, refresh; after the frame updates:
// size update, an immediate jump, refresh.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/LogSystem.h"
#include "engine/math/Vector.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIBehaviour.h"

namespace Kalvora {

class ListView : public engine::UIBehaviour,
                 public engine::IBeginDragHandler,
                 public engine::IEndDragHandler {
  public:
    class ActiveCell {
      public:
        ActiveCell() = default;
        ActiveCell(engine::GameObject* cell, int32_t index) : cell_(cell), index_(index) {}
        engine::GameObject* cell() const { return cell_.get(); }
        void SetCell(engine::GameObject* cell) { cell_ = cell; }
        int32_t index() const { return index_; }
        void SetIndex(int32_t index) { index_ = index; }

      private:
        engine::Ref<engine::GameObject> cell_;
        int32_t index_ = 0;
    };

    using GetCellDelegate = std::function<engine::GameObject*(int32_t index)>;
    using CellCountDelegate = std::function<int32_t()>;
    using GetCellSizeDelegate = std::function<engine::Vector2(int32_t index)>;
    using RecycleCellDelegate = std::function<void(int32_t index, engine::GameObject* go)>;
    using ReloadCallback = std::function<void()>;

    ListView();
    ~ListView() override;

    const GetCellDelegate& GetCellDel() const { return getCellDel_; }
    void SetGetCellDel(GetCellDelegate d) { getCellDel_ = std::move(d); }
    const CellCountDelegate& CellCountDel() const { return cellCountDel_; }
    void SetCellCountDel(CellCountDelegate d) { cellCountDel_ = std::move(d); }
    const GetCellSizeDelegate& GetCellSizeDel() const { return getCellSizeDel_; }
    void SetGetCellSizeDel(GetCellSizeDelegate d) { getCellSizeDel_ = std::move(d); }
    const RecycleCellDelegate& RecycleCellDel() const { return recycleCellDel_; }
    void SetRecycleCellDel(RecycleCellDelegate d) { recycleCellDel_ = std::move(d); }

    int32_t ActiveCellsStartIndex() const { return activeStart_; }
    int32_t ActiveCellsEndIndex() const { return activeEnd_; }
    bool IsJumping() const { return jumpIndex_ >= 0; }
    // Sorts the live cells by index and returns their objects in that order.
    std::vector<engine::GameObject*> ActiveCells();
    int32_t CellCount() const { return cellCount_; }

    // Everything is rebuilt in the next frame step; `callback` runs after that rebuild.
    void Reload(ReloadCallback callback = nullptr);
    void JumpToIndex(int32_t index, float offset = 0, float speed = -1);

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

  protected:
    virtual engine::Vector2 CalculateContentSize(int32_t cellCount) = 0;
    virtual void CalculateCurrentActiveCellRange(const engine::Vector2& scrollPosition, int32_t& startIndex,
                                                 int32_t& endIndex) = 0;
    virtual void LayoutCell(engine::GameObject* cell, int32_t index) = 0;
    // x: the cell's start from the content's left edge; y: from the content's top edge.
    virtual engine::Vector2 GetCellPositionAtIndex(int32_t index) = 0;
    virtual void UpdateCell(engine::GameObject* /*cell*/, int32_t /*index*/) {}
    virtual void UpdateSnapping() {}

    engine::ScrollRect* ScrollRect();
    engine::RectTransform* ScrollContent();
    // The scroll rect's viewport, or its own rectangle when it has none.
    engine::RectTransform* ScrollView();
    engine::Vector2 ContentSize();
    engine::Vector2 ViewSize();
    const LoggerPtr& logger() const { return logger_; }

  private:
    void FrameStep(bool late);
    void UpdateContentSize();
    void UpdateJump();
    void RefreshCells();
    void ReloadCells();
    void RefreshActiveRange();
    void ChangeActiveRange(int32_t start, int32_t end);
    void ClampedRange(int32_t& start, int32_t& end);
    void HandBack(const ActiveCell& cell);
    void AddCell(int32_t index);
    void UpdateActiveCells();
    void OnScrollValueChanged();
    void Subscribe();

    engine::Ref<engine::ScrollRect> cachedScrollRect_;
    bool sizeDirty_ = false;
    bool reloadPending_ = false;
    ReloadCallback reloadCallback_;
    bool scrolled_ = false;
    int32_t activeStart_ = 0;
    int32_t activeEnd_ = 0;
    std::vector<ActiveCell> activeCells_;
    bool dragging_ = false;
    int32_t jumpIndex_ = -1;
    float jumpOffset_ = 0;
    float jumpSpeed_ = -1;
    GetCellDelegate getCellDel_;
    CellCountDelegate cellCountDel_;
    GetCellSizeDelegate getCellSizeDel_;
    RecycleCellDelegate recycleCellDel_;
    int32_t cellCount_ = 0;

    engine::Ref<engine::ScrollRect> subscribed_;
    int listenerHandle_ = 0;
    LoggerPtr logger_;
};

// Integer line and page numbers from quotients of template data: a zero or non-finite pitch
// gives 0 instead of dividing, and the floor saturates.
int32_t FloorQuotient(float numerator, float pitch);
// n × multiple, saturated to the 32-bit range.
int32_t SaturatedProduct(int32_t n, int32_t multiple);

} // namespace Kalvora
