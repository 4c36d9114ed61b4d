/*
 * Deep-copies object hierarchies and single assets. Scene copies run in two passes: CloneObject
 * first builds the objects and components and records original-to-copy pairs, then CloneTree
 * copies the serialized fields, when references anywhere in the tree can be remapped. Place names,
 * positions and attaches the detached result, and activates it last. The public overloads funnel
 * into InstantiateObject, which turns exceptions from copying into an error line and null.
 */
#include "engine/data/Instantiate.h"

#include "engine/assets/ScriptableObject.h"
#include "engine/data/Type.h"
#include "engine/runtime/World.h"
#include "engine/support/Console.h"
#include "engine/support/Errors.h"

namespace engine {

namespace {

// The root owns the copied tree. The cloner's map holds plain pointers into it, so its entries are
// usable only while that tree lives.
struct Copy {
    std::shared_ptr<GameObject> root;
    FieldCloner cloner;
};

// A component and its copy, queued by the first pass for the field copy in the second.
struct Pair {
    const Type* type;
    const Component* from;
    Component* to;
};

// Types met during one copy: a tree repeats few component classes, and comparing type_info
// addresses is much cheaper than the registry's hashed lookup.
struct TypeCache {
    std::vector<std::pair<const std::type_info*, const Type*>> seen;
    const Type* Find(const std::type_info& info) {
        for (auto& [i, t] : seen)
            if (i == &info) return t;
        const Type* t = Type::Find(std::type_index(info));
        // A failed lookup is stored too, so a null result is also answered from the list next
        // time.
        seen.emplace_back(&info, t);
        return t;
    }
};

// Works depth first and only builds structure: fields stay uncopied and the wanted active flags go
// to the activity list. A throw releases the partial copy through its shared pointers, because
// nothing is attached to a scene yet.
std::shared_ptr<GameObject> CloneObject(const GameObject& original, FieldCloner& cloner,
                                        std::vector<Pair>& pairs,
                                        std::vector<std::pair<GameObject*, bool>>& activity,
                                        TypeCache& types) {
    auto copy = std::make_shared<GameObject>(original.name());
    copy->SetLayer(original.layer());
    copy->SetTag(original.tag());
    copy->SetHideFlags(original.hideFlags());
    cloner.map[&original] = copy.get();
    for (auto& c : original.components()) {
        if (c->IsDestroyed()) continue;
        const Component& component = *c;
        const Type* type = types.Find(typeid(component));
        // An abstract type has no factory, so it is refused here just like an unregistered one.
        if (!type || type->IsAbstract())
            throw NotSupportedException("The component " + std::string(typeid(component).name()) + " on '" +
                                        original.name() + "' has no registered type and cannot be copied");
        auto made = std::dynamic_pointer_cast<Component>(type->CreateInstance());
        if (!made)
            throw NotSupportedException("The component type " + type->FullName() + " cannot be created");
        Component* raw = copy->AttachComponent(std::move(made));
        // Field copying looks references up by the original's address, so this entry is what
        // points a reference at the copied component.
        cloner.map[c.get()] = raw;
        pairs.push_back({type, c.get(), raw});
    }
    activity.emplace_back(copy.get(), original.activeSelf());
    Transform* t = original.transform();
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        if (child->IsDestroyed()) continue;
        copy->transform()->AdoptChild(CloneObject(*child, cloner, pairs, activity, types));
    }
    return copy;
}

// The whole copy, inert and with every object inactive until the caller sets the flags.
Copy CloneTree(const GameObject& original) {
    Copy out;
    std::vector<Pair> pairs;
    std::vector<std::pair<GameObject*, bool>> activity;
    TypeCache types;
    size_t objects = 0, components = 0;
    // The counts only size the containers. Destroyed components are counted here but skipped by
    // CloneObject, which merely leaves spare capacity. Three objects with two components each
    // reserve 9 map slots, 6 pairs and 3 flags.
    original.VisitHierarchy([&](const GameObject* go) {
        ++objects;
        components += go->components().size();
        return false;
    });
    out.cloner.map.reserve(objects + components);
    pairs.reserve(components);
    activity.reserve(objects);
    out.root = CloneObject(original, out.cloner, pairs, activity, types);
    // This has to wait until the whole tree is in the map: a field on the root may refer to a
    // component on the last child, which has no copy until CloneObject has returned.
    for (auto& p : pairs) {
        // Fields work on a pointer to the concrete class, whose address can differ from the
        // Component pointer under multiple inheritance.
        const void* from = p.type->Cast(p.from);
        void* to = p.type->Cast(p.to);
        for (auto* f : p.type->Fields())
            f->Copy(from, to, out.cloner);
    }
    // Detached objects take the flag without running hooks.
    for (auto& [go, active] : activity)
        go->SetActive(active);
    return out;
}

// Called outside the try block of InstantiateObject, so a dead original throws to the caller,
// while other refusals are logged and return null.
void CheckOriginal(const Object* original) {
    if (!IsAlive(original)) throw ArgumentException("The Object you want to instantiate is null.");
}

// Turns the detached copy into a live one. The raw pointer returned stays valid after the local
// Copy is gone only because the scene or the parent then holds the object.
GameObject* Place(const GameObject& original, Copy& copy, Transform* parent, bool worldPositionStays,
                  const Vector3* position, const Quaternion* rotation) {
    auto& root = copy.root;
    root->SetName(original.name() + "(Clone)");
    bool active = root->activeSelf();
    // AttachDetachedRoot needs an inactive root. The flag is restored at the end, so activation
    // hooks see the final name, parent and placement.
    root->SetActive(false);
    Transform* t = root->transform();
    Transform* from = original.transform();
    // A detached root has no parent, so its local values are its world values. An original at
    // local x 1 under an unrotated, unscaled parent at x 10 gives x 11 here. With a parent and
    // worldPositionStays false this is skipped, and the local x stays 1 relative to the new
    // parent.
    if (!parent || worldPositionStays) {
        t->SetLocalPosition(from->position());
        t->SetLocalRotation(from->rotation());
    }
    if (parent && !IsAlive(parent)) parent = nullptr;
    AttachDetachedRoot(root, parent, worldPositionStays);
    // Runs after attaching because these are world values: set earlier, they would be
    // reinterpreted relative to the parent.
    if (position && rotation) t->SetPositionAndRotation(*position, *rotation);
    GameObject* raw = root.get();
    if (active) raw->SetActive(true);
    return raw;
}

GameObject* InstantiateObject(const GameObject* original, Transform* parent, bool worldPositionStays,
                              const Vector3* position, const Quaternion* rotation, FieldCloner* mapping) {
    CheckOriginal(original);
    try {
        if (!World::TryCurrent()) throw InvalidOperationException("No world to instantiate in");
        Copy copy = CloneTree(*original);
        GameObject* result = Place(*original, copy, parent, worldPositionStays, position, rotation);
        // Filled only on success; after a refusal the caller's mapping is left as it was.
        if (mapping) *mapping = std::move(copy.cloner);
        return result;
    } catch (const std::exception& e) {
        Console::LogError("Instantiate of '" + original->name() + "' refused: " + e.what());
        return nullptr;
    }
}

} // namespace

