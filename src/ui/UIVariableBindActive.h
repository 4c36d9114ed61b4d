#pragma once
// Shows or hides its object by the condition result, at once or with a fade of its canvas
// group (a fade out keeps the object visible while the alpha falls and hides it at the end).
#include "engine/runtime/Coroutine.h"
#include "engine/ui/CanvasScaler.h"
#include "ui/UIVariableBindBool.h"

namespace Kalvora {

class UIVariableBindActive : public UIVariableBindBool {
  public:
    enum class TransitionModeEnum : int32_t { Instant = 0, Fade = 1 };

    static void DeclareFields(engine::FieldList<UIVariableBindActive>& f);

    TransitionModeEnum transitionMode = TransitionModeEnum::Instant;
    float transitionTime = 0.1f; // seconds

  protected:
    void OnValueChanged() override;

  private:
    engine::Routine FadeTo(bool result);
    engine::Ref<engine::CanvasGroup> canvasGroup_;
};

} // namespace Kalvora
