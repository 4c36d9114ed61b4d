/*
 * Builds the fan meshes behind the circular image and raw image. Each OnPopulateMesh only works
 * out a texture centre c and a scale k per unit of length; Fan then passes them on with the
 * segment count and fill to FillCircle, which writes the whole mesh. Positions are relative to the
 * pivot, so the pivot itself samples c.
 */
#include "ui_visuals/CircleImage.h"

#include <cmath>
#include <numbers>
#include <string>

#include "core/LogSystem.h"
#include "engine/assets/Sprite.h"
#include "engine/data/Type.h"
#include "engine/scene/Transform.h"
#include "engine/ui/MeshBuilder.h"

KALVORA_TYPE(Kalvora::CircleImage, "Kalvora", engine::Image);
KALVORA_TYPE(Kalvora::CircleRawImage, "Kalvora", engine::RawImage);

namespace Kalvora {

using engine::Vector2;
using engine::Vector3;

namespace {

const LoggerPtr& CircleLog() {
    static const LoggerPtr logger = LogSystem::GetLogger("CircleImage");
    return logger;
}

// Texture scale along one side; a side of 0 maps everything to the centre.
float SideScale(float extent, float side) {
    return side != 0.0f ? extent / side : 0.0f;
}

} // namespace

namespace detail {

void FillCircle(engine::MeshBuilder& builder, const engine::Graphic& graphic, int32_t segmentCount,
                int32_t fillPercent, Vector2 c, Vector2 k) {
    builder.Clear();
    if (segmentCount < 0) return;
    // The cut changes only this local copy; the field keeps its value, so the warning comes back
    // at each rebuild.
    if (segmentCount > kMaxCircleSegments) {
        CircleLog()->LogWarning(graphic.gameObject(), "segmentCount " + std::to_string(segmentCount) +
                                                          " is above " + std::to_string(kMaxCircleSegments) +
                                                          "; drawing " + std::to_string(kMaxCircleSegments));
        segmentCount = kMaxCircleSegments;
    }
    const engine::RectTransform* rt = graphic.rectTransform();
    const float w = rt->rect().width;
    const float r = rt->pivot().x * w;
    const engine::Color32 color = engine::Color32(graphic.color());
    // With 36 segments and fillPercent 50 the step is pi / 36, or 5 degrees, and the 37 passes
    // below sweep 180. For 0 segments the quotient is not finite, but the single pass uses angle 0
    // before the step is added.
    const float step = (float(fillPercent) / 100.0f) * 2.0f * std::numbers::pi_v<float> / float(segmentCount);
    auto vertex = [&](Vector2 p) {
        engine::UIVertex v;
        v.position = Vector3(p.x, p.y, 0.0f);
        v.normal = Vector3(0, 0, 0);
        v.color = color;
        v.uv0 = Vector2(c.x + k.x * p.x, c.y + k.y * p.y);
        v.tangent = engine::Vector4(0, 0, 0, 0);
        return v;
    };
    const engine::UIVertex centre = vertex(Vector2(0, 0));
    engine::UIVertex quad[4] = {centre, centre, centre, centre};
    float angle = 0.0f;
    for (int32_t i = 0; i <= segmentCount; ++i) {
        // Angle 0 is the left edge; growing angles go down, right, then up.
        quad[1] = vertex(Vector2(-std::cos(angle) * r, -std::sin(angle) * r));
        builder.AddQuad(quad);
        // The rim point just reached starts the next slice, so neighbouring slices share an edge.
        quad[0] = quad[1];
        angle += step;
    }
}

} // namespace detail

void CircleImage::OnPopulateMesh(engine::MeshBuilder& builder) {
    const engine::Rect rect = rectTransform()->rect();
    engine::Vector4 uv(0, 0, 0, 0);
    if (engine::Sprite* sprite = activeSprite()) uv = sprite->outerUV();
    // For an outer UV from x 0.25 to 0.75 and a width of 100, c.x is 0.5 and k.x 0.005, so x = -50
    // samples 0.25. Without a sprite every coordinate is 0.
    const Vector2 c((uv.x + uv.z) / 2.0f, (uv.y + uv.w) / 2.0f);
    const Vector2 k(SideScale(uv.z - uv.x, rect.width), SideScale(uv.w - uv.y, rect.height));
    Fan(builder, c, k);
}

void CircleRawImage::OnPopulateMesh(engine::MeshBuilder& builder) {
    const engine::Rect rect = rectTransform()->rect();
    const Vector2 k(SideScale(1.0f, rect.width), SideScale(1.0f, rect.height));
    Fan(builder, Vector2(0.5f, 0.5f), k);
}

} // namespace Kalvora
