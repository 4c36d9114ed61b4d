#pragma once
// A scrollbar as data: a value (0..1) along a direction and a handle size (0..1, the share of
// the content the view shows). Its owner (a scroll rect, a list) writes both and shows or
// hides its object; a value change from outside raises value-changed.
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class RectTransform;

// Listeners of one value; safe to add or remove listeners from inside a listener (a removed
// one is not called again, an added one runs from the next invoke).
template <class T> class ValueChangedEvent {
  public:
    using Listener = std::function<void(T)>;
    ValueChangedEvent() = default;
    // A copied component starts without listeners: they belong to the original's owners.
    ValueChangedEvent(const ValueChangedEvent&) {}
    ValueChangedEvent& operator=(const ValueChangedEvent&) { return *this; }
    int AddListener(Listener listener) {
        // Added while invoking: kept aside, so the running listeners never move.
        (invoking_ > 0 ? added_ : listeners_).push_back({++nextId_, std::move(listener)});
        return nextId_;
    }
    void RemoveListener(int id) {
        for (auto* list : {&listeners_, &added_})
            for (auto& l : *list)
                if (l.id == id) l.id = 0;
        Compact();
    }
    void RemoveAllListeners() {
        for (auto* list : {&listeners_, &added_})
            for (auto& l : *list)
                l.id = 0;
        Compact();
    }
    int listenerCount() const {
        int n = 0;
        for (auto* list : {&listeners_, &added_})
            for (auto& l : *list)
                n += l.id != 0;
        return n;
    }
    void Invoke(T value) {
        ++invoking_;
        for (size_t i = 0; i < listeners_.size(); ++i)
            if (listeners_[i].id != 0) listeners_[i].fn(value);
        --invoking_;
        Compact();
    }

  private:
    struct Entry {
        int id;
        Listener fn;
    };
    void Compact() {
        if (invoking_ > 0) return;
        std::erase_if(listeners_, [](const Entry& e) { return e.id == 0; });
        for (auto& e : added_)
            if (e.id != 0) listeners_.push_back(std::move(e));
        added_.clear();
    }
    std::vector<Entry> listeners_, added_;
    int nextId_ = 0;
    int invoking_ = 0;
};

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
