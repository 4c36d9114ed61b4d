/*
 * Base fixture and builders for tests that step the world and then read back what the cameras
 * drew. Setup registers the shader keywords and empties the static CameraPass records; a test
 * builds cameras and renderers, steps, and looks the results up in those records. They are emptied
 * again at teardown, so draws do not carry over into another test.
 */
#pragma once
// A world with the keyword names registered, two cameras helpers and renderer builders.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraPass.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "render/KalvoraRenderer.h"
#include "support/FrameworkFixture.h"

namespace kalvora::test {

class RenderFixture : public FrameworkFixture {
  protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        ShaderKeywordExtensions::Initialize();
        engine::CameraPass::ClearRecords();
    }
    void TearDown() override {
        // The records refer to cameras and renderers, so they are emptied before the base fixture
        // is torn down.
        engine::CameraPass::ClearRecords();
        FrameworkFixture::TearDown();
    }
    // A camera at `position` looking along +z (or -z when `back`).
    static engine::Camera* MakeCamera(const std::string& name, engine::Vector3 position = {},
                                      bool back = false) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(position);
        if (back) go->transform()->SetRotation(engine::Quaternion::Euler(0, 180, 0));
        return go->AddComponent<engine::Camera>();
    }
    static std::shared_ptr<engine::Material> NewMaterial(const std::string& name) {
        auto m = std::make_shared<engine::Material>();
        m->SetName(name);
        return m;
    }
    // Without a list `materials` stays null, which is the case where the pre-render step leaves
    // the engine renderer's own materials and property block alone.
    static Kalvora::KalvoraRenderer*
    MakeRenderer(const std::string& name, std::shared_ptr<Kalvora::MaterialList> materials = nullptr) {
        auto* go = engine::GameObject::Create(name);
        auto* r = go->AddComponent<Kalvora::KalvoraRenderer>();
        r->materials = std::move(materials);
        return r;
    }
    // Gives the renderer's object a unit mesh at `position`, so the engine culls it by frustum.
    static void PlaceMesh(Kalvora::KalvoraRenderer* r, const engine::Vector3& position) {
        r->transform()->SetPosition(position);
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->SetBounds(engine::Bounds({}, {1, 1, 1}));
        r->gameObject()->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
    }
    // Collects names from all records held for this camera, in draw order, so an object found in
    // two records is listed twice.
    static std::vector<std::string> Drawn(const engine::Camera* camera) {
        std::vector<std::string> names;
        for (const auto& rec : engine::CameraPass::renders())
            if (rec.camera.get() == camera)
                for (const auto& d : rec.renderers)
                    names.push_back(d->gameObject()->name());
        return names;
    }
};

} // namespace kalvora::test
