#pragma once
// The legacy animation component as a stand-in: named states over its clips (the default
// clip's state included), each with a speed and a playing flag; no poses. Enabling it plays
// the default clip when it plays automatically.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/scene/Component.h"

namespace engine {

struct AnimationState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1;
    float time = 0;
    bool enabled = false; // playing
};

class Animation : public Behaviour {
  public:
    bool playAutomatically = true;

    const std::shared_ptr<AnimationClip>& clip() const { return clip_; }
    // The default clip; its state is added when missing.
    void SetClip(std::shared_ptr<AnimationClip> clip);
    void AddClip(std::shared_ptr<AnimationClip> clip, std::string name);
    // The state of that name, or null.
    AnimationState* operator[](std::string_view name);
    int stateCount() const { return static_cast<int>(states_.size()); }

    // Plays the default clip from its start; false without one.
    bool Play();
    bool Play(std::string_view name);
    void Stop();
    bool isPlaying() const;
    int playCount() const { return playCount_; }

    void OnEnable() override;
    void Update() override;

  private:
    std::shared_ptr<AnimationClip> clip_;
    std::vector<AnimationState> states_;
    int playCount_ = 0;
};

} // namespace engine
