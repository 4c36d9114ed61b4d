/*
 * Drives pointer dragging of an item, passing a drag on to a scroll view above, and raising a
 * pressed item among its siblings. In UIDrag the position saved when a drag begins is what Resume
 * goes back to at its end, while OnDrop runs on the item that receives the drop.
 * DragEventDispatcher and PressActivator read the hierarchy once in Start, and their handlers work
 * from that reading.
 */
#include "ui/UIDrag.h"

#include "engine/data/Type.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/support/Console.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollRect.h"

KALVORA_TYPE(UIDrag, "", engine::Behaviour);
KALVORA_TYPE(DragEventDispatcher, "", engine::Behaviour);
KALVORA_TYPE(PressActivator, "", engine::Behaviour);

using engine::Canvas;
using engine::PointerEventData;

void UIDrag::DeclareFields(engine::FieldList<UIDrag>& f) {
    f.Add("isCanDrag", &UIDrag::isCanDrag);
    f.Add("isCanDrop", &UIDrag::isCanDrop);
}

void UIDrag::OnBeginDrag(PointerEventData&) {
    if (!isCanDrag) return;
    // A second begin without an end reuses the canvas, so the end's removal leaves none behind.
    auto* canvas = gameObject()->GetComponent<Canvas>();
    if (!canvas) canvas = gameObject()->AddComponent<Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(kDragSortingOrder);
    // Saved before the callback, so a listener that moves the item does not change the place it
    // returns to.
    orginalPos_ = transform()->position();
    beginDragCallback_();
    engine::Console::Log("OnBeginDrag");
}

void UIDrag::OnDrag(PointerEventData& e) {
    if (!isCanDrag) return;
    // Without a RectTransform, or when the screen point can't be converted, the item stays where
    // it is for this event.
    auto* rect = dynamic_cast<engine::RectTransform*>(transform());
    engine::Vector3 world;
    if (rect && engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(
                    rect, e.position, e.pressEventCamera.get(), world))
        transform()->SetPosition(world);
}

void UIDrag::OnEndDrag(PointerEventData&) {
    if (!isCanDrag) return;
    // Goes first, so the listeners find the item already back in its place.
    Resume();
    endDragCallback_();
    engine::Console::Log("OnEndDrag");
}

void UIDrag::Resume() {
    // One non-zero coordinate is enough: (0, 0, 5) is restored. The saved position is kept, so a
    // later call moves the item to the start of its latest drag again.
    if (orginalPos_.x != 0 || orginalPos_.y != 0 || orginalPos_.z != 0) transform()->SetPosition(orginalPos_);
    if (auto* canvas = gameObject()->GetComponent<Canvas>()) engine::Object::Destroy(canvas);
}

void UIDrag::OnDrop(PointerEventData& e) {
    auto* dragged = e.pointerDrag.get();
    // The dragged object may carry no UIDrag, and such a drop is ignored.
    auto* other = dragged ? dragged->GetComponent<UIDrag>() : nullptr;
    if (!isCanDrop || !other) return;
    // The listeners are those of the receiving item; the data belongs to the dragged one and is
    // passed by reference.
    dropCallback_(other->dragData_, dragged);
    engine::Console::Log("OnDrop");
}

void DragEventDispatcher::Start() {
    // Starts at the parent, so a ScrollRect on the object itself is not considered, and the
    // nearest one above wins. If there is none, both references stay empty and the drag handlers
    // do nothing.
    for (auto* t = transform()->parent(); t; t = t->parent()) {
        if (auto* scroll = t->gameObject()->GetComponent<engine::ScrollRect>()) {
            anotherScrollRect_ = scroll;
            thisRaycast_ = gameObject()->GetComponent<engine::Image>();
            return;
        }
    }
}

void DragEventDispatcher::OnBeginDrag(PointerEventData& e) {
    auto* scroll = anotherScrollRect_.get();
    if (!scroll) return;
    scroll->OnBeginDrag(e);
    if (auto* image = thisRaycast_.get()) image->raycastTarget = false;
}

void DragEventDispatcher::OnDrag(PointerEventData& e) {
    if (auto* scroll = anotherScrollRect_.get()) scroll->OnDrag(e);
}

void DragEventDispatcher::OnEndDrag(PointerEventData& e) {
    auto* scroll = anotherScrollRect_.get();
    if (!scroll) return;
    scroll->OnEndDrag(e);
    if (auto* image = thisRaycast_.get()) image->raycastTarget = true;
}

void PressActivator::Start() {
    auto* parent = transform()->parent();
    // For the third of five children this gives count 5 and index 2: a press moves the item to
    // index 4 and a release back to 2.
    count_ = parent ? parent->childCount() : 1;
    real_index_ = transform()->GetSiblingIndex();
}

void PressActivator::MoveTo(int index) {
    if (transform()->parent() && index >= 0) transform()->SetSiblingIndex(index);
}

void PressActivator::OnPointerDown(PointerEventData&) {
    is_click_ = true;
    MoveTo(count_ - 1);
}

void PressActivator::OnPointerUp(PointerEventData&) {
    is_click_ = false;
    MoveTo(real_index_);
}

void PressActivator::OnPointerEnter(PointerEventData&) {
    if (is_click_) MoveTo(count_ - 1);
}

void PressActivator::OnPointerExit(PointerEventData&) {
    // The press stays recorded, so coming back with the pointer still held raises the item again.
    if (is_click_) MoveTo(real_index_);
}

void PressActivator::OnDisable() {
    // Puts an item disabled in mid-press back in its place without waiting for a pointer up.
    if (is_click_) MoveTo(real_index_);
    is_click_ = false;
}
