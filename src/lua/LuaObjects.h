#pragma once
// Host objects crossing into scripts. A script sees a C++ object as a full userdata (a
// LuaHostBox) that holds what a call needs to reach the object and to tell whether it is still
// there, so fetching a receiver reads no table:
// - engine objects (engine::Object and subclasses) are held weakly: a destroyed object is
//   pushed as nil, and a userdata whose object is gone reads as destroyed;
// - plain C++ objects are held by shared_ptr while a script holds their userdata.
// Within one state the same object always pushes as the same userdata (a weak-valued cache),
// so scripts can compare and key tables by host objects.
//
// Classes: every C++ type a script may see is declared once per process in LuaTypes with its
// base (the chain used to find "the nearest registered base"); each state registers a
// metatable per class (LuaObjectMap::RegisterClass) that the binding fills with methods. An
// object is pushed with the metatable of its own class or, failing that, of its nearest
// registered base; the first such fallback per type calls the fallback hook.
//
// The collection metamethod releases the map entry. The shared_ptr of a plain object is
// dropped by the state's next Collect(), so no host destructor runs inside the collector.
#include "engine/scene/Object.h"
#include "lua/LuaStack.h"

#include <lua.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace Kalvora {

struct LuaTypeInfo {
    std::type_index type;
    std::string name;
    const LuaTypeInfo* base = nullptr;              // nearest declared base; null for a root
    void* (*toBase)(void*) = nullptr;               // adjusts a pointer of this type to one of the base
    void* (*fromEngine)(engine::Object*) = nullptr; // engine types: dynamic cast from the root
    int depth = 0;                                  // length of the chain to the root
    int index = 0;                                  // dense, process-wide
    bool implicit = false;                          // declared on first push, not by a binding
    std::vector<const LuaTypeInfo*> chain;          // [d]: the ancestor at depth d ([depth]: this)

    // This type is `target` or derives from it: one comparison.
    bool IsA(const LuaTypeInfo& target) const {
        return depth >= target.depth && chain[static_cast<size_t>(target.depth)] == &target;
    }
};

// Process-wide type chain. Main thread.
class LuaTypes {
  public:
    template <class T> static const LuaTypeInfo& Declare(std::string name) {
        return DeclareImpl(typeid(T), std::move(name), nullptr, nullptr, FromEngine<T>());
    }
    template <class T, class Base> static const LuaTypeInfo& Declare(std::string name) {
        static_assert(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>);
        const LuaTypeInfo& base = Ensure<Base>();
        return DeclareImpl(
            typeid(T), std::move(name), &base,
            [](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); }, FromEngine<T>());
    }
    // The type's entry, declared as a root under its C++ name when no binding declared it.
    template <class T> static const LuaTypeInfo& Ensure() {
        if (const LuaTypeInfo* info = Find(typeid(T))) {
            if (!info->fromEngine && FromEngine<T>())
                const_cast<LuaTypeInfo*>(info)->fromEngine = FromEngine<T>();
            return *info;
        }
        return DeclareImpl(typeid(T), Demangle(typeid(T)), nullptr, nullptr, FromEngine<T>(), true);
    }
    // Ensure<T>() once per type: the entry never moves, later declarations fill it in place.
    template <class T> static const LuaTypeInfo& Info() {
        static const LuaTypeInfo& info = Ensure<T>();
        return info;
    }
    static const LuaTypeInfo* Find(std::type_index type);
    // The most derived declared type of an engine object (its own class when declared).
    static const LuaTypeInfo& OfEngineObject(const engine::Object& object);
    static std::string Demangle(const std::type_info& type);
    // Bumped by every declaration; states drop their resolved metatables when it changes.
    static uint64_t Generation();

    // Called once per type, the first time one of its objects is pushed under a base's
    // metatable while a hook is set: (the object's type name, the class it was pushed as;
    // "object" for the root metatable). Undeclared types are named by their C++ name.
    using FallbackHook = std::function<void(const std::string& type, const std::string& pushedAs)>;
    static void SetFallbackHook(FallbackHook hook);
    static void NotifyFallback(const LuaTypeInfo& own, const LuaTypeInfo* pushedAs);

  private:
    template <class T> static void* (*FromEngine())(engine::Object*) {
        if constexpr (std::is_base_of_v<engine::Object, T>)
            return [](engine::Object* o) -> void* { return dynamic_cast<T*>(o); };
        else
            return nullptr;
    }
    static const LuaTypeInfo& DeclareImpl(std::type_index type, std::string name, const LuaTypeInfo* base,
                                          void* (*toBase)(void*), void* (*fromEngine)(engine::Object*),
                                          bool implicit = false);
};

enum class LuaHostState { None, Destroyed, Alive };

inline char kLuaHostMarker = 0; // its address marks a live LuaHostBox

