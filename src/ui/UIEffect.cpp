/*
 * Fits renderers below a UI object into the UI's sorting and clipping, and draws camera images
 * through a material. Awake records the renderers with their own orders and the particle systems,
 * and Start joins an ordering group. SetOverrideOrder then works from the recorded orders, and
 * SetClipRect from a material list that it fills on first use and OnDestroy empties.
 * UICameraPostEffect is separate: it builds its material when enabled and uses it for each image.
 */
#include "ui/UIEffect.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/data/Type.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/MeshBuilder.h"

KALVORA_TYPE(UIEffect, "", engine::MaskableGraphic);
KALVORA_TYPE(UICameraPostEffect, "", engine::Behaviour);

using engine::Vector3;

namespace {
// One renderer's order; a, n and the bounds in 64 bits so that orders near the 32-bit limits
// do not overflow.
int32_t RendererOrder(int64_t order, int64_t a, int64_t n, int64_t interval) {
    // The bounds come from the decade of the order: order 23 with interval 10 gives top 29 and
    // floor 21.
    const int64_t r = order % 10;
    const int64_t top = order - r - 1 + interval;
    const int64_t floor = order - r + 1;
    // The recorded order a is an offset, and from the interval upwards it counts as interval - 1:
    // on order 20, a = 3 gives 23 and a = 15 gives 29.
    int64_t b = a < interval ? order + a : order + interval - 1;
    b = std::min(b, top);
    // Those that reach the top are moved down by the distance between a and n. With order 20 and n
    // = 4, a = 9 gives 29 - 5 = 24, while a = 15 gives 18, which is lifted to the floor of 21.
    if (a >= 1 && b == top) b = std::clamp(top - std::abs(n - a), floor, top);
    return SaturatedOrder(b);
}
} // namespace

void UIEffect::DeclareFields(engine::FieldList<UIEffect>& f) {
    f.Add("IsIgnoreTimeScale", &UIEffect::IsIgnoreTimeScale);
}

void UIEffect::Awake() {
    MaskableGraphic::Awake();
    if (engine::Application::isPlaying()) ResetRootCanvas();
    // Read before Start joins a group, because an override replaces the renderer's order.
    // SetOverrideOrder counts from these values each time, so repeated calls do not add up.
    for (auto* r : gameObject()->GetComponentsInChildren<engine::Renderer>(true))
        renderDic_.emplace_back(r, r->sortingOrder());
    for (auto* p : gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true))
        particleSystems_.emplace_back(p);
}

void UIEffect::Start() {
    MaskableGraphic::Start();
    // Relies on Awake having looked for the root: an effect with no CanvasScaler found joins no
    // group.
    if (engine::Application::isPlaying() && rootCanvasTransform_.get())
        groupCanvas_ = OverrideOrderGroupMgr::Instance().AddToGroup(this);
}

void UIEffect::Update() {
    if (!IsIgnoreTimeScale || particleSystems_.empty()) return;
    const float now = engine::Time::realtimeSinceStartup();
    deltaTime_ = now - timeAtLastFrame_;
    // Updated before the time scale is checked, so that when time stops the first manual step
    // covers one frame and not all the time played before.
    timeAtLastFrame_ = now;
    if (std::abs(engine::Time::timeScale()) >= kStoppedTimeScale) return;
    for (auto& ref : particleSystems_) {
        if (auto* p = ref.get()) {
            p->Simulate(deltaTime_, false, false, true);
            p->Play(true);
        }
    }
}

void UIEffect::OnTransformParentChanged() {
    MaskableGraphic::OnTransformParentChanged();
    if (!engine::Application::isPlaying()) return;
    // The root is found anew before the group is marked, so clipping uses the new parent's canvas.
    ResetRootCanvas();
    OverrideOrderGroupMgr::Instance().SetGroupCanvasDirty(groupCanvas_.get());
}

