/*
 * Keeps the process-wide registry of runtime types and answers lookups by C++ type, full name or
 * short name. Registration goes through Add, while base links and flattened field lists are worked
 * out on first use and then cached behind atomic flags. One recursive mutex guards both the
 * registry and the filling of those caches. Public lookups first make sure the engine's own types
 * are registered.
 */
#include "engine/data/Type.h"

#include <mutex>
#include <unordered_map>

#include "engine/scene/Component.h"

namespace engine {

void RegisterEngineTypes(); // EngineTypes.cpp

namespace {
// The types vector owns the Type objects and the maps only point at them. Entries are never
// removed, so a Type pointer stays valid as long as the registry. The mutex is recursive because
// Fields and BaseType call locking functions while holding it.
struct Registry {
    std::recursive_mutex mutex;
    std::vector<std::unique_ptr<Type>> types;
    std::unordered_map<std::type_index, const Type*> byCpp;
    std::unordered_map<std::string, const Type*> byFullName;
    std::unordered_map<std::string, std::vector<const Type*>> byName;
};
// A function-local static is built on first call, so registrations made during static
// initialization work in whatever order the source files are initialized.
Registry& Reg() {
    static Registry registry;
    return registry;
}
// The engine's own types are registered on first use, so that they exist whichever object
// files the program links.
void EnsureEngineTypes() {
    // Code run by RegisterEngineTypes must not come back here, since re-entering a static's
    // initializer is undefined. Registration therefore checks for duplicates with FindRegistered,
    // not Find.
    static const bool done = (RegisterEngineTypes(), true);
    (void)done;
}
} // namespace

Type::Type(std::type_index cpp, std::type_index base, std::string name, std::string ns)
    : cpp_(cpp), baseCpp_(base), name_(std::move(name)), namespace_(std::move(ns)) {
    fullName_ = namespace_.empty() ? name_ : namespace_ + "." + name_;
}

const Type& Type::Add(std::unique_ptr<Type> type) {
    auto& r = Reg();
    std::lock_guard lock(r.mutex);
    // The first registration of a C++ type wins and the new one is discarded. Checking again under
    // the lock covers two threads that both passed the earlier check in Register.
    if (auto it = r.byCpp.find(type->cpp_); it != r.byCpp.end()) return *it->second;
    const Type* t = type.get();
    r.types.push_back(std::move(type));
    r.byCpp[t->cpp_] = t;
    r.byFullName[t->fullName_] = t;
    r.byName[t->name_].push_back(t);
    return *t;
}

// The base pointer is written before the release store, so a thread that sees the flag also sees
// the pointer. A null result is cached as well, so the base must be registered before the first
// call.
const Type* Type::BaseType() const {
    if (!baseResolved_.load(std::memory_order_acquire)) {
        std::lock_guard lock(Reg().mutex);
        if (!baseResolved_.load(std::memory_order_relaxed)) {
            base_ = Find(baseCpp_);
            baseResolved_.store(true, std::memory_order_release);
        }
    }
    return base_;
}

bool Type::IsSubclassOf(const Type* other) const {
    if (!other) return false;
    // Starts at the base, so a type is not a subclass of itself. Comparing pointers is enough
    // because a C++ type has one Type.
    for (const Type* t = BaseType(); t; t = t->BaseType())
        if (t == other) return true;
    return false;
}

bool Type::IsAssignableFrom(const Type* other) const {
    return other && (other == this || other->IsSubclassOf(this));
}

bool Type::IsComponent() const {
    return Of<Component>()->IsAssignableFrom(this);
}

// Prefers the copy constructor. Otherwise it creates an object and copies fields with an empty
// mapping, as there is no copied tree to remap references into.
std::shared_ptr<Object> Type::Clone(const Object& original) const {
    if (cloner_) return cloner_(original);
    if (!factory_) return nullptr;
    auto copy = factory_();
    FieldCloner identity;
    for (auto* f : Fields())
        f->Copy(Cast(&original), Cast(copy.get()), identity);
    copy->SetName(original.name());
    return copy;
}

const std::vector<const FieldInfo*>& Type::Fields() const {
    if (!fieldsCached_.load(std::memory_order_acquire)) {
        std::lock_guard lock(Reg().mutex);
        if (!fieldsCached_.load(std::memory_order_relaxed)) {
            std::vector<const Type*> chain;
            for (const Type* t = this; t; t = t->BaseType())
                chain.push_back(t);
            allFields_.clear();
            // The chain was collected from derived to base, so walking it backwards puts base
            // fields first. Once the flag is set the list no longer changes, and callers can read
            // the returned reference without the lock.
            for (auto it = chain.rbegin(); it != chain.rend(); ++it)
                for (auto& f : (*it)->fields_)
                    allFields_.push_back(f.get());
            fieldsCached_.store(true, std::memory_order_release);
        }
    }
    return allFields_;
}

const FieldInfo* Type::FindField(std::string_view name) const {
    for (auto* f : Fields())
        if (f->name() == name) return f;
    return nullptr;
}

const Type* Type::Find(std::string_view name) {
    EnsureEngineTypes();
    auto& r = Reg();
    std::lock_guard lock(r.mutex);
    std::string key(name);
    if (auto it = r.byFullName.find(key); it != r.byFullName.end()) return it->second;
    // A short name shared by two types is ambiguous and gives null: with A.Table and B.Table
    // registered, "Table" finds neither.
    if (auto it = r.byName.find(key); it != r.byName.end() && it->second.size() == 1) return it->second[0];
    return nullptr;
}

const Type* Type::Find(std::type_index cpp) {
    EnsureEngineTypes();
    return FindRegistered(cpp);
}

const Type* Type::FindRegistered(std::type_index cpp) {
    auto& r = Reg();
    std::lock_guard lock(r.mutex);
    auto it = r.byCpp.find(cpp);
    return it == r.byCpp.end() ? nullptr : it->second;
}

// Returns a snapshot in registration order, so callers can iterate without holding the lock.
std::vector<const Type*> Type::All() {
    EnsureEngineTypes();
    auto& r = Reg();
    std::lock_guard lock(r.mutex);
    std::vector<const Type*> out;
    for (auto& t : r.types)
        out.push_back(t.get());
    return out;
}

const Type* TypeOf(const Object& object) {
    if (const Type* exact = Type::Find(std::type_index(typeid(object)))) return exact;
    // An unregistered subclass: the most derived registered type it is one of.
    const Type* best = nullptr;
    for (const Type* t : Type::All()) {
        if (!t->Cast(&object)) continue;
        // Replaces the candidate only with a type below it. If Object, Component and Behaviour all
        // match, Behaviour wins in whatever order they are visited.
        if (!best || t->IsSubclassOf(best)) best = t;
    }
    return best;
}

} // namespace engine
