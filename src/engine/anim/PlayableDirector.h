#pragma once
// The timeline director as a stand-in: it plays one timeline asset on game time, with a
// playing state, a time and a duration in seconds (double), and an end behaviour: Hold keeps
// playing at the duration, None stops. The asset's outputs name a stream and a source track;
// each output's key (its track, when it is an animation track) can be bound to an object.
// Tracks carry a name, a muted flag and child tracks. Nothing is evaluated: tests and game
// code read the state and the bindings.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/data/Field.h"
#include "engine/scene/Component.h"

namespace engine {

class TrackAsset {
  public:
    TrackAsset() = default;
    explicit TrackAsset(std::string trackName, bool animation = true)
        : name(std::move(trackName)), isAnimationTrack(animation) {}

    std::string name;
    bool muted = false;
    bool isAnimationTrack = true;
    std::vector<std::shared_ptr<TrackAsset>> children;

    std::shared_ptr<TrackAsset> AddChild(std::string childName, bool animation = true) {
        children.push_back(std::make_shared<TrackAsset>(std::move(childName), animation));
        return children.back();
    }
    // This track, then its children depth-first in order.
    void VisitDepthFirst(const std::function<void(TrackAsset&)>& visit);
};

struct PlayableBinding {
    std::string streamName;
    std::shared_ptr<TrackAsset> sourceObject;
    // The key of the output's binding: the track of an animation output, else none.
    const TrackAsset* Key() const {
        return sourceObject && sourceObject->isAnimationTrack ? sourceObject.get() : nullptr;
    }
};

class TimelineAsset {
  public:
    double duration = 0;
    std::vector<PlayableBinding> outputs;

    // Adds a root track and its output of the same stream name.
    std::shared_ptr<TrackAsset> AddTrack(std::string name, bool animation = true);
};

enum class PlayState : int { Paused = 0, Playing = 1 };
enum class DirectorWrapMode : int { Hold = 0, Loop = 1, None = 2 };

class PlayableDirector : public Behaviour {
  public:
    std::shared_ptr<TimelineAsset> playableAsset;
    DirectorWrapMode extrapolationMode = DirectorWrapMode::None;

    void Play();
    void Pause();
    // Stops and rewinds to 0.
    void Stop();
    PlayState state() const { return state_; }
    double time() const { return time_; }
    void SetTime(double t) { time_ = t; }
    double duration() const { return playableAsset ? playableAsset->duration : 0; }

    // The object bound to a key (none is a key too); null when nothing is bound.
    Object* GetGenericBinding(const TrackAsset* key) const;
    void SetGenericBinding(const TrackAsset* key, Object* value);

    void Update() override;
    static void DeclareFields(FieldList<PlayableDirector>& f);

  private:
    PlayState state_ = PlayState::Paused;
    double time_ = 0;
    std::unordered_map<const TrackAsset*, Ref<Object>> bindings_;
};

} // namespace engine
