/*
 * Sets up the scene that blob-shadow tests share and gives them static helpers to add floors and
 * shadows to it. SetUp leaves a tagged main camera in place, and TearDown empties the shadow mesh
 * and footprint registries before the base fixture ends. A shadow and its mesh are tied by the
 * material: the one given to MakeShadow is the one to pass to MeshOf.
 */
#pragma once
// A world with a main camera looking along +z from (0, 5, -20), ground colliders and blob
// shadows; real-time shadows are off unless a test switches them on.
#include <memory>
#include <string>

#include "RenderTestSupport.h"
#include "engine/physics/Collider.h"
#include "engine/render/RenderSettings.h"
#include "render/Footprint.h"
#include "render/SimpleShadow.h"

namespace kalvora::test {

class ShadowFixture : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // The reset must come before SetRealtimeShadows, or it would undo that setting.
        engine::QualitySettings::ResetForTest();
        SetRealtimeShadows(false);
        camera = MakeCamera("Main Camera", {0, 5, -20});
        camera->gameObject()->SetTag(engine::Camera::kMainCameraTag);
    }
    void TearDown() override {
        Kalvora::ShadowMeshRegistry::ResetForTest();
        Kalvora::FootprintManager::ResetForTest();
        engine::QualitySettings::ResetForTest();
        RenderFixture::TearDown();
    }
    static void SetRealtimeShadows(bool on) {
        engine::QualitySettings::Set(&engine::QualityValues::shadows,
                                     int(on ? engine::ShadowQuality::All : engine::ShadowQuality::Disable),
                                     "shadows");
    }
    // A flat box whose top lies at `top`, `half` wide each way around (x, z).
    static engine::BoxCollider* Floor(float top, float half = 50, float x = 0, float z = 0, int layer = 0) {
        auto* go = engine::GameObject::Create("floor");
        go->SetLayer(layer);
        // The box is one unit high, so its centre goes half a unit under `top`: top 2 gives a
        // centre at y 1.5.
        go->transform()->SetPosition({x, top - 0.5f, z});
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = {2 * half, 1, 2 * half};
        return box;
    }
    static Kalvora::SimpleShadow* MakeShadow(const std::string& name, engine::Vector3 position,
                                             const std::shared_ptr<engine::Material>& material,
                                             bool checkRealtime = false) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(position);
        auto* s = go->AddComponent<Kalvora::SimpleShadow>();
        s->checkRealtimeShadow = checkRealtime;
        s->SetShadowMaterial(material);
        return s;
    }
    static Kalvora::SimpleShadowMesh* MeshOf(const std::shared_ptr<engine::Material>& material) {
        // The material is dereferenced for the lookup, so it must not be null.
        return Kalvora::ShadowMeshRegistry::Instance().Find(*material);
    }
    engine::Camera* camera = nullptr;
};

} // namespace kalvora::test
