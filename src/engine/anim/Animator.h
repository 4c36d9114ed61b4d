#pragma once
// The animator as a headless state machine (docs/animator.md): no poses, only the clock of
// each layer's current state, the parameters and the state behaviours of its controller,
// which the animator phase of the frame calls. It also passes on named events that a test
// raises through RaiseStateEvent to its listeners, with the text parameter and state record.
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/scene/Component.h"

namespace engine {

struct AnimatorStateInfo {
    int shortNameHash = 0;
    int fullPathHash = 0;
    // Keeps growing across loops, and past 1 on a state that does not loop.
    float normalizedTime = 0;
    float length = 0;
    float speed = 1;
    float speedMultiplier = 1;
    int tagHash = 0;
    bool loop = false;

    bool IsName(std::string_view name) const;
    bool IsTag(std::string_view tag) const;
};

class Animator : public Behaviour {
  public:
    using StateEventHandler = std::function<void(const std::string& event, const std::string& parameter,
                                                 const AnimatorStateInfo& state)>;
    static constexpr float kDefaultTime = -std::numeric_limits<float>::infinity();

    static int StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

    const std::shared_ptr<RuntimeAnimatorController>& runtimeAnimatorController() const {
        return controller_;
    }
    // Instantiates the state behaviours once for this animator and sets parameters, weights
    // and states to their defaults; the state machine starts at the next animator update.
    void SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller);

    // True from the first animator update with a controller until the animator is disabled.
    bool isInitialized() const { return initialized_; }
    void SetInitializedForTest(bool initialized) { initialized_ = initialized; }

    // Parameters: an unknown hash or one of another type reads 0/false and is not written.
    float GetFloat(int hash) const;
    void SetFloat(int hash, float value);
    int GetInteger(int hash) const;
    void SetInteger(int hash, int value);
    bool GetBool(int hash) const;
    void SetBool(int hash, bool value);
    void SetTrigger(int hash);
    void ResetTrigger(int hash);
    bool IsTriggerSet(int hash) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    void SetFloat(std::string_view name, float v) { SetFloat(StringToHash(name), v); }
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    void SetInteger(std::string_view name, int v) { SetInteger(StringToHash(name), v); }
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    void SetBool(std::string_view name, bool v) { SetBool(StringToHash(name), v); }
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    int parameterCount() const { return static_cast<int>(values_.size()); }
    // Empty without a controller.
    const std::vector<AnimatorControllerParameter>& parameters() const;

    int layerCount() const { return static_cast<int>(layers_.size()); }
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);
    // The layer's current state; an empty record before the state machine has started.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;

    // Switches the layer's state at the next animator update (exit, then enter). Layer -1: the
    // first layer holding the state. Default time: 0, or unchanged when the state is current.
    // An unknown state logs a warning and changes nothing.
    void Play(int stateHash, int layer = -1, float normalizedTime = kDefaultTime);
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kDefaultTime);

    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    // One animator step: the animator phase calls it with the scaled frame time.
    void Update(float deltaTime);

    // The per-animator behaviour instances of type T, layer by layer and state by state.
    template <class T> std::vector<T*> GetBehaviours() const {
        std::vector<T*> found;
        for (const auto& layer : layers_)
            for (const auto& state : layer.behaviours)
                for (const auto& b : state)
                    if (auto* t = dynamic_cast<T*>(b.get())) found.push_back(t);
        return found;
    }

    int AddStateEventListener(StateEventHandler handler);
    void RemoveStateEventListener(int id);
    // What a state behaviour does: listeners hear it in the order added (a copy of the list, so
    // they may add and remove listeners); one that throws is logged and the others still run.
    void RaiseStateEvent(const std::string& event, const std::string& parameter = {},
                         const AnimatorStateInfo& state = {});

    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Layer {
        float weight = 1;
        int state = -1; // -1 until the state machine has entered one
        float time = 0;
        bool pending = false;
        int pendingState = 0;
        float pendingTime = 0;
        std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours; // per state
        struct Hashes {
            int shortName, fullPath, tag;
        };
        std::vector<Hashes> hashes; // per state, made once per controller
    };
    const AnimatorController* runtime() const { return controller_ ? controller_->runtime() : nullptr; }
    Value* Find(int hash, AnimatorControllerParameterType type);
    const Value* Find(int hash, AnimatorControllerParameterType type) const;
    void ResetToDefaults();
    AnimatorStateInfo Info(int layer, int state, float time) const;
    enum class Call { Enter, Update, Exit };
    void CallBehaviours(int layer, int state, float time, Call call);

    std::shared_ptr<RuntimeAnimatorController> controller_;
    const AnimatorController* bound_ = nullptr;
    std::vector<Value> values_;
    std::vector<Layer> layers_;
    float speed_ = 1;
    bool initialized_ = false;
    bool started_ = false;
    bool restartOnEnable_ = false;
    struct Listener {
        int id;
        StateEventHandler handler;
    };
    std::vector<Listener> listeners_;
    int nextId_ = 1;
};

} // namespace engine
