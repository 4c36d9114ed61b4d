#pragma once
// Listening to the named events that an animator's state behaviours raise. The first listener
// of an animator adds a dispatcher component to its object (not saved with the scene), which
// takes the animator's state events and hands each one to the listeners of its name.
#include <functional>
#include <string>
#include <unordered_map>

#include "core/Signal.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"

namespace Kalvora {

class AnimatorEventDispatcher : public engine::Behaviour {
  public:
    using Callback =
        std::function<void(const std::string& parameter, const engine::AnimatorStateInfo& state)>;

    SignalHandle ListenEvent(const std::string& eventName, Callback callback);

    void Awake() override;
    void OnDestroy() override;

  private:
    void Attach();
    void Raise(const std::string& event, const std::string& parameter,
               const engine::AnimatorStateInfo& state);
    engine::Ref<engine::Animator> animator_;
    int listener_ = 0;
    std::unordered_map<std::string, Signal> events_;
};

class AnimatorExtensions {
  public:
    // Null animator: an empty handle and nothing subscribed.
    static SignalHandle ListenEvent(engine::Animator* animator, const std::string& eventName,
                                    AnimatorEventDispatcher::Callback callback);
};

} // namespace Kalvora
