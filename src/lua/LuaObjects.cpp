/*
 * Keeps two layers of bookkeeping that let C++ objects appear in Lua as userdata. A process-wide
 * registry records types and their bases, and a per-state map hands out the userdata, picking a
 * metatable by walking that base chain. A push looks in the weak cache first; on a miss it takes
 * an entry id, builds the box and caches it. Collection returns the id through Release, which
 * parks a plain object's owner until Collect. A generation counter raised by declarations tells
 * both layers when their lookups are stale.
 */
#include "lua/LuaObjects.h"

#include "engine/support/Errors.h"

#include <cxxabi.h>

#include <cstdlib>
#include <new>
#include <unordered_set>

namespace Kalvora {

namespace {

char mapKey; // registry field: the state's LuaObjectMap

struct TypeRegistry {
    std::unordered_map<std::type_index, std::unique_ptr<LuaTypeInfo>> types;
    std::vector<LuaTypeInfo*> list;
    // Starts one ahead of engineCacheGeneration, so the first lookup treats the engine cache as
    // stale.
    uint64_t generation = 1;
    std::unordered_map<std::type_index, const LuaTypeInfo*> engineCache; // dynamic type -> declared
    uint64_t engineCacheGeneration = 0;
    std::unordered_set<const LuaTypeInfo*> warned;
    LuaTypes::FallbackHook hook;
};

// A function-local static is built on first use, so types may be declared during static
// initialization of other sources.
TypeRegistry& Types() {
    static TypeRegistry registry;
    return registry;
}

int Depth(const LuaTypeInfo* info) {
    int depth = 0;
    for (const LuaTypeInfo* p = info->base; p; p = p->base)
        ++depth;
    return depth;
}

int HostGc(lua_State* L) {
    // The map travels as a raw pointer in the closure, so it has to outlive the finalizers that
    // lua_close runs.
    auto* map = static_cast<LuaObjectMap*>(lua_touserdata(L, lua_upvalueindex(1)));
    LuaHostBox* box = LuaHostAt(L, 1);
    if (!box) return 0;
    if (map) map->Release(box->id);
    // Lua frees the block without running C++ destructors, so the weak_ptr inside has to be
    // destroyed by hand.
    box->~LuaHostBox(); // a block reached again after this reads as no host object
    box->marker = nullptr;
    return 0;
}

// Fills the ancestor table that IsA indexes. For a type at depth 2 the slots become [root, base,
// itself]; info->depth must be current beforehand.
void Chain(LuaTypeInfo* info) {
    info->chain.assign(static_cast<size_t>(info->depth) + 1, nullptr);
    const LuaTypeInfo* p = info;
    for (int d = info->depth; d >= 0 && p; --d, p = p->base)
        info->chain[static_cast<size_t>(d)] = p;
}

} // namespace

// ---- LuaTypes ----

const LuaTypeInfo& LuaTypes::DeclareImpl(std::type_index type, std::string name, const LuaTypeInfo* base,
                                         void* (*toBase)(void*), void* (*fromEngine)(engine::Object*),
                                         bool implicit) {
    TypeRegistry& r = Types();
    // Runs before anything is changed, so a refused declaration leaves the registry as it was.
    // With A deriving from B and B from C, declaring C under A walks A, B, C and throws; otherwise
    // the walks along base would never end.
    for (const LuaTypeInfo* p = base; p; p = p->base)
        if (p->type == type)
            throw engine::InvalidOperationException("LuaTypes: " + name + " cannot derive from itself");
    auto it = r.types.find(type);
    LuaTypeInfo* info;
    if (it == r.types.end()) {
        auto made =
            std::make_unique<LuaTypeInfo>(LuaTypeInfo{type, {}, nullptr, nullptr, nullptr, 0, 0, false, {}});
        info = made.get();
        info->index = static_cast<int>(r.list.size());
        r.list.push_back(info);
        r.types.emplace(type, std::move(made));
    } else {
        // A repeated declaration reuses the entry, keeping its address and index, because boxes,
        // caches and derived types hold pointers to it.
        info = it->second.get();
    }
    info->name = std::move(name);
    info->base = base;
    info->toBase = toBase;
    // A null argument keeps the cast recorded earlier.
    if (fromEngine) info->fromEngine = fromEngine;
    info->implicit = implicit;
    // Giving one type a new base also shifts its descendants, so depths and chains are rebuilt for
    // the whole list.
    for (LuaTypeInfo* p : r.list)
        p->depth = Depth(p);
    for (LuaTypeInfo* p : r.list)
        Chain(p);
    ++r.generation;
    return *info;
}

const LuaTypeInfo* LuaTypes::Find(std::type_index type) {
    TypeRegistry& r = Types();
    auto it = r.types.find(type);
    return it == r.types.end() ? nullptr : it->second.get();
}

const LuaTypeInfo& LuaTypes::OfEngineObject(const engine::Object& object) {
    TypeRegistry& r = Types();
    // typeid on a polymorphic reference gives the object's runtime class, not the static
    // engine::Object.
    std::type_index dynamic = typeid(object);
    auto own = r.types.find(dynamic);
    // An implicit entry is not returned here, because a later declaration may have supplied a
    // deeper base for it.
    if (own != r.types.end() && !own->second->implicit) return *own->second;
    if (r.engineCacheGeneration == r.generation) {
        auto cached = r.engineCache.find(dynamic);
        if (cached != r.engineCache.end()) return *cached->second;
    }
    // An undeclared class: an implicit entry under its C++ name, below its deepest declared
    // engine base, so that it is pushed as that base.
    auto* mutableObject = const_cast<engine::Object*>(&object);
    const LuaTypeInfo* best = nullptr;
    // If declared types at depths 0 and 2 both accept the object, the one at depth 2 wins; on
    // equal depth the earlier declared one stays.
    for (const LuaTypeInfo* p : r.list)
        if (p->fromEngine && !p->implicit && p->type != dynamic && (!best || p->depth > best->depth) &&
            p->fromEngine(mutableObject))
            best = p;
    const LuaTypeInfo* info = Find(dynamic);
    // Redeclares only when the base really changed, since each declaration raises the generation
    // and so discards the cached lookups.
    if (!info || info->base != best) {
        void* (*fromEngine)(engine::Object*) = info ? info->fromEngine : nullptr;
        info = &DeclareImpl(dynamic, Demangle(typeid(object)), best, nullptr, fromEngine, true);
    }
    // Has to come after the possible DeclareImpl above: that call raises the generation, and a
    // cache stamped with the older number would miss on the next lookup.
    if (r.engineCacheGeneration != r.generation) {
        r.engineCache.clear();
        r.engineCacheGeneration = r.generation;
    }
    r.engineCache.emplace(dynamic, info);
    return *info;
}

std::string LuaTypes::Demangle(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence the free below, which accepts null. On
    // failure the mangled name is used.
    char* text = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && text ? text : type.name();
    std::free(text);
    return name;
}

uint64_t LuaTypes::Generation() {
    return Types().generation;
}

void LuaTypes::SetFallbackHook(FallbackHook hook) {
    Types().hook = std::move(hook);
}

void LuaTypes::NotifyFallback(const LuaTypeInfo& own, const LuaTypeInfo* pushedAs) {
    TypeRegistry& r = Types();
    // The hook test comes first, so a fallback that happens before a hook is set does not use up
    // the type's one report.
    if (!r.hook || !r.warned.insert(&own).second) return; // without a hook nothing is said or spent
    r.hook(own.name, pushedAs ? pushedAs->name : std::string("object"));
}

// ---- LuaObjectMap ----

LuaObjectMap::LuaObjectMap(lua_State* L) : L_(L) {
    // The address of mapKey is the registry key, so it cannot clash with string keys or luaL_ref
    // integers.
    lua_pushlightuserdata(L, &mapKey);
    lua_pushlightuserdata(L, this);
    lua_rawset(L, LUA_REGISTRYINDEX);

    // Weak values let a userdata be collected although it is cached; a strong table would keep it,
    // and a plain object it holds, alive until the state closes.
    lua_createtable(L, 0, 0); // userdata by object key, weak values
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    cacheRef_ = luaL_ref(L, LUA_REGISTRYINDEX);

    // Objects of classes with no registered class at all carry the root metatable.
    luaL_newmetatable(L, "object");
    lua_pushlightuserdata(L, this);
    lua_pushcclosure(L, &HostGc, 1);
    lua_setfield(L, -2, "__gc");
    rootRef_ = luaL_ref(L, LUA_REGISTRYINDEX);
}

LuaObjectMap::~LuaObjectMap() = default;

LuaObjectMap* LuaObjectMap::Of(lua_State* L) {
    lua_pushlightuserdata(L, &mapKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    auto* map = static_cast<LuaObjectMap*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return map;
}

// Both paths leave the metatable on the stack of L_, the state given to the constructor.
void LuaObjectMap::RegisterClass(const LuaTypeInfo& info) {
    auto known = classRefs_.find(&info);
    if (known != classRefs_.end()) {
        lua_rawgeti(L_, LUA_REGISTRYINDEX, known->second);
        return;
    }
    luaL_newmetatable(L_, info.name.c_str());
    lua_pushliteral(L_, "__gc");
    lua_pushlightuserdata(L_, this);
    lua_pushcclosure(L_, &HostGc, 1);
    lua_rawset(L_, -3);
    // luaL_ref pops the value it stores, so a copy is referenced and the original stays for the
    // caller.
    lua_pushvalue(L_, -1);
    classRefs_[&info] = luaL_ref(L_, LUA_REGISTRYINDEX);
    resolved_.clear(); // nearer classes may exist now
}

// Finds the metatable reference for a type by walking up to the first registered class, with the
// root metatable as last resort. The answer is remembered by type index until a declaration or a
// new class registration clears it.
int LuaObjectMap::ResolveClass(const LuaTypeInfo& own) {
    uint64_t generation = LuaTypes::Generation();
    if (generation != generation_) {
        resolved_.clear();
        generation_ = generation;
    }
    if (static_cast<size_t>(own.index) < resolved_.size() && resolved_[own.index] != LUA_NOREF)
        return resolved_[own.index];
    int ref = rootRef_;
    const LuaTypeInfo* pushedAs = nullptr;
    for (const LuaTypeInfo* p = &own; p; p = p->base) {
        auto it = classRefs_.find(p);
        if (it != classRefs_.end()) {
            ref = it->second;
            pushedAs = p;
            break;
        }
    }
    if (pushedAs != &own) LuaTypes::NotifyFallback(own, pushedAs);
    // With 3 slots and index 5 the vector grows to 6; slots 3 and 4 hold LUA_NOREF and read as
    // unresolved.
    if (resolved_.size() <= static_cast<size_t>(own.index)) resolved_.resize(own.index + 1, LUA_NOREF);
    resolved_[own.index] = ref;
    return ref;
}

uint32_t LuaObjectMap::Allocate() {
    if (!free_.empty()) {
        uint32_t id = free_.back();
        free_.pop_back();
        return id;
    }
    entries_.emplace_back();
    return static_cast<uint32_t>(entries_.size() - 1);
}

// Stack: cache table, key. Leaves the new userdata in place of both.
LuaHostBox* LuaObjectMap::PushCached(lua_State* L, uint32_t id, const LuaTypeInfo& own) {
    // Placement new sets the marker and an empty weak_ptr in Lua's raw memory before the metatable
    // with __gc is attached.
    auto* box = new (lua_newuserdata(L, sizeof(LuaHostBox))) LuaHostBox();
    box->id = id;
    box->info = &own;
    lua_rawgeti(L, LUA_REGISTRYINDEX, ResolveClass(own));
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -2); // key
    lua_pushvalue(L, -2); // userdata
    // The stack is cache, key, userdata, key, userdata here, so -5 is the cache. The replace and
    // pop that follow leave just the userdata.
    lua_rawset(L, -5);
    lua_replace(L, -3);
    lua_pop(L, 1);
    return box;
}

void LuaObjectMap::PushEngine(lua_State* L, engine::Object* object) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, cacheRef_);
    // Engine objects are keyed by instance id as a number and plain ones by address as light
    // userdata, so the two kinds share one table without clashing.
    lua_pushinteger(L, object->GetInstanceID());
    lua_pushvalue(L, -1);
    lua_rawget(L, -3);
    if (!lua_isnil(L, -1)) {
        lua_replace(L, -3);
        lua_pop(L, 1);
        return;
    }
    lua_pop(L, 1);
    const LuaTypeInfo& own = LuaTypes::OfEngineObject(*object);
    uint32_t id = Allocate();
    // Engine entries leave strong empty and merely reserve an id; the box's weak_ptr tracks the
    // lifetime.
    entries_[id].used = true;
    LuaHostBox* box = PushCached(L, id, own);
    box->ptr = object;
    box->weak = object->weak_from_this();
    box->engine = true;
}

