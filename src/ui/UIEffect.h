#pragma once
// Particle effects (and any other renderers) hosted in a UI canvas, and a camera image effect.
// - UIEffect is a maskable graphic that draws nothing: it orders its renderers inside the
//   sorting order that the ordering manager gives it (keeping their relative orders within
//   the order's decade), clips their materials to the UI's rectangular mask through shader
//   keywords and a world-space rectangle, and keeps its particles moving on real time while
//   the time scale is 0 when asked to. The material instances it clips are its own: it
//   destroys them with itself.
// - UICameraPostEffect copies each image its camera renders through a material made from its
//   shader, which knows the camera's background colour (read when the material is built).
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/data/Field.h"
#include "engine/render/CameraPass.h"
#include "engine/ui/MaskableGraphic.h"
#include "ui/OverrideOrder.h"

namespace engine {
class ParticleSystem;
class Renderer;
} // namespace engine

class UIEffect : public engine::MaskableGraphic, public IOverrideOrder {
  public:
    static constexpr float kStoppedTimeScale = 0.000001f;
    static constexpr const char* kClipKeyword = "ENABLE_UI_CLIP";
    static constexpr const char* kWorldPosKeyword = "ENABLE_MODLE_TO_WORLD_POS";
    static constexpr const char* kClipRectProperty = "_ClipRect";

    bool IsIgnoreTimeScale = false;

    engine::GameObject* Target() override { return gameObject(); }
    void SetOverrideOrder(int32_t order) override;
    void ResetRootCanvas();
    void ResetMaterial();
    void SetClipRect(const engine::Rect& clipRect, bool validRect) override;

    engine::Transform* rootCanvasTransform() const { return rootCanvasTransform_.get(); }
    engine::Canvas* groupCanvas() const { return groupCanvas_.get(); }
    const std::vector<std::shared_ptr<engine::Material>>& materialList() const { return materialList_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTransformParentChanged() override;
    static void DeclareFields(engine::FieldList<UIEffect>& f);

  protected:
    void OnPopulateMesh(engine::MeshBuilder& builder) override;

  private:
    engine::Ref<engine::Transform> rootCanvasTransform_;
    engine::Ref<engine::Canvas> groupCanvas_;
    std::vector<std::shared_ptr<engine::Material>> materialList_;
    int32_t groupCanvasOrderInterval_ = 10;
    std::vector<std::pair<engine::Ref<engine::Renderer>, int32_t>> renderDic_;
    std::vector<engine::Ref<engine::ParticleSystem>> particleSystems_;
    float deltaTime_ = 0;
    float timeAtLastFrame_ = 0;
};

class UICameraPostEffect : public engine::Behaviour, public engine::IImageHook {
  public:
    static constexpr const char* kCameraColorProperty = "_CameraColor";

    std::shared_ptr<engine::Shader> shader;

    engine::Material* material() const { return material_.get(); }
    // Rebuilds the material: also what editing the settings in the editor does.
    void Rebuild();

    void OnEnable() override;
    void OnRenderImage(const engine::RenderImage& source, const engine::RenderImage& destination) override;
    static void DeclareFields(engine::FieldList<UICameraPostEffect>& f);

  private:
    std::shared_ptr<engine::Material> material_;
    std::shared_ptr<engine::Material> retired_;
};