// The userdata block of a host object. A plain object is owned by its map entry while the
// block lives; an engine object is held weakly by the block itself.
struct LuaHostBox {
    const void* marker = &kLuaHostMarker; // cleared when the block is collected
    const LuaTypeInfo* info = nullptr;    // the object's own (or implicit) class
    void* ptr = nullptr;                  // plain: the object as `info`; engine: the engine::Object
    std::weak_ptr<engine::Object> weak;   // engine objects
    uint32_t id = 0;                      // the map entry
    bool engine = false;

    engine::Object* EngineObject() const { return static_cast<engine::Object*>(ptr); }
    // A plain object as `target` (one of its classes), or null.
    void* CastPlain(const LuaTypeInfo& target) const {
        if (info == &target) return ptr;
        if (engine || !info->IsA(target)) return nullptr;
        void* p = ptr;
        for (const LuaTypeInfo* i = info; i != &target; i = i->base) {
            if (!i->toBase) return nullptr;
            p = i->toBase(p);
        }
        return p;
    }
};

// The host object block at index, or null: a size and a marker test, no table read.
inline LuaHostBox* LuaHostAt(lua_State* L, int index) {
    // Null for every value but userdata; a light userdata has no length.
    auto* box = static_cast<LuaHostBox*>(lua_touserdata(L, index));
    if (!box || lua_objlen(L, index) != sizeof(LuaHostBox)) return nullptr;
    return box->marker == &kLuaHostMarker ? box : nullptr;
}

// An engine object in memory as T: a static cast when the declared chain says it is one.
template <class T> T* LuaEngineCast(const LuaHostBox& box) {
    engine::Object* object = box.EngineObject();
    if constexpr (requires(engine::Object * o) { static_cast<T*>(o); }) {
        if (box.info->IsA(LuaTypes::Info<T>())) return static_cast<T*>(object);
    }
    return dynamic_cast<T*>(object);
}

// The object at the box as `target`, plain or engine (engine: while in memory, destroyed or
// not; null when freed or not of that type).
void* LuaHostCast(const LuaHostBox& box, const LuaTypeInfo& target);

class LuaObjectMap {
  public:
    struct Entry {
        std::shared_ptr<void> strong; // plain objects
        bool used = false;
    };

    explicit LuaObjectMap(lua_State* L);
    ~LuaObjectMap();
    LuaObjectMap(const LuaObjectMap&) = delete;
    LuaObjectMap& operator=(const LuaObjectMap&) = delete;

    // Creates (or reopens) the class metatable of `info` under its name in the registry and
    // leaves it on the stack. It carries the collection metamethod.
    void RegisterClass(const LuaTypeInfo& info);
    template <class T> void RegisterClass() { RegisterClass(LuaTypes::Ensure<T>()); }
    bool IsRegistered(const LuaTypeInfo& info) const { return classRefs_.count(&info) != 0; }

    void PushEngine(lua_State* L, engine::Object* object);
    void PushPlain(lua_State* L, std::shared_ptr<void> object, void* typed, const void* identity,
                   const LuaTypeInfo& info);

    size_t Count() const { return entries_.size() - free_.size(); }
    size_t PendingDrops() const { return drops_.size(); }
    // The entry of a live plain object's box, or null.
    const Entry* EntryOf(const LuaHostBox& box) const {
        return box.id < entries_.size() && entries_[box.id].used ? &entries_[box.id] : nullptr;
    }
    // Drops the plain objects whose userdata were collected.
    void Collect();
    void Release(uint32_t id); // collection metamethod
    void Clear();              // the state is closing

    lua_State* L() const { return L_; }
    // Per-state reference slots the value tables use for their metatables.
    int valueRefs[8] = {LUA_NOREF, LUA_NOREF, LUA_NOREF, LUA_NOREF,
                        LUA_NOREF, LUA_NOREF, LUA_NOREF, LUA_NOREF};

    static LuaObjectMap* Of(lua_State* L); // null when L is not a LuaState's

  private:
    uint32_t Allocate();
    LuaHostBox* PushCached(lua_State* L, uint32_t id, const LuaTypeInfo& own);
    int ResolveClass(const LuaTypeInfo& own);

    lua_State* L_;
    int cacheRef_ = LUA_NOREF;
    int rootRef_ = LUA_NOREF;
    std::vector<Entry> entries_;
    std::vector<uint32_t> free_;
    std::vector<std::shared_ptr<void>> drops_;
    std::unordered_map<const LuaTypeInfo*, int> classRefs_;
    std::vector<int> resolved_; // by LuaTypeInfo::index: metatable ref to push with
    uint64_t generation_ = 0;
};

// Pushing host objects. Null, and destroyed engine objects, push nil.
template <class T> void LuaPushObject(lua_State* L, T* object) {
    static_assert(std::is_base_of_v<engine::Object, T>, "plain objects are pushed as std::shared_ptr");
    if (!object || object->IsDestroyed()) {
        lua_pushnil(L);
        return;
    }
    LuaObjectMap* map = LuaObjectMap::Of(L);
    if (!map) {
        lua_pushnil(L);
        return;
    }
    map->PushEngine(L, const_cast<std::remove_const_t<T>*>(object));
}

