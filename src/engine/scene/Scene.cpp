/*
 * Keeps the root objects of each scene and manages which scenes are loaded and active. Load and
 * unload calls only queue a request; CarryOutPendingLoad later applies the unloads and then the
 * loads, where a registered builder fills each new scene. The build list and the named scenes are
 * process-wide, while scenes, queues and listeners belong to the current World's manager. Objects
 * in the persistent scene sit outside the scene list, so loads and unloads pass them by.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <map>

#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Lifecycle.h"
#include "engine/support/Console.h"

namespace engine {

Scene::Scene(int handle, std::string name, int buildIndex)
    : handle_(handle), name_(std::move(name)), buildIndex_(buildIndex) {}

// Returns a snapshot of raw pointers, so callers can destroy roots, which may change roots_, while
// they walk the result. The scene keeps ownership.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_)
        out.push_back(r.get());
    return out;
}

// Takes ownership of a non-null root. A negative index or one past the end appends: with 3 roots,
// index 1 inserts before the second and 7 goes last.
void Scene::AddRoot(std::shared_ptr<GameObject> root, int index) {
    root->scene_ = this;
    if (index < 0 || index > int(roots_.size()))
        roots_.push_back(std::move(root));
    else
        roots_.insert(roots_.begin() + index, std::move(root));
}

// Passes ownership to the caller and clears the back pointer; AddRoot sets it again. Returns null
// and changes nothing when the object is not a root here.
std::shared_ptr<GameObject> Scene::RemoveRoot(GameObject* root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == root; });
    if (it == roots_.end()) return nullptr;
    auto owned = std::move(*it);
    roots_.erase(it);
    owned->scene_ = nullptr;
    return owned;
}

namespace {
struct BuildEntry {
    std::string name;
    SceneManager::Builder builder;
};
std::map<int, BuildEntry>& BuildList() {
    static std::map<int, BuildEntry> list;
    return list;
}
std::map<std::string, SceneManager::Builder>& NamedScenes() {
    static std::map<std::string, SceneManager::Builder> named;
    return named;
}
// Null when no World is current; the static functions below then return null, 0 or false, or do
// nothing.
SceneManager* Manager() {
    auto* world = World::TryCurrent();
    return world ? &world->scenes() : nullptr;
}
} // namespace

SceneManager::SceneManager() {
    // Held apart from scenes_, so it is not counted, found by name or handle, or cleared by a
    // single-mode load.
    persistent_ = std::make_unique<Scene>(nextHandle_++, "DontDestroyOnLoad", -1);
    // The world starts with one empty scene so objects can be created before any load.
    scenes_.push_back(std::make_unique<Scene>(nextHandle_++, "Untitled", -1));
    active_ = scenes_.back().get();
}
SceneManager::~SceneManager() = default;

// Setting an index again replaces its entry. Indices may have gaps, so the count of build scenes
// can be smaller than the highest index plus one.
void SceneManager::SetBuildScene(int index, std::string name, Builder builder) {
    BuildList()[index] = BuildEntry{std::move(name), std::move(builder)};
}
void SceneManager::ClearBuildList() {
    BuildList().clear();
    NamedScenes().clear();
}
int SceneManager::sceneCountInBuildSettings() {
    return int(BuildList().size());
}
void SceneManager::RegisterNamedScene(std::string name, Builder builder) {
    NamedScenes()[std::move(name)] = std::move(builder);
}
void SceneManager::UnregisterNamedScene(const std::string& name) {
    NamedScenes().erase(name);
}

bool SceneManager::CanLoad(const std::string& name) {
    if (NamedScenes().count(name)) return true;
    for (auto& [i, e] : BuildList())
        if (e.name == name) return true;
    return false;
}

// Also deferred: the new scene does not exist yet when this returns. The operation is dropped
// here, so use LoadSceneAsync to learn when the load is done.
void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    LoadSceneAsync(buildIndex, mode);
}
void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    LoadSceneAsync(name, mode);
}

// Returns null when the index is unknown or no World is current. Otherwise the operation is marked
// done by Load.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    if (!BuildList().count(buildIndex)) {
        Console::LogError("Scene with build index " + std::to_string(buildIndex) +
                          " couldn't be loaded because it has not been added to the build settings.");
        return nullptr;
    }
    auto* m = Manager();
    if (!m) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    // The index was checked above, so operator[] finds an entry and does not insert an empty one.
    // The name is copied into the request now.
    m->pending_.push_back(Request{buildIndex, BuildList()[buildIndex].name, mode, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    if (!CanLoad(name)) {
        Console::LogError("Scene '" + name +
                          "' couldn't be loaded because it has not been added to the build settings or the "
                          "AssetBundle has not been loaded.");
        return nullptr;
    }
    auto* m = Manager();
    if (!m) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    m->pending_.push_back(Request{std::nullopt, name, mode, op});
    return op;
}

// Unloads go first, so they act on the scenes present before this pass adds or drops others.
void SceneManager::CarryOutPendingLoad() {
    CarryOutPendingUnloads();
    if (pending_.empty()) return;
    // The queue is emptied before any load runs, so a load requested by a builder or listener
    // waits for the next call instead of changing the list being walked.
    auto requests = std::move(pending_);
    pending_.clear();
    for (auto& r : requests)
        Load(r);
}

void SceneManager::Load(const Request& r) {
    Builder builder;
    int index = -1;
    if (r.index) {
        index = *r.index;
        builder = BuildList()[index].builder;
    } else if (NamedScenes().count(r.name)) {
        // A registered name wins over a build scene of the same name, and the new scene then keeps
        // index -1.
        builder = NamedScenes()[r.name];
    } else {
        // The map is ordered by index, so among equal names the lowest index is used.
        for (auto& [i, e] : BuildList())
            if (e.name == r.name) {
                builder = e.builder;
                index = i;
                break;
            }
    }
    if (r.mode == LoadSceneMode::Single) {
        // Every object not kept across loads is destroyed, then the scenes are dropped.
        for (auto& s : scenes_) {
            auto roots = s->GetRootGameObjects();
            for (auto* root : roots)
                Object::DestroyImmediate(root);
            s->loaded_ = false;
        }
        scenes_.clear();
        // The scene it pointed to has just been freed.
        active_ = nullptr;
        if (auto* world = World::TryCurrent()) world->time.levelStart = world->time.time;
    }
    scenes_.push_back(std::make_unique<Scene>(nextHandle_++, r.name, index));
    Scene* scene = scenes_.back().get();
    if (r.mode == LoadSceneMode::Single) active_ = scene;
    // Objects created while building go to the new scene.
    Scene* previousActive = active_;
    active_ = scene;
    // A builder that throws is logged; the scene stays with whatever was built, and the steps
    // below still run.
    if (builder) lifecycle::Guard(nullptr, [&] { builder(*scene); });
    // Overrides any change of active scene made by the builder. An additive load gives back the
    // scene that was active before it.
    active_ = r.mode == LoadSceneMode::Single ? scene : previousActive;
    if (r.op) r.op->SetDone();
    // Works on a copy, so listeners may add or remove listeners while running. One removed during
    // this round is still called in it, and one added first hears of the next load.
    auto loaded = loaded_;
    for (auto& l : loaded)
        lifecycle::Guard(nullptr, [&] { l.fn(scene, r.mode); });
    if (r.mode == LoadSceneMode::Single) {
        // The previous active scene is gone: listeners get null for it.
        auto listeners = activeChanged_;
        for (auto& l : listeners)
            lifecycle::Guard(nullptr, [&] { l.fn(nullptr, scene); });
    }
}

// The new scene is stored before the calls, so a listener that asks for the active scene already
// gets it.
void SceneManager::ChangeActive(Scene* scene) {
    Scene* old = active_;
    active_ = scene;
    auto listeners = activeChanged_;
    for (auto& l : listeners)
        lifecycle::Guard(nullptr, [&] { l.fn(old, scene); });
}

Scene* SceneManager::GetActiveScene() {
    auto* m = Manager();
    return m ? m->active_ : nullptr;
}

// Accepts only scenes in the loaded list. Choosing the scene that is already active returns true
// without telling listeners.
bool SceneManager::SetActiveScene(Scene* scene) {
    auto* m = Manager();
    if (!m || !scene || scene == m->persistent_.get()) return false;
    for (auto& s : m->scenes_)
        if (s.get() == scene) {
            if (m->active_ != scene) m->ChangeActive(scene);
            return true;
        }
    return false;
}

int SceneManager::sceneCount() {
    auto* m = Manager();
    return m ? int(m->scenes_.size()) : 0;
}
Scene* SceneManager::GetSceneAt(int index) {
    auto* m = Manager();
    if (!m || index < 0 || index >= int(m->scenes_.size())) return nullptr;
    return m->scenes_[size_t(index)].get();
}
// With duplicate names the scene loaded earliest wins, because scenes_ keeps load order.
Scene* SceneManager::GetSceneByName(const std::string& name) {
    auto* m = Manager();
    if (!m) return nullptr;
    for (auto& s : m->scenes_)
        if (s->name() == name) return s.get();
    return nullptr;
}
Scene* SceneManager::GetSceneByHandle(int handle) {
    auto* m = Manager();
    if (!m) return nullptr;
    for (auto& s : m->scenes_)
        if (s->handle() == handle) return s.get();
    return nullptr;
}

// Never returns null. With no World, an unknown handle or a handle already queued, the operation
// comes back done, and the queue holds a handle at most once.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int handle) {
    auto op = std::make_shared<AsyncOperation>();
    auto* m = Manager();
    bool queued = false;
    if (m && GetSceneByHandle(handle))
        for (auto& [h, o] : m->pendingUnloads_)
            queued |= h == handle;
    if (!m || !GetSceneByHandle(handle) || queued) {
        op->SetDone();
        return op;
    }
    m->pendingUnloads_.emplace_back(handle, op);
    return op;
}

void SceneManager::CarryOutPendingUnloads() {
    // Moved out first, so unloads requested by tear-down code wait for the next pass.
    auto unloads = std::move(pendingUnloads_);
    pendingUnloads_.clear();
    for (auto& [handle, op] : unloads) {
        for (size_t i = 0; i < scenes_.size(); ++i) {
            Scene* s = scenes_[i].get();
            if (s->handle() != handle) continue;
            for (auto* root : s->GetRootGameObjects())
                Object::DestroyImmediate(root);
            s->loaded_ = false;
            // Must come before the erase, which frees the scene. The oldest remaining scene then
            // becomes active; with none left, active_ stays null.
            if (active_ == s) active_ = nullptr;
            scenes_.erase(scenes_.begin() + static_cast<long>(i));
            if (!active_ && !scenes_.empty()) active_ = scenes_.front().get();
            break;
        }
        // Also reached when the handle matches no scene any more, for example after a single-mode
        // load replaced it.
        op->SetDone();
    }
}

Scene* SceneManager::PersistentScene() {
    auto* m = Manager();
    return m ? m->persistent_.get() : nullptr;
}

// Returns the id for RemoveSceneLoaded, or 0 without a World. Both listener lists draw from one
// counter, so an id is not shared between them.
int SceneManager::AddSceneLoaded(std::function<void(Scene*, LoadSceneMode)> listener) {
    auto* m = Manager();
    if (!m) return 0;
    m->loaded_.push_back({m->nextListener_, std::move(listener)});
    return m->nextListener_++;
}
void SceneManager::RemoveSceneLoaded(int id) {
    if (auto* m = Manager()) std::erase_if(m->loaded_, [&](auto& l) { return l.id == id; });
}
int SceneManager::AddActiveSceneChanged(std::function<void(Scene*, Scene*)> listener) {
    auto* m = Manager();
    if (!m) return 0;
    m->activeChanged_.push_back({m->nextListener_, std::move(listener)});
    return m->nextListener_++;
}
void SceneManager::RemoveActiveSceneChanged(int id) {
    if (auto* m = Manager()) std::erase_if(m->activeChanged_, [&](auto& l) { return l.id == id; });
}

// Drops queued loads and destroys the persistent roots last, so kept objects are still there while
// the other scenes tear down. The emptied scenes themselves stay in the list.
void SceneManager::DestroyAll() {
    pending_.clear();
    for (auto& s : scenes_) {
        auto roots = s->GetRootGameObjects();
        for (auto* root : roots)
            Object::DestroyImmediate(root);
    }
    auto roots = persistent_->GetRootGameObjects();
    for (auto* root : roots)
        Object::DestroyImmediate(root);
}

} // namespace engine
