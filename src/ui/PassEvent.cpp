/*
 * Hands a received pointer event on to the first other live object that a new raycast finds under
 * the pointer. The components forward their own kind of event, a click as Submit and then
 * PointerClick, and all meet in one function that raycasts, picks a target and executes the kind
 * on it. Each component's flag stops it from re-entering its own pass.
 */
#include "ui/PassEvent.h"

#include "engine/data/Type.h"
#include "engine/ui/EventSystem.h"

KALVORA_TYPE(Kalvora::PassEvent, "Kalvora", engine::Behaviour);
KALVORA_TYPE(Kalvora::PassPointerClickEvent, "Kalvora", Kalvora::PassEvent);
KALVORA_TYPE(Kalvora::PassPointerDownEvent, "Kalvora", Kalvora::PassEvent);
KALVORA_TYPE(Kalvora::PassPointerUpEvent, "Kalvora", Kalvora::PassEvent);
KALVORA_TYPE(PenetratEvent, "", engine::Behaviour);

namespace Kalvora {

namespace {
// Shared by the framework's pass-through components; each pass clears it before use. A pass
// re-entered from a handler on another component takes over the list: the outer pass has
// already chosen its object and reads nothing more from it.
std::vector<engine::RaycastResult>& SharedHits() {
    static auto* hits = new std::vector<engine::RaycastResult>();
    return *hits;
}

struct FlagScope {
    bool& flag;
    explicit FlagScope(bool& f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
};
} // namespace

void detail::PassPointerEvent(engine::PointerEventData& data, engine::EventKind kind, bool& passing,
                              std::vector<engine::RaycastResult>& hits) {
    // This test comes before the clear, so a re-entrant call leaves the hit list as it was.
    if (passing) return;
    hits.clear();
    auto* system = engine::EventSystem::current();
    if (!system) return;
    system->RaycastAll(data, hits);
    // The destructor lowers the flag even when a handler throws; a flag left up would block every
    // later pass of this component.
    FlagScope scope(passing);
    engine::GameObject* current = data.pointerCurrentRaycast.gameObject.get();
    engine::GameObject* target = nullptr;
    for (const auto& hit : hits) {
        engine::GameObject* go = hit.gameObject.get();
        // Dead references and repeated hits on the current object are skipped: for hits A, null,
        // A, B with A current, the target is B.
        if (!go || go == current) continue;
        target = go;
        break;
    }
    if (target) engine::ExecuteEvents::Execute(target, data, kind);
}

void PassEvent::PassEventDown(engine::PointerEventData& data, engine::EventKind kind) {
    detail::PassPointerEvent(data, kind, passing_, SharedHits());
}

void PassPointerClickEvent::OnPointerClick(engine::PointerEventData& data) {
    // Each call raycasts for itself, so the click can reach a different object if the Submit
    // handler hid or moved the first one.
    PassEventDown(data, engine::EventKind::Submit);
    PassEventDown(data, engine::EventKind::PointerClick);
}
void PassPointerDownEvent::OnPointerDown(engine::PointerEventData& data) {
    PassEventDown(data, engine::EventKind::PointerDown);
}
void PassPointerUpEvent::OnPointerUp(engine::PointerEventData& data) {
    PassEventDown(data, engine::EventKind::PointerUp);
}

} // namespace Kalvora

void PenetratEvent::OnPointerClick(engine::PointerEventData& data) {
    PassEvent(data, engine::EventKind::Submit);
    PassEvent(data, engine::EventKind::PointerClick);
}

void PenetratEvent::PassEvent(engine::PointerEventData& data, engine::EventKind kind) {
    Kalvora::detail::PassPointerEvent(data, kind, passing_, hits_);
}