// Without a parent, worldPositionStays has no effect.
void AttachDetachedRoot(const std::shared_ptr<GameObject>& root, Transform* parent, bool worldPositionStays) {
    if (parent) {
        root->transform()->SetParent(parent, worldPositionStays);
        return;
    }
    GameObject::AddToScene(root);
}

GameObject* Instantiate(const GameObject* original) {
    return InstantiateObject(original, nullptr, false, nullptr, nullptr, nullptr);
}
GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    return InstantiateObject(original, parent, worldPositionStays, nullptr, nullptr, nullptr);
}
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    // The explicit placement overrides whatever attaching produced, so worldPositionStays can
    // simply be false.
    return InstantiateObject(original, parent, false, &position, &rotation, nullptr);
}

// Copies the whole object the component sits on, then uses the returned mapping to find the
// counterpart of this one component. The const_cast only serves the lookup; the original is not
// modified.
Component* InstantiateComponent(const Component* original, Transform* parent, bool worldPositionStays,
                                const Vector3* position, const Quaternion* rotation) {
    CheckOriginal(original);
    FieldCloner mapping;
    if (!InstantiateObject(original->gameObject(), parent, worldPositionStays, position, rotation, &mapping))
        return nullptr;
    return dynamic_cast<Component*>(mapping.Map(const_cast<Component*>(original)));
}

std::shared_ptr<Object> Instantiate(const Object& asset) {
    CheckOriginal(&asset);
    if (auto* go = dynamic_cast<const GameObject*>(&asset)) {
        GameObject* copy = Instantiate(go);
        // Shares ownership with the existing holders instead of creating a second owner for the
        // same object.
        return copy ? copy->shared_from_this() : nullptr;
    }
    if (auto* c = dynamic_cast<const Component*>(&asset)) {
        Component* copy = InstantiateComponent(c, nullptr, false, nullptr, nullptr);
        return copy ? copy->shared_from_this() : nullptr;
    }
    // Looks up the exact class, not the nearest registered base as TypeOf does, so an unregistered
    // subclass is refused instead of being copied as its base.
    const Type* type = Type::Find(std::type_index(typeid(asset)));
    std::shared_ptr<Object> copy = type ? type->Clone(asset) : nullptr;
    if (!copy) {
        Console::LogError("Instantiate of '" + asset.name() + "' refused: its type " +
                          (type ? type->FullName() : std::string(typeid(asset).name())) +
                          " cannot be copied");
        return nullptr;
    }
    copy->SetName(asset.name() + "(Clone)");
    // Comes after the rename, so the load notification already sees the "(Clone)" name.
    if (auto* data = dynamic_cast<ScriptableObject*>(copy.get())) data->NotifyLoaded();
    return copy;
}

// The root keeps the original's own active flag, so a caller that passes it to AttachDetachedRoot
// must first set it inactive. No current world is required.
std::shared_ptr<GameObject> CloneDetached(const GameObject& original) {
    try {
        return CloneTree(original).root;
    } catch (const std::exception& e) {
        Console::LogError("Copy of '" + original.name() + "' refused: " + e.what());
        return nullptr;
    }
}

} // namespace engine
