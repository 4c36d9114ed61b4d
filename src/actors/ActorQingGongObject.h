#pragma once
// The description of one leap: a vertical and a horizontal speed curve over leap time, each
// with a flag that turns it on, and the leap's duration (computed on first read). A new one
// has empty curves, both flags off and time 0.
#include "engine/assets/ScriptableObject.h"
#include "engine/data/Field.h"
#include "engine/math/AnimationCurve.h"

class ActorQingGongObject : public engine::ScriptableObject {
  public:
    engine::AnimationCurve verticalCurve;
    engine::AnimationCurve horizonCurve;
    bool enableVerticalCurve = false;
    bool enableHorizonCurve = false;
    float time = 0;

    const engine::AnimationCurve& VerticalCurve() const { return verticalCurve; }
    const engine::AnimationCurve& HorizonCurve() const { return horizonCurve; }
    bool EnableVerticalCurve() const { return enableVerticalCurve; }
    bool EnableHorizonCurve() const { return enableHorizonCurve; }
    // `time` when set, else the last key time of the longer used curve (then stored).
    float Time();

    // An enabled curve with at least one key: a curve without keys cannot be evaluated, so it
    // counts as not enabled.
    bool UsesVertical() const { return enableVerticalCurve && verticalCurve.length() > 0; }
    bool UsesHorizon() const { return enableHorizonCurve && horizonCurve.length() > 0; }

    static void DeclareFields(engine::FieldList<ActorQingGongObject>& f);
};
