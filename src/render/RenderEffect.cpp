/*
 * Connects each effect to the manager of its kind and runs a manager's effects on one renderer at
 * a time. The list node an effect gets from its manager is its whole registration state: set means
 * listed, empty means not. SetupRenderer goes through the start step, the static effects, the
 * dynamic effects and the end step in that order, and remembers per static renderer which static
 * effects applied.
 */
#include "render/RenderEffect.h"

#include "engine/data/Type.h"
#include "engine/runtime/Application.h"

KALVORA_TYPE(Kalvora::RenderEffect, "Kalvora", engine::Behaviour);

namespace Kalvora {

void RenderEffect::OnEnable() {
    // Awake normally leaves a node behind, so this registers again only after OnDisable dropped it
    // or when no manager was there before. Without the test the effect would be listed twice.
    if (!effectNode_) Register();
}

void RenderEffect::Register() {
    RenderEffectManager* manager = EffectManager();
    if (!manager) return;
    // Outside play mode (an editor preview) every effect counts as dynamic.
    const bool asStatic = IsStatic() && engine::Application::isPlaying();
    effectNode_ = asStatic ? manager->AddStaticEffect(this) : manager->AddDynamicEffect(this);
}

void RenderEffect::Unregister() {
    if (!effectNode_) return;
    // The node knows its list, so a change of IsStatic or of the play flag does not matter.
    if (RenderEffectManager* manager = EffectManager()) manager->RemoveEffect(effectNode_);
    effectNode_.reset();
}

RenderEffectManager::RenderEffectManager() : managerNode_(KalvoraRenderer::RegisterEffectManager(this)) {}

RenderEffectManager::~RenderEffectManager() {
    KalvoraRenderer::UnregisterEffectManager(managerNode_);
}

void RenderEffectManager::RemoveEffect(const EffectNode& node) {
    RemoveNode(staticEffects_, node);
    RemoveNode(dynamicEffects_, node);
}

void RenderEffectManager::Apply(KalvoraRenderer& renderer, RenderEffect& effect, ShaderKeywords& keywords,
                                PropertyBlockSlot& block) {
    if (effect.IsTakeEffect(renderer)) SetupRendererEffect(renderer, effect, keywords, block);
}

void RenderEffectManager::SetupRenderer(KalvoraRenderer& renderer, ShaderKeywords& keywords,
                                        PropertyBlockSlot& block) {
    SetupRendererStart(renderer, keywords, block);
    if (renderer.IsStatic()) {
        auto cached = staticEffectCache_.find(renderer.GetInstanceID());
        if (cached != staticEffectCache_.end()) {
            // Disabled cached effects are still asked; destroyed ones cannot be and are skipped.
            for (const auto& ref : cached->second)
                if (RenderEffect* e = ref.get(); e && !e->IsDestroyed()) Apply(renderer, *e, keywords, block);
        } else {
            // Effects are applied while they are collected, so the first render needs no second
            // pass. The result is stored even when it is empty, and static effects added later are
            // not asked for this renderer until ForgetRenderer drops the entry.
            scratchEffects_.clear();
            staticEffects_.Walk([&](RenderEffect* e) {
                if (!e->IsTakeEffect(renderer)) return;
                scratchEffects_.emplace_back(e);
                SetupRendererEffect(renderer, *e, keywords, block);
            });
            // The scratch list is copied, not moved, so its storage serves the next renderer.
            staticEffectCache_.emplace(renderer.GetInstanceID(), scratchEffects_);
        }
    } else {
        staticEffects_.Walk([&](RenderEffect* e) { Apply(renderer, *e, keywords, block); });
    }
    dynamicEffects_.Walk([&](RenderEffect* e) { Apply(renderer, *e, keywords, block); });
    SetupRendererEnd(renderer, keywords, block);
}

} // namespace Kalvora
