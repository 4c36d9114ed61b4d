#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <climits>

#include "engine/scene/GameObject.h"

namespace engine {

float LayoutUtility::GetLayoutProperty(const RectTransform* rect, float (ILayoutElement::*property)() const,
                                       float defaultValue) {
    if (!rect) return 0;
    float result = defaultValue;
    int best = INT_MIN;
    for (auto& c : rect->gameObject()->components()) {
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        if (!e) continue;
        if (auto* b = dynamic_cast<const Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) continue;
        float v = (e->*property)();
        if (!(v >= 0)) continue; // below 0 (or NaN): no opinion
        int priority = e->layoutPriority();
        if (priority < best) continue;
        result = priority > best ? v : std::max(result, v);
        best = priority;
    }
    return result;
}

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return GetLayoutProperty(rect, axis == 0 ? &ILayoutElement::minWidth : &ILayoutElement::minHeight, 0);
}
float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    float preferred = GetLayoutProperty(
        rect, axis == 0 ? &ILayoutElement::preferredWidth : &ILayoutElement::preferredHeight, 0);
    return std::max(GetMinSize(rect, axis), preferred);
}
float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return GetLayoutProperty(rect,
                             axis == 0 ? &ILayoutElement::flexibleWidth : &ILayoutElement::flexibleHeight, 0);
}

} // namespace engine
