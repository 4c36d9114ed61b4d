#pragma once
// Render effects change how other renderers draw without those renderers knowing: each
// effect belongs to one manager of its kind, and every KalvoraRenderer asks every live
// manager in its pre-render step. A manager asks each of its effects whether it applies to
// the renderer and lets the applicable ones add keywords and block values for that render.
// Concrete kinds supply the abstract operations; none is defined here.
#include <unordered_map>
#include <vector>

#include "render/KalvoraRenderer.h"

namespace Kalvora {

class RenderEffectManager;

class RenderEffect : public engine::Behaviour {
  public:
    using EffectList = ListenerList<RenderEffect*>;

    virtual bool IsStatic() const = 0;
    virtual RenderEffectManager* EffectManager() const = 0;
    virtual bool IsTakeEffect(KalvoraRenderer& renderer) = 0;

    bool registered() const { return effectNode_ != nullptr; }

    // Registered at creation even when disabled; again when enabled without a node.
    void Awake() override { Register(); }
    void OnEnable() override;
    void OnDisable() override { Unregister(); }
    void OnDestroy() override { Unregister(); }

  private:
    void Register();
    void Unregister();
    EffectList::NodePtr effectNode_;
};

class RenderEffectManager {
  public:
    using EffectList = RenderEffect::EffectList;
    using EffectNode = EffectList::NodePtr;

    RenderEffectManager();
    virtual ~RenderEffectManager();
    RenderEffectManager(const RenderEffectManager&) = delete;
    RenderEffectManager& operator=(const RenderEffectManager&) = delete;

    virtual void SetupRendererStart(KalvoraRenderer& renderer, ShaderKeywords& keywords,
                                    PropertyBlockSlot& block) = 0;
    virtual void SetupRendererEffect(KalvoraRenderer& renderer, RenderEffect& effect,
                                     ShaderKeywords& keywords, PropertyBlockSlot& block) = 0;
    virtual void SetupRendererEnd(KalvoraRenderer& renderer, ShaderKeywords& keywords,
                                  PropertyBlockSlot& block) = 0;

    EffectNode AddStaticEffect(RenderEffect* effect) { return staticEffects_.AddLast(effect); }
    EffectNode AddDynamicEffect(RenderEffect* effect) { return dynamicEffects_.AddLast(effect); }
    void RemoveStaticEffect(const EffectNode& node) { RemoveNode(staticEffects_, node); }
    void RemoveDynamicEffect(const EffectNode& node) { RemoveNode(dynamicEffects_, node); }
    // Removes the node from whichever of the two lists holds it.
    void RemoveEffect(const EffectNode& node);

    // Called by KalvoraRenderer for every renderer before it is drawn.
    void SetupRenderer(KalvoraRenderer& renderer, ShaderKeywords& keywords, PropertyBlockSlot& block);
    // Drops the static cache entry of a destroyed renderer.
    void ForgetRenderer(int rendererId) { staticEffectCache_.erase(rendererId); }

    const EffectList& staticEffects() const { return staticEffects_; }
    const EffectList& dynamicEffects() const { return dynamicEffects_; }
    size_t cachedRenderers() const { return staticEffectCache_.size(); }

  private:
    void Apply(KalvoraRenderer& renderer, RenderEffect& effect, ShaderKeywords& keywords,
               PropertyBlockSlot& block);

    EffectList staticEffects_;
    EffectList dynamicEffects_;
    // Static renderers by instance id: the static effects found applicable at the first render.
    std::unordered_map<int, std::vector<engine::Ref<RenderEffect>>> staticEffectCache_;
    std::vector<engine::Ref<RenderEffect>> scratchEffects_;
    KalvoraRenderer::ManagerNode managerNode_;
};

} // namespace Kalvora
