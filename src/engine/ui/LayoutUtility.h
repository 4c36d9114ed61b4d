#pragma once
// What a rectangle asks of the layout: the answer of its active layout elements (layout
// element components, graphics, groups). The highest priority that gives a value wins, the
// largest value among equal priorities; a value below 0 is no opinion. Preferred is never
// below minimum; without any answer minimum, preferred and flexible are 0.
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

// The components of an object after its transform (always first, never a layout part): the
// layout walks skip it, as a failed cast costs most.
inline std::span<const std::shared_ptr<Component>> LayoutComponents(const Transform* t) {
    const auto& c = t->gameObject()->components();
    return c.empty() ? std::span<const std::shared_ptr<Component>>() : std::span(c).subspan(1);
}

class LayoutUtility {
  public:
    static float GetMinSize(const RectTransform* rect, int axis);
    static float GetPreferredSize(const RectTransform* rect, int axis);
    static float GetFlexibleSize(const RectTransform* rect, int axis);
    static float GetMinWidth(const RectTransform* rect) { return GetMinSize(rect, 0); }
    static float GetPreferredWidth(const RectTransform* rect) { return GetPreferredSize(rect, 0); }
    static float GetFlexibleWidth(const RectTransform* rect) { return GetFlexibleSize(rect, 0); }
    static float GetMinHeight(const RectTransform* rect) { return GetMinSize(rect, 1); }
    static float GetPreferredHeight(const RectTransform* rect) { return GetPreferredSize(rect, 1); }
    static float GetFlexibleHeight(const RectTransform* rect) { return GetFlexibleSize(rect, 1); }
    // Minimum, preferred and flexible along the axis in one walk over the components.
    struct Sizes {
        float min = 0, preferred = 0, flexible = 0;
    };
    static Sizes GetSizes(const RectTransform* rect, int axis);
    // The same fold over elements gathered once with AppendActiveElements.
    static Sizes FoldSizes(ILayoutElement* const* elements, size_t count, int axis);
    static void AppendActiveElements(const RectTransform* rect, std::vector<ILayoutElement*>& out);
    static float GetLayoutProperty(const RectTransform* rect, float (ILayoutElement::*property)() const,
                                   float defaultValue);
};

} // namespace engine
