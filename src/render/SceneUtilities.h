#pragma once
// Scene-level helpers: static batching of the scene's meshes grouped by lighting, the
// minimap's world <-> map mapping from a top-down orthographic camera, and an editor-only
// marker that removes itself.
#include <memory>

#include "engine/assets/Texture.h"
#include "engine/data/Field.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
}

namespace Kalvora {

class SceneOptimizeMgr {
  public:
    static constexpr const char* kBatchTag = "StaticBatching";
    static constexpr const char* kHeroLightName = "Hero light";
    // Combines the meshes under the tagged object into three batches: shadow receivers and
    // other renderers lit by the hero light, then everything else.
    static void StaticBatch();
};

class MinimapCamera : public engine::Behaviour {
  public:
    static MinimapCamera* Instance() { return instance_; }

    std::shared_ptr<engine::Texture> mapTexture;
    int mapTextureWidth = 512;
    int mapTextureHeight = 512;
    float snapEulerAnglesY = 0;

    engine::Ref<engine::Camera> minimapCamera;
    engine::Vector2 mapOrigin;
    float halfSize = 0;
    float aspect = 0;

    const std::shared_ptr<engine::Texture>& MapTexture() const { return mapTexture; }
    void SetMapTexture(std::shared_ptr<engine::Texture> t) { mapTexture = std::move(t); }
    int MapTextureWidth() const { return mapTextureWidth; }
    int MapTextureHeight() const { return mapTextureHeight; }

    // A zero halfSize or aspect (a zero texture width) gives zero, with one console error.
    engine::Vector2 TransformWorldToUV(const engine::Vector3& p);
    engine::Vector3 TransformUVToWorld(const engine::Vector2& uv);

    void Awake() override;
    void OnDestroy() override;
    static void AddRequired(engine::GameObject& go);
    static void DeclareFields(engine::FieldList<MinimapCamera>& f);

  private:
    bool Degenerate();
    static inline MinimapCamera* instance_ = nullptr;
    bool reportedDegenerate_ = false;
};

class DrawColorBoxColider : public engine::Behaviour {
  public:
    int _layer = 0;
    engine::Color Color{0, 0, 0, 1};
    void Awake() override;
    static void DeclareFields(engine::FieldList<DrawColorBoxColider>& f);
};

} // namespace Kalvora
