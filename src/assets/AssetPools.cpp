/*
 * Configures the shared pool code for six asset types and offers operations over the whole group.
 * Each settings table fixes a pool's naming, throttling, delay and clock, and the pool
 * constructors pass it to AssetPool, which reads it throughout its life. Instantiate ties a copy
 * to its template through ReferenceDict and a holder component, while ClearAll and ResetForTest
 * walk the pools one by one.
 */
#include "assets/AssetPools.h"

#include "engine/data/Instantiate.h"

namespace Kalvora {

namespace {
// The tables store these functions rather than type pointers, so the type is looked up when a load
// starts and not during static initialisation.
const engine::Type* TemplateType() {
    return engine::Type::Of<engine::GameObject>();
}
const engine::Type* SpriteType() {
    return engine::Type::Of<engine::Sprite>();
}
// Used by textures: the load asks for any object, and the entry fails afterwards if what arrives
// is not a texture.
const engine::Type* AnyType() {
    return engine::Type::Of<engine::Object>();
}
const engine::Type* MaterialType() {
    return engine::Type::Of<engine::Material>();
}
const engine::Type* FontType() {
    return engine::Type::Of<engine::Font>();
}
const engine::Type* ScriptableType() {
    return engine::Type::Of<engine::ScriptableObject>();
}
} // namespace

// clang-format off
const PoolSettings kPrefabPoolSettings{
    "PrefabPool", "PrefabCache", "Try to free a null Prefab.", "Try to Retain a null Prefab.",
    "This asset: {0} is not a GameObject", "The prefab {0} has been loaded.",
    "[PrefabCache] referenceCount is error {0} {1}", "[PrefabPool] loadingCount is occur error ",
    ".prefab", false, true, 30.0f, true, 1, 5, false, true, true, TemplateType};
// With 4 base slots, 10 waiting sprites raise the limit to 4 + 10 / 5 = 6. A synchronous request
// that cannot be met directly loads like an asynchronous one, since syncTaskOpensSync is false.
const PoolSettings kSpritePoolSettings{
    "SpritePool", "SpriteCache", "Try to free a null Sprite.", "Try to Retain a null sprite.",
    "The asset {0} is not a Sprite.", "The sprite {0} has been loaded.",
    "[SpriteCache] referenceCount is error {0} {1}", "[SpritePool] loadingCount is occur error ",
    ".png", false, true, 30.0f, true, 4, 5, false, false, false, SpriteType};
// At most one expired texture goes per sweep, so ten of them need ten sweeps, spaced at least a
// second apart.
const PoolSettings kTexturePoolSettings{
    "TexturePool", "TextureCache", "Try to free a null Texture.", nullptr,
    "This asset: {0} is not a Texture", "The texture {0} has been loaded.",
    "[TextureCahce] referenceCount is error {0} {1}", "[TexturePool] loadingCount is occur error ",
    ".png", true, true, 15.0f, false, 3, 1, false, true, false, AnyType};
// With queued false, the zero load limit and sweep cap are not consulted and the null count and
// slot texts are not reached. The same holds for the two tables below.
const PoolSettings kMaterialPoolSettings{
    "MaterialPool", "MaterialCache", "Try to free a null Material.", nullptr,
    "The asset {0} is not a Material.", "The material {0} has been loaded.", nullptr, nullptr,
    nullptr, false, false, 30.0f, false, 0, 0, true, false, false, MaterialType};
const PoolSettings kFontPoolSettings{
    "FontPool", "FontCache", "Try to free a null Font.", nullptr,
    "The asset {0} is not a Font.", "The font {0} has been loaded.", nullptr, nullptr,
    nullptr, false, false, 30.0f, false, 0, 0, true, false, false, FontType};
const PoolSettings kScriptablePoolSettings{
    "ScriptablePool", "ScriptableCache", "Try to free a null ScriptableObject.", nullptr,
    "The asset {0} is not a ScriptableObject.", "The scriptable object {0} has been loaded.", nullptr, nullptr,
    nullptr, false, false, 30.0f, false, 0, 0, true, false, false, ScriptableType};
// clang-format on

engine::GameObject* PrefabPool::Instantiate(const engine::GameObject* prefab) {
    if (!engine::IsAlive(prefab)) {
        logger()->LogError("Try to Instantiate a null Prefab.");
        return nullptr;
    }
    auto* go = engine::Instantiate(prefab);
    if (!go) return nullptr;
    // The reference needs shared ownership, so the template's existing owner is recovered from the
    // raw pointer; the template must therefore be held by a shared_ptr.
    auto shared = std::static_pointer_cast<engine::GameObject>(
        std::const_pointer_cast<engine::Object>(prefab->shared_from_this()));
    auto reference = ReferenceDict::AddPrefabReference(go, shared);
    // A holder already present on the copy is reused rather than doubled, and receives this
    // instance's own reference.
    GameObjectExtensions::GetOrAddComponent<PrefabReferenceHolder>(go)->SetPrefabReference(reference);
    return go;
}

namespace {
template <class P> void ClearIfMade() {
    // Pools that do not exist are skipped, so clearing does not bring one into being.
    if (P::HasInstanceForTest()) P::Instance().Clear();
}
template <class P> void Reset() {
    P::ResetForTest();
}
} // namespace

void AssetPools::ClearAll() {
    ClearIfMade<PrefabPool>();
    ClearIfMade<SpritePool>();
    ClearIfMade<TexturePool>();
    ClearIfMade<MaterialPool>();
    ClearIfMade<FontPool>();
    ClearIfMade<ScriptablePool>();
}

void AssetPools::ResetForTest() {
    Reset<PrefabPool>();
    Reset<SpritePool>();
    Reset<TexturePool>();
    Reset<MaterialPool>();
    Reset<FontPool>();
    Reset<ScriptablePool>();
}

} // namespace Kalvora
