#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Scene.h"
#include "engine/support/Errors.h"

namespace engine {

Transform::~Transform() = default;

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return const_cast<Transform*>(t);
}

void Transform::SqueezeChildren() const {
    if (childHoles_ == 0) return;
    size_t kept = 0;
    for (size_t i = 0; i < children_.size(); ++i) {
        if (!children_[i]) continue;
        if (kept != i) children_[kept] = std::move(children_[i]);
        children_[kept]->transform()->siblingSlot_ = kept;
        ++kept;
    }
    children_.resize(kept);
    childHoles_ = 0;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) throw IndexOutOfRangeException("Transform child out of bounds");
    SqueezeChildren();
    return children_[size_t(index)]->transform();
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        parent_->SqueezeChildren();
        return int(siblingSlot_);
    }
    if (auto* scene = gameObject()->scene()) {
        auto roots = scene->GetRootGameObjects();
        auto it = std::find(roots.begin(), roots.end(), gameObject());
        return it == roots.end() ? 0 : int(it - roots.begin());
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    if (parent_) {
        parent_->SqueezeChildren();
        auto& list = parent_->children_;
        const size_t from = siblingSlot_;
        auto owned = std::move(list[from]);
        list.erase(list.begin() + std::ptrdiff_t(from));
        const size_t to = size_t(std::clamp(index, 0, int(list.size())));
        list.insert(list.begin() + std::ptrdiff_t(to), std::move(owned));
        for (size_t i = std::min(from, to); i <= std::max(from, to); ++i)
            list[i]->transform()->siblingSlot_ = i;
        return;
    }
    std::vector<std::shared_ptr<GameObject>>* list = nullptr;
    if (auto* scene = gameObject()->scene_) list = &scene->roots_;
    if (!list) return;
    auto it = std::find_if(list->begin(), list->end(), [&](auto& g) { return g.get() == gameObject(); });
    if (it == list->end()) return;
    auto owned = std::move(*it);
    list->erase(it);
    index = std::clamp(index, 0, int(list->size()));
    list->insert(list->begin() + index, std::move(owned));
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

std::shared_ptr<GameObject> Transform::DetachChild(Transform* child) {
    const size_t slot = child->siblingSlot_;
    if (child->parent_ != this || slot >= children_.size() || children_[slot].get() != child->gameObject())
        return nullptr;
    auto owned = std::move(children_[slot]);
    if (slot + 1 == children_.size()) {
        children_.pop_back();
        while (!children_.empty() && !children_.back()) {
            children_.pop_back();
            --childHoles_;
        }
    } else {
        ++childHoles_;
        // Holes are squeezed out once they are half the entries, so memory stays bounded.
        if (childHoles_ * 2 > children_.size()) SqueezeChildren();
    }
    child->parent_ = nullptr;
    return owned;
}

void Transform::AdoptChild(std::shared_ptr<GameObject> child, int index) {
    Transform* t = child->transform();
    t->parent_ = this;
    child->scene_ = nullptr;
    if (index < 0 || index > childCount()) {
        t->siblingSlot_ = children_.size();
        children_.push_back(std::move(child));
        return;
    }
    SqueezeChildren();
    children_.insert(children_.begin() + index, std::move(child));
    for (size_t i = size_t(index); i < children_.size(); ++i)
        children_[i]->transform()->siblingSlot_ = i;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    GameObject* go = gameObject();
    if (parent && (parent == this || parent->IsChildOf(this)))
        throw InvalidOperationException("Cannot make '" + go->name() +
                                        "' a child of itself or of its descendant");
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    bool wasLive = go->IsLive();

    std::shared_ptr<GameObject> owned;
    Scene* oldScene = go->scene();
    if (parent_)
        owned = parent_->DetachChild(this);
    else if (go->scene_)
        owned = go->scene_->RemoveRoot(go);
    else
        owned = std::static_pointer_cast<GameObject>(go->shared_from_this());

    if (parent) {
        parent->AdoptChild(std::move(owned));
    } else {
        Scene* target = oldScene ? oldScene : SceneManager::GetActiveScene();
        if (target) target->AddRoot(std::move(owned));
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3{1, 1, 1};
        auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
        localScale_ = Vector3{div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                              div(worldScale.z, parentScale.z)};
    }
    hasChanged = true;
    NotifyParentChanged();
    bool isLive = go->IsLive();
    if (wasLive != isLive) lifecycle::SetHierarchyLive(go, isLive);
}

void Transform::NotifyParentChanged() {
    if (!gameObject()->IsLive()) return;
    gameObject()->VisitHierarchy([](const GameObject* g) {
        auto components = g->components();
        for (auto& c : components)
            lifecycle::Guard(c.get(), [&] { c->OnTransformParentChanged(); });
        return false;
    });
}

void Transform::DetachChildren() {
    while (!children_.empty())
        children_.back()->transform()->SetParent(nullptr, true);
}

Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        std::string part = path.substr(start, slash - start);
        const Transform* next = nullptr;
        for (auto& c : cur->children_)
            if (c && c->name() == part) {
                next = c->transform();
                break;
            }
        cur = next;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform* parent) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == parent) return true;
    return false;
}

Vector3 Transform::localEulerAngles() const {
    return localRotation_.eulerAngles();
}
void Transform::SetLocalEulerAngles(const Vector3& e) {
    SetLocalRotation(Quaternion::Euler(e));
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}
void Transform::SetPosition(const Vector3& world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}
Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}
void Transform::SetRotation(const Quaternion& world) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * world : world);
}
Vector3 Transform::eulerAngles() const {
    return rotation().eulerAngles();
}
void Transform::SetEulerAngles(const Vector3& e) {
    SetRotation(Quaternion::Euler(e));
}
Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    Vector3 p = parent_->lossyScale();
    return Vector3{p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
    SetPosition(p);
    SetRotation(r);
}

Vector3 Transform::forward() const {
    return rotation() * Vector3::forward;
}
Vector3 Transform::up() const {
    return rotation() * Vector3::up;
}
Vector3 Transform::right() const {
    return rotation() * Vector3::right;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}
Matrix4x4 Transform::worldToLocalMatrix() const {
    return localToWorldMatrix().inverse();
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return localToWorldMatrix().MultiplyPoint3x4(p);
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return worldToLocalMatrix().MultiplyPoint3x4(p);
}
Vector3 Transform::TransformDirection(const Vector3& d) const {
    return rotation() * d;
}
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return Quaternion::Inverse(rotation()) * d;
}
Vector3 Transform::TransformVector(const Vector3& v) const {
    return localToWorldMatrix().MultiplyVector(v);
}
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return worldToLocalMatrix().MultiplyVector(v);
}

void Transform::Translate(const Vector3& delta, bool relativeToSelf) {
    SetPosition(position() + (relativeToSelf ? TransformDirection(delta) : delta));
}
void Transform::Rotate(const Vector3& eulers, bool relativeToSelf) {
    Quaternion q = Quaternion::Euler(eulers);
    if (relativeToSelf)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}
void Transform::Rotate(const Vector3& axis, float angle, bool relativeToSelf) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    if (relativeToSelf)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}
void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 dir = target - position();
    if (dir.sqrMagnitude() < 1e-10f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

} // namespace engine
