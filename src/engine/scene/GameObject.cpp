/*
 * Builds game objects, ties them into scenes and decides when they count as live. An object is
 * live when it is not destroyed, its topmost ancestor is in a scene, and it and its ancestors are
 * active; changes to that go through lifecycle::SetHierarchyLive, which calls the hooks.
 * Components are owned by components_, while transform_ is a plain pointer into that list.
 * Destruction and the searches share VisitHierarchy, a walk in which parents come before children.
 */
#include "engine/scene/GameObject.h"

#include <utility>

#include <algorithm>

#include "engine/runtime/World.h"
#include "engine/scene/Component.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/support/Console.h"
#include "engine/support/Errors.h"

namespace engine {

GameObject::GameObject(std::string name) : Object(std::move(name)) {}
GameObject::~GameObject() = default;

// The Transform goes in first, so other methods can count on transform_. The object has no scene
// yet, so no hooks run.
std::shared_ptr<GameObject> GameObject::MakeObject(const std::string& name) {
    auto go = std::make_shared<GameObject>(name);
    auto t = std::make_shared<Transform>();
    t->gameObject_ = go.get();
    go->transform_ = t.get();
    go->components_.push_back(std::move(t));
    return go;
}

GameObject* GameObject::Create(const std::string& name) {
    // Called for its check: it throws when no world exists, before a scene is looked up.
    auto& world = World::Current();
    Scene* scene = SceneManager::GetActiveScene();
    if (!scene) throw InvalidOperationException("No active scene to create '" + name + "' in");
    (void)world;
    auto go = MakeObject(name);
    GameObject* raw = go.get();
    scene->AddRoot(std::move(go));
    lifecycle::SetHierarchyLive(raw, true);
    return raw;
}

std::shared_ptr<GameObject> GameObject::CreateDetached(const std::string& name) {
    return MakeObject(name);
}

// Accepts just a root that is in no scene. With a null scene the active one is used. Awake and
// OnEnable hooks of the whole tree run before this returns.
void GameObject::AddToScene(std::shared_ptr<GameObject> root, Scene* scene) {
    if (!root || root->IsDestroyed()) throw ArgumentNullException("root");
    if (root->Parent() || root->scene_)
        throw InvalidOperationException("'" + root->name() + "' is already in a scene");
    if (!scene) scene = SceneManager::GetActiveScene();
    if (!scene) throw InvalidOperationException("No active scene to add '" + root->name() + "' to");
    GameObject* raw = root.get();
    scene->AddRoot(std::move(root));
    lifecycle::SetHierarchyLive(raw, true);
}

// Climbs to the topmost ancestor, as the scene is read from the root; a detached tree gives null.
Scene* GameObject::scene() const {
    const GameObject* go = this;
    while (auto* p = go->Parent())
        go = p;
    return go->scene_;
}

GameObject* GameObject::Parent() const {
    auto* p = transform_ ? transform_->parent() : nullptr;
    return p ? p->gameObject() : nullptr;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* go = this; go; go = go->Parent())
        if (!go->activeSelf_) return false;
    return true;
}

bool GameObject::IsLive() const {
    return !IsDestroyed() && scene() != nullptr && activeInHierarchy();
}

// When an ancestor is inactive or there is no scene, just the flag changes and hooks wait until
// the ancestors become active.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || IsDestroyed()) return;
    bool parentsLive = scene() != nullptr && (!Parent() || Parent()->activeInHierarchy());
    if (!parentsLive) {
        activeSelf_ = active;
        return;
    }
    if (active) {
        // SetHierarchyLive skips objects whose activeSelf is off, so the flag must be on during
        // both walks: set before activating, cleared after deactivating.
        activeSelf_ = true;
        lifecycle::SetHierarchyLive(this, true);
    } else {
        lifecycle::SetHierarchyLive(this, false);
        activeSelf_ = false;
    }
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31)
        throw ArgumentException(
            "A game object can only be in one layer. The layer needs to be in the range [0...31]");
    layer_ = layer;
}

// The owner is set before activation, since Activate and the Awake hook use it. On a live object
// Awake and OnEnable run inside this call; otherwise they wait for activation.
Component* GameObject::AttachComponent(std::shared_ptr<Component> component) {
    if (!component) throw ArgumentNullException("component");
    if (IsDestroyed()) throw InvalidOperationException("Cannot add a component to a destroyed object");
    component->gameObject_ = this;
    Component* raw = component.get();
    if (!transform_) {
        if (auto* t = dynamic_cast<Transform*>(raw)) transform_ = t;
    }
    components_.push_back(std::move(component));
    if (IsLive()) lifecycle::Activate(raw);
    return raw;
}

