#pragma once
// The event binds: components on a screen's widgets that raise named events of the screen's
// UIEventTable when the engine's UI reports a click, a press, a value change or a key.
// Each bind resolves its table on creation (the serialized one, else the nearest above,
// inactive parents included) and looks each event's signal up once. Main thread only.
#include <string>
#include <vector>

#include "core/Signal.h"
#include "engine/data/Field.h"
#include "engine/input/Input.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "ui/UIEventTable.h"

namespace Kalvora {

class UIEventBind : public engine::Behaviour {
  public:
    UIEventTable* EventTable() const { return resolved_.get(); }
    void Awake() override;

    static void DeclareFields(engine::FieldList<UIEventBind>& f);
    engine::Ref<UIEventTable> eventTable;

  protected:
    // The signal of `name`, cached in `cache` once found; null drops the occurrence.
    Signal* Lookup(const std::string& name, Signal*& cache);
    void Raise(const std::string& name, Signal*& cache, const SignalArgs& args);

  private:
    engine::Ref<UIEventTable> resolved_;
};

// Click, press down and press up: skipped while the object's selectable is not interactable;
// without a selectable they always raise.
class UIEventBindPointer : public UIEventBind {
  public:
    void Awake() override;
    static void DeclareFields(engine::FieldList<UIEventBindPointer>& f);
    std::string eventName;

  protected:
    void RaiseIfInteractable();

  private:
    engine::Ref<engine::Selectable> selectable_;
    Signal* signal_ = nullptr;
};

class UIEventBindClick : public UIEventBindPointer, public engine::IPointerClickHandler {
  public:
    void OnPointerClick(engine::PointerEventData&) override { RaiseIfInteractable(); }
};
class UIEventBindPressDown : public UIEventBindPointer, public engine::IPointerDownHandler {
  public:
    void OnPointerDown(engine::PointerEventData&) override { RaiseIfInteractable(); }
};
class UIEventBindPressUp : public UIEventBindPointer, public engine::IPointerUpHandler {
  public:
    void OnPointerUp(engine::PointerEventData&) override { RaiseIfInteractable(); }
};

class UIEventBindTouch : public UIEventBind,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler {
  public:
    void OnPointerDown(engine::PointerEventData&) override;
    void OnPointerUp(engine::PointerEventData&) override;
    static void DeclareFields(engine::FieldList<UIEventBindTouch>& f);
    std::string downEventName;
    std::string upEventName;

  private:
    Signal* down_ = nullptr;
    Signal* up_ = nullptr;
};

// The widget binds subscribe while enabled only, so a disabled bind raises nothing.
template <class Widget> class UIEventBindWidget : public UIEventBind {
  public:
    void Awake() override {
        UIEventBind::Awake();
        widget_ = engine::Ref<Widget>(GetComponent<Widget>());
    }
    void OnEnable() override {
        if (subscribed_) return;
        if (auto* w = widget_.get()) {
            Subscribe(*w);
            subscribed_ = true;
        }
    }
    void OnDisable() override {
        if (!subscribed_) return;
        subscribed_ = false;
        if (auto* w = widget_.get()) Unsubscribe(*w);
    }
    Widget* widget() const { return widget_.get(); }

  protected:
    virtual void Subscribe(Widget& w) = 0;
    virtual void Unsubscribe(Widget& w) = 0;

  private:
    engine::Ref<Widget> widget_;
    bool subscribed_ = false;
};

class UIEventBindToggle : public UIEventBindWidget<engine::Toggle> {
  public:
    static void DeclareFields(engine::FieldList<UIEventBindToggle>& f);
    std::string eventName;

  protected:
    void Subscribe(engine::Toggle& w) override;
    void Unsubscribe(engine::Toggle& w) override { w.onValueChanged.RemoveListener(handle_); }

  private:
    Signal* signal_ = nullptr;
    int handle_ = 0;
};

class UIEventBindSlider : public UIEventBindWidget<engine::Slider> {
  public:
    static void DeclareFields(engine::FieldList<UIEventBindSlider>& f);
    std::string eventName;

  protected:
    void Subscribe(engine::Slider& w) override;
    void Unsubscribe(engine::Slider& w) override { w.onValueChanged.RemoveListener(handle_); }

  private:
    Signal* signal_ = nullptr;
    int handle_ = 0;
};

class UIEventBindDropdown : public UIEventBindWidget<engine::Dropdown> {
  public:
    static void DeclareFields(engine::FieldList<UIEventBindDropdown>& f);
    std::string valueChangedEventName;

  protected:
    void Subscribe(engine::Dropdown& w) override;
    void Unsubscribe(engine::Dropdown& w) override { w.onValueChanged.RemoveListener(handle_); }

  private:
    Signal* signal_ = nullptr;
    int handle_ = 0;
};

class UIEventBindInputField : public UIEventBindWidget<engine::InputField> {
  public:
    static void DeclareFields(engine::FieldList<UIEventBindInputField>& f);
    std::string valueChangedEventName;
    std::string endEditEventName;

  protected:
    void Subscribe(engine::InputField& w) override;
    void Unsubscribe(engine::InputField& w) override;

  private:
    Signal* changed_ = nullptr;
    Signal* ended_ = nullptr;
    int changedHandle_ = 0;
    int endedHandle_ = 0;
};

// Raises a record's event for each of its keys released in a frame while the field is focused.
class UIEventBindInputFieldKey : public UIEventBind {
  public:
    struct KeyEvent {
        std::string eventName;
        engine::KeyCode keyCode = engine::KeyCode::None;
        Signal* signal = nullptr; // looked up on creation
        static void DeclareFields(engine::FieldList<KeyEvent>& f);
    };
    std::vector<KeyEvent> keyEvents;

    void Awake() override;
    void Update() override;
    static void DeclareFields(engine::FieldList<UIEventBindInputFieldKey>& f);

  private:
    engine::Ref<engine::InputField> field_;
};

} // namespace Kalvora
