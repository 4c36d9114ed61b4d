/*
 * Builds animator controllers in code and looks up clips through overrides. The Add methods append
 * to the controller's vectors and return a reference to the new element for the caller to fill in,
 * which holds only until that vector reallocates. An override controller stores no clip list: it
 * asks the wrapped controller on each call and swaps in replacements by name.
 */
#include "engine/anim/AnimatorController.h"

namespace engine {

int AnimatorStringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    // Unsigned bytes keep characters above 127 from being sign-extended into the xor.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

AnimatorControllerParameter& AnimatorController::AddParameter(std::string name,
                                                              AnimatorControllerParameterType type) {
    AnimatorControllerParameter p;
    // The hash must be taken before the next line moves the name away.
    p.nameHash = AnimatorStringToHash(name);
    p.name = std::move(name);
    p.type = type;
    parameters.push_back(std::move(p));
    return parameters.back();
}

AnimatorLayerData& AnimatorController::AddLayer(std::string name) {
    layers.push_back({});
    layers.back().name = std::move(name);
    return layers.back();
}

AnimatorStateData& AnimatorController::AddState(int layer, std::string name, float length, bool loop) {
    // Missing layers are created up to the index: on an empty controller, layer 2 yields "Base
    // Layer", "Layer 1" and "Layer 2".
    while (static_cast<int>(layers.size()) <= layer)
        AddLayer(layers.empty() ? "Base Layer" : "Layer " + std::to_string(layers.size()));
    auto& states = layers[static_cast<size_t>(layer)].states;
    states.push_back({});
    states.back().name = std::move(name);
    states.back().length = length;
    states.back().loop = loop;
    return states.back();
}

std::shared_ptr<AnimationClip> AnimatorOverrideController::operator[](std::string_view originalName) const {
    // An entry holding a null clip counts as no override and falls through to the original.
    if (auto it = overrides.find(originalName); it != overrides.end() && it->second) return it->second;
    if (!runtimeAnimatorController) return nullptr;
    for (const auto& clip : runtimeAnimatorController->animationClips())
        if (clip && clip->name == originalName) return clip;
    return nullptr;
}

std::vector<std::shared_ptr<AnimationClip>> AnimatorOverrideController::animationClips() const {
    if (!runtimeAnimatorController) return {};
    auto clips = runtimeAnimatorController->animationClips();
    for (auto& clip : clips)
        if (clip)
            if (auto replaced = (*this)[clip->name]) clip = replaced;
    return clips;
}

} // namespace engine
