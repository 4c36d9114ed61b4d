/*
 * Decides which materials and property block an engine renderer draws with, and keeps the
 * component's entry in the culling list. PreRender lets the registered managers extend a copy of
 * the keyword set, then hands over either the authored list or one filled from
 * RendererMaterialCache. The cache copies a source material once per combination of queue and
 * keywords, and renderers that need the same combination share the copy. A non-null cullingNode_
 * means the component is registered for culling.
 */
#include "render/KalvoraRenderer.h"

#include "engine/data/Type.h"
#include "engine/scene/GameObject.h"
#include "engine/support/Console.h"
#include "render/CullingManager.h"
#include "render/RenderEffect.h"

KALVORA_TYPE(Kalvora::KalvoraRenderer, "Kalvora", engine::Behaviour);

namespace Kalvora {

// A function-local static, so managers can register during static initialisation, whatever order
// the source files are initialised in.
KalvoraRenderer::ManagerList& KalvoraRenderer::effectManagers() {
    static ManagerList list;
    return list;
}

KalvoraRenderer::ManagerNode KalvoraRenderer::RegisterEffectManager(RenderEffectManager* manager) {
    return effectManagers().AddLast(manager);
}

void KalvoraRenderer::UnregisterEffectManager(const ManagerNode& node) {
    RemoveNode(effectManagers(), node);
}

void KalvoraRenderer::AddRequired(engine::GameObject& go) {
    if (!go.GetComponent<engine::Renderer>()) go.AddComponent<engine::MeshRenderer>();
}

void KalvoraRenderer::DeclareFields(engine::FieldList<KalvoraRenderer>& f) {
    // The materials go through accessors because the field is a shared pointer to a list, while
    // the stored form is the list itself. Loading therefore creates a new list object.
    f.Property("materials", &KalvoraRenderer::authoredMaterials, &KalvoraRenderer::SetAuthoredMaterials)
        .Add("renderQueue", &KalvoraRenderer::renderQueue);
}

const PropertyBlockSlot& KalvoraRenderer::PropertyBlock() {
    if (!propertyBlock_) propertyBlock_ = std::make_shared<engine::MaterialPropertyBlock>();
    return propertyBlock_;
}

// The list is shared with the caller, not copied. Replacing the bounds keeps the existing
// registration, so the component is not listed twice.
void KalvoraRenderer::SetCustomBounds(std::shared_ptr<BoundsList> bounds) {
    customBounds_ = std::move(bounds);
    // Also while disabled: the bounds count from now on.
    if (!cullingNode_) cullingNode_ = CullingManager::Instance().RegisterRenderer(this);
}

void KalvoraRenderer::ClearCustomBounds() {
    customBounds_.reset();
    Unregister();
}

void KalvoraRenderer::Unregister() {
    if (!cullingNode_) return;
    CullingManager::Instance().UnregisterRenderer(cullingNode_);
    // Dropping the node lets a later OnEnable register again, and makes the second call, from
    // OnDestroy after OnDisable, do nothing.
    cullingNode_.reset();
}

engine::Renderer* KalvoraRenderer::EngineRenderer() {
    engine::Renderer* r = engineRenderer_.get();
    if (!r || r->IsDestroyed()) {
        r = GetComponent<engine::Renderer>();
        engineRenderer_ = engine::Ref<engine::Renderer>(r);
    }
    return r;
}

void KalvoraRenderer::Awake() {
    // The engine renderer shows the right materials before it is first drawn.
    PreRender();
}

// Bounds survive disabling, so enabling registers again. The node check covers bounds that were
// set while the component was disabled.
void KalvoraRenderer::OnEnable() {
    if (customBounds_ && !cullingNode_) cullingNode_ = CullingManager::Instance().RegisterRenderer(this);
}

void KalvoraRenderer::OnDisable() {
    Unregister();
}

void KalvoraRenderer::OnDestroy() {
    Unregister();
    // Managers' caches keyed by this renderer are of no further use.
    const int id = GetInstanceID();
    effectManagers().Walk([id](RenderEffectManager* m) { m->ForgetRenderer(id); });
}

void KalvoraRenderer::PreRender() {
    if (!materials) return;
    ShaderKeywords keywords = keywordSet_; // managers' additions last for this render only
    // The block slot is passed as it is, possibly null, where PropertyBlock() would create a block
    // for each renderer. Unlike the keywords the block is no copy, so values written into it
    // remain for later renders.
    effectManagers().Walk([&](RenderEffectManager* m) { m->SetupRenderer(*this, keywords, propertyBlock_); });
    engine::Renderer* target = EngineRenderer();
    // With queue -1 and no keywords the authored materials are used directly and no variant is
    // made. A queue of 3000, or a single keyword, sends the whole list through the cache.
    if (renderQueue == -1 && keywords.IsEmpty()) {
        if (target) target->SetSharedMaterialList(materials);
    } else {
        const size_t count = materials->size();
        // This list also keeps the variants alive, since the cache holds them weakly.
        if (!variantMaterials_ || variantMaterials_->size() != count)
            variantMaterials_ = std::make_shared<MaterialList>(count);
        auto& cache = RendererMaterialCache::Instance();
        for (size_t i = 0; i < count; ++i) {
            const auto& source = (*materials)[i];
            (*variantMaterials_)[i] = source && !source->IsDestroyed()
                                          ? cache.GetVariantMaterial(source, renderQueue, keywords)
                                          : nullptr;
        }
        if (target) target->SetSharedMaterialList(variantMaterials_);
    }
    if (propertyBlock_ && target) target->SetPropertyBlock(*propertyBlock_);
}

std::shared_ptr<engine::Material>
RendererMaterialCache::GetVariantMaterial(const std::shared_ptr<engine::Material>& material, int renderQueue,
                                          ShaderKeywords keywords) {
    // Values of the source material are not part of the key: a change made to the source later
    // does not reach a variant that is still alive.
    const VariantMaterialKey key{material->GetInstanceID(), renderQueue, keywords.keywords};
    auto it = variants_.find(key);
    if (it != variants_.end()) {
        if (auto alive = it->second.lock(); alive && !alive->IsDestroyed()) return alive;
        // The entry is stale, either because its last user let go or because the material was
        // destroyed. It has to be erased, since emplace does not replace an existing key.
        variants_.erase(it);
    }
    auto variant = CreateVariantMaterial(*material, renderQueue, keywords);
    ++made_;
    variants_.emplace(key, variant);
    return variant;
}

namespace {
// One warning per unnamed index for the process: such an index enables nothing.
void WarnUnnamed(int index) {
    static unsigned warned = 0;
    // One bit per index, so index 3 uses the value 8. The index must stay within 0 to 31, as a
    // wider shift is undefined.
    const unsigned bit = 1u << unsigned(index);
    if (warned & bit) return;
    warned |= bit;
    engine::Console::LogWarning("Shader keyword index " + std::to_string(index) +
                                " has no registered name; it enables no keyword");
}
} // namespace

std::shared_ptr<engine::Material>
RendererMaterialCache::CreateVariantMaterial(const engine::Material& material, int renderQueue,
                                             ShaderKeywords keywords) {
    // Works on a copy, so the authored material stays unchanged. With queue -1 the copy keeps the
    // queue it took from the source.
    auto variant = std::make_shared<engine::Material>(material);
    variant->SetHideFlags(engine::HideFlags::DontSave);
    if (renderQueue != -1) variant->SetRenderQueue(renderQueue);
    // Keywords are switched on and none are switched off, so those already enabled on the source
    // stay enabled.
    for (int index : keywords) {
        const std::string& name = ShaderKeywords::GetKeywordName(index);
        if (name.empty())
            WarnUnnamed(index);
        else
            variant->EnableKeyword(name);
    }
    return variant;
}

} // namespace Kalvora
