#pragma once
// The scene's gradient skybox: a material made at run time from an authored shader, with the
// sky gradient baked into a one-pixel-wide texture, optional sun, moon and star-space layers,
// and a cross-fade to a second gradient. The material is the scene's skybox every frame.
#include <memory>

#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "engine/math/Gradient.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneQueries.h"

namespace Kalvora {

enum class EnumTextureSize : int {
    _32x1 = 32,
    _64x1 = 64,
    _128x1 = 128,
    _256x1 = 256,
    _512x1 = 512,
    _1024x1 = 1024
};

class Sky : public engine::Behaviour, public engine::IValueChangeHandler {
  public:
    Sky();

    std::shared_ptr<engine::Shader> SkyboxShader;
    engine::Gradient SkyGradient;
    EnumTextureSize TextureSize = EnumTextureSize::_32x1;
    engine::Color SunColor{0.51f, 0.32f, 0.03f, 1};
    float SunOffset = 0;
    std::shared_ptr<engine::Texture> MoonTex;
    float MoonRotX = 45, MoonRotY = 0;
    float MoonSize = 0.8f;
    float MoonAlpha = 0;
    std::shared_ptr<engine::Cubemap> SpaceTex;
    float SpaceRotX = 0, SpaceRotY = 0, SpaceRotZ = 0;
    float SpaceAlpha = 0;
    float Stretch = 16;
    float Exposure = 1;

    void SetGradient(const engine::Gradient* gradient);
    void StartBlending(const engine::Gradient* gradient);
    void UpdateBlending(float factor);
    void StopBlending();

    // Run-time state, read by tests.
    bool isBlending = false;
    float blendFactor() const { return _blendFactor; }
    const std::shared_ptr<engine::Material>& material() const { return _material; }
    const std::shared_ptr<engine::Texture2D>& skyTexture() const { return _tex0; }
    const std::shared_ptr<engine::Texture2D>& blendTexture() const { return _tex1; }

    // The moon's "_MoonDirSize" for the given angles and size.
    static engine::Vector4 MoonDirSize(float rotX, float rotY, float size);
    // Rows the gradient bakes into for a TextureSize value: clamped to 2..1024.
    static int BakedRows(int textureSize);
    // Bakes `gradient` into `texture` (made or remade when missing or of another height).
    static void Bake(const engine::Gradient& gradient, int rows, std::shared_ptr<engine::Texture2D>& texture);

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnValidate() override;
    static void DeclareFields(engine::FieldList<Sky>& f);

  private:
    void UpdateMaterial();
    void DestroyMaterial();

    float _blendFactor = 0;
    engine::Gradient _blendGradient;
    std::shared_ptr<engine::Material> _material;
    std::shared_ptr<engine::Texture2D> _tex0, _tex1;
    bool _tex0Dirty = true, _tex1Dirty = true;
};

// Destroys a material made at run time at once and forgets it.
void DestroyRuntimeMaterial(std::shared_ptr<engine::Material>& material);

} // namespace Kalvora
