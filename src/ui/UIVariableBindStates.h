#pragma once
// Condition binds that set one widget state of their own object: a graphic's colour (and its
// shadow's), a grey amount, an image's sprite, a selectable's interactable flag, a toggle's
// state. Each finds its widget when it first applies a result; without it a result does nothing.
#include <memory>

#include "engine/assets/Sprite.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "ui/UIVariableBindBool.h"
#include "ui_visuals/UIGrayscale.h"

namespace Kalvora {

class UIVariableBindColor : public UIVariableBindBool {
  public:
    static void DeclareFields(engine::FieldList<UIVariableBindColor>& f);
    engine::Color enabledColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color disabledColor{0.5f, 0.5f, 0.5f, 1.0f};

  protected:
    void OnValueChanged() override;

  private:
    engine::Ref<engine::Graphic> graphic_;
    engine::Ref<engine::Shadow> shadow_; // an outline counts as a shadow
    engine::Color shadowColor_;          // the shadow's own colour, recorded when found
};

class UIVariableBindGray : public UIVariableBindBool {
  public:
    static void DeclareFields(engine::FieldList<UIVariableBindGray>& f);
    int32_t enabledGray = 0;
    int32_t disabledGray = 255;

  protected:
    void OnValueChanged() override;

  private:
    engine::Ref<UIGrayscale> grayscale_;
};

class UIVariableBindImageBool : public UIVariableBindBool {
  public:
    static void DeclareFields(engine::FieldList<UIVariableBindImageBool>& f);
    std::shared_ptr<engine::Sprite> on, off;

  protected:
    void OnValueChanged() override;

  private:
    engine::Ref<engine::Image> image_;
};

class UIVariableBindInteractable : public UIVariableBindBool {
  protected:
    void OnValueChanged() override;

  private:
    engine::Ref<engine::Selectable> selectable_;
};

class UIVariableBindToggle : public UIVariableBindBool {
  protected:
    void OnValueChanged() override;

  private:
    engine::Ref<engine::Toggle> toggle_;
};

} // namespace Kalvora
