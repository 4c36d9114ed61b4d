/*
 * Keeps the parent/child tree of transforms, derives world placement from it, and lays out rect
 * transforms inside their parents. Ownership runs down the tree through children_, while parent_
 * is a plain back pointer, so both sides change together in DetachChild and AdoptChild. World
 * values are computed on demand by walking up the parents, and world setters convert back to local
 * values. Rect writes take in outside position changes, change a field, re-place the rect and its
 * descendants, then report a changed size. Layout listeners are reached through one file-wide set
 * of hooks.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <typeinfo>

#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Scene.h"
#include "engine/support/Errors.h"
#include "engine/support/InlineList.h"

namespace engine {

Transform::~Transform() = default;

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return const_cast<Transform*>(t);
}

// Closes the gaps left by DetachChild and renumbers the slots, so an index into children_ equals
// the sibling index. It is const because the order seen by callers does not change; the fields it
// touches are mutable.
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
    // childCount() leaves holes out, so any index that passes here is a valid entry once the list
    // is squeezed.
    if (index < 0 || index >= childCount()) throw IndexOutOfRangeException("Transform child out of bounds");
    SqueezeChildren();
    return children_[size_t(index)]->transform();
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        parent_->SqueezeChildren();
        return int(siblingSlot_);
    }
    // A root has no slot of its own, so its index is searched for in the scene's list. An object
    // that is in no scene, or not among its roots, reports 0.
    if (auto* scene = gameObject()->scene()) {
        auto roots = scene->GetRootGameObjects();
        auto it = std::find(roots.begin(), roots.end(), gameObject());
        return it == roots.end() ? 0 : int(it - roots.begin());
    }
    return 0;
}

// The index is clamped after the object has been taken out, so it names the final position. With
// A, B, C, D, moving B to 2 leaves A, C, D and then gives A, C, B, D.
void Transform::SetSiblingIndex(int index) {
    if (parent_) {
        parent_->SqueezeChildren();
        auto& list = parent_->children_;
        const size_t from = siblingSlot_;
        // Holding the pointer here keeps the object alive while its entry is erased.
        auto owned = std::move(list[from]);
        list.erase(list.begin() + std::ptrdiff_t(from));
        const size_t to = size_t(std::clamp(index, 0, int(list.size())));
        list.insert(list.begin() + std::ptrdiff_t(to), std::move(owned));
        // Only entries between the old and the new position have shifted, so only their slots are
        // rewritten.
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
    // The value only has to exceed any real child count; SetSiblingIndex clamps it to the end.
    SetSiblingIndex(1 << 30);
}

namespace {
// One set for the whole process. Installing new hooks replaces both handlers, and a null one is
// skipped at the call.
TransformLayoutHooks gLayoutHooks;

// Only for objects live in a scene: templates and objects being torn down tell nobody.
void ChildrenChanged(Transform* parent) {
    if (gLayoutHooks.childrenChanged && parent && !parent->IsDestroyed() && parent->gameObject()->IsLive())
        gLayoutHooks.childrenChanged(parent);
}
} // namespace

void SetTransformLayoutHooks(TransformLayoutHooks hooks) {
    gLayoutHooks = hooks;
}

// Takes the child out and hands its ownership to the caller, or returns null when the slot does
// not hold this child. Dropping the result may destroy the object.
std::shared_ptr<GameObject> Transform::DetachChild(Transform* child) {
    const size_t slot = child->siblingSlot_;
    if (child->parent_ != this || slot >= children_.size() || children_[slot].get() != child->gameObject())
        return nullptr;
    auto owned = std::move(children_[slot]);
    if (slot + 1 == children_.size()) {
        children_.pop_back();
        // Earlier detaches may have left holes just before the removed entry. Popping them too
        // keeps the last entry non-null, which DetachChildren depends on.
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

// Takes ownership and sets the back pointer. A negative index, or one above childCount(), appends
// without squeezing, so the slot then counts holes as well.
void Transform::AdoptChild(std::shared_ptr<GameObject> child, int index) {
    Transform* t = child->transform();
    t->parent_ = this;
    // scene_ marks a root: SetParent and SetSiblingIndex use it to find the scene's root list, so
    // a child must not keep it.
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

// Moves ownership from the old parent or scene to the new one, restores the world placement if
// asked, and only then tells components, the lifecycle and the layout hooks, so that they see the
// finished move.
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    GameObject* go = gameObject();
    // A cycle would make every walk up parent_ endless, so it is refused before anything is
    // changed.
    if (parent && (parent == this || parent->IsChildOf(this)))
        throw InvalidOperationException("Cannot make '" + go->name() +
                                        "' a child of itself or of its descendant");
    // World values depend on the current parents, so they are read before the detach.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    bool wasLive = go->IsLive();
    Transform* oldParent = parent_;

    // Between leaving the old list and entering the new one, this pointer is what keeps the object
    // alive.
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
        // An object moved to the root stays in the scene it came from; the active scene is used
        // only when it had none.
        Scene* target = oldScene ? oldScene : SceneManager::GetActiveScene();
        if (target) target->AddRoot(std::move(owned));
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3{1, 1, 1};
        // A parent scale of zero cannot be undone by division, so that axis becomes 0 rather than
        // infinity or NaN. Otherwise a world scale of 2 under a parent scale of 4 gives a local
        // scale of 0.5.
        auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
        localScale_ = Vector3{div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                              div(worldScale.z, parentScale.z)};
    }
    hasChanged = true;
    // Has to follow the placement above: a rect transform compares its local position with its
    // last placement to tell which kind of move took place.
    NotifyParentChanged();
    bool isLive = go->IsLive();
    if (wasLive != isLive) lifecycle::SetHierarchyLive(go, isLive);
    ChildrenChanged(oldParent);
    ChildrenChanged(parent_);
}

// Tells the components of this object and its descendants. Objects that are not live get no call,
// which is why RectTransform::Absorb also checks for a changed parent itself.
void Transform::NotifyParentChanged() {
    if (!gameObject()->IsLive()) return;
    gameObject()->VisitHierarchy([](const GameObject* g) {
        // The callbacks run on a copy of the list, so one that adds or removes components cannot
        // upset the iteration, and the shared pointers keep each component alive until its call is
        // over.
        InlineList<std::shared_ptr<Component>, 8> components;
        for (const auto& c : g->components())
            components.push_back(c);
        components.ForEach([](const std::shared_ptr<Component>& c) {
            lifecycle::Guard(c.get(), [&] { c->OnTransformParentChanged(); });
        });
        return false;
    });
}

void Transform::DetachChildren() {
    // SetParent takes each child out of children_, so the list shrinks until it is empty. Working
    // from the back leaves no holes behind.
    while (!children_.empty())
        children_.back()->transform()->SetParent(nullptr, true);
}

// Follows one name per path part and gives null as soon as a part has no match. The first child
// with a matching name is taken and later ones of the same name are not tried, even if the rest of
// the path fails below it.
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

// A transform counts as a child of itself, and a null argument gives false.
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
    // World rotation is parent times local, so the local one is the parent's inverse times the
    // wanted world rotation.
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * world : world);
}
Vector3 Transform::eulerAngles() const {
    return rotation().eulerAngles();
}
void Transform::SetEulerAngles(const Vector3& e) {
    SetRotation(Quaternion::Euler(e));
}
// Multiplies the scales axis by axis and ignores rotations, so under a rotated, unevenly scaled
// parent it is only an approximation.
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

// Built anew on each call by walking up to the root; nothing is cached, so the cost grows with the
// depth.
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
// Applies rotation only, so length is kept. TransformVector also applies scale, and TransformPoint
// adds the position as well.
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
    // Multiplying on the right turns about the object's own axes, on the left about the world's
    // axes.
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
    // Closer than about 0.00001 units the direction means nothing, so the rotation is left alone.
    if (dir.sqrMagnitude() < 1e-10f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

// ---- RectTransform ----

namespace {
// The parent's rect when the parent is a rect transform.
bool ParentRect(const Transform* parent, Rect& out) {
    auto* p = dynamic_cast<const RectTransform*>(parent);
    if (p) out = p->rect();
    return p != nullptr;
}
} // namespace

// Climbs the chain of rect transforms, since each parent's size may depend on its own parent. A
// parent of another kind, or none, counts as zero-sized.
Vector2 RectTransform::ParentSize() const {
    // The parent of the last placement is known: no cast for it.
    if (parent() == parentAtSync_ && parentAtSync_)
        return rectParent_ ? rectParent_->rect().size() : Vector2::zero;
    Rect r;
    return ParentRect(parent(), r) ? r.size() : Vector2::zero;
}

Vector2 RectTransform::AnchorReference() const {
    Rect r;
    return ParentRect(parent(), r) ? AnchorReferenceIn(r) : Vector2::zero;
}

// The point that an anchored position of zero refers to. In a parent spanning -200 to 200 with
// anchors 0.25 and 0.75, low is -100 and high is 100; a pivot of 0.25 gives -50.
Vector2 RectTransform::AnchorReferenceIn(const Rect& r) const {
    Vector2 low = r.min() + Vector2::Scale(r.size(), anchorMin_);
    Vector2 high = r.min() + Vector2::Scale(r.size(), anchorMax_);
    return {low.x + (high.x - low.x) * pivot_.x, low.y + (high.y - low.y) * pivot_.y};
}

// With a parent width of 400, anchors 0 and 1 and a size delta of -20, the width is 380; a pivot
// of 0.5 puts the left side at -190.
Rect RectTransform::RectIn(const Vector2& parentSize) const {
    Vector2 size = Vector2::Scale(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::anchoredPosition() const {
    Vector2 local(localPosition());
    // If the position is untouched since the last placement, the stored value is returned exactly,
    // without rounding from the subtraction. If the reference is 100 and something moved the local
    // x to 130, the answer is 30.
    return ExactlyEqual(local, placed_) ? anchoredPosition_ : local - reference_;
}

void RectTransform::Sync() {
    auto* p = dynamic_cast<const RectTransform*>(parent());
    Rect parentRect = p ? p->rect() : Rect::zero;
    SyncIn(p ? &parentRect : nullptr, p);
}

// Places this rect from its anchored position, then its rect children recursively. The parent's
// rect is passed down so that it need not be worked out again for each child. Local z is kept.
void RectTransform::SyncIn(const Rect* parentRect, const RectTransform* rectParent) {
    parentAtSync_ = parent();
    rectParent_ = rectParent;
    reference_ = parentRect ? AnchorReferenceIn(*parentRect) : Vector2::zero;
    placed_ = reference_ + anchoredPosition_;
    SetLocalPosition({placed_.x, placed_.y, localPosition().z});
    if (childCount() == 0) return;
    // The children's anchors follow this rectangle: computed once for all of them.
    Rect mine = RectIn(parentRect ? parentRect->size() : Vector2::zero);
    for (int i = 0; i < childCount(); ++i) {
        Transform* t = GetChild(i);
        // Rect transforms are not derived from further: a type compare is enough (and cheaper).
        if (typeid(*t) != typeid(RectTransform)) continue;
        auto* child = static_cast<RectTransform*>(t);
        // Must come before SyncIn, which overwrites reference_ and placed_: a position written
        // through the child's transform can only be read against the old values.
        child->Absorb();
        child->SyncIn(&mine, this);
    }
}

void RectTransform::SetAnchorMin(const Vector2& v) {
    // The usual order of a rect write: note the old size, absorb outside position changes while
    // the old layout still holds, change the field, place again, then report the size.
    const Vector2 before = rect().size();
    Absorb();
    anchorMin_ = v;
    Sync();
    SizeWritten(before);
}
void RectTransform::SetAnchorMax(const Vector2& v) {
    const Vector2 before = rect().size();
    Absorb();
    anchorMax_ = v;
    Sync();
    SizeWritten(before);
}
void RectTransform::SetAnchoredPosition(const Vector2& v) {
    // No Absorb here, as the value it would recover is being replaced, and no size report, as size
    // does not depend on position.
    anchoredPosition_ = v;
    Sync();
}
void RectTransform::SetSizeDelta(const Vector2& v) {
    const Vector2 before = rect().size();
    Absorb();
    sizeDelta_ = v;
    Sync();
    SizeWritten(before);
}
// The anchored position is kept, so the rectangle shifts around its pivot point. The size does not
// depend on the pivot, so none is reported.
void RectTransform::SetPivot(const Vector2& v) {
    Absorb();
    pivot_ = v;
    Sync();
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_);
}
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::one - pivot_);
}
// Moves the lower-left sides and leaves the upper-right ones. With size delta 100, pivot 0.5 and
// position 0 the offsets are -50 and 50; setting -40 shifts by 10, giving size delta 90 and
// position 5, so the offsets become -40 and 50.
void RectTransform::SetOffsetMin(const Vector2& v) {
    const Vector2 before = rect().size();
    Vector2 shift = v - offsetMin();
    Absorb();
    sizeDelta_ -= shift;
    anchoredPosition_ += Vector2::Scale(shift, Vector2::one - pivot_);
    Sync();
    SizeWritten(before);
}
void RectTransform::SetOffsetMax(const Vector2& v) {
    const Vector2 before = rect().size();
    Vector2 shift = v - offsetMax();
    Absorb();
    sizeDelta_ += shift;
    anchoredPosition_ += Vector2::Scale(shift, pivot_);
    Sync();
    SizeWritten(before);
}

// Reports only the rect that was written; descendants resized along with it get no call of their
// own from here.
void RectTransform::SizeWritten(const Vector2& before) {
    if (!gLayoutHooks.dimensionsChanged || ExactlyEqual(rect().size(), before)) return;
    if (GameObject* go = gameObject(); go && go->IsLive()) gLayoutHooks.dimensionsChanged(this);
}

Rect RectTransform::rect() const {
    return RectIn(ParentSize());
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = int(axis);
    const Vector2 before = rect().size();
    Absorb();
    // Solves the size formula for the delta: for a size of 300 in a parent of 400 with anchors
    // 0.25 and 0.75, the anchors already give 200, so the delta is 100.
    sizeDelta_[i] = size - ParentSize()[i] * (anchorMax_[i] - anchorMin_[i]);
    Sync();
    SizeWritten(before);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    const Vector2 before = rect().size();
    Absorb();
    // Both anchors go to the chosen edge, so on this axis the size no longer follows the parent.
    anchorMin_[i] = anchorMax_[i] = end ? 1.0f : 0.0f;
    sizeDelta_[i] = size;
    // Positive insets point inwards. From the right edge, inset 10, size 100 and pivot 0.5 give
    // -60, which puts the right side at -10.
    anchoredPosition_[i] = end ? -inset - size * (1.0f - pivot_[i]) : inset + size * pivot_[i];
    Sync();
    SizeWritten(before);
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
    Rect r = rect();
    corners[0] = {r.xMin(), r.yMin(), 0};
    corners[1] = {r.xMin(), r.yMax(), 0};
    corners[2] = {r.xMax(), r.yMax(), 0};
    corners[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    GetLocalCorners(corners);
    Matrix4x4 m = localToWorldMatrix();
    for (int i = 0; i < 4; ++i)
        corners[i] = m.MultiplyPoint3x4(corners[i]);
}

// Works out from the local position what kind of move happened. A rect that was never placed and
// still sits at the origin also matches placed_, and so gets its first placement here.
void RectTransform::Reparented() {
    Vector2 local(localPosition());
    if (ExactlyEqual(local, placed_)) {
        // The move kept the local placement: the anchored layout is kept in the new parent.
        Sync();
        return;
    }
    // The move kept the world position: it stays, read against the new parent.
    parentAtSync_ = parent();
    rectParent_ = dynamic_cast<const RectTransform*>(parentAtSync_);
    reference_ = AnchorReference();
    placed_ = local;
    anchoredPosition_ = local - reference_;
}

void RectTransform::OnTransformParentChanged() {
    Reparented();
}

void RectTransform::Awake() {
    // First live: a copy placed while inert is re-read against its parent.
    Reparented();
}

void DrivenRectTransformTracker::Add(Object* driver, RectTransform* rectTransform,
                                     DrivenTransformProperties properties) {
    // A null driver or rect is ignored. Otherwise the newest driver replaces the earlier one on
    // the rect, and its property set replaces the old set instead of being merged with it.
    if (!rectTransform || !driver) return;
    driver_.Reset(driver);
    rectTransform->drivenBy_.Reset(driver);
    rectTransform->driven_ = properties;
    driven_.emplace_back(rectTransform);
}

void DrivenRectTransformTracker::Clear() {
    for (auto& ref : driven_)
        if (auto* rt = ref.get(); rt && rt->drivenBy_.id() == driver_.id()) {
            rt->drivenBy_.Reset();
            rt->driven_ = DrivenTransformProperties::None;
        }
    driven_.clear();
}

} // namespace engine
