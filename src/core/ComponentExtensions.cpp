/*
 * Resolves components, layers and named descendants on the scene hierarchy. Each public function
 * first passes its object through OwnerOf or Checked, which throw when it is missing, so the
 * helpers behind them work without testing it again. Layer changes and name searches walk children
 * by index, parent before child, while the by-type component lookups stay on the one object.
 */
#include "core/ComponentExtensions.h"

#include <functional>

namespace Kalvora {

namespace detail {

engine::GameObject* OwnerOf(const engine::Component* obj) {
    // A live component with no game object is rejected as well, so the result is never null.
    if (!engine::IsAlive(obj) || !obj->gameObject())
        throw engine::NullReferenceException("The component is missing (null or destroyed).");
    return obj->gameObject();
}

engine::GameObject* OwnerOf(const engine::GameObject* obj) {
    if (!engine::IsAlive(obj))
        throw engine::NullReferenceException("The game object is missing (null or destroyed).");
    // Dropping const lets the read-only HasComponent and the modifying calls share one lookup.
    return const_cast<engine::GameObject*>(obj);
}

} // namespace detail

namespace {

engine::Transform* Checked(engine::Transform* transform) {
    if (!engine::IsAlive(transform))
        throw engine::NullReferenceException("The transform is missing (null or destroyed).");
    return transform;
}

void SetLayerTree(engine::Transform* t, int layer) {
    t->gameObject()->SetLayer(layer);
    for (int i = 0; i < t->childCount(); ++i)
        SetLayerTree(t->GetChild(i), layer);
}

template <class Match> engine::Transform* PreOrder(engine::Transform* t, const Match& match) {
    // Tests the node before its children and finishes one child's subtree before the next, so a
    // deep match under the first child beats a direct second child.
    if (match(t->gameObject()->name())) return t;
    for (int i = 0; i < t->childCount(); ++i)
        if (auto* found = PreOrder(t->GetChild(i), match)) return found;
    return nullptr;
}

} // namespace

namespace {
engine::Component* FindOfType(const engine::GameObject* go, const engine::Type* type) {
    // Cast decides the match, and destroyed components still in the list are skipped, so a dying
    // one is not returned as existing.
    for (const auto& c : go->components())
        if (!c->IsDestroyed() && type->Cast(c.get())) return c.get();
    return nullptr;
}
} // namespace

engine::Component* GameObjectExtensions::GetOrAddComponent(engine::GameObject* obj,
                                                           const engine::Type* type) {
    auto* go = detail::OwnerOf(obj);
    if (!type) throw engine::ArgumentNullException("Value cannot be null. type");
    // Searched before the type is checked for creation, so an abstract type is accepted when a
    // live component already matches it; it throws only when one would have to be made.
    if (auto* existing = FindOfType(go, type)) return existing;
    if (!type->IsComponent() || type->IsAbstract())
        throw engine::ArgumentException("GetOrAddComponent: " + type->FullName() +
                                        " is not a creatable component type");
    auto created = std::dynamic_pointer_cast<engine::Component>(type->CreateInstance());
    if (!created)
        throw engine::ArgumentException("GetOrAddComponent: " + type->FullName() +
                                        " is not a creatable component type");
    return go->AttachComponent(std::move(created));
}

bool GameObjectExtensions::HasComponent(const engine::GameObject* obj, const engine::Type* type) {
    auto* go = detail::OwnerOf(obj);
    if (!type) throw engine::ArgumentNullException("Value cannot be null. type");
    return FindOfType(go, type) != nullptr;
}

void GameObjectExtensions::SetLayerRecursively(engine::GameObject* obj, int layer) {
    SetLayerTree(detail::OwnerOf(obj)->transform(), layer);
}

void TransformExtensions::SetPosition(engine::Transform* transform, float x, float y, float z) {
    Checked(transform)->SetPosition({x, y, z});
}

void TransformExtensions::SetLocalPosition(engine::Transform* transform, float x, float y, float z) {
    Checked(transform)->SetLocalPosition({x, y, z});
}

void TransformExtensions::SetLocalScale(engine::Transform* transform, float x, float y, float z) {
    Checked(transform)->SetLocalScale({x, y, z});
}

engine::Transform* TransformExtensions::FindHard(engine::Transform* trans, std::string_view path) {
    engine::Transform* current = Checked(trans);
    if (path.empty()) return current;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        // For "a/b" the first pass takes "a" and moves start to 2, the second takes "b" and
        // returns. "a/" leaves an empty last piece, which needs a child with an empty name.
        const std::string_view piece =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        engine::Transform* next = nullptr;
        for (int i = 0; i < current->childCount() && !next; ++i) {
            engine::Transform* child = current->GetChild(i);
            if (child->gameObject()->name() == piece) next = child;
        }
        // There is no backtracking: if two children are named "a" and only the second has a child
        // "b", "a/b" gives null.
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) return current;
        start = slash + 1;
    }
}

engine::Transform* TransformExtensions::FindByName(engine::Transform* trans, std::string_view name) {
    return PreOrder(Checked(trans), [&](const std::string& n) { return n == name; });
}

engine::Transform* TransformExtensions::FindByName(engine::Transform* trans, std::string_view name1,
                                                   std::string_view name2) {
    // The order in the tree decides, not the order of the names: a node called name2 is returned
    // if it is reached before one called name1.
    return PreOrder(Checked(trans), [&](const std::string& n) { return n == name1 || n == name2; });
}

engine::Transform* TransformExtensions::FindByName(engine::Transform* trans, std::string_view name1,
                                                   std::string_view name2, std::string_view name3) {
    return PreOrder(Checked(trans),
                    [&](const std::string& n) { return n == name1 || n == name2 || n == name3; });
}

} // namespace Kalvora
