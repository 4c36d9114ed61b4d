/*
 * Finds 2D trigger overlaps by testing the active colliders against each other and reports the
 * pairs that were not overlapping in the step before. Ensure ties one shared State to the current
 * world by registering it as an input-phase service, and Step runs that same State on demand. A
 * run first rebuilds the set of touching pairs, then calls the listeners.
 */
#include "engine/physics/Triggers2D.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/PolygonCollider2D.h"
#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
#include "engine/support/Console.h"

namespace engine {

namespace {

struct State {
    // Pairs (trigger, other) by instance id that overlapped in the last step.
    std::vector<std::pair<int, int>> touching;
    void Run();
};

// Weak, because the service callback holds the owning reference: once that callback is released
// this expires, and the next Ensure starts with an empty State.
std::weak_ptr<State> current;

void State::Run() {
    // Copies: an entry call may enable or disable colliders.
    const std::vector<PolygonCollider2D*> all = PolygonCollider2D::active();
    std::vector<std::pair<int, int>> now;
    std::vector<std::pair<Ref<PolygonCollider2D>, Ref<PolygonCollider2D>>> entered;
    for (PolygonCollider2D* trigger : all) {
        if (!trigger->isTrigger) continue;
        for (PolygonCollider2D* other : all) {
            if (other == trigger || other->gameObject() == trigger->gameObject()) continue;
            if (!trigger->Overlaps(*other)) continue;
            // The pair is ordered, so two overlapping triggers A and B give (A, B) and (B, A), and
            // each one's object is told.
            const std::pair<int, int> key{trigger->GetInstanceID(), other->GetInstanceID()};
            now.push_back(key);
            if (std::find(touching.begin(), touching.end(), key) == touching.end())
                entered.emplace_back(trigger, other);
        }
    }
    // Stored before the calls, so a listener that runs Step itself does not see these pairs as new
    // again.
    touching = std::move(now);
    for (auto& [trigger, other] : entered) {
        // An earlier listener may have destroyed either collider.
        if (!trigger || !other) continue;
        std::vector<ITriggerEnter2D*> listeners;
        for (const auto& c : trigger->gameObject()->components())
            if (auto* l = dynamic_cast<ITriggerEnter2D*>(c.get()); l && !c->IsDestroyed())
                listeners.push_back(l);
        for (ITriggerEnter2D* listener : listeners) {
            try {
                listener->OnTriggerEnter2D(other.get());
            } catch (const std::exception& error) {
                Console::LogException(error);
            }
        }
    }
}

} // namespace

void Triggers2D::Ensure() {
    if (!current.expired()) return;
    World* world = World::TryCurrent();
    if (!world) return;
    auto state = std::make_shared<State>();
    current = state;
    world->AddService(FramePhase::Input, [state] { state->Run(); });
}

void Triggers2D::Step() {
    if (auto state = current.lock()) state->Run();
}

} // namespace engine
