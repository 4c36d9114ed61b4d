#pragma once
// Animator controller assets, built from data or code: layers of states with their state
// behaviours (templates, instantiated once per animator), the parameters with their defaults
// and the clip list. An override controller answers a clip by its original name.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animator;
struct AnimatorStateInfo;

// The one name hash of animators: 32-bit FNV-1a over the name's bytes, read as a signed int.
int AnimatorStringToHash(std::string_view name);

class AnimationClip {
  public:
    AnimationClip() = default;
    AnimationClip(std::string name, float length) : name(std::move(name)), length(length) {}
    std::string name;
    float length = 1;
};

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
    std::string name;
    int nameHash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

// Called by the animator update with the state's record and the layer index.
class StateMachineBehaviour {
  public:
    virtual ~StateMachineBehaviour() = default;
    // The per-animator instance made from a template.
    virtual std::unique_ptr<StateMachineBehaviour> Clone() const = 0;
    virtual void OnStateEnter(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
    virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
    virtual void OnStateExit(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
};

// Clone through the copy constructor.
template <class Derived> class StateMachineBehaviourOf : public StateMachineBehaviour {
  public:
    std::unique_ptr<StateMachineBehaviour> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

struct AnimatorStateData {
    std::string name;
    std::string tag;
    float length = 1; // seconds of one loop
    float speed = 1;
    bool loop = true;
    std::vector<std::shared_ptr<const StateMachineBehaviour>> behaviours;
};

struct AnimatorLayerData {
    std::string name = "Base Layer";
    float defaultWeight = 1;
    int defaultState = 0;
    std::vector<AnimatorStateData> states;
};

class RuntimeAnimatorController {
  public:
    virtual ~RuntimeAnimatorController() = default;
    std::string name;
    // The controller whose layers and parameters the animator runs.
    virtual const class AnimatorController* runtime() const = 0;
    virtual std::vector<std::shared_ptr<AnimationClip>> animationClips() const = 0;
};

class AnimatorController : public RuntimeAnimatorController {
  public:
    std::vector<AnimatorLayerData> layers;
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<std::shared_ptr<AnimationClip>> clips;

    // Code-built controllers: fills the hash from the name.
    AnimatorControllerParameter& AddParameter(std::string name, AnimatorControllerParameterType type);
    AnimatorLayerData& AddLayer(std::string name);
    AnimatorStateData& AddState(int layer, std::string name, float length = 1, bool loop = true);

    const AnimatorController* runtime() const override { return this; }
    std::vector<std::shared_ptr<AnimationClip>> animationClips() const override { return clips; }
};

class AnimatorOverrideController : public RuntimeAnimatorController {
  public:
    std::shared_ptr<RuntimeAnimatorController> runtimeAnimatorController;
    // Original clip name -> replacement.
    std::map<std::string, std::shared_ptr<AnimationClip>, std::less<>> overrides;

    // The replacement of the named original clip, else the original, else null.
    std::shared_ptr<AnimationClip> operator[](std::string_view originalName) const;

    const AnimatorController* runtime() const override {
        return runtimeAnimatorController ? runtimeAnimatorController->runtime() : nullptr;
    }
    std::vector<std::shared_ptr<AnimationClip>> animationClips() const override;
};

} // namespace engine
