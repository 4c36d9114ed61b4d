/*
 * Small components that write to an animator: one applies a preset group of parameters, one
 * mirrors parameters from another animator every frame, one carries parameters and states over a
 * disable, and one shows a chosen pose. They address parameters by integer id or hash rather than
 * by name, and most look up their animator through a handle on each use and do nothing if it is
 * gone.
 */
#include "actors/AnimatorComponents.h"

#include "engine/data/Type.h"
#include "engine/runtime/Coroutine.h"

KALVORA_TYPE(Kalvora::AnimatorParameterGroup, "Kalvora", engine::Behaviour);
KALVORA_TYPE(Kalvora::AnimatorSynchronizer, "Kalvora", engine::Behaviour);
KALVORA_TYPE(Kalvora::PreserveAnimatorOnDisable, "Kalvora", engine::Behaviour);
KALVORA_TYPE(Kalvora::AnimatorOptimizer, "Kalvora", engine::Behaviour);
KALVORA_TYPE(AnimEffectDebuger, "", engine::Behaviour);

namespace Kalvora {

using ParamType = engine::AnimatorControllerParameterType;

void AnimatorParameter::DeclareFields(engine::FieldList<AnimatorParameter>& f) {
    f.Add("Name", &AnimatorParameter::Name)
        .Add("ID", &AnimatorParameter::ID)
        .Add("ParameterType", &AnimatorParameter::ParameterType)
        .Add("BooleanValue", &AnimatorParameter::BooleanValue)
        .Add("IntegerValue", &AnimatorParameter::IntegerValue)
        .Add("FloatValue", &AnimatorParameter::FloatValue);
}

void AnimatorParameterGroup::DeclareFields(engine::FieldList<AnimatorParameterGroup>& f) {
    f.Add("animator", &AnimatorParameterGroup::animator)
        .Add("activeOnInitialize", &AnimatorParameterGroup::activeOnInitialize)
        .Add("parameters", &AnimatorParameterGroup::parameters);
}

namespace {
// Polls once per frame until the animator is ready. Group and animator are looked up again on each
// pass, because either may go away while the coroutine is suspended; it then ends without applying
// anything.
engine::Routine ApplyWhenInitialised(engine::Ref<AnimatorParameterGroup> group) {
    for (;;) {
        auto* g = group.get();
        auto* animator = g ? g->animator.get() : nullptr;
        if (!animator) co_return;
        if (animator->isInitialized()) {
            g->SetParameters();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}
} // namespace

void AnimatorParameterGroup::Start() {
    auto* a = animator.get();
    // With the flag off nothing is applied here, and SetParameters has to be called by other code.
    if (!activeOnInitialize || !a) return;
    if (a->isInitialized())
        SetParameters();
    else
        StartCoroutine(ApplyWhenInitialised(engine::Ref<AnimatorParameterGroup>(this)));
}

// Reads only the value field that matches the parameter's type and addresses it by ID; Name plays
// no part, so an ID that does not match the animator is not corrected by it.
void AnimatorParameterGroup::SetParameters() {
    auto* a = animator.get();
    if (!a) return;
    for (const auto& p : parameters) {
        switch (p.ParameterType) {
        case ParamType::Float:
            a->SetFloat(p.ID, p.FloatValue);
            break;
        case ParamType::Int:
            a->SetInteger(p.ID, p.IntegerValue);
            break;
        case ParamType::Bool:
            a->SetBool(p.ID, p.BooleanValue);
            break;
        case ParamType::Trigger:
            // A trigger has no value of its own, so BooleanValue chooses between raising it and
            // clearing it.
            if (p.BooleanValue)
                a->SetTrigger(p.ID);
            else
                a->ResetTrigger(p.ID);
            break;
        }
    }
}

void AnimatorSynchronizer::DeclareFields(engine::FieldList<AnimatorSynchronizer>& f) {
    f.Add("source", &AnimatorSynchronizer::source)
        .Add("booleanParams", &AnimatorSynchronizer::booleanParams)
        .Add("integerParams", &AnimatorSynchronizer::integerParams)
        .Add("floatParams", &AnimatorSynchronizer::floatParams);
}

// Hashes the names once so that Update works without strings. The lists are emptied, and names
// added later have no effect.
void AnimatorSynchronizer::Awake() {
    animator_ = GetComponent<engine::Animator>();
    auto hash = [](std::vector<std::string>& names, std::vector<int>& hashes) {
        for (const auto& n : names)
            hashes.push_back(engine::Animator::StringToHash(n));
        names.clear();
    };
    hash(booleanParams, booleanHashes_);
    hash(integerParams, integerHashes_);
    hash(floatParams, floatHashes_);
}

// Copies one way, from source to this object's animator, overwriting local changes each frame. The
// same hash is used on both sides, so a parameter needs the same name in both animators. Triggers
// are not mirrored.
void AnimatorSynchronizer::Update() {
    auto* from = source.get();
    auto* to = animator_.get();
    if (!from || !to) return;
    for (int h : booleanHashes_)
        to->SetBool(h, from->GetBool(h));
    for (int h : integerHashes_)
        to->SetInteger(h, from->GetInteger(h));
    for (int h : floatHashes_)
        to->SetFloat(h, from->GetFloat(h));
}

// Until this has run animator_ is empty, so an earlier OnEnable or OnDisable returns without doing
// anything.
void PreserveAnimatorOnDisable::Start() {
    animator_ = GetComponent<engine::Animator>();
}

void PreserveAnimatorOnDisable::OnDisable() {
    auto* a = animator_.get();
    if (!a || !a->runtimeAnimatorController()) return;
    for (const auto& p : a->parameters()) {
        // The value starts empty and stays so for a trigger: its entry is stored, but no branch in
        // OnEnable matches it, so a pending trigger is not raised again.
        SavedParameter saved{p.type, p.nameHash, {}};
        switch (p.type) {
        case ParamType::Float:
            saved.value = a->GetFloat(p.nameHash);
            break;
        case ParamType::Int:
            saved.value = a->GetInteger(p.nameHash);
            break;
        case ParamType::Bool:
            saved.value = a->GetBool(p.nameHash);
            break;
        case ParamType::Trigger:
            break;
        }
        savedParameters_.push_back(saved);
    }
    // Every layer adds one entry, as OnEnable takes the position in the list as the layer number.
    // Only the state's hash is kept, not how far it had played.
    for (int layer = 0; layer < a->layerCount(); ++layer)
        savedStates_.push_back(a->GetCurrentAnimatorStateInfo(layer).shortNameHash);
}

void PreserveAnimatorOnDisable::OnEnable() {
    auto* a = animator_.get();
    if (!a) return;
    // Parameters go back before the states are played, so the restored states start with the
    // values they had.
    for (const auto& p : savedParameters_) {
        if (const auto* f = std::get_if<float>(&p.value); f && p.type == ParamType::Float)
            a->SetFloat(p.nameHash, *f);
        else if (const auto* i = std::get_if<int>(&p.value); i && p.type == ParamType::Int)
            a->SetInteger(p.nameHash, *i);
        else if (const auto* b = std::get_if<bool>(&p.value); b && p.type == ParamType::Bool)
            a->SetBool(p.nameHash, *b);
    }
    // Both lists are emptied after use, because OnDisable appends: leftovers would shift the layer
    // numbers of the next save.
    savedParameters_.clear();
    for (size_t layer = 0; layer < savedStates_.size(); ++layer)
        a->Play(savedStates_[layer], static_cast<int>(layer));
    savedStates_.clear();
}

} // namespace Kalvora

void AnimEffectDebuger::DeclareFields(engine::FieldList<AnimEffectDebuger>& f) {
    f.Add("AnimName", &AnimEffectDebuger::AnimName)
        .Add("AnimTime", &AnimEffectDebuger::AnimTime)
        .Add("m_animator", &AnimEffectDebuger::m_animator);
}

void AnimEffectDebuger::ShowPose() {
    if (auto* a = m_animator.get()) {
        a->Play(AnimName, 0, AnimTime);
        // An update of zero seconds makes the animator evaluate the pose at AnimTime now, without
        // moving time on.
        a->Update(0);
    }
}
