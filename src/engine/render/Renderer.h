#pragma once
// The renderer as a recording stand-in: nothing is drawn; its settings are data. Taking its
// material instances (materials()) gives private copies of the shared materials, made once
// and owned by the renderer: they are destroyed with it.
#include <memory>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/MaterialPropertyBlock.h"
#include "engine/data/Field.h"
#include "engine/math/Bounds.h"
#include "engine/scene/Component.h"

namespace engine {

class Texture;
class Mesh;

using MaterialList = std::vector<std::shared_ptr<Material>>;

enum class ShadowCastingMode : int { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };
enum class LightProbeUsage : int { Off = 0, BlendProbes = 1, UseProxyVolume = 2, CustomProvided = 4 };

// A component on a renderer's object told, once per camera that is about to draw the
// renderer, after culling (Camera::current() is that camera).
class IWillRenderHandler {
  public:
    virtual ~IWillRenderHandler() = default;
    virtual void OnWillRenderObject() = 0;
};

class Renderer : public Component {
  public:
    ~Renderer() override;

    // Renderers of live objects (woken, not destroyed), in the order they woke: what cameras
    // cull from.
    static const std::vector<Renderer*>& allRenderers();

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    const MaterialList& sharedMaterials() const { return *shared_; }
    // Copies the list into a new list object.
    void SetSharedMaterials(MaterialList materials);
    // Shares the caller's list object: sharedMaterialList() is then that very object.
    void SetSharedMaterialList(std::shared_ptr<MaterialList> list);
    const std::shared_ptr<MaterialList>& sharedMaterialList() const { return shared_; }
    std::shared_ptr<Material> sharedMaterial() const { return shared_->empty() ? nullptr : (*shared_)[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // The main texture of the first shared material (null without either).
    std::shared_ptr<Texture> mainTexture() const;

    // The renderer's own copies ("<name> (Instance)"), one per shared material; made on the
    // first call and then kept. Null slots stay null.
    const std::vector<std::shared_ptr<Material>>& materials();
    std::shared_ptr<Material> material();
    // Copies made so far (none before the first materials() call).
    const std::vector<std::shared_ptr<Material>>& ownedMaterials() const { return instances_; }

    // The block last applied is kept as a copy; an empty block clears it.
    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
    const MaterialPropertyBlock& propertyBlock() const { return block_; }

    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    LightProbeUsage lightProbeUsage = LightProbeUsage::BlendProbes;

    // World-space bounds: the set ones, else what the kind of renderer knows (its mesh's
    // bounds moved into the world); false when it knows none (never frustum-culled).
    bool TryGetBounds(Bounds& out) const;
    Bounds bounds() const;
    void SetBounds(const Bounds& b) { bounds_ = b, hasBounds_ = true; }
    void ResetBounds() { hasBounds_ = false; }

    void Awake() override;
    void OnDestroy() override;
    static void DeclareFields(FieldList<Renderer>& f);

  protected:
    virtual const Mesh* boundsMesh() const { return nullptr; }

  private:
    void DestroyInstances();
    void Unlist();

    bool enabled_ = true;
    int sortingOrder_ = 0;
    std::shared_ptr<MaterialList> shared_ = std::make_shared<MaterialList>();
    MaterialPropertyBlock block_;
    Bounds bounds_;
    bool hasBounds_ = false;
    std::vector<std::shared_ptr<Material>> instances_;
    bool instanced_ = false;
    bool listed_ = false;
};

// A renderer of the mesh in the MeshFilter beside it (nothing is drawn).
class MeshRenderer : public Renderer {
  public:
    static void DeclareFields(FieldList<MeshRenderer>&) {}

  protected:
    const Mesh* boundsMesh() const override;
};

} // namespace engine
