#pragma once
// The far background drawn around every camera from a dome mesh taken from a scene object:
// Cloud with a cloud material refreshed every frame, BackgroundDome with a plain textured
// material. Both make their material at run time (never saved) and destroy it when disabled.
#include <memory>

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneQueries.h"

namespace Kalvora {

// The dome mesh's bounds: a box this wide on every axis around the origin, never culled.
inline constexpr float kDomeBoundsSize = 2000000000.0f;

// What the two dome components share: the dome mesh, the material and the per-frame draw.
class DomeBase : public engine::Behaviour, public engine::IValueChangeHandler {
  public:
    engine::Ref<engine::GameObject> SkyDome;

    const std::shared_ptr<engine::Mesh>& mesh() const { return _mesh; }
    const std::shared_ptr<engine::Material>& material() const { return _material; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnValidate() override;

  protected:
    virtual const std::shared_ptr<engine::Shader>& AuthoredShader() const = 0;
    virtual const std::shared_ptr<engine::Texture>& AuthoredTexture() const = 0;
    virtual void UpdateMaterial() = 0;
    virtual void MakeMaterial();
    void Draw();

    std::shared_ptr<engine::Mesh> _mesh;
    std::shared_ptr<engine::Material> _material;

  private:
    void TakeMesh();
};

class Cloud : public DomeBase {
  public:
    std::shared_ptr<engine::Shader> CloudShader;
    std::shared_ptr<engine::Texture> CloudTexture;
    int CloudTextureTiling = 1;
    float AlphaSaturation = 1.5f;
    float RotateSpeed = 0.5f;
    engine::Color SkyColor{1, 1, 1, 1};
    bool EnableLightColor = false;
    engine::Color LightColor{0.8f, 1, 1, 1};
    float LightStep = 0.002f;
    float LightStrength = 0.4f;
    engine::Ref<engine::Transform> LightTransform;

    void Update() override;
    static void DeclareFields(engine::FieldList<Cloud>& f);

  protected:
    const std::shared_ptr<engine::Shader>& AuthoredShader() const override { return CloudShader; }
    const std::shared_ptr<engine::Texture>& AuthoredTexture() const override { return CloudTexture; }
    void UpdateMaterial() override;
};

class BackgroundDome : public DomeBase {
  public:
    std::shared_ptr<engine::Shader> Shader;
    std::shared_ptr<engine::Texture> texture;
    engine::Vector4 MainTexST{1, 1, 0, 0};

    void Update() override;
    static void DeclareFields(engine::FieldList<BackgroundDome>& f);

  protected:
    const std::shared_ptr<engine::Shader>& AuthoredShader() const override { return Shader; }
    const std::shared_ptr<engine::Texture>& AuthoredTexture() const override { return texture; }
    void UpdateMaterial() override;
};

} // namespace Kalvora
