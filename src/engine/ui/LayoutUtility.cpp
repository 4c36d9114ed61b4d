/*
 * Works out the size a rectangle asks for by folding the answers of the active layout elements on
 * its object. A query walks the components and gives each value with its priority to a Fold,
 * either for one property through GetLayoutProperty or for all three of an axis through SizeFold.
 * Callers that need both axes can gather the elements once with AppendActiveElements and pass them
 * to FoldSizes. Axis 0 is the width and any other value the height.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <climits>

#include "engine/scene/GameObject.h"

namespace engine {

namespace {
// One answer being folded: the best priority that gave a value so far, and that value.
struct Fold {
    // Starts as the caller's default and keeps it when no element has an opinion.
    float value;
    int best = INT_MIN;
    // A refused value leaves best alone, so it cannot hide answers of lower priority. Taking (50,
    // priority 1), (80, 1), (20, 2), (-1, 3) gives 50, 80, 20 and still 20.
    void Take(float v, int priority) {
        if (!(v >= 0) || priority < best) return; // below 0 (or NaN): no opinion
        value = priority > best ? v : std::max(value, v);
        best = priority;
    }
};

// Calls f on each active layout element of the rectangle's object.
template <class F> void ForEachElement(const RectTransform* rect, F&& f) {
    for (auto& component : LayoutComponents(rect)) {
        Component* c = component.get();
        auto* e = dynamic_cast<ILayoutElement*>(c);
        if (!e) continue;
        if (auto* b = dynamic_cast<const Behaviour*>(c); b && !b->isActiveAndEnabled()) continue;
        f(*e);
    }
}
// The three answers along an axis, folded element by element.
struct SizeFold {
    // Folded separately, so the minimum may come from one element and the preferred size from
    // another.
    Fold min{0}, preferred{0}, flexible{0};
    void Add(const ILayoutElement& e, int axis) {
        int priority = e.layoutPriority();
        min.Take(axis == 0 ? e.minWidth() : e.minHeight(), priority);
        preferred.Take(axis == 0 ? e.preferredWidth() : e.preferredHeight(), priority);
        flexible.Take(axis == 0 ? e.flexibleWidth() : e.flexibleHeight(), priority);
    }
    LayoutUtility::Sizes Result() const {
        return {min.value, std::max(min.value, preferred.value), flexible.value};
    }
};
} // namespace

float LayoutUtility::GetLayoutProperty(const RectTransform* rect, float (ILayoutElement::*property)() const,
                                       float defaultValue) {
    // Without a rectangle the answer is 0, whatever defaultValue is.
    if (!rect) return 0;
    Fold fold{defaultValue};
    ForEachElement(rect, [&](ILayoutElement& e) { fold.Take((e.*property)(), e.layoutPriority()); });
    return fold.value;
}

LayoutUtility::Sizes LayoutUtility::GetSizes(const RectTransform* rect, int axis) {
    if (!rect) return {};
    SizeFold fold;
    ForEachElement(rect, [&](ILayoutElement& e) { fold.Add(e, axis); });
    return fold.Result();
}

// The pointers are used without a null or active test: the elements must still be alive, and one
// disabled since the gathering still counts.
LayoutUtility::Sizes LayoutUtility::FoldSizes(ILayoutElement* const* elements, size_t count, int axis) {
    SizeFold fold;
    for (size_t i = 0; i < count; ++i)
        fold.Add(*elements[i], axis);
    return fold.Result();
}

// Adds to out without clearing it; the pointers are borrowed from the object's components.
void LayoutUtility::AppendActiveElements(const RectTransform* rect, std::vector<ILayoutElement*>& out) {
    if (rect) ForEachElement(rect, [&](ILayoutElement& e) { out.push_back(&e); });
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
