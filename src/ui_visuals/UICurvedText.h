#pragma once
// Bending a label out of its straight line.
//
// UICurvedText (stream): y += curve(frequency * (phase + (x - left) / width)) * strength over the
// text's extent (TextArea) or the rectangle (FullRect); t outside the keys follows the curve's
// wrap modes. A degenerate width leaves the vertices where they are (no curve offset).
//
// UICylinderText (in place): wraps the graphic around a vertical cylinder: with a = x / radius,
// x = radius * sin(a) and z = -radius * cos(a). A zero (or non-finite) radius leaves the
// vertices unchanged.
#include "engine/data/Field.h"
#include "engine/math/AnimationCurve.h"
#include "ui_visuals/UIMeshEffect.h"

namespace Kalvora {

class UICurvedText : public UIStreamMeshEffect {
  public:
    enum class CurveModeEnum : int32_t { TextArea = 0, FullRect = 1 };

    CurveModeEnum CurveMode() const { return curveMode; }
    void SetCurveMode(CurveModeEnum v) { SetAndDirty(curveMode, v); }
    float Strength() const { return strength; }
    void SetStrength(float v) { SetAndDirty(strength, v); }
    float Frequency() const { return frequency; }
    void SetFrequency(float v) { SetAndDirty(frequency, v); }
    float Phase() const { return phase; }
    void SetPhase(float v) { SetAndDirty(phase, v); }

    UIVertexList* ModifyVertices(UIVertexList& list) override;

    static void DeclareFields(engine::FieldList<UICurvedText>& f);

    CurveModeEnum curveMode = CurveModeEnum::TextArea;
    // An arch from 0 through 0.5 at t = 0.5 back to 0.
    engine::AnimationCurve curve{{engine::Keyframe(0, 0, 0, 2), engine::Keyframe(1, 0, -2, 0)}};
    float strength = 1;
    float frequency = 1;
    float phase = 0;
};

class UICylinderText : public engine::BaseMeshEffect {
  public:
    using engine::BaseMeshEffect::ModifyMesh;
    void ModifyMesh(engine::MeshBuilder& mesh) override;

    static void DeclareFields(engine::FieldList<UICylinderText>& f);

    float radius = 220;
};

} // namespace Kalvora
