/*
 * Draws sky meshes directly every frame with a material made at run time. OnEnable takes the mesh
 * from SkyDome's filter, makes the material once shader and texture are both set, and has the
 * subclass fill it through UpdateMaterial; Update draws only while mesh and material exist.
 * OnDisable and OnDestroy drop the material, and OnValidate replaces it when shader or texture has
 * changed. Cloud refills its material each frame, BackgroundDome only by way of OnEnable.
 */
#include "render/Dome.h"

#include "engine/data/Type.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/CameraPass.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "render/Sky.h"

KALVORA_TYPE(Kalvora::Cloud, "Kalvora", engine::Behaviour);
KALVORA_TYPE(Kalvora::BackgroundDome, "Kalvora", engine::Behaviour);

namespace Kalvora {

using namespace engine;

namespace {
struct CloudIds {
    int tiling = Shader::PropertyToID("_TexTiling"), saturation = Shader::PropertyToID("_AlphaSaturation"),
        rotate = Shader::PropertyToID("_RotateSpeed"), skyColor = Shader::PropertyToID("_SkyColor"),
        lightColor = Shader::PropertyToID("_LightColor"), lightStep = Shader::PropertyToID("_LightStep"),
        lightStrength = Shader::PropertyToID("_LightStrength"), lightDir = Shader::PropertyToID("_LightDir"),
        mainTex = Shader::PropertyToID("_MainTex"), mainTexST = Shader::PropertyToID("_MainTex_ST");
};
const CloudIds& Ids() {
    // Built on the first call, so the property names are looked up once.
    static const CloudIds ids;
    return ids;
}
} // namespace

void DomeBase::TakeMesh() {
    // Taken once: while _mesh is set, a different SkyDome or filter mesh goes unnoticed.
    if (_mesh) return;
    GameObject* dome = SkyDome.get();
    auto* filter = dome ? dome->GetComponent<MeshFilter>() : nullptr;
    // _mesh stays null then, and the next OnEnable tries again.
    if (!filter || !filter->sharedMesh) return;
    _mesh = filter->sharedMesh;
    // On the shared mesh, so every user of it is never culled either.
    _mesh->SetBounds(Bounds(Vector3(), Vector3(kDomeBoundsSize, kDomeBoundsSize, kDomeBoundsSize)));
}

void DomeBase::MakeMaterial() {
    _material = New<Material>(AuthoredShader());
    _material->SetHideFlags(HideFlags::DontSave);
    _material->SetTexture(Ids().mainTex, AuthoredTexture());
}

void DomeBase::OnEnable() {
    TakeMesh();
    if (!_material) {
        // UpdateMaterial dereferences _material, so it must not be reached without one.
        if (!AuthoredShader() || !AuthoredTexture()) return;
        MakeMaterial();
    }
    UpdateMaterial();
}

void DomeBase::OnDisable() {
    DestroyRuntimeMaterial(_material);
}

void DomeBase::OnDestroy() {
    DestroyRuntimeMaterial(_material);
}

void DomeBase::OnValidate() {
    // OnEnable is called by hand below; without this test a disabled component would gain a
    // material while switched off.
    if (!isActiveAndEnabled()) return;
    // OnEnable makes a material only when there is none, so an outdated one has to go first.
    if (_material &&
        (_material->shader() != AuthoredShader() || _material->mainTexture() != AuthoredTexture()))
        DestroyRuntimeMaterial(_material);
    OnEnable();
}

void DomeBase::Draw() {
    // The identity matrix draws the mesh at the world origin in its own size, whatever the
    // transform of this object or of SkyDome.
    Graphics::DrawMesh(_mesh, Matrix4x4::identity, _material.get(), 0, nullptr, 0, nullptr, false, false);
}

void Cloud::UpdateMaterial() {
    const CloudIds& id = Ids();
    Material& m = *_material;
    m.SetInt(id.tiling, CloudTextureTiling);
    m.SetFloat(id.saturation, AlphaSaturation);
    m.SetFloat(id.rotate, RotateSpeed);
    m.SetColor(id.skyColor, SkyColor);
    if (EnableLightColor) {
        m.EnableKeyword("LIGHT_COLOR");
        m.SetColor(id.lightColor, LightColor);
        m.SetFloat(id.lightStep, LightStep);
        m.SetFloat(id.lightStrength, LightStrength);
        // Without a light the material keeps the last direction written.
        if (Transform* light = LightTransform.get()) {
            const Vector3 d = light->forward();
            // Negated to point back against the light's forward: a light facing (0, -1, 0) gives
            // (0, 1, 0, 0).
            m.SetVector(id.lightDir, Vector4(-d.x, -d.y, -d.z, 0));
        }
    } else {
        // A keyword persists on the material, so it has to be cleared explicitly once
        // EnableLightColor is off.
        m.DisableKeyword("LIGHT_COLOR");
    }
}

void Cloud::Update() {
    if (!_mesh || !_material) return;
    // Written every frame, so changed fields and a turning light show at once.
    UpdateMaterial();
    Draw();
}

void Cloud::DeclareFields(FieldList<Cloud>& f) {
    f.Add("CloudTextureTiling", &Cloud::CloudTextureTiling)
        .Add("AlphaSaturation", &Cloud::AlphaSaturation)
        .Add("RotateSpeed", &Cloud::RotateSpeed)
        .Add("SkyColor", &Cloud::SkyColor)
        .Add("EnableLightColor", &Cloud::EnableLightColor)
        .Add("LightColor", &Cloud::LightColor)
        .Add("LightStep", &Cloud::LightStep)
        .Add("LightStrength", &Cloud::LightStrength)
        .Add("LightTransform", &Cloud::LightTransform);
}

void BackgroundDome::UpdateMaterial() {
    _material->SetTexture(Ids().mainTex, texture);
    _material->SetVector(Ids().mainTexST, MainTexST);
}

void BackgroundDome::Update() {
    if (!_mesh || !_material) return;
    // A MainTexST changed while enabled shows only after UpdateMaterial runs again, through
    // OnValidate or a fresh OnEnable.
    Draw();
}

void BackgroundDome::DeclareFields(FieldList<BackgroundDome>& f) {
    f.Add("MainTexST", &BackgroundDome::MainTexST);
}

} // namespace Kalvora
