/*
 * Carries out small material and renderer adjustments for objects in a scene, mostly driven by
 * data listed through DeclareFields. The material components hand their sets to a KalvoraRenderer
 * when the object has one and to the engine renderer otherwise. Renderer groups register
 * themselves in one process-wide list on Awake and leave it in OnDestroy, so those two calls must
 * stay paired. The remaining components push a value or an active state onto the textures or
 * objects they refer to, skipping references that are gone.
 */
#include "render/MaterialUtilities.h"

#include "engine/data/Type.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Transform.h"
#include "engine/text/Format.h"
#include "render/KalvoraRenderer.h"
#include "render/Sky.h"
#include "ui_visuals/UI3DDisplay.h"

KALVORA_TYPE(Kalvora::BatchRenderer, "Kalvora", engine::Behaviour);
KALVORA_TYPE(MaterialSwitcher, "", engine::Behaviour);
KALVORA_TYPE(MipmapControl, "", engine::Behaviour);
KALVORA_TYPE(SceneRenderers, "", engine::Behaviour);
KALVORA_TYPE(LimitSceneEffects, "", engine::Behaviour);
KALVORA_TYPE(OcclusionObject, "", engine::Behaviour);

using Kalvora::KalvoraRenderer;

namespace Kalvora {

void BatchRenderer::DeclareFields(engine::FieldList<BatchRenderer>& f) {
    // copy_ is not declared here because Awake derives it from these two fields.
    f.Add("templateMaterial", &BatchRenderer::templateMaterial)
        .Add("mainTexture", &BatchRenderer::mainTexture);
}

void BatchRenderer::Awake() {
    if (!mainTexture || !templateMaterial) return;
    // The template may be shared by other objects, so the name, texture and flags below go onto a
    // copy and leave the template untouched.
    copy_ = std::make_shared<engine::Material>(*templateMaterial);
    copy_->SetName(engine::Format("{0}:{1}", templateMaterial->name(), mainTexture->ToString()));
    copy_->SetMainTexture(mainTexture);
    copy_->SetHideFlags(engine::HideFlags::HideAndDontSave);
    if (auto* kalvora = GetComponent<KalvoraRenderer>()) {
        // Drawn from the renderer's next pre-render step on.
        kalvora->SetMaterials(std::make_shared<MaterialList>(MaterialList{copy_}));
    } else if (auto* r = GetComponent<engine::Renderer>()) {
        r->SetSharedMaterial(copy_);
    }
}

void BatchRenderer::OnDestroy() {
    // The copy is this component's alone: a renderer still listing it keeps an empty slot.
    DestroyRuntimeMaterial(copy_);
}

} // namespace Kalvora

// ---- MaterialSwitcher ----

void MaterialRecord::DeclareFields(engine::FieldList<MaterialRecord>& f) {
    f.Add("name", &MaterialRecord::name).Add("materials", &MaterialRecord::materials);
}

void MaterialRecord::Active(engine::Renderer& renderer) const {
    if (auto* kalvora = renderer.GetComponent<KalvoraRenderer>())
        kalvora->SetMaterials(std::make_shared<engine::MaterialList>(materials));
    else
        renderer.SetSharedMaterials(materials);
}

void MaterialSwitcher::DeclareFields(engine::FieldList<MaterialSwitcher>& f) {
    f.Add("renderer", &MaterialSwitcher::renderer).Add("materials", &MaterialSwitcher::materials);
}

void MaterialSwitcher::Switch(int index) {
    // With three records, indices 0 to 2 pass, while 3 and -1 return here. The negative test comes
    // before the cast to an unsigned size.
    if (index < 0 || size_t(index) >= materials.size()) return;
    if (engine::Renderer* r = renderer.get()) materials[size_t(index)].Active(*r);
}

void MaterialSwitcher::Switch(const std::string& name) {
    for (const MaterialRecord& record : materials)
        if (record.name == name) {
            if (engine::Renderer* r = renderer.get()) record.Active(*r);
            // The search ends at the first match even when the renderer is gone, so a later record
            // with the same name is never applied.
            return;
        }
}

// ---- MipmapControl ----

void MipmapControl::DeclareFields(engine::FieldList<MipmapControl>& f) {
    f.Add("mipMapBias", &MipmapControl::mipMapBias).Add("textures", &MipmapControl::textures);
}

// The bias is written on the texture itself, so everything that samples the texture sees it. If
// two components list the same texture, the last write wins.
void MipmapControl::SetBias(float bias) {
    for (const auto& texture : textures)
        if (engine::IsAlive(texture.get())) texture->mipMapBias = bias;
}

void MipmapControl::OnEnable() {
    SetBias(mipMapBias);
}

void MipmapControl::OnDisable() {
    SetBias(0.0f);
}

// ---- SceneRenderers ----

SceneRenderers::GroupList& SceneRenderers::Instances() {
    // Built on the first call, so a group can register without depending on the order in which
    // static objects are initialised.
    static GroupList groups;
    return groups;
}

const std::vector<engine::Ref<KalvoraRenderer>>& SceneRenderers::Renderers() {
    if (!collected_) {
        // A separate flag, not an empty list, marks the search as done. A group without renderers
        // is therefore not searched again on each read.
        collected_ = true;
        if (engine::GameObject* go = gameObject())
            for (KalvoraRenderer* r : go->GetComponentsInChildren<KalvoraRenderer>(true))
                renderers_.emplace_back(r);
    }
    return renderers_;
}

void SceneRenderers::Awake() {
    // The node is kept so that OnDestroy can take out exactly this entry.
    node_ = Instances().AddLast(this);
}

void SceneRenderers::OnDestroy() {
    Kalvora::RemoveNode(Instances(), node_);
    node_.reset();
}

// ---- LimitSceneEffects ----

void LimitSceneEffects::DeclareFields(engine::FieldList<LimitSceneEffects>& f) {
    f.Add("effects", &LimitSceneEffects::effects);
}

void LimitSceneEffects::OnTransformParentChanged() {
    if (engine::Application::isPlaying()) CheckEffects();
}

// With no game object, or no display above it, the effects are hidden.
void LimitSceneEffects::CheckEffects() {
    const engine::GameObject* go = gameObject();
    if (go && go->GetComponentInParent<Kalvora::UI3DDisplay>(true))
        ShowEffects();
    else
        SetEffectsActive(false);
}

// Shows the effects without looking at the parents. A later CheckEffects can hide them again.
void LimitSceneEffects::ShowEffects() {
    SetEffectsActive(true);
}

void LimitSceneEffects::SetEffectsActive(bool active) {
    for (const auto& effect : effects)
        if (engine::GameObject* go = effect.get()) go->SetActive(active);
}

// ---- OcclusionObject ----

void OcclusionObject::OcclusionItme::DeclareFields(engine::FieldList<OcclusionItme>& f) {
    f.Add("renderer", &OcclusionItme::renderer).Add("occlusionMaterial", &OcclusionItme::occlusionMaterial);
}

void OcclusionObject::DeclareFields(engine::FieldList<OcclusionObject>& f) {
    f.Add("items", &OcclusionObject::items);
}
