#pragma once
// The component beside an engine renderer that owns what the renderer draws with: the
// authored materials, a render queue, a keyword set and a property block. Before each camera
// draws the object it runs the pre-render step: every render-effect manager may add keywords
// and block values for that one render, and the engine renderer gets the authored list
// itself when nothing changes, else shared variants from RendererMaterialCache. Custom
// bounds register the component with CullingManager.
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/ListenerList.h"
#include "core/Singleton.h"
#include "engine/assets/Material.h"
#include "engine/assets/MaterialPropertyBlock.h"
#include "engine/math/Bounds.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "render/ShaderKeywords.h"

namespace Kalvora {

class RenderEffect;
class RenderEffectManager;
using MaterialList = engine::MaterialList;
using BoundsList = std::vector<engine::Bounds>;
using PropertyBlockSlot = std::shared_ptr<engine::MaterialPropertyBlock>;

// Nodes of these lists know their list: a second removal, or a removal from another list,
// does nothing.
template <class T> void RemoveNode(ListenerList<T>& list, const typename ListenerList<T>::NodePtr& node) {
    if (node && node->owner() == &list) list.Remove(node);
}

class KalvoraRenderer : public engine::Behaviour, public engine::IWillRenderHandler {
  public:
    using ManagerList = ListenerList<RenderEffectManager*>;
    using ManagerNode = ManagerList::NodePtr;
    using CullingNode = ListenerList<KalvoraRenderer*>::NodePtr;

    // The authored materials ("The origin material used for the renderer."); unset: the
    // component does nothing.
    std::shared_ptr<MaterialList> materials;
    // "The render queue." -1: each material keeps its own.
    int renderQueue = -1;

    static ManagerNode RegisterEffectManager(RenderEffectManager* manager);
    static void UnregisterEffectManager(const ManagerNode& node);
    static ManagerList& effectManagers();

    const std::shared_ptr<MaterialList>& Materials() const { return materials; }
    void SetMaterials(std::shared_ptr<MaterialList> list) { materials = std::move(list); }
    int RenderQueue() const { return renderQueue; }
    void SetRenderQueue(int queue) { renderQueue = queue; }
    bool IsStatic() const { return isStatic_; }
    void SetIsStatic(bool value) { isStatic_ = value; }
    // Made empty on the first read after construction or ClearPropertyBlock.
    const PropertyBlockSlot& PropertyBlock();
    void ClearPropertyBlock() { propertyBlock_.reset(); }
    void SetKeyword(int keyword) { keywordSet_.SetKeyword(keyword); }
    void UnsetKeyword(int keyword) { keywordSet_.UnsetKeyword(keyword); }
    const ShaderKeywords& keywordSet() const { return keywordSet_; }

    const std::shared_ptr<BoundsList>& CustomBounds() const { return customBounds_; }
    void SetCustomBounds(std::shared_ptr<BoundsList> bounds);
    void ClearCustomBounds();
    bool cullingRegistered() const { return cullingNode_ != nullptr; }

    // The engine renderer of this object, looked up again when the kept one is gone.
    engine::Renderer* EngineRenderer();
    std::vector<RenderEffect*> FindAllEffect() { return {}; }
    void SetDefaultMaterial() {}
    void AddDefaultMaterial() {}

    // The output list of variants (reused while the material count stays).
    const std::shared_ptr<MaterialList>& variantMaterials() const { return variantMaterials_; }

    // The pre-render step.
    void PreRender();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnWillRenderObject() override { PreRender(); }

    // The document form of `materials` (absent: unset).
    MaterialList authoredMaterials() const { return materials ? *materials : MaterialList(); }
    void SetAuthoredMaterials(MaterialList list) {
        materials = std::make_shared<MaterialList>(std::move(list));
    }

    static void AddRequired(engine::GameObject& go);
    static void DeclareFields(engine::FieldList<KalvoraRenderer>& f);

  private:
    void Unregister();

    ShaderKeywords keywordSet_;
    std::shared_ptr<BoundsList> customBounds_;
    CullingNode cullingNode_;
    PropertyBlockSlot propertyBlock_;
    std::shared_ptr<MaterialList> variantMaterials_;
    bool isStatic_ = false;
    engine::Ref<engine::Renderer> engineRenderer_;
};

// The process-wide cache of material variants by (source, queue, keyword mask), held weakly:
// a variant lives while some renderer draws with it.
class RendererMaterialCache : public Singleton<RendererMaterialCache> {
  public:
    struct VariantMaterialKey {
        int instanceId = 0;
        int renderQueue = 0;
        int keywords = 0;
        struct Comparer {
            bool operator()(const VariantMaterialKey& a, const VariantMaterialKey& b) const {
                return a.instanceId == b.instanceId && a.renderQueue == b.renderQueue &&
                       a.keywords == b.keywords;
            }
            // ((id * 397) ^ queue) * 397 ^ mask, wrapping in 32 bits.
            size_t operator()(const VariantMaterialKey& k) const { return size_t(Hash(k)); }
        };
        static uint32_t Hash(const VariantMaterialKey& k) {
            return ((uint32_t(k.instanceId) * 397u) ^ uint32_t(k.renderQueue)) * 397u ^ uint32_t(k.keywords);
        }
    };

    std::shared_ptr<engine::Material> GetVariantMaterial(const std::shared_ptr<engine::Material>& material,
                                                         int renderQueue, ShaderKeywords keywords);
    static std::shared_ptr<engine::Material> CreateVariantMaterial(const engine::Material& material,
                                                                   int renderQueue, ShaderKeywords keywords);
    size_t size() const { return variants_.size(); }
    int made() const { return made_; }

  private:
    std::unordered_map<VariantMaterialKey, std::weak_ptr<engine::Material>, VariantMaterialKey::Comparer,
                       VariantMaterialKey::Comparer>
        variants_;
    int made_ = 0;
};

} // namespace Kalvora
