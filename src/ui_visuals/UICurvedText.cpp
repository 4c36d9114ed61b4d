/*
 * Bends a graphic by moving the vertices it already has, never adding or removing one. The curve
 * effect shifts y in the vertex list it is given; the cylinder effect reads and writes the mesh
 * builder itself.
 */
#include "ui_visuals/UICurvedText.h"

#include <cmath>

#include "engine/data/Type.h"

KALVORA_TYPE(Kalvora::UICurvedText, "Kalvora", engine::BaseMeshEffect);
KALVORA_TYPE(Kalvora::UICylinderText, "Kalvora", engine::BaseMeshEffect);

namespace Kalvora {

UIVertexList* UICurvedText::ModifyVertices(UIVertexList& list) {
    const UIEffectArea area = FindArea(curveMode == CurveModeEnum::FullRect, list);
    if (!UsableExtent(area.width)) return &list;
    const float left = area.topLeft.x;
    for (auto& v : list) {
        // With left = -50, width = 100, frequency 2 and phase 0.25, x = 0 gives t = 2 * (0.25 +
        // 0.5) = 1.5.
        const float t = frequency * (phase + (v.position.x - left) / area.width);
        v.position.y += curve.Evaluate(t) * strength;
    }
    return &list;
}

void UICurvedText::DeclareFields(engine::FieldList<UICurvedText>& f) {
    f.Add("curveMode", &UICurvedText::curveMode)
        .Add("curve", &UICurvedText::curve)
        .Add("strength", &UICurvedText::strength)
        .Add("frequency", &UICurvedText::frequency)
        .Add("phase", &UICurvedText::phase);
}

void UICylinderText::ModifyMesh(engine::MeshBuilder& mesh) {
    if (!IsActive() || mesh.VertexCount() < 1) return;
    if (!UsableExtent(radius)) return;
    engine::UIVertex v;
    for (int i = 0; i < mesh.VertexCount(); ++i) {
        mesh.GetVertex(i, v);
        // Taken before x is overwritten, since z and x both need it: x = 220 at radius 220 gives a
        // = 1.
        const float a = v.position.x / radius;
        v.position.z = -radius * std::cos(a);
        v.position.x = radius * std::sin(a);
        mesh.SetVertex(i, v);
    }
}

void UICylinderText::DeclareFields(engine::FieldList<UICylinderText>& f) {
    f.Add("radius", &UICylinderText::radius);
}

} // namespace Kalvora
