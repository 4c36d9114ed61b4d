#pragma once
// A scrollbar as data: a value (0..1) along a direction and a handle size (0..1, the share of
// the content the view shows). Its owner (a scroll rect, a list) writes both and shows or
// hides its object; a value change from outside raises value-changed.
#include <vector>

#include "engine/scene/Object.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

// The value-changed event of the scroll pieces: one value per raise.
template <class T> using ValueChangedEvent = UIEvent<T>;

class Scrollbar : public UIBehaviour {
  public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    float value() const { return value_; }
    // Clamped to 0..1; raises value-changed when the value changed.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float size() const { return size_; }
    void SetSize(float size); // clamped to 0..1
    Direction direction() const { return direction_; }
    void SetDirection(Direction direction);
    // The handle whose anchors follow the value and size along the direction (optional).
    Ref<RectTransform> handleRect() const { return handleRect_; }
    void SetHandleRect(const Ref<RectTransform>& handle);

    ValueChangedEvent<float> onValueChanged;

  private:
    void Set(float value, bool notify);
    void UpdateHandle();
    float value_ = 0;
    float size_ = 0.2f;
    Direction direction_ = Direction::LeftToRight;
    Ref<RectTransform> handleRect_;
};

} // namespace engine
