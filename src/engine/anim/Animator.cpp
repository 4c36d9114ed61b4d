#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/data/Type.h"
#include "engine/support/Console.h"

KALVORA_TYPE(engine::Animator, "engine", engine::Behaviour);

namespace engine {

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::SetBool(const std::string& name, bool value) {
    bools_[name] = value;
}

int Animator::AddStateEventListener(StateEventHandler handler) {
    listeners_.push_back({nextId_, std::move(handler)});
    return nextId_++;
}

void Animator::RemoveStateEventListener(int id) {
    std::erase_if(listeners_, [&](const Listener& l) { return l.id == id; });
}

void Animator::RaiseStateEvent(const std::string& event, const std::string& parameter,
                               const AnimatorStateInfo& state) {
    const auto listeners = listeners_;
    for (const auto& l : listeners) {
        if (!l.handler) continue;
        try {
            l.handler(event, parameter, state);
        } catch (const std::exception& error) {
            Console::LogException(error, this);
        }
    }
}

} // namespace engine