void LuaObjectMap::PushPlain(lua_State* L, std::shared_ptr<void> object, void* typed, const void* identity,
                             const LuaTypeInfo& info) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, cacheRef_);
    lua_pushlightuserdata(L, const_cast<void*>(identity));
    lua_pushvalue(L, -1);
    lua_rawget(L, -3);
    // On a hit the existing box is returned with the pointer and type of its first push; the new
    // arguments are dropped.
    if (!lua_isnil(L, -1)) {
        lua_replace(L, -3);
        lua_pop(L, 1);
        return;
    }
    lua_pop(L, 1);
    uint32_t id = Allocate();
    Entry& e = entries_[id];
    // Owning the object also keeps its address from being reused by another object while the cache
    // has it as a key.
    e.strong = std::move(object);
    e.used = true;
    PushCached(L, id, info)->ptr = typed;
}

void* LuaHostCast(const LuaHostBox& box, const LuaTypeInfo& target) {
    if (!box.engine) return box.CastPlain(target);
    // Expiry is tested first because fromEngine does a dynamic_cast, which reads the object.
    if (box.weak.expired() || !target.fromEngine) return nullptr;
    return target.fromEngine(box.EngineObject());
}

void LuaObjectMap::Release(uint32_t id) {
    // An unknown or already released id is ignored, so no id enters free_ twice and finalizers
    // that run after Clear do nothing.
    if (id >= entries_.size() || !entries_[id].used) return;
    Entry& e = entries_[id];
    if (e.strong) drops_.push_back(std::move(e.strong));
    e = Entry{};
    free_.push_back(id);
}

