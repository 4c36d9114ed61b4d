#pragma once
// The engine's hold on loaded assets, and the collection hooks.
//
// Assets loaded from bundles or data are tracked here: the registry keeps them loaded, as the
// engine keeps a loaded asset in memory after the bundle that gave it is unloaded with its
// objects kept. UnloadUnusedAssets destroys and drops every tracked asset that nothing else
// holds any more (only the registry's reference is left), repeating until nothing more goes
// (a freed material may leave its texture unused), except assets flagged
// HideFlags::DontUnloadUnusedAsset. Main thread only.
#include <functional>
#include <memory>

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace engine {

class Resources {
  public:
    static void Track(std::shared_ptr<Object> asset);
    static bool IsTracked(const Object* asset);
    static size_t trackedCount();
    // Destroys one tracked asset now (OnDisable for data assets) and drops it.
    static void UnloadAsset(Object* asset);
    // Done at once.
    static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();
    // Drops every tracked asset (tests, shutdown).
    static void Reset();
};

// A full collection: runs every registered callback in registration order (the script
// runtime's collector, deferred releases). An error thrown by a callback is logged and the
// others still run.
class GC {
  public:
    static int AddCollectCallback(std::function<void()> callback);
    static void RemoveCollectCallback(int id);
    static void Collect();
    static int CollectionCount();
};

} // namespace engine
