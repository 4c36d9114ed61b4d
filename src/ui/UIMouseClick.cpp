/*
 * Watches for presses in Update and, when one lands on a UI object, has ShowEffect spawn the next
 * template at that point. One effect is out at a time: ReturnEffect drops its subscription and
 * gives it back to the pool before another is shown.
 */
#include "ui/UIMouseClick.h"

#include "assets/GameObjectPool.h"
#include "core/AnimatorExtensions.h"
#include "engine/data/Type.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransformUtility.h"

KALVORA_TYPE(UIMouseClick, "", engine::Behaviour);

using engine::Input;
using engine::Vector2;

void UIMouseClick::DeclareFields(engine::FieldList<UIMouseClick>& f) {
    f.Add("effects", &UIMouseClick::effects);
}

void UIMouseClick::Awake() {
    canvas_ = gameObject()->GetComponent<engine::Canvas>();
}

void UIMouseClick::Update() {
    bool press = false;
    Vector2 position;
    // The mouse button is asked first; the first touch counts only in the frame it begins, so a
    // held finger does not repeat the effect.
    if (Input::GetMouseButtonDown(0)) {
        press = true;
        const auto m = Input::mousePosition();
        position = Vector2(m.x, m.y);
    } else if (Input::touchCount() > 0 && Input::GetTouch(0).phase == engine::TouchPhase::Began) {
        press = true;
        position = Input::GetTouch(0).position;
    }
    if (!press) return;
    auto* events = engine::EventSystem::current();
    // A mouse press without a touch asks about the mouse pointer.
    const int pointer = Input::touchCount() > 0 ? Input::GetTouch(0).fingerId : -1;
    if (events && events->IsPointerOverGameObject(pointer)) ShowEffect(position);
}

// Harmless when nothing is shown. The subscription goes first, so an object back in the pool no
// longer reports to this one.
void UIMouseClick::ReturnEffect() {
    exitHandle_.Dispose();
    exitHandle_ = {};
    if (auto* shown = effectInstance_.get()) Kalvora::GameObjectPool::Instance().Free(shown);
    effectInstance_ = nullptr;
}

void UIMouseClick::ShowEffect(const Vector2& screenPosition) {
    ReturnEffect();
    if (effects.empty()) return;
    engine::GameObject* prefab = effects[static_cast<size_t>(index_)].get();
    // Advances before the checks below, so an empty slot uses up its turn and does not block the
    // cycle. Three templates run 0, 1, 2, 0. The index stays valid as long as the list does not
    // shrink.
    index_ = (index_ + 1) % static_cast<int>(effects.size());
    auto* canvas = canvas_.get();
    auto* plane = canvas ? dynamic_cast<engine::RectTransform*>(canvas->transform()) : nullptr;
    if (!prefab || !plane) return;
    auto* shown = Kalvora::GameObjectPool::Instance().Spawn(prefab, transform());
    if (!shown) return;
    effectInstance_ = shown;
    shown->transform()->SetLocalScale(normal_scale_);
    Vector2 local;
    // If the point cannot be converted, the effect stays where the spawn put it.
    if (engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(plane, screenPosition,
                                                                         canvas->eventCamera(), local))
        shown->transform()->SetLocalPosition(engine::Vector3(local.x, local.y, 0));
    auto* animator = shown->GetComponentInChildren<engine::Animator>(true);
    // Without an animator there is no exit to wait for, so the effect stays until the next press.
    if (!animator) return;
    engine::Ref<engine::GameObject> raised(shown);
    exitHandle_ = Kalvora::AnimatorExtensions::ListenEvent(
        animator, "exit", [this, raised](const std::string&, const engine::AnimatorStateInfo&) {
            if (raised.get() && raised.get() == effectInstance_.get()) ReturnEffect();
        });
}

void UIMouseClick::OnDestroy() {
    // The handler holds a bare this, so it must not outlive the object.
    exitHandle_.Dispose();
    exitHandle_ = {};
}
