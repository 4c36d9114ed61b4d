/*
 * Declares a template for binds that copy a value straight to a widget, three classes built on it,
 * and a slider bind that keeps tween state between frames. In the template, BindVariables obtains
 * the variable by VariableName and Apply passes widget and variable to ApplyTo, so a derived class
 * describes only what differs.
 */
#pragma once
// Value binds that hand one variable's value to one component of their own object: a picture
// URL, an attached template, a dropdown's selection and a slider's position (optionally
// tweened toward each changed value; an initialised value jumps).
#include <string>

#include "assets/LoadRawImageURL.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "ui/GameObjectAttach.h"
#include "ui/UIVariableBind.h"
#include "ui/VariableNameAttribute.h"

namespace Kalvora {

// The common shape: one name, one widget found when first needed, one apply step.
template <class W> class UIVariableBindOne : public UIVariableBind {
  protected:
    void BindVariables() override;
    void UnbindVariables() override;
    // Read while binding, so a name changed later has no effect until the next bind. It returns a
    // reference, so the string must outlive the call; the classes below return a member.
    virtual const std::string& VariableName() const = 0;
    virtual Logger& ClassLogger() const = 0;
    // Called once on binding and again for each notification, so it must tolerate being given the
    // same value repeatedly.
    virtual void ApplyTo(W& widget, const UIVariable& variable) = 0;
    void Apply();
    engine::Ref<W> widget_;
    // Null while unbound and also when the name gave no variable.
    std::shared_ptr<UIVariable> variable_;
};

class UIVariableBindRawImageURL : public UIVariableBindOne<LoadRawImageURL> {
  public:
    static void DeclareFields(engine::FieldList<UIVariableBindRawImageURL>& f);
    std::string urlBind;
    static inline const VariableNameAttribute kUrlBindTypes{UIVariableType::String};

  protected:
    const std::string& VariableName() const override { return urlBind; }
    Logger& ClassLogger() const override;
    void ApplyTo(LoadRawImageURL& widget, const UIVariable& variable) override;
};

class UIVariableBindAttach : public UIVariableBindOne<GameObjectAttach> {
  public:
    static void DeclareFields(engine::FieldList<UIVariableBindAttach>& f);
    std::string assetBind;
    static inline const VariableNameAttribute kAssetBindTypes{UIVariableType::Asset};

  protected:
    const std::string& VariableName() const override { return assetBind; }
    Logger& ClassLogger() const override;
    void ApplyTo(GameObjectAttach& widget, const UIVariable& variable) override;
};

class UIVariableBindDrapdown : public UIVariableBindOne<engine::Dropdown> {
  public:
    void Awake() override;
    static void DeclareFields(engine::FieldList<UIVariableBindDrapdown>& f);
    std::string valueBind;
    static inline const VariableNameAttribute kValueBindTypes{UIVariableType::Integer};

  protected:
    const std::string& VariableName() const override { return valueBind; }
    Logger& ClassLogger() const override;
    void ApplyTo(engine::Dropdown& widget, const UIVariable& variable) override;
};

class UIVariableBindSlider : public UIVariableBind {
  public:
    // The two one-way modes reach a target on the wrong side by running to the end of the range
    // and wrapping round.
    enum class TweenType : int32_t { IncreaseOnly = 0, DecreaseOnly = 1, DoubleWay = 2 };

    float TweenSpeed() const { return tweenSpeed; }
    // A running tween uses the new speed from its next Update. Zero halts it midway with
    // IsTweening still true, and a positive speed lets it continue.
    void SetTweenSpeed(float value) { tweenSpeed = value; }
    // Can stay true after the slider has arrived, because Update clears the flag only in a step
    // longer than the distance left.
    bool IsTweening() const { return tweening_; }

    void Awake() override;
    void Update() override;
    static void DeclareFields(engine::FieldList<UIVariableBindSlider>& f);

    std::string valueBind;
    float tweenSpeed = 0.0f; // slider units per second
    TweenType tweenType = TweenType::IncreaseOnly;
    static inline const VariableNameAttribute kValueBindTypes{UIVariableType::Float};

  protected:
    void BindVariables() override;
    void UnbindVariables() override;

  private:
    void OnInitialized();
    void OnChanged();
    engine::Slider* FetchSlider();
    engine::Ref<engine::Slider> slider_;
    std::shared_ptr<UIVariable> variable_;
    // The latest value received; a change during a tween replaces it and the slider carries on
    // from where it stands.
    float target_ = 0.0f;
    bool tweening_ = false;
};

} // namespace Kalvora
