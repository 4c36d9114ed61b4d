/*
 * Holds shared references to assets in one process-wide list and destroys them on request or once
 * the list is their last holder. A separate list holds callbacks that GC::Collect runs. The two
 * are independent: unloading unused assets triggers no collection, and collecting unloads nothing
 * by itself.
 */
#include "engine/assets/Resources.h"

#include <algorithm>
#include <vector>

#include "engine/scene/Lifecycle.h"
#include "engine/support/Console.h"

namespace engine {

namespace {
std::vector<std::shared_ptr<Object>>& Tracked() {
    static std::vector<std::shared_ptr<Object>> tracked;
    return tracked;
}
struct Callback {
    int id;
    std::function<void()> fn;
};
struct Collector {
    std::vector<Callback> callbacks;
    int nextId = 1;
    int count = 0;
};
Collector& Gc() {
    static Collector c;
    return c;
}
} // namespace

void Resources::Track(std::shared_ptr<Object> asset) {
    // A second entry for the same asset would hold its use count at 2 or more, and
    // UnloadUnusedAssets would never see it as unused.
    if (!asset || IsTracked(asset.get())) return;
    Tracked().push_back(std::move(asset));
}

bool Resources::IsTracked(const Object* asset) {
    auto& t = Tracked();
    return std::any_of(t.begin(), t.end(), [&](auto& a) { return a.get() == asset; });
}

size_t Resources::trackedCount() {
    return Tracked().size();
}

void Resources::UnloadAsset(Object* asset) {
    auto& t = Tracked();
    auto it = std::find_if(t.begin(), t.end(), [&](auto& a) { return a.get() == asset; });
    if (it == t.end()) return;
    // The local reference keeps the object alive through DestroyImmediate, and the entry is gone
    // before any destruction hook can look at the list.
    auto owned = std::move(*it);
    t.erase(it);
    Object::DestroyImmediate(owned.get());
}

std::shared_ptr<AsyncOperation> Resources::UnloadUnusedAssets() {
    auto& t = Tracked();
    for (bool progress = true; progress;) {
        progress = false;
        std::vector<std::shared_ptr<Object>> unused;
        for (auto it = t.begin(); it != t.end();) {
            bool keep = HasFlag((*it)->hideFlags(), HideFlags::DontUnloadUnusedAsset);
            // Destruction waits until the scan ends, since a hook that changed the list would
            // break the iterator. If a tracked material holds the only other reference to a
            // tracked texture, the material goes in the first round, the texture (once the
            // material is freed) in the second, and a third finds nothing and stops.
            if (!keep && it->use_count() == 1) {
                unused.push_back(std::move(*it));
                it = t.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& asset : unused) {
            Object::DestroyImmediate(asset.get());
            progress = true;
        }
        // Freed here (or at the frame's end when a world keeps destroyed objects till then).
        unused.clear();
    }
    auto op = std::make_shared<AsyncOperation>();
    op->SetDone();
    return op;
}

// Only releases the references, without DestroyImmediate; assets held elsewhere live on.
void Resources::Reset() {
    Tracked().clear();
}

int GC::AddCollectCallback(std::function<void()> callback) {
    auto& gc = Gc();
    gc.callbacks.push_back({gc.nextId, std::move(callback)});
    return gc.nextId++;
}

void GC::RemoveCollectCallback(int id) {
    std::erase_if(Gc().callbacks, [&](auto& c) { return c.id == id; });
}

void GC::Collect() {
    auto& gc = Gc();
    ++gc.count;
    // A callback removed during this round still runs in it, and one added waits for the next
    // collection.
    auto callbacks = gc.callbacks; // a callback may add or remove callbacks
    for (auto& c : callbacks)
        lifecycle::Guard(nullptr, [&] { c.fn(); });
}

int GC::CollectionCount() {
    return Gc().count;
}

} // namespace engine
