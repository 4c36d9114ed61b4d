#include "engine/ui/LayoutElementComponent.h"

#include "engine/ui/LayoutRebuilder.h"

namespace engine {

void LayoutElement::SetDirty() {
    if (!IsActive()) return;
    // An ignored element is no group child: its own layout may still need the rebuild.
    LayoutRebuilder::MarkLayoutForRebuild(dynamic_cast<RectTransform*>(transform()));
}
void LayoutElement::OnEnable() {
    SetDirty();
}
void LayoutElement::OnDisable() {
    LayoutRebuilder::MarkLayoutForRebuild(dynamic_cast<RectTransform*>(transform()));
}
void LayoutElement::OnTransformParentChanged() {
    SetDirty();
}

} // namespace engine
