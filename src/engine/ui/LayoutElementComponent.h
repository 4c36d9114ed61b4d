#pragma once
// The layout element component: sizes a rectangle gives its layout group, overriding the
// graphics' answers by priority (1 by default, graphics answer at 0). -1 leaves a size to
// the other elements; any value below 0 counts as that. With ignore-layout the parent group
// leaves the rectangle alone.
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class RectTransform;

class LayoutElement final : public UIBehaviour, public ILayoutElement {
  public:
    bool ignoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool v) { Set(ignoreLayout_, v); }
    float minWidth() const override { return minWidth_; }
    void SetMinWidth(float v) { Set(minWidth_, v); }
    float minHeight() const override { return minHeight_; }
    void SetMinHeight(float v) { Set(minHeight_, v); }
    float preferredWidth() const override { return preferredWidth_; }
    void SetPreferredWidth(float v) { Set(preferredWidth_, v); }
    float preferredHeight() const override { return preferredHeight_; }
    void SetPreferredHeight(float v) { Set(preferredHeight_, v); }
    float flexibleWidth() const override { return flexibleWidth_; }
    void SetFlexibleWidth(float v) { Set(flexibleWidth_, v); }
    float flexibleHeight() const override { return flexibleHeight_; }
    void SetFlexibleHeight(float v) { Set(flexibleHeight_, v); }
    int layoutPriority() const override { return layoutPriority_; }
    void SetLayoutPriority(int v) { Set(layoutPriority_, v); }

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

  private:
    template <class V> void Set(V& field, V value) {
        if (field == value) return;
        field = value;
        SetDirty();
    }
    void SetDirty();
    bool ignoreLayout_ = false;
    float minWidth_ = -1, minHeight_ = -1;
    float preferredWidth_ = -1, preferredHeight_ = -1;
    float flexibleWidth_ = -1, flexibleHeight_ = -1;
    int layoutPriority_ = 1;
};

} // namespace engine
