#pragma once
// Ties between pooled assets and scene objects. A template instance (PrefabPool::Instantiate)
// or an image showing a pooled sprite (SpritePool::SetImageSprite) carries a holder component
// that owns a reference object; the reference counts one reference on the asset's pool entry.
// When the scene object goes, the holder goes, and the reference's destructor (which may run
// on any thread) only queues the asset in a locked release list; ReferenceDict::Update, the
// scheduler's end-of-pass step, frees the queued assets into their pools on the main thread.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "core/WeakDictionary.h"
#include "engine/assets/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Kalvora {

class PrefabReference {
  public:
    PrefabReference() = default;
    ~PrefabReference();
    PrefabReference(const PrefabReference&) = delete;
    PrefabReference& operator=(const PrefabReference&) = delete;

    // Re-targets the reference: the old template's count is given back at once, the new one's
    // counted when the pool knows it.
    void SetPrefab(const std::shared_ptr<engine::GameObject>& prefab);
    const std::shared_ptr<engine::GameObject>& Prefab() const { return prefab; }
    bool Retained() const { return retained; }

  private:
    void RetainAsset();
    void ReleaseAsset(bool fromFinalizer);

    std::shared_ptr<engine::GameObject> prefab;
    bool retained = false;
};

class SpriteReference {
  public:
    SpriteReference() = default;
    ~SpriteReference();
    SpriteReference(const SpriteReference&) = delete;
    SpriteReference& operator=(const SpriteReference&) = delete;

    void SetSprite(const std::shared_ptr<engine::Sprite>& sprite);
    const std::shared_ptr<engine::Sprite>& Sprite() const { return sprite; }
    bool Retained() const { return retained; }

  private:
    void RetainAsset();
    void ReleaseAsset(bool fromFinalizer);

    std::shared_ptr<engine::Sprite> sprite;
    bool retained = false;
};

// The only strong owner of its reference.
class PrefabReferenceHolder : public engine::Component {
  public:
    void SetPrefabReference(std::shared_ptr<PrefabReference> prefabRef) { reference = std::move(prefabRef); }
    const std::shared_ptr<PrefabReference>& Reference() const { return reference; }

  private:
    std::shared_ptr<PrefabReference> reference;
};

class SpriteReferenceHolder : public engine::Component {
  public:
    void SetSpriteReference(std::shared_ptr<SpriteReference> spriteRef) { reference = std::move(spriteRef); }
    const std::shared_ptr<SpriteReference>& Reference() const { return reference; }

  private:
    std::shared_ptr<SpriteReference> reference;
};

} // namespace Kalvora

class ReferenceDict {
  public:
    static constexpr float pruneInterval = 5.0f;

    // The reference of the instance (reused or new), re-targeted to the template.
    static std::shared_ptr<Kalvora::PrefabReference>
    AddPrefabReference(engine::GameObject* go, const std::shared_ptr<engine::GameObject>& prefab);
    // The reference of the image component (reused or new), re-targeted to the sprite.
    static std::shared_ptr<Kalvora::SpriteReference>
    AddSpriteReference(engine::Component* image, const std::shared_ptr<engine::Sprite>& sprite);
    // Any thread: queue the asset for the next Update.
    static void ReleasePrefab(std::shared_ptr<engine::GameObject> prefab);
    static void ReleaseSprite(std::shared_ptr<engine::Sprite> sprite);
    // Main thread, once at the end of every scheduler pass: sprites first, then templates,
    // each list newest first; the weak tables are pruned every 5 s of game time.
    static void Update();
    // Makes Update the scheduler's end-of-pass step.
    static void Install();

    // Inspection and tests.
    static size_t QueuedPrefabCount();
    static size_t QueuedSpriteCount();
    static float LastPruneTime();
    static void ResetForTest();
};
