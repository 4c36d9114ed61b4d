/*
 * Finds or creates the current world's list of render steps and forwards adding, removing and
 * lookup to it. Only adding creates the list; the other two do nothing, or answer false, without
 * one.
 */
#include "engine/render/RenderPhase.h"

#include <memory>

#include "engine/runtime/PhaseSteps.h"
#include "engine/runtime/World.h"
#include "engine/support/Errors.h"

namespace engine {

namespace {
std::weak_ptr<PhaseSteps> current;

std::shared_ptr<PhaseSteps> Ensure() {
    if (auto live = current.lock()) return live;
    World* world = World::TryCurrent();
    if (!world) throw InvalidOperationException("The render phase needs a running world");
    auto steps = std::make_shared<PhaseSteps>();
    current = steps;
    // The world's service holds the owning pointer; current only watches it, so the list ends with
    // its service.
    world->AddService(FramePhase::Render, [steps] { steps->Run(); });
    return steps;
}
} // namespace

int RenderPhase::AddStep(int order, std::function<void()> step) {
    return Ensure()->Add(order, std::move(step));
}

bool RenderPhase::Contains(int id) {
    auto live = current.lock();
    return live && live->Contains(id);
}

void RenderPhase::RemoveStep(int id) {
    if (auto live = current.lock()) live->Remove(id);
}

} // namespace engine