void UIEffect::OnDestroy() {
    MaskableGraphic::OnDestroy();
    if (!engine::Application::isPlaying()) return;
    OverrideOrderGroupMgr::Instance().RemoveFromGroup(groupCanvas_.get(), this);
    // A renderer that went first has destroyed its copies already: destroying one again is a
    // no-op of the engine.
    for (auto& m : materialList_)
        engine::Object::Destroy(m.get());
    materialList_.clear();
}

void UIEffect::OnPopulateMesh(engine::MeshBuilder& builder) {
    builder.Clear();
}

void UIEffect::ResetRootCanvas() {
    auto* scaler = gameObject()->GetComponentInParent<engine::CanvasScaler>();
    // With a null root, SetClipRect does nothing.
    rootCanvasTransform_ = scaler ? scaler->transform() : nullptr;
}

void UIEffect::ResetMaterial() {
    // SetClipRect fills the list only while it is empty, so materials given to a renderer later
    // are not clipped until this is called again.
    materialList_.clear();
    for (auto* r : gameObject()->GetComponentsInChildren<engine::Renderer>(false))
        for (const auto& m : r->materials())
            if (m) materialList_.push_back(m);
}

void UIEffect::SetOverrideOrder(int32_t order) {
    // Counts the renderers recorded in Awake, including those destroyed since, so losing one does
    // not shift the others.
    const auto n = static_cast<int64_t>(renderDic_.size());
    for (auto& [ref, a] : renderDic_)
        if (auto* r = ref.get()) r->SetSortingOrder(RendererOrder(order, a, n, groupCanvasOrderInterval_));
}

void UIEffect::SetClipRect(const engine::Rect& clipRect, bool validRect) {
    auto* root = rootCanvasTransform_.get();
    if (!root) return;
    MaskableGraphic::SetClipRect(clipRect, validRect);
    if (!validRect) {
        if (auto* own = material()) own->DisableKeyword(kClipKeyword);
        return;
    }
    if (materialList_.empty()) ResetMaterial();
    // Two opposite corners are enough for the shader's rectangle. With a root at the origin scaled
    // by 0.01, x -100, y -50, width 200 and height 100 become (-1, -0.5, 1, 0.5).
    const Vector3 lo = root->TransformPoint(Vector3(clipRect.x, clipRect.y, 0));
    const Vector3 hi =
        root->TransformPoint(Vector3(clipRect.x + clipRect.width, clipRect.y + clipRect.height, 0));
    const engine::Vector4 rect(lo.x, lo.y, hi.x, hi.y);
    for (auto& m : materialList_) {
        // The shared pointer keeps the memory but not the engine object, which may be destroyed
        // already.
        if (!engine::IsAlive(m.get())) continue;
        m->EnableKeyword(kClipKeyword);
        m->EnableKeyword(kWorldPosKeyword);
        m->SetVector(kClipRectProperty, rect);
    }
}

void UICameraPostEffect::DeclareFields(engine::FieldList<UICameraPostEffect>& f) {
    f.Add("shader", &UICameraPostEffect::shader);
}

void UICameraPostEffect::OnEnable() {
    Rebuild();
}

void UICameraPostEffect::Rebuild() {
    auto* camera = gameObject()->GetComponent<engine::Camera>();
    const engine::Color background = camera ? camera->backgroundColor : engine::Color();
    if (material_) {
        if (engine::Application::isPlaying())
            engine::Object::Destroy(material_.get());
        else
            engine::Object::DestroyImmediate(material_.get());
        retired_ = std::move(material_); // kept in memory until its destroy at the frame's end
    }
    // The move above left material_ null, so without a shader material() returns null and the
    // images are blitted with no material.
    if (!shader) return;
    material_ = std::make_shared<engine::Material>(shader);
    material_->SetHideFlags(engine::HideFlags::DontSave);
    material_->SetColor(kCameraColorProperty, background);
}

void UICameraPostEffect::OnRenderImage(const engine::RenderImage& source,
                                       const engine::RenderImage& destination) {
    engine::ImageHooks::Blit(source, destination, material_.get());
}
