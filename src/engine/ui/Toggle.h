#pragma once
// A toggle: a left click while interactable flips isOn. Setting a different value raises
// onValueChanged(new state); setting the same one raises nothing. The toggle graphic shows
// while on; headless, both of its transitions (none and fade) set its alpha at once.
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
  public:
    enum class ToggleTransition { None, Fade };

    ToggleTransition toggleTransition = ToggleTransition::Fade;
    UIEvent<bool> onValueChanged;

    Graphic* graphic() const { return graphic_.get(); }
    void SetGraphic(Graphic* graphic);
    const Ref<Graphic>& graphicRef() const { return graphic_; }
    void SetGraphicRef(Ref<Graphic> graphic) { SetGraphic(graphic.get()); }

    ToggleGroup* group() const { return group_.get(); }
    void SetGroup(ToggleGroup* group);
    const Ref<ToggleGroup>& groupRef() const { return group_; }
    void SetGroupRef(Ref<ToggleGroup> group) { SetGroup(group.get()); }

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit(BaseEventData&) override {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class ToggleGroup;
    void Set(bool on, bool send);
    void PlayEffect();
    Ref<Graphic> graphic_;
    Ref<ToggleGroup> group_;
    bool isOn_ = false;
};

void DeclareToggleFields(FieldList<Toggle>& f);

} // namespace engine
