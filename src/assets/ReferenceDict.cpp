/*
 * Ties pool references to the lifetime of small reference objects, so that a prefab or sprite goes
 * back to its pool when its reference object dies. The two Add methods find or make the reference
 * for an instance id, and its setter swaps the asset held. A swap frees the old asset at once,
 * while a destructor only queues it, since it may run on another thread. Update, hooked to the end
 * of the scheduler's pass by Install, frees the queued assets and prunes the tables at intervals.
 */
#include "assets/ReferenceDict.h"

#include "assets/AssetPools.h"
#include "core/Scheduler.h"
#include "engine/data/Type.h"
#include "engine/runtime/Time.h"

KALVORA_TYPE(Kalvora::PrefabReferenceHolder, "Kalvora", engine::Component);
KALVORA_TYPE(Kalvora::SpriteReferenceHolder, "Kalvora", engine::Component);

namespace {

struct ReferenceState {
    WeakDictionary<int32_t, Kalvora::SpriteReference> spriteReferences;
    WeakDictionary<int32_t, Kalvora::PrefabReference> prefabReferences;
    // The locks guard only the release lists, to which destructors append from whatever thread
    // they run on. The tables and the prune time are used without a lock, so they have to stay on
    // one thread.
    std::mutex prefabLock;
    std::vector<std::shared_ptr<engine::GameObject>> prefabReleaseList;
    std::mutex spriteLock;
    std::vector<std::shared_ptr<engine::Sprite>> spriteReleaseList;
    float lastPruneTime = 0;
};

ReferenceState& S() {
    // Never destroyed: references may die on other threads during shutdown.
    static auto* state = new ReferenceState();
    return *state;
}

// The engine's equality: a destroyed object equals null.
template <class T> bool SameAsset(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) {
    // Two assets that are null or destroyed count as equal whatever their addresses; a destroyed
    // one and a live one differ.
    const bool aa = engine::IsAlive(a.get()), bb = engine::IsAlive(b.get());
    if (!aa || !bb) return aa == bb;
    return a == b;
}

template <class Ref, class Table, class Asset>
std::shared_ptr<Ref> AddReference(Table& table, int32_t key, const std::shared_ptr<Asset>& asset,
                                  void (Ref::*set)(const std::shared_ptr<Asset>&)) {
    std::shared_ptr<Ref> reference;
    // An id already known keeps its reference object: setting A and then B for id 7 returns the
    // same object twice, with A freed and B retained by the second call.
    if (!table.TryGetValue(key, reference)) {
        reference = std::make_shared<Ref>();
        table.Set(key, reference);
    }
    ((*reference).*set)(asset);
    // The table is a weak one, so the returned pointer is what keeps the reference, and with it
    // the asset's pool count, alive.
    return reference;
}

} // namespace

namespace Kalvora {

PrefabReference::~PrefabReference() {
    try {
        // True sends the prefab to the release list, because the pool must not be called from an
        // arbitrary thread.
        ReleaseAsset(true);
    } catch (...) {
        // Nothing may leave a destructor; a failed append loses only this release.
    }
}

void PrefabReference::SetPrefab(const std::shared_ptr<engine::GameObject>& value) {
    if (SameAsset(value, prefab)) return;
    // Releasing also clears the retained flag; without that, RetainAsset would return early and
    // the new prefab would go uncounted.
    if (prefab) ReleaseAsset(false);
    prefab = value;
    RetainAsset();
}

void PrefabReference::RetainAsset() {
    if (!prefab || retained) return;
    // When the pool refuses, the flag stays false and ReleaseAsset does nothing, so only
    // references the pool has counted are given back.
    retained = PrefabPool::Instance().Retain(prefab.get());
}

void PrefabReference::ReleaseAsset(bool fromFinalizer) {
    if (!retained || !prefab) return;
    // Cleared before the release, so that a repeated call gives nothing back twice. On the queued
    // path the list takes over the shared pointer, which keeps the asset alive until Update frees
    // it.
    retained = false;
    if (fromFinalizer)
        ReferenceDict::ReleasePrefab(std::move(prefab));
    else
        PrefabPool::Instance().Free(prefab.get(), false);
    prefab.reset();
}

SpriteReference::~SpriteReference() {
    try {
        ReleaseAsset(true);
    } catch (...) {
    }
}

void SpriteReference::SetSprite(const std::shared_ptr<engine::Sprite>& value) {
    if (SameAsset(value, sprite)) return;
    if (sprite) ReleaseAsset(false);
    sprite = value;
    RetainAsset();
}

void SpriteReference::RetainAsset() {
    if (!sprite || retained) return;
    retained = SpritePool::Instance().Retain(sprite.get());
}

void SpriteReference::ReleaseAsset(bool fromFinalizer) {
    if (!retained || !sprite) return;
    retained = false;
    if (fromFinalizer)
        ReferenceDict::ReleaseSprite(std::move(sprite));
    else
        SpritePool::Instance().Free(sprite.get(), false);
    sprite.reset();
}

} // namespace Kalvora

