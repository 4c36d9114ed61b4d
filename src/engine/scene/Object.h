#pragma once
// The engine's object model root. Every engine object is created through New<T>() (or by
// its owner: AddComponent, GameObject::Create, Instantiate) and lives in a shared_ptr, so
// that a Ref<T> can tell a destroyed or freed object from a live one.
//
// Rules:
// - Instance ids are signed 32-bit, unique for the whole process, never reused, and stay
//   readable after the object is destroyed.
// - A destroyed object is marked destroyed and released by its owner at the end of the
//   frame; raw pointers handed out this frame stay valid memory until then. Raw pointers are
//   never kept across frames: keep a Ref<T>.
// - Ref<T> tests false when empty or when the object is destroyed (the engine's null test),
//   and a destroyed object compares equal to null.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

enum class HideFlags : uint32_t {
    None = 0,
    HideInHierarchy = 1,
    HideInInspector = 2,
    DontSaveInEditor = 4,
    NotEditable = 8,
    DontSaveInBuild = 16,
    DontUnloadUnusedAsset = 32,
    DontSave = 52,        // not saved anywhere, not unloaded as unused
    HideAndDontSave = 61, // also hidden and not editable
};
constexpr HideFlags operator|(HideFlags a, HideFlags b) {
    return HideFlags(uint32_t(a) | uint32_t(b));
}
constexpr bool HasFlag(HideFlags set, HideFlags flag) {
    return (uint32_t(set) & uint32_t(flag)) == uint32_t(flag);
}

class Object : public std::enable_shared_from_this<Object> {
  public:
    Object();
    explicit Object(std::string name);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return instanceId_; }
    virtual const std::string& name() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }
    HideFlags hideFlags() const { return hideFlags_; }
    void SetHideFlags(HideFlags flags) { hideFlags_ = flags; }
    bool IsDestroyed() const { return destroyed_; }
    // True from the start of DestroyImmediate's tear-down (its disable and task-stop steps
    // included) until the object is gone, so tear-down code can tell destruction apart from a
    // plain deactivation.
    bool IsBeingDestroyed() const { return destroying_ || destroyed_; }
    // A Destroy without delay is pending (it runs at the end of the frame) or has run.
    bool IsDestroyQueued() const { return destroyQueued_ || destroyed_; }

    // Deferred to the end of the current frame (or after `delay` seconds of game time).
    static void Destroy(Object* object, float delay = 0.0f);
    static void DestroyImmediate(Object* object);
    // Keeps a root scene object (and its hierarchy) across single-mode scene loads.
    static void DontDestroyOnLoad(Object* object);

    // The text form "name (Type)": the name, then the class name without its namespace
    // ("wood (Texture2D)", "hero (GameObject)").
    virtual std::string ToString() const;

  protected:
    // Tears down what the object owns; called once by DestroyImmediate before it is marked
    // destroyed. Returns false to refuse (the object stays alive). Scene objects override it.
    virtual bool DestroyNow();
    void MarkDestroyed() { destroyed_ = true; }
    friend class World;

  private:
    int instanceId_;
    std::string name_;
    HideFlags hideFlags_ = HideFlags::None;
    bool destroyed_ = false;
    bool destroying_ = false;
    bool destroyQueued_ = false;
};

// The class name of the object without its namespace ("Texture2D", "SimpleShadow").
std::string TypeNameOf(const Object& object);

// True when the object exists and is not destroyed.
inline bool IsAlive(const Object* object) {
    return object && !object->IsDestroyed();
}

template <class T, class... Args> std::shared_ptr<T> New(Args&&... args) {
    static_assert(std::is_base_of_v<Object, T>);
    return std::make_shared<T>(std::forward<Args>(args)...);
}

// A handle to an engine object that does not own it.
template <class T> class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Reset(object); }
    Ref(const std::shared_ptr<T>& object) : ptr_(object), id_(object ? object->GetInstanceID() : 0) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.weak()), id_(other.id()) {}

    void Reset(T* object = nullptr) {
        if (!object) {
            ptr_.reset();
            id_ = 0;
            return;
        }
        auto base = static_cast<const Object*>(object)->weak_from_this().lock();
        ptr_ = base ? std::shared_ptr<T>(base, object) : std::shared_ptr<T>();
        id_ = object->GetInstanceID();
    }
    // Live object or nullptr.
    T* get() const {
        T* p = raw();
        return p && !static_cast<const Object*>(p)->IsDestroyed() ? p : nullptr;
    }
    std::shared_ptr<T> lock() const {
        auto p = ptr_.lock();
        return p && !static_cast<const Object*>(p.get())->IsDestroyed() ? p : nullptr;
    }
    // The object even when destroyed (still in memory); nullptr once freed.
    T* raw() const {
        if (ptr_.expired()) return nullptr;
        return ptr_.lock().get();
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Instance id of the object this handle was made for (0 for an empty handle).
    int id() const { return id_; }
    bool empty() const { return id_ == 0; }
    const std::weak_ptr<T>& weak() const { return ptr_; }

    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }
    template <class U> friend bool operator==(const Ref& a, const Ref<U>& b) {
        bool aa = bool(a), bb = bool(b);
        if (!aa || !bb) return aa == bb;
        return a.id_ == b.id();
    }

  private:
    std::weak_ptr<T> ptr_;
    int id_ = 0;
};

} // namespace engine
