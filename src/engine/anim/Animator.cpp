/*
 * Runs controller state machines without poses. Enabled animators register with a phase object
 * that the world calls once a frame, and each then steps its layers: a layer either enters a
 * state, calling the exit and enter behaviours, or advances its clock and calls the update
 * behaviours. Play only records a wish that the next step carries out. Setting a controller builds
 * per-animator behaviour copies and hashes whose indices match the controller's layers and states,
 * and parameter values sit in the order of its parameter list.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Type.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/support/Console.h"

KALVORA_TYPE(engine::Animator, "engine", engine::Behaviour);

namespace engine {

namespace {
// Enabled animators in enable order; the animator phase steps them once a frame. Holes
// (null) left by a disable during the phase are compacted after it.
struct AnimatorPhase {
    std::vector<Animator*> animators;
    // Nesting depth of Run: list entries may be erased only while it is 0.
    int running = 0;

    void Run() {
        ++running;
        const float dt = Time::deltaTime();
        // Walks by index and reads the size anew each turn, because an Update may enable another
        // animator and grow the vector. One added this way is stepped in the same pass.
        for (size_t i = 0; i < animators.size(); ++i) {
            if (Animator* a = animators[i]) {
                try {
                    a->Update(dt);
                } catch (const std::exception& error) {
                    // A throwing animator is logged and the rest are still stepped.
                    Console::LogException(error, a);
                }
            }
        }
        if (--running == 0) std::erase(animators, nullptr);
    }
};
// Weak on purpose: the closure registered with the world holds the phase, so the phase goes when
// that closure does, and the next Ensure makes a new one.
std::weak_ptr<AnimatorPhase> current;

AnimatorPhase* Ensure() {
    if (auto live = current.lock()) return live.get();
    World* world = World::TryCurrent();
    if (!world) return nullptr;
    auto phase = std::make_shared<AnimatorPhase>();
    current = phase;
    world->AddService(FramePhase::Animation, [phase] { phase->Run(); });
    return phase.get();
}
} // namespace

bool AnimatorStateInfo::IsName(std::string_view name) const {
    // With a layer "Base" and a state "Idle", both "Idle" and "Base.Idle" match.
    const int h = AnimatorStringToHash(name);
    return h == shortNameHash || h == fullPathHash;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const {
    return AnimatorStringToHash(tag) == tagHash;
}

void Animator::OnEnable() {
    // Skipped on the first enable, so parameters set before it are kept.
    if (restartOnEnable_) ResetToDefaults();
    restartOnEnable_ = false;
    if (auto* phase = Ensure()) phase->animators.push_back(this);
}

void Animator::OnDisable() {
    // Parameters and states go back to their defaults when it is enabled again, so components
    // disabled with it can still read them.
    restartOnEnable_ = true;
    initialized_ = false;
    if (auto phase = current.lock()) {
        auto it = std::find(phase->animators.begin(), phase->animators.end(), this);
        // Not listed when it was enabled without a world or under an earlier phase.
        if (it == phase->animators.end()) return;
        // Erasing during a pass would shift the later entries down and make the index loop skip
        // one, so a hole is left for Run to remove.
        if (phase->running)
            *it = nullptr;
        else
            phase->animators.erase(it);
    }
}

void Animator::SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller) {
    controller_ = std::move(controller);
    // Must follow the line above, since runtime() reads controller_.
    bound_ = runtime();
    layers_.clear();
    if (bound_) {
        layers_.resize(bound_->layers.size());
        for (size_t l = 0; l < layers_.size(); ++l) {
            const auto& states = bound_->layers[l].states;
            layers_[l].behaviours.resize(states.size());
            for (size_t s = 0; s < states.size(); ++s) {
                for (const auto& b : states[s].behaviours)
                    if (b) layers_[l].behaviours[s].push_back(b->Clone());
                layers_[l].hashes.push_back(
                    {AnimatorStringToHash(states[s].name),
                     AnimatorStringToHash(bound_->layers[l].name + "." + states[s].name),
                     AnimatorStringToHash(states[s].tag)});
            }
        }
    }
    ResetToDefaults();
}

void Animator::ResetToDefaults() {
    values_.clear();
    if (bound_)
        for (const auto& p : bound_->parameters)
            values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    for (size_t l = 0; l < layers_.size(); ++l) {
        auto& layer = layers_[l];
        // The first layer always starts at full weight, whatever default its data gives.
        layer.weight = l == 0 ? 1.f : bound_->layers[l].defaultWeight;
        layer.state = -1;
        layer.time = 0;
        layer.pending = false;
    }
    // Makes the next Update enter a state on each layer that has any; the states left here get no
    // exit call.
    started_ = false;
}

const std::vector<AnimatorControllerParameter>& Animator::parameters() const {
    static const std::vector<AnimatorControllerParameter> none;
    return bound_ ? bound_->parameters : none;
}

const Animator::Value* Animator::Find(int hash, AnimatorControllerParameterType type) const {
    if (!bound_) return nullptr;
    const auto& params = bound_->parameters;
    for (size_t i = 0; i < params.size() && i < values_.size(); ++i)
        if (params[i].nameHash == hash) return params[i].type == type ? &values_[i] : nullptr;
    return nullptr;
}

Animator::Value* Animator::Find(int hash, AnimatorControllerParameterType type) {
    // Reuses the const search; casting const away is valid because this object is not const.
    return const_cast<Value*>(static_cast<const Animator*>(this)->Find(hash, type));
}

float Animator::GetFloat(int hash) const {
    const auto* v = Find(hash, AnimatorControllerParameterType::Float);
    return v ? v->f : 0.f;
}
void Animator::SetFloat(int hash, float value) {
    if (auto* v = Find(hash, AnimatorControllerParameterType::Float)) v->f = value;
}
int Animator::GetInteger(int hash) const {
    const auto* v = Find(hash, AnimatorControllerParameterType::Int);
    return v ? v->i : 0;
}
void Animator::SetInteger(int hash, int value) {
    if (auto* v = Find(hash, AnimatorControllerParameterType::Int)) v->i = value;
}
bool Animator::GetBool(int hash) const {
    const auto* v = Find(hash, AnimatorControllerParameterType::Bool);
    return v && v->b;
}
void Animator::SetBool(int hash, bool value) {
    if (auto* v = Find(hash, AnimatorControllerParameterType::Bool)) v->b = value;
}
void Animator::SetTrigger(int hash) {
    // Triggers share the bool slot. One stays set until ResetTrigger or a return to defaults; a
    // step of the state machine does not consume it.
    if (auto* v = Find(hash, AnimatorControllerParameterType::Trigger)) v->b = true;
}
void Animator::ResetTrigger(int hash) {
    if (auto* v = Find(hash, AnimatorControllerParameterType::Trigger)) v->b = false;
}
bool Animator::IsTriggerSet(int hash) const {
    const auto* v = Find(hash, AnimatorControllerParameterType::Trigger);
    return v && v->b;
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < layerCount() ? layers_[static_cast<size_t>(layer)].weight : 0.f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer >= 0 && layer < layerCount()) layers_[static_cast<size_t>(layer)].weight = weight;
}

AnimatorStateInfo Animator::Info(int layer, int state, float time) const {
    AnimatorStateInfo info;
    // A state of -1 means that none has been entered, which yields the empty record.
    if (!bound_ || state < 0) return info;
    const auto& layerData = bound_->layers[static_cast<size_t>(layer)];
    const auto& s = layerData.states[static_cast<size_t>(state)];
    const auto& hashes = layers_[static_cast<size_t>(layer)].hashes[static_cast<size_t>(state)];
    info.shortNameHash = hashes.shortName;
    info.fullPathHash = hashes.fullPath;
    info.tagHash = hashes.tag;
    info.normalizedTime = time;
    info.length = s.length;
    info.speed = s.speed;
    info.speedMultiplier = 1;
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    const auto& l = layers_[static_cast<size_t>(layer)];
    return Info(layer, l.state, l.time);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    if (!bound_) return;
    for (int l = 0; l < layerCount(); ++l) {
        // An index outside the layers matches nothing here and ends in the warning below.
        if (layer != -1 && l != layer) continue;
        auto& run = layers_[static_cast<size_t>(l)];
        for (size_t s = 0; s < run.hashes.size(); ++s) {
            if (run.hashes[s].shortName != stateHash && run.hashes[s].fullPath != stateHash) continue;
            const bool same = run.state == static_cast<int>(s);
            // Asking for the current state without a time leaves its clock running. If a switch is
            // already pending, the request replaces it instead, so the state is left and entered
            // again at time 0.
            if (normalizedTime == kDefaultTime && same && !run.pending) return;
            // A later call for the same layer before the next step overwrites this one.
            run.pending = true;
            run.pendingState = static_cast<int>(s);
            run.pendingTime = normalizedTime == kDefaultTime ? 0.f : normalizedTime;
            return;
        }
    }
    Console::LogWarning("Animator.Play: State could not be found", this);
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    Play(StringToHash(stateName), layer, normalizedTime);
}

void Animator::CallBehaviours(int layer, int state, float time, Call call) {
    auto& list = layers_[static_cast<size_t>(layer)].behaviours[static_cast<size_t>(state)];
    // Taken once, so all behaviours of this call get the same record even if an earlier one
    // changes the animator.
    const AnimatorStateInfo info = Info(layer, state, time);
    for (size_t i = 0; i < list.size(); ++i) {
        StateMachineBehaviour* b = list[i].get();
        try {
            switch (call) {
            case Call::Enter:
                b->OnStateEnter(*this, info, layer);
                break;
            case Call::Update:
                b->OnStateUpdate(*this, info, layer);
                break;
            case Call::Exit:
                b->OnStateExit(*this, info, layer);
                break;
            }
        } catch (const std::exception& error) {
            Console::LogException(error, this);
        }
        if (bound_ == nullptr || layers_.size() <= static_cast<size_t>(layer)) return; // controller replaced
    }
}

void Animator::Update(float deltaTime) {
    if (!bound_) return;
    const AnimatorController* bound = bound_;
    for (int l = 0; l < layerCount() && bound_ == bound; ++l) {
        auto& run = layers_[static_cast<size_t>(l)];
        const auto& states = bound_->layers[static_cast<size_t>(l)].states;
        // Also needed by the clamp below, whose upper bound would be -1 for an empty list.
        if (states.empty()) continue;
        if (!started_ || run.pending) {
            // A Play made before the first step wins over the default state. The default index is
            // clamped into range: with three states, 5 becomes 2 and -1 becomes 0.
            const int target = run.pending ? run.pendingState
                                           : std::clamp(bound_->layers[static_cast<size_t>(l)].defaultState,
                                                        0, static_cast<int>(states.size()) - 1);
            const float time = run.pending ? run.pendingTime : 0.f;
            // Cleared after target and time are copied and before any behaviour runs, so a Play
            // called from an exit or enter behaviour stays pending for the next step.
            run.pending = false;
            if (run.state >= 0) CallBehaviours(l, run.state, run.time, Call::Exit);
            if (bound_ != bound) return;
            auto& again = layers_[static_cast<size_t>(l)];
            again.state = target;
            again.time = time;
            CallBehaviours(l, target, time, Call::Enter);
            // The entering step does not advance the clock; the first update call comes one step
            // later.
            continue;
        }
        const auto& s = states[static_cast<size_t>(run.state)];
        // Time counts in state lengths: a state of length 2 at normal speeds gains 0.5 / 2 = 0.25
        // from a step of 0.5. It is not wrapped at 1, and a state of length 0 keeps its time,
        // which avoids a division by zero.
        if (s.length > 0) run.time += deltaTime * speed_ * s.speed / s.length;
        CallBehaviours(l, run.state, run.time, Call::Update);
    }
    started_ = true;
    initialized_ = true;
}

int Animator::AddStateEventListener(StateEventHandler handler) {
    listeners_.push_back({nextId_, std::move(handler)});
    // Ids rise from 1 and are not reused, so an old id cannot remove a newer listener; an unknown
    // one removes nothing.
    return nextId_++;
}

void Animator::RemoveStateEventListener(int id) {
    std::erase_if(listeners_, [&](const Listener& l) { return l.id == id; });
}

void Animator::RaiseStateEvent(const std::string& event, const std::string& parameter,
                               const AnimatorStateInfo& state) {
    // Because of the copy, a listener removed during this raise still hears the event, and one
    // added during it first hears the next.
    const auto listeners = listeners_;
    for (const auto& l : listeners) {
        // Calling an empty std::function would throw.
        if (!l.handler) continue;
        try {
            l.handler(event, parameter, state);
        } catch (const std::exception& error) {
            Console::LogException(error, this);
        }
    }
}

} // namespace engine