// Walks without recursion and stops altogether when visit returns true. The stack holds plain
// pointers, so visit must not free objects that are still to come.
void GameObject::VisitHierarchy(const std::function<bool(const GameObject*)>& visit) const {
    if (visit(this)) return;
    std::vector<const GameObject*> stack;
    auto pushChildren = [&](const GameObject* go) {
        auto* t = go->transform_;
        // Pushed in reverse so that the first child is popped first. If A has children B and C,
        // and B has child D, the order is A, B, D, C.
        for (int i = t->childCount() - 1; i >= 0; --i)
            stack.push_back(t->GetChild(i)->gameObject());
    };
    pushChildren(this);
    while (!stack.empty()) {
        const GameObject* go = stack.back();
        stack.pop_back();
        if (visit(go)) return;
        pushChildren(go);
    }
}

// Disables the live tree, destroys the components, marks the objects, and lastly detaches the
// tree. OnDestroy hooks therefore still see the hierarchy whole and the objects below this one
// unmarked.
bool GameObject::DestroyNow() {
    bool live = IsLive();
    if (live) lifecycle::SetHierarchyLive(this, false);
    // OnDestroy for every awoken component, pre-order, then mark everything destroyed.
    std::vector<GameObject*> all;
    // Collected after the OnDisable hooks, which may have changed the tree, and before OnDestroy
    // hooks can change it again.
    VisitHierarchy([&](const GameObject* go) {
        all.push_back(const_cast<GameObject*>(go));
        return false;
    });
    auto* world = World::TryCurrent();
    for (auto* go : all) {
        for (auto& c : go->components_) {
            if (world)
                if (auto* b = dynamic_cast<Behaviour*>(c.get())) world->StopCoroutines(b);
            // Also reaches components on inactive objects, which the deactivation walk passed
            // over; they get OnDestroy if Awake ran earlier.
            lifecycle::DestroyComponent(c.get());
        }
    }
    for (auto* go : all) {
        if (go != this) go->MarkDestroyed();
        // The exchange empties the hook before calling it, so it runs at most once.
        if (go->destroyedHook_) std::exchange(go->destroyedHook_, nullptr)();
    }
    // Detach from the parent or the scene; the graveyard keeps the memory to the frame's end.
    if (auto* parent = transform_->parent()) {
        // Detaching hands over ownership, and the graveyard keeps this object alive while its own
        // method is still running.
        auto owned = parent->DetachChild(transform_);
        if (owned && world) world->Graveyard(std::move(owned));
    } else if (scene_) {
        auto owned = scene_->RemoveRoot(this);
        scene_ = nullptr;
        if (owned && world) world->Graveyard(std::move(owned));
    }
    return true;
}

namespace {
// Gathers matching active objects, scene by scene and in hierarchy order. Without a world the
// result stays empty.
void Collect(const std::function<bool(GameObject*)>& match, std::vector<GameObject*>& out, bool firstOnly) {
    auto* world = World::TryCurrent();
    if (!world) return;
    world->scenes().ForEachScene([&](Scene& scene) {
        // The callback cannot break off ForEachScene, so once a match is found the remaining
        // scenes are passed over here.
        if (firstOnly && !out.empty()) return;
        for (auto* root : scene.GetRootGameObjects()) {
            root->VisitHierarchy([&](const GameObject* go) {
                auto* g = const_cast<GameObject*>(go);
                if (g->activeInHierarchy() && match(g)) {
                    out.push_back(g);
                    if (firstOnly) return true;
                }
                return false;
            });
            if (firstOnly && !out.empty()) return;
        }
    });
}

// Keeps empty parts: "a/b" gives "a" and "b", while "a/" gives "a" and an empty part. The result
// has at least one entry.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}
} // namespace

// Finds active objects only. A plain name matches at any depth; a path is matched from its last
// part upwards. "A/B" finds a B under an A anywhere, while "/A/B" also requires A to be a root.
// Each call walks the scenes afresh.
GameObject* GameObject::Find(const std::string& name) {
    std::vector<GameObject*> out;
    if (name.find('/') == std::string::npos) {
        Collect([&](GameObject* g) { return g->name() == name; }, out, true);
        return out.empty() ? nullptr : out[0];
    }
    bool rooted = !name.empty() && name[0] == '/';
    auto parts = SplitPath(rooted ? name.substr(1) : name);
    Collect(
        [&](GameObject* g) {
            GameObject* cur = g;
            for (size_t i = parts.size(); i-- > 0;) {
                if (!cur || cur->name() != parts[i]) return false;
                // Stays on the object of the first part when i is 0, because the rooted test asks
                // for that object's parent.
                if (i > 0) cur = cur->Parent();
            }
            return !rooted || cur->Parent() == nullptr;
        },
        out, true);
    return out.empty() ? nullptr : out[0];
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    Collect([&](GameObject* g) { return g->tag() == tag; }, out, true);
    return out.empty() ? nullptr : out[0];
}

// Returns plain pointers in hierarchy order, without inactive objects; the list is empty when
// nothing matches.
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    Collect([&](GameObject* g) { return g->tag() == tag; }, out, false);
    return out;
}

std::string GameObject::ToString() const {
    return name() + " (GameObject)";
}

} // namespace engine