void LuaObjectMap::Collect() {
    // Swapped out first: a destructor may push or release host objects of its own.
    std::vector<std::shared_ptr<void>> drops;
    drops.swap(drops_);
    // Host destructors run here; whatever they release lands in drops_ and waits for the next
    // Collect.
    drops.clear();
}

void LuaObjectMap::Clear() {
    entries_.clear();
    free_.clear();
    Collect();
    // Destructors run by Collect may have queued more objects, so these are dropped too.
    drops_.clear();
    classRefs_.clear();
    resolved_.clear();
}

// ---- queries ----

LuaHostState LuaHostStateAt(lua_State* L, int index) {
    LuaHostBox* box = LuaHostAt(L, index);
    if (!box) return LuaHostState::None;
    if (!box->engine) return LuaHostState::Alive;
    // The expiry test must stay on the left: it guards the IsDestroyed call from touching freed
    // memory.
    return !box->weak.expired() && !box->EngineObject()->IsDestroyed() ? LuaHostState::Alive
                                                                       : LuaHostState::Destroyed;
}

const std::string* LuaHostTypeName(lua_State* L, int index) {
    LuaHostBox* box = LuaHostAt(L, index);
    // Works for a freed engine object as well, since the name lives in the process-wide type
    // entry.
    return box ? &box->info->name : nullptr;
}

namespace detail {

void ThrowExpected(lua_State* L, int index, std::string_view expected) {
    const std::string* host = LuaHostTypeName(L, index);
    std::string got = host ? *host : std::string(luaL_typename(L, index));
    throw engine::ArgumentException(std::string(expected) + " expected, got " + got);
}

void ThrowNullObject(lua_State* L, int index) {
    // Destroyed implies a host box, so the type name is never null in this branch. Nil, other
    // values and live objects of another class get the general message.
    if (LuaHostStateAt(L, index) == LuaHostState::Destroyed)
        throw engine::NullReferenceException("The object of type '" + *LuaHostTypeName(L, index) +
                                             "' has been destroyed but you are still trying to access it.");
    throw engine::NullReferenceException("Object reference not set to an instance of an object");
}

} // namespace detail

} // namespace Kalvora
