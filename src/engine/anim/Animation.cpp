/*
 * Keeps a list of named clip states and advances the clocks of those that are enabled. Play
 * enables one state and disables the others, and Update adds scaled frame time without looking at
 * the clip's length, so a state counts as playing until Stop or another Play.
 */
#include "engine/anim/Animation.h"

#include "engine/data/Type.h"
#include "engine/runtime/Time.h"

KALVORA_TYPE(engine::Animation, "engine", engine::Behaviour);

namespace engine {

void Animation::SetClip(std::shared_ptr<AnimationClip> clip) {
    clip_ = std::move(clip);
    if (clip_ && !(*this)[clip_->name]) AddClip(clip_, clip_->name);
}

void Animation::AddClip(std::shared_ptr<AnimationClip> clip, std::string name) {
    if (auto* existing = (*this)[name]) {
        // Only the clip is replaced; the state keeps its speed, time and playing flag.
        existing->clip = std::move(clip);
        return;
    }
    states_.push_back({std::move(name), std::move(clip)});
}

AnimationState* Animation::operator[](std::string_view name) {
    for (auto& s : states_)
        if (s.name == name) return &s;
    // The pointer leads into the vector, so adding another state can invalidate it.
    return nullptr;
}

bool Animation::Play() {
    return clip_ && Play(clip_->name);
}

bool Animation::Play(std::string_view name) {
    auto* state = (*this)[name];
    if (!state) return false;
    // The other states are disabled but keep their time.
    for (auto& s : states_)
        s.enabled = false;
    state->enabled = true;
    state->time = 0;
    ++playCount_;
    return true;
}

void Animation::Stop() {
    for (auto& s : states_) {
        s.enabled = false;
        s.time = 0;
    }
}

bool Animation::isPlaying() const {
    for (const auto& s : states_)
        if (s.enabled) return true;
    return false;
}

void Animation::OnEnable() {
    if (playAutomatically) Play();
}

void Animation::Update() {
    for (auto& s : states_)
        if (s.enabled) s.time += Time::deltaTime() * s.speed;
}

} // namespace engine
