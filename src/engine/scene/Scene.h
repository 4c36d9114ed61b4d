#pragma once
// Scenes and the build list. A scene owns its root objects. Loading a scene in single mode
// destroys every object not marked persistent, then creates the scene's objects in order.
// A load requested with LoadScene is carried out at the start of the next frame.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
  public:
    Scene(int handle, std::string name, int buildIndex);
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    // The root objects, in order.
    std::vector<GameObject*> GetRootGameObjects() const;
    size_t rootCount() const { return roots_.size(); }

  private:
    friend class SceneManager;
    friend class GameObject;
    friend class Object;
    friend class Transform;
    friend class World;
    void AddRoot(std::shared_ptr<GameObject> root, int index = -1);
    std::shared_ptr<GameObject> RemoveRoot(GameObject* root);
    int handle_;
    std::string name_;
    int buildIndex_;
    bool loaded_ = true;
    std::vector<std::shared_ptr<GameObject>> roots_;
};

enum class LoadSceneMode { Single, Additive };

// Progress of an asynchronous operation (scene loads, bundle requests).
class AsyncOperation {
  public:
    virtual ~AsyncOperation() = default;
    bool isDone() const { return done_; }
    float progress() const { return progress_; }
    bool allowSceneActivation = true;
    void SetDone() {
        progress_ = 1.0f;
        done_ = true;
    }
    void SetProgress(float p) { progress_ = p; }

  private:
    bool done_ = false;
    float progress_ = 0.0f;
};

class SceneManager {
  public:
    using Builder = std::function<void(Scene&)>;

    SceneManager();
    ~SceneManager();

    // The build list: index -> (name, builder that creates the scene's objects).
    static void SetBuildScene(int index, std::string name, Builder builder);
    static void ClearBuildList();
    static int sceneCountInBuildSettings();
    // Scenes that are not in the build list but can be loaded by name (e.g. from bundles).
    static void RegisterNamedScene(std::string name, Builder builder);
    static void UnregisterNamedScene(const std::string& name);

    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static bool CanLoad(const std::string& name);

    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static int sceneCount();
    static Scene* GetSceneAt(int index);
    static Scene* GetSceneByName(const std::string& name);
    // The scene of objects kept across loads.
    static Scene* PersistentScene();
    // A loaded scene by handle (null once it is unloaded).
    static Scene* GetSceneByHandle(int handle);
    // Destroys the scene's objects and drops it at the start of the next frame; the
    // operation is done then. An unknown or already unloading handle gives a done operation.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(int handle);

    // Events: scene loaded (scene, mode), active scene changed (old, new). Return ids.
    static int AddSceneLoaded(std::function<void(Scene*, LoadSceneMode)> listener);
    static void RemoveSceneLoaded(int id);
    static int AddActiveSceneChanged(std::function<void(Scene*, Scene*)> listener);
    static void RemoveActiveSceneChanged(int id);

    // --- used by the world ---
    void CarryOutPendingLoad();
    void DestroyAll();
    template <class F> void ForEachScene(F&& f) {
        for (auto& s : scenes_)
            f(*s);
        f(*persistent_);
    }

  private:
    struct Request {
        std::optional<int> index;
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op;
    };
    void Load(const Request& request);
    void ChangeActive(Scene* scene);
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    std::vector<Request> pending_;
    std::vector<std::pair<int, std::shared_ptr<AsyncOperation>>> pendingUnloads_;
    void CarryOutPendingUnloads();
    int nextHandle_ = 1;
    struct LoadedListener {
        int id;
        std::function<void(Scene*, LoadSceneMode)> fn;
    };
    struct ActiveListener {
        int id;
        std::function<void(Scene*, Scene*)> fn;
    };
    std::vector<LoadedListener> loaded_;
    std::vector<ActiveListener> activeChanged_;
    int nextListener_ = 1;
};

// The engine's scene-file extension (a dot and five letters), as asset names carry it.
inline constexpr const char* kSceneFileExtension = ".unity";

// A scene named by its handle: valid while the scene is loaded, so a handle kept after its
// scene is gone reads as invalid rather than dangling.
struct SceneHandle {
    int handle = 0;
    SceneHandle() = default;
    explicit SceneHandle(const Scene* scene) : handle(scene ? scene->handle() : 0) {}
    Scene* get() const { return handle ? SceneManager::GetSceneByHandle(handle) : nullptr; }
    bool IsValid() const { return get() != nullptr; }
    bool isLoaded() const {
        Scene* s = get();
        return s && s->isLoaded();
    }
    std::string name() const {
        Scene* s = get();
        return s ? s->name() : std::string();
    }
};

} // namespace engine
