/*
 * Groups a scene's mesh renderers for static batching and converts between world positions and
 * minimap coordinates. Batching sorts the renderers under one tagged root by the hero light's
 * culling mask and by shadow receiving, then combines the groups under that root. The minimap part
 * reads its camera in Awake, which fills the origin, half size and aspect that both conversions
 * share, so Awake must run before they give a useful result. The two conversions undo each other
 * on the ground plane; height is not carried through the map.
 */
#include "render/SceneUtilities.h"

#include <cmath>

#include "engine/data/Type.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/StaticBatching.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/support/Console.h"

KALVORA_TYPE(Kalvora::MinimapCamera, "Kalvora", engine::Behaviour);
KALVORA_TYPE(Kalvora::DrawColorBoxColider, "Kalvora", engine::Behaviour);

namespace Kalvora {

void SceneOptimizeMgr::StaticBatch() {
    engine::GameObject* root = engine::GameObject::FindWithTag(kBatchTag);
    if (!root) {
        engine::Console::LogError("没有找到StaticBatching标记，将影响静态合批");
        return;
    }
    // Stays 0 when there is no hero light object, so the layer test below fails for every renderer
    // and they all land in the plain group.
    int lightMask = 0;
    if (engine::GameObject* hero = engine::GameObject::Find(kHeroLightName)) {
        if (auto* light = hero->GetComponent<engine::Light>())
            lightMask = light->cullingMask;
        else
            engine::Console::LogError("没有找到Hero light灯光，将影响静态合批效率!");
    }
    std::vector<engine::GameObject*> receiveShadows, lightEffective, plain;
    for (engine::MeshRenderer* r : root->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        engine::GameObject* go = r->gameObject();
        // The mask holds one bit per layer: a renderer on layer 8 tests 1 << 8 = 256.
        if ((lightMask & (1 << go->layer())) != 0)
            (r->receiveShadows ? receiveShadows : lightEffective).push_back(go);
        else
            plain.push_back(go);
    }
    engine::StaticBatchingUtility::Combine(receiveShadows, root);
    engine::StaticBatchingUtility::Combine(lightEffective, root);
    engine::StaticBatchingUtility::Combine(plain, root);
}

void MinimapCamera::AddRequired(engine::GameObject& go) {
    if (!go.GetComponent<engine::Camera>()) go.AddComponent<engine::Camera>();
}

void MinimapCamera::DeclareFields(engine::FieldList<MinimapCamera>& f) {
    f.Add("mapTextureWidth", &MinimapCamera::mapTextureWidth)
        .Add("mapTextureHeight", &MinimapCamera::mapTextureHeight)
        .Add("snapEulerAnglesY", &MinimapCamera::snapEulerAnglesY);
}

void MinimapCamera::Awake() {
    engine::Assert(instance_ == nullptr, "MinimapCamera: another instance exists");
    instance_ = this;
    auto* camera = GetComponent<engine::Camera>();
    minimapCamera = engine::Ref<engine::Camera>(camera);
    engine::Assert(camera != nullptr, "MinimapCamera: no camera");
    if (!camera) return;
    engine::Assert(camera->orthographic, "MinimapCamera: the camera is not orthographic");
    camera->SetEnabled(false); // never rendered
    halfSize = camera->orthographicSize;
    // Divided as double because integer division would turn 256 / 512 into 0 instead of 0.5. A
    // zero width gives infinity or NaN, which Degenerate catches.
    aspect = static_cast<float>(static_cast<double>(mapTextureHeight) / mapTextureWidth);
    const engine::Vector3 at = transform()->position();
    mapOrigin = engine::Vector2(at.x - halfSize, at.z - halfSize);
    // An authored turn wins; 0 counts as unset and takes the camera's own yaw, in play mode only.
    if (engine::Application::isPlaying() && snapEulerAnglesY == 0)
        snapEulerAnglesY = transform()->eulerAngles().y;
}

void MinimapCamera::OnDestroy() {
    // Only this component: a replaced first instance leaves the live second one in place.
    if (instance_ == this) instance_ = nullptr;
}

bool MinimapCamera::Degenerate() {
    if (halfSize != 0 && aspect != 0 && std::isfinite(aspect)) return false;
    if (!reportedDegenerate_) {
        reportedDegenerate_ = true;
        engine::Console::LogError("MinimapCamera: the map has no size (halfSize or texture width is 0)",
                                  this);
    }
    return true;
}

engine::Vector2 MinimapCamera::TransformWorldToUV(const engine::Vector3& p) {
    if (Degenerate()) return {};
    // Centres the map on 0 first, so the rotation turns about its middle: with origin 50 and
    // halfSize 50, x = 125 gives 75 / 100 - 0.5 = 0.25. Aspect is applied after the turn, so the
    // inverse divides by it before turning back.
    engine::Vector3 v((p.x - mapOrigin.x) / (2 * halfSize) - 0.5f, p.y,
                      (p.z - mapOrigin.y) / (2 * halfSize) - 0.5f);
    v = engine::Quaternion::Euler(0, -snapEulerAnglesY, 0) * v;
    return {v.x * aspect, v.z};
}

engine::Vector3 MinimapCamera::TransformUVToWorld(const engine::Vector2& uv) {
    if (Degenerate()) return {};
    engine::Vector3 v(uv.x / aspect, 0, uv.y);
    v = engine::Quaternion::Euler(0, snapEulerAnglesY, 0) * v;
    // Undoes the centring: 0.25 gives 0.75 * 100 + 50 = 125.
    return {(v.x + 0.5f) * 2 * halfSize + mapOrigin.x, v.y, (v.z + 0.5f) * 2 * halfSize + mapOrigin.y};
}

void DrawColorBoxColider::DeclareFields(engine::FieldList<DrawColorBoxColider>& f) {
    f.Add("_layer", &DrawColorBoxColider::_layer).Add("Color", &DrawColorBoxColider::Color);
}

void DrawColorBoxColider::Awake() {
    engine::Object::Destroy(this);
}

} // namespace Kalvora