std::shared_ptr<Kalvora::PrefabReference>
ReferenceDict::AddPrefabReference(engine::GameObject* go, const std::shared_ptr<engine::GameObject>& prefab) {
    // Installing on each add makes sure the hook is in place before this reference can queue
    // anything.
    Install();
    return AddReference<Kalvora::PrefabReference>(S().prefabReferences, go->GetInstanceID(), prefab,
                                                  &Kalvora::PrefabReference::SetPrefab);
}

std::shared_ptr<Kalvora::SpriteReference>
ReferenceDict::AddSpriteReference(engine::Component* image, const std::shared_ptr<engine::Sprite>& sprite) {
    Install();
    return AddReference<Kalvora::SpriteReference>(S().spriteReferences, image->GetInstanceID(), sprite,
                                                  &Kalvora::SpriteReference::SetSprite);
}

void ReferenceDict::ReleasePrefab(std::shared_ptr<engine::GameObject> prefab) {
    auto& s = S();
    std::lock_guard lock(s.prefabLock);
    s.prefabReleaseList.push_back(std::move(prefab));
}

void ReferenceDict::ReleaseSprite(std::shared_ptr<engine::Sprite> sprite) {
    auto& s = S();
    std::lock_guard lock(s.spriteLock);
    s.spriteReleaseList.push_back(std::move(sprite));
}

void ReferenceDict::Update() {
    auto& s = S();
    {
        std::lock_guard lock(s.spriteLock);
        if (!s.spriteReleaseList.empty()) {
            auto& pool = Kalvora::SpritePool::Instance();
            // The index is tested before it is lowered, so a size of 3 visits 2, 1, 0 and the
            // unsigned value never wraps inside the loop. The pointers are dropped only after the
            // pool has seen them all.
            for (size_t i = s.spriteReleaseList.size(); i-- > 0;)
                pool.Free(s.spriteReleaseList[i].get(), false);
            s.spriteReleaseList.clear();
        }
    }
    {
        std::lock_guard lock(s.prefabLock);
        if (!s.prefabReleaseList.empty()) {
            auto& pool = Kalvora::PrefabPool::Instance();
            for (size_t i = s.prefabReleaseList.size(); i-- > 0;)
                pool.Free(s.prefabReleaseList[i].get(), false);
            s.prefabReleaseList.clear();
        }
    }
    const float now = engine::Time::time();
    // The last prune time starts at 0, so the first prune comes once the clock reaches
    // pruneInterval.
    if (now - s.lastPruneTime >= pruneInterval) {
        s.lastPruneTime = now;
        s.spriteReferences.GC();
        s.prefabReferences.GC();
    }
}

void ReferenceDict::Install() {
    Kalvora::Scheduler::SetEndOfPassHook(&ReferenceDict::Update);
}

size_t ReferenceDict::QueuedPrefabCount() {
    std::lock_guard lock(S().prefabLock);
    return S().prefabReleaseList.size();
}

size_t ReferenceDict::QueuedSpriteCount() {
    std::lock_guard lock(S().spriteLock);
    return S().spriteReleaseList.size();
}

float ReferenceDict::LastPruneTime() {
    return S().lastPruneTime;
}

void ReferenceDict::ResetForTest() {
    auto& s = S();
    s.spriteReferences = {};
    s.prefabReferences = {};
    {
        std::lock_guard lock(s.prefabLock);
        // Queued assets are dropped here without a Free, so the pool's counts are not lowered for
        // them.
        s.prefabReleaseList.clear();
    }
    {
        std::lock_guard lock(s.spriteLock);
        s.spriteReleaseList.clear();
    }
    s.lastPruneTime = 0;
}
