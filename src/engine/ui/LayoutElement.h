#pragma once
// What a UI element tells the layout system: its minimum, preferred and flexible sizes per
// axis (-1: no opinion) and the priority of its answer among the components of its object.
// The layout system calls the input calls (horizontal first) before it reads the sizes.
namespace engine {

class ILayoutElement {
  public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;
    virtual float minWidth() const = 0;
    virtual float preferredWidth() const = 0;
    virtual float flexibleWidth() const = 0;
    virtual float minHeight() const = 0;
    virtual float preferredHeight() const = 0;
    virtual float flexibleHeight() const = 0;
    virtual int layoutPriority() const = 0;
};

} // namespace engine
