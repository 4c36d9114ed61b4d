/*
 * Runs a clock over a timeline asset and applies the wrap mode once the duration is reached. Play,
 * Pause and Stop only set the state and time that Update works from; the bindings are a separate
 * lookup that Update does not consult.
 */
#include "engine/anim/PlayableDirector.h"

#include "engine/data/Type.h"
#include "engine/runtime/Time.h"

KALVORA_TYPE(engine::PlayableDirector, "engine", engine::Behaviour);

namespace engine {

void TrackAsset::VisitDepthFirst(const std::function<void(TrackAsset&)>& visit) {
    visit(*this);
    for (auto& child : children)
        if (child) child->VisitDepthFirst(visit);
}

std::shared_ptr<TrackAsset> TimelineAsset::AddTrack(std::string name, bool animation) {
    auto track = std::make_shared<TrackAsset>(name, animation);
    outputs.push_back({std::move(name), track});
    return track;
}

void PlayableDirector::Play() {
    if (!playableAsset) return;
    state_ = PlayState::Playing;
}

void PlayableDirector::Pause() {
    state_ = PlayState::Paused;
}

void PlayableDirector::Stop() {
    state_ = PlayState::Paused;
    time_ = 0;
}

Object* PlayableDirector::GetGenericBinding(const TrackAsset* key) const {
    auto it = bindings_.find(key);
    return it == bindings_.end() ? nullptr : it->second.get();
}

void PlayableDirector::SetGenericBinding(const TrackAsset* key, Object* value) {
    // The null key is one slot shared by all outputs without an animation track; binding a key
    // again replaces its object.
    bindings_[key] = value;
}

void PlayableDirector::Update() {
    if (state_ != PlayState::Playing) return;
    time_ += Time::deltaTime();
    const double end = duration();
    // A missing asset counts as duration 0, so from time 0 the end is reached on the first update.
    if (time_ < end) return;
    switch (extrapolationMode) {
    case DirectorWrapMode::Hold:
        time_ = end;
        break;
    case DirectorWrapMode::Loop:
        // Drops the whole loops and keeps the remainder: with a duration of 2, time 5.5 becomes
        // 5.5 - 2 * 2 = 1.5. The test avoids dividing by a zero duration.
        time_ = end > 0 ? time_ - end * static_cast<long long>(time_ / end) : 0;
        break;
    case DirectorWrapMode::None:
        Stop();
        break;
    }
}

void PlayableDirector::DeclareFields(FieldList<PlayableDirector>& f) {
    f.Add("extrapolationMode", &PlayableDirector::extrapolationMode);
}

} // namespace engine