template <class T> void LuaPushObject(lua_State* L, const std::shared_ptr<T>& object) {
    using U = std::remove_const_t<T>;
    if constexpr (std::is_base_of_v<engine::Object, U>) {
        LuaPushObject(L, object.get());
    } else {
        LuaObjectMap* map = object ? LuaObjectMap::Of(L) : nullptr;
        if (!map) {
            lua_pushnil(L);
            return;
        }
        U* typed = const_cast<U*>(object.get());
        const void* identity = typed;
        if constexpr (std::is_polymorphic_v<U>) identity = dynamic_cast<const void*>(typed);
        map->PushPlain(L, std::const_pointer_cast<U>(object), typed, identity, LuaTypes::Ensure<U>());
    }
}

template <class T> void LuaPushObject(lua_State* L, const engine::Ref<T>& ref) {
    LuaPushObject(L, ref.get());
}

LuaHostState LuaHostStateAt(lua_State* L, int index);
// The host object's class name, or null when the value is not a host object.
const std::string* LuaHostTypeName(lua_State* L, int index);

// The host object at index as T, or null (not a host object, another class, freed).
template <class T> T* LuaToObject(lua_State* L, int index) {
    LuaHostBox* box = LuaHostAt(L, index);
    if (!box) return nullptr;
    if constexpr (std::is_base_of_v<engine::Object, T>) {
        if (!box->engine || box->weak.expired()) return nullptr;
        return LuaEngineCast<T>(*box);
    } else {
        return static_cast<T*>(box->CastPlain(LuaTypes::Info<T>()));
    }
}

// An engine object already freed whose class is T or derived: it reads as the null it
// compares equal to.
template <class T> bool LuaIsFreedEngine(const LuaHostBox* box) {
    return box && box->engine && box->weak.expired() && box->info->IsA(LuaTypes::Info<T>());
}

// A plain host object as a shared_ptr sharing ownership with the map's entry.
template <class T> std::shared_ptr<T> LuaToShared(lua_State* L, int index) {
    static_assert(!std::is_base_of_v<engine::Object, T>, "engine objects are held weakly; use LuaToObject");
    LuaHostBox* box = LuaHostAt(L, index);
    LuaObjectMap* map = box && !box->engine ? LuaObjectMap::Of(L) : nullptr;
    const LuaObjectMap::Entry* e = map ? map->EntryOf(*box) : nullptr;
    if (!e) return nullptr;
    T* typed = static_cast<T*>(box->CastPlain(LuaTypes::Info<T>()));
    return typed ? std::shared_ptr<T>(e->strong, typed) : nullptr;
}

namespace detail {
[[noreturn]] void ThrowExpected(lua_State* L, int index, std::string_view expected);
[[noreturn]] void ThrowNullObject(lua_State* L, int index);
} // namespace detail

// Argument fetch of a class parameter: nil gives null; a host object of T (or derived)
// gives it; anything else raises ArgumentException "{expected} expected, got {kind}".
template <class T> T* LuaCheckObject(lua_State* L, int index, std::string_view expected) {
    if (lua_isnil(L, index)) return nullptr;
    if (T* object = LuaToObject<T>(L, index)) return object;
    if constexpr (std::is_base_of_v<engine::Object, T>) {
        if (LuaIsFreedEngine<T>(LuaHostAt(L, index))) return nullptr;
    }
    detail::ThrowExpected(L, index, expected);
}

// A receiver that must be there: nil, a non-host value and a destroyed engine object raise
// NullReferenceException.
template <class T> T* LuaCheckAlive(lua_State* L, int index) {
    T* object = LuaToObject<T>(L, index);
    if constexpr (std::is_base_of_v<engine::Object, T>) {
        if (object && !object->IsDestroyed()) return object;
    } else {
        if (object) return object;
    }
    detail::ThrowNullObject(L, index);
}

// LuaPush / LuaTo of host objects (delegate arguments and results).
template <class T>
requires std::is_class_v<T>
struct LuaTraits<T*> {
    static void Push(lua_State* L, T* value) { LuaPushObject(L, value); }
    static T* To(lua_State* L, int index) { return LuaToObject<T>(L, index); }
};
template <class T> struct LuaTraits<std::shared_ptr<T>> {
    static void Push(lua_State* L, const std::shared_ptr<T>& value) { LuaPushObject(L, value); }
    static std::shared_ptr<T> To(lua_State* L, int index) { return LuaToShared<T>(L, index); }
};
template <class T> struct LuaTraits<engine::Ref<T>> {
    static void Push(lua_State* L, const engine::Ref<T>& value) { LuaPushObject(L, value); }
    static engine::Ref<T> To(lua_State* L, int index) { return engine::Ref<T>(LuaToObject<T>(L, index)); }
};

} // namespace Kalvora
