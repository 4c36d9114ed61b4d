#pragma once
// Small components around an animator: a parameter set applied once it is ready, a copier of
// parameters from another animator, keeping parameters and states across a disable, and an
// empty marker.
#include <string>
#include <variant>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/data/Field.h"
#include "engine/scene/Component.h"

namespace Kalvora {

struct AnimatorParameter {
    std::string Name;
    int ID = 0; // the animator hash of Name; the only key used
    engine::AnimatorControllerParameterType ParameterType = engine::AnimatorControllerParameterType::Float;
    bool BooleanValue = false;
    int IntegerValue = 0;
    float FloatValue = 0;
    static void DeclareFields(engine::FieldList<AnimatorParameter>& f);
};

class AnimatorParameterGroup : public engine::Behaviour {
  public:
    engine::Ref<engine::Animator> animator;
    bool activeOnInitialize = true;
    std::vector<AnimatorParameter> parameters;

    void SetParameters();
    engine::Animator* GetAnimator() const { return animator.get(); }

    void Start() override;
    static void DeclareFields(engine::FieldList<AnimatorParameterGroup>& f);
};

class AnimatorSynchronizer : public engine::Behaviour {
  public:
    engine::Animator* Source() const { return source.get(); }
    void SetSource(engine::Animator* animator) { source = animator; }

    void Awake() override;
    void Update() override;
    static void DeclareFields(engine::FieldList<AnimatorSynchronizer>& f);

    engine::Ref<engine::Animator> source;
    std::vector<std::string> booleanParams, integerParams, floatParams;

  private:
    engine::Ref<engine::Animator> animator_;
    std::vector<int> booleanHashes_, integerHashes_, floatHashes_;
};

struct SavedParameter {
    engine::AnimatorControllerParameterType type = engine::AnimatorControllerParameterType::Float;
    int nameHash = 0;
    std::variant<std::monostate, float, int, bool> value; // none for triggers
};

class PreserveAnimatorOnDisable : public engine::Behaviour {
  public:
    void Start() override;
    void OnDisable() override;
    void OnEnable() override;

    const std::vector<SavedParameter>& savedParameters() const { return savedParameters_; }
    const std::vector<int>& savedStates() const { return savedStates_; }

  private:
    engine::Ref<engine::Animator> animator_;
    std::vector<SavedParameter> savedParameters_;
    std::vector<int> savedStates_;
};

class AnimatorOptimizer : public engine::Behaviour {};

} // namespace Kalvora

// Authoring aid: the tool shows the pose of AnimName at AnimTime; the running game does nothing.
class AnimEffectDebuger : public engine::Behaviour {
  public:
    std::string AnimName = "stand";
    float AnimTime = 0;
    engine::Ref<engine::Animator> m_animator;

    // What the authoring tool calls when it draws the scene.
    void ShowPose();
    static void DeclareFields(engine::FieldList<AnimEffectDebuger>& f);
};
