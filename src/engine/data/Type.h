#pragma once
// Runtime type values for engine and framework classes: names, the base chain, "is a" tests,
// creation by type and the serialized fields each class declares.
//
// A Type lives for the whole process (static storage), so scripts may keep pointers to it.
// C++ objects find their Type through a registry keyed by std::type_index; the object model's
// layout is untouched. A class registers with one line in its .cpp:
//     KALVORA_TYPE(Kalvora::UIVariableTable, "Kalvora", engine::Behaviour);
// and declares its serialized fields, next to the class, with a static member
//     static void DeclareFields(engine::FieldList<UIVariableTable>& f);
// Only classes whose object file is linked in are registered: a class made only from data must
// be referenced somewhere in the program (its .cpp must be linked).
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/data/Field.h"
#include "engine/scene/Object.h"

namespace engine {

class Type {
  public:
    using Factory = std::shared_ptr<Object> (*)();
    using Cloner = std::shared_ptr<Object> (*)(const Object&);

    const std::string& Name() const { return name_; }
    const std::string& Namespace() const { return namespace_; }
    // "Namespace.Name" (just the name without a namespace).
    const std::string& FullName() const { return fullName_; }
    const Type* BaseType() const;
    std::type_index CppType() const { return cpp_; }

    // Strictly below `other` in the hierarchy.
    bool IsSubclassOf(const Type* other) const;
    // `other` is this type or below it (an object of `other` can be stored as this type).
    bool IsAssignableFrom(const Type* other) const;
    bool IsComponent() const;
    bool IsAbstract() const { return factory_ == nullptr; }

    // A new object of this type (components are unattached; data assets get no hooks yet);
    // null for an abstract type.
    std::shared_ptr<Object> CreateInstance() const { return factory_ ? factory_() : nullptr; }
    // A copy of a non-scene object (copy constructor, else creation plus field copy); null when
    // the type cannot be copied.
    std::shared_ptr<Object> Clone(const Object& original) const;

    // Fields declared by this class only, in declaration order.
    const std::vector<std::unique_ptr<FieldInfo>>& OwnFields() const { return fields_; }
    // Fields of the whole chain, base class first. Cached after the first call.
    const std::vector<const FieldInfo*>& Fields() const;
    const FieldInfo* FindField(std::string_view name) const;
    // `object` seen as this class (null when it is not one); the pointer fields work on.
    void* Cast(Object* object) const { return caster_(object); }
    const void* Cast(const Object* object) const { return caster_(const_cast<Object*>(object)); }

    std::string ToString() const { return fullName_; }

    // Lookup by full name ("Kalvora.UIVariableTable") or, when unambiguous, by short name.
    static const Type* Find(std::string_view name);
    static const Type* Find(std::type_index cpp);
    template <class T> static const Type* Of() { return Find(std::type_index(typeid(T))); }
    static std::vector<const Type*> All();

    // `declare` lists the fields of a class that cannot hold a DeclareFields member itself.
    template <class T, class Base>
    static const Type& Register(std::string_view qualifiedName, std::string_view ns,
                                void (*declare)(FieldList<T>&) = nullptr);

  private:
    Type(std::type_index cpp, std::type_index base, std::string name, std::string ns);
    static const Type& Add(std::unique_ptr<Type> type);
    static const Type* FindRegistered(std::type_index cpp);
    std::type_index cpp_;
    std::type_index baseCpp_;
    std::string name_, namespace_, fullName_;
    Factory factory_ = nullptr;
    Cloner cloner_ = nullptr;
    void* (*caster_)(Object*) = nullptr;
    std::vector<std::unique_ptr<FieldInfo>> fields_;
    // Resolved on first use (a base may register after its subclass); read from any thread.
    mutable const Type* base_ = nullptr;
    mutable std::atomic<bool> baseResolved_{false};
    mutable std::atomic<bool> fieldsCached_{false};
    mutable std::vector<const FieldInfo*> allFields_;
};

// The most derived registered Type of the object (walks up from typeid(object) through
// registered bases); null when nothing in its chain is registered.
const Type* TypeOf(const Object& object);

namespace detail {
template <class T> std::shared_ptr<Object> Make() {
    return std::make_shared<T>();
}
template <class T> std::shared_ptr<Object> CopyOf(const Object& o) {
    return std::make_shared<T>(static_cast<const T&>(o));
}
template <class T> void* CastTo(Object* o) {
    return static_cast<void*>(dynamic_cast<T*>(o));
}
struct NoBase {};
} // namespace detail

template <class T, class Base>
const Type& Type::Register(std::string_view qualifiedName, std::string_view ns,
                           void (*declare)(FieldList<T>&)) {
    static_assert(std::is_base_of_v<Object, T>);
    std::string name(qualifiedName);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    if (const Type* existing = FindRegistered(std::type_index(typeid(T)))) return *existing;
    auto type = std::unique_ptr<Type>(new Type(typeid(T), typeid(Base), std::move(name), std::string(ns)));
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        type->factory_ = &detail::Make<T>;
    if constexpr (!std::is_abstract_v<T> && std::is_copy_constructible_v<T>)
        type->cloner_ = &detail::CopyOf<T>;
    type->caster_ = &detail::CastTo<T>;
    FieldList<T> list;
    if (declare) {
        declare(list);
    } else if constexpr (requires(FieldList<T> & f) { T::DeclareFields(f); }) {
        // Only the class's own list: an inherited DeclareFields belongs to the base's Type.
        if constexpr (std::is_same_v<decltype(&T::DeclareFields), void (*)(FieldList<T>&)>)
            T::DeclareFields(list);
    }
    type->fields_ = list.Take();
    return Add(std::move(type));
}

} // namespace engine

#define KALVORA_TYPE_CAT2(a, b) a##b
#define KALVORA_TYPE_CAT(a, b) KALVORA_TYPE_CAT2(a, b)
// One registration per class, in the class's .cpp (namespace scope).
#define KALVORA_TYPE(Class, Namespace, Base)                                                                 \
    [[maybe_unused]] static const ::engine::Type& KALVORA_TYPE_CAT(kalvoraTypeRegistration_, __LINE__) =     \
        ::engine::Type::Register<Class, Base>(#Class, Namespace)
