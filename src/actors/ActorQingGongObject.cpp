/*
 * Works out how long a leap lasts from its curves and declares its data fields.
 */
#include "actors/ActorQingGongObject.h"

#include <algorithm>

#include "engine/data/Type.h"

KALVORA_TYPE(ActorQingGongObject, "", engine::ScriptableObject);

float ActorQingGongObject::Time() {
    // A stored duration wins, so later curve edits do not change it. Curves ending at 0.8 and 1.2
    // give 1.2; with neither in use it stays 0.
    if (time != 0) return time;
    const float h = UsesHorizon() ? horizonCurve.keys().back().time : 0.0f;
    time = UsesVertical() ? std::max(h, verticalCurve.keys().back().time) : std::max(h, 0.0f);
    return time;
}

void ActorQingGongObject::DeclareFields(engine::FieldList<ActorQingGongObject>& f) {
    f.Add("verticalCurve", &ActorQingGongObject::verticalCurve)
        .Add("horizonCurve", &ActorQingGongObject::horizonCurve)
        .Add("enableVerticalCurve", &ActorQingGongObject::enableVerticalCurve)
        .Add("enableHorizonCurve", &ActorQingGongObject::enableHorizonCurve)
        .Add("time", &ActorQingGongObject::time);
}
