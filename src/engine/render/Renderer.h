#pragma once
// The renderer as a recording stand-in: nothing is drawn; its settings are data. Taking its
// material instances (materials()) gives private copies of the shared materials, made once
// and owned by the renderer: they are destroyed with it.
#include <memory>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/data/Field.h"
#include "engine/scene/Component.h"

namespace engine {

class Texture;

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

    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return shared_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    std::shared_ptr<Material> sharedMaterial() const { return shared_.empty() ? nullptr : shared_[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // The main texture of the first shared material (null without either).
    std::shared_ptr<Texture> mainTexture() const;

    // The renderer's own copies ("<name> (Instance)"), one per shared material; made on the
    // first call and then kept. Null slots stay null.
    const std::vector<std::shared_ptr<Material>>& materials();
    std::shared_ptr<Material> material();
    // Copies made so far (none before the first materials() call).
    const std::vector<std::shared_ptr<Material>>& ownedMaterials() const { return instances_; }

    void Awake() override;
    void OnDestroy() override;
    static void DeclareFields(FieldList<Renderer>& f);

  private:
    void DestroyInstances();
    void Unlist();

    bool enabled_ = true;
    int sortingOrder_ = 0;
    std::vector<std::shared_ptr<Material>> shared_;
    std::vector<std::shared_ptr<Material>> instances_;
    bool instanced_ = false;
    bool listed_ = false;
};

// A renderer of a mesh (the mesh itself is not modelled: nothing is drawn).
class MeshRenderer : public Renderer {
  public:
    static void DeclareFields(FieldList<MeshRenderer>&) {}
};

} // namespace engine
