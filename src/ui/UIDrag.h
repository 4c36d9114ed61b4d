#pragma once
// Drag-and-drop and press widgets of the game's screens.
// - UIDrag: an item that carries a script value, rises above the screen (a canvas of its own,
//   sorted on top and without a raycaster, so the drop finds the item below) while dragged,
//   returns home when the drag ends and tells scripts about drags and drops.
// - DragEventDispatcher: hands the drags its object gets to the enclosing scroll view, so a
//   draggable child does not stop the list from scrolling.
// - PressActivator: draws a pressed item on top of its siblings while the pointer holds it.
#include <any>

#include "engine/data/Field.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "ui/UIAction.h"

class UIDrag : public engine::Behaviour,
               public engine::IBeginDragHandler,
               public engine::IDragHandler,
               public engine::IEndDragHandler,
               public engine::IDropHandler {
  public:
    static constexpr int kDragSortingOrder = 999999;
    using Callback = Kalvora::UIAction<>;
    // The dragged item's data and its scene object.
    using DropCallBackAction = Kalvora::UIAction<const std::any&, engine::GameObject*>;

    bool isCanDrag = false;
    bool isCanDrop = false;

    void SetDragData(std::any data) { dragData_ = std::move(data); }
    const std::any& GetDragData() const { return dragData_; }
    void SetIsCanDrag(bool value) { isCanDrag = value; }
    void SetIsCanDrop(bool value) { isCanDrop = value; }
    void ListenBeginDragCallback(Callback callback) { beginDragCallback_ += callback; }
    void UnListenBeginDragCallback(Callback callback) { beginDragCallback_ -= callback; }
    void ListenEndDragCallback(Callback callback) { endDragCallback_ += callback; }
    void UnListenEndDragCallback(Callback callback) { endDragCallback_ -= callback; }
    void ListenDropCallback(DropCallBackAction callback) { dropCallback_ += callback; }
    void UnListenDropCallback(DropCallBackAction callback) { dropCallback_ -= callback; }
    std::size_t dropListenerCount() const { return dropCallback_.Count(); }

    // Back to where the drag began (unless that was the origin, which counts as none) and
    // without the drag's canvas.
    void Resume();

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    void OnDrop(engine::PointerEventData& e) override;

    static void DeclareFields(engine::FieldList<UIDrag>& f);

  private:
    std::any dragData_;
    Callback beginDragCallback_, endDragCallback_;
    DropCallBackAction dropCallback_;
    engine::Vector3 orginalPos_;
};

class DragEventDispatcher : public engine::Behaviour,
                            public engine::IBeginDragHandler,
                            public engine::IDragHandler,
                            public engine::IEndDragHandler {
  public:
    void Start() override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

    engine::ScrollRect* scrollRect() const { return anotherScrollRect_.get(); }

  private:
    engine::Ref<engine::ScrollRect> anotherScrollRect_;
    engine::Ref<engine::Image> thisRaycast_;
};

class PressActivator : public engine::Behaviour,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler,
                       public engine::IPointerEnterHandler,
                       public engine::IPointerExitHandler {
  public:
    void Start() override;
    void OnDisable() override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;

  private:
    void MoveTo(int index);
    bool is_click_ = false;
    int count_ = 0;
    int real_index_ = 0;
};
