/*
 * Carries the inherited condition result over to the object's active state. Instant mode sets it
 * directly; Fade mode first activates the object, then a coroutine moves the canvas group's alpha
 * towards 1 or 0 and sets the final state last. Without a canvas group, Fade acts like Instant.
 */
#include "ui/UIVariableBindActive.h"

#include "engine/data/Type.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"

KALVORA_TYPE(Kalvora::UIVariableBindActive, "Kalvora", Kalvora::UIVariableBindBool);

namespace Kalvora {

void UIVariableBindActive::OnValueChanged() {
    const bool result = GetResult();
    engine::GameObject* object = gameObject();
    if (transitionMode != TransitionModeEnum::Fade) {
        object->SetActive(result);
        return;
    }
    if (!canvasGroup_) canvasGroup_ = GetComponent<engine::CanvasGroup>();
    if (!canvasGroup_) {
        object->SetActive(result);
        return;
    }
    object->SetActive(true);
    if (object->activeInHierarchy()) {
        // A fade under way is stopped first, so two never write the alpha together; the new one
        // starts from the alpha reached so far.
        StopAllCoroutines();
        StartCoroutine(FadeTo(result));
    } else {
        // An inactive parent leaves nothing to animate, so a false result takes back the
        // activation above.
        object->SetActive(result);
    }
}

engine::Routine UIVariableBindActive::FadeTo(bool result) {
    const float target = result ? 1.0f : 0.0f;
    float remaining = transitionTime;
    const float start = canvasGroup_ ? canvasGroup_->alpha() : target;
    while (remaining > 0.0f) {
        co_await engine::NextFrame{};
        remaining -= engine::Time::deltaTime();
        // Read again each frame; a time no longer above 0 ends the fade instead of dividing.
        const float time = transitionTime;
        // With a time of 0.1 and 0.075 remaining, t is 0.25.
        const float t = time > 0.0f ? 1.0f - remaining / time : 1.0f;
        if (auto* group = canvasGroup_.get()) group->SetAlpha(engine::Mathf::Lerp(start, target, t));
    }
    if (auto* group = canvasGroup_.get()) group->gameObject()->SetActive(result);
}

void UIVariableBindActive::DeclareFields(engine::FieldList<UIVariableBindActive>& f) {
    f.Add("transitionMode", &UIVariableBindActive::transitionMode)
        .Add("transitionTime", &UIVariableBindActive::transitionTime);
}

} // namespace Kalvora
