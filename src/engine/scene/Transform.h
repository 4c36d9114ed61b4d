#pragma once
// Placement in the hierarchy: local position, rotation and scale relative to the parent.
// The engine's conventions: y up, z forward, left-handed, angles in degrees.
// A transform owns its children; the order of children is the sibling order.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace engine {

class RectTransform;

// What the UI's layout system learns of the hierarchy: a transform gained or lost a child, a
// rect transform's size was written. One handler each (null: nobody listens).
struct TransformLayoutHooks {
    void (*childrenChanged)(Transform* parent) = nullptr;
    void (*dimensionsChanged)(RectTransform* rect) = nullptr;
};
void SetTransformLayoutHooks(TransformLayoutHooks hooks);

class Transform : public Component {
  public:
    Transform() = default;
    ~Transform() override;

    Transform* parent() const { return parent_; }
    // Moves this object under `parent` (null: to the root of its scene). With
    // worldPositionStays the world placement is kept, else the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return int(children_.size() - childHoles_); }
    Transform* GetChild(int index) const; // raises IndexOutOfRangeException
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();
    // Child by name, or by a path "a/b/c" of names below this transform.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* parent) const;

    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& v) {
        localPosition_ = v;
        hasChanged = true;
    }
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q) {
        localRotation_ = q;
        hasChanged = true;
    }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& v) {
        localScale_ = v;
        hasChanged = true;
    }
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& euler);

    Vector3 position() const;
    void SetPosition(const Vector3& world);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& world);
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& euler);
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 forward() const;
    Vector3 up() const;
    Vector3 right() const;

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& delta, bool relativeToSelf = true);
    void Rotate(const Vector3& eulers, bool relativeToSelf = true);
    void Rotate(const Vector3& axis, float angle, bool relativeToSelf = true);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up);

    bool hasChanged = true;

    // --- used by the object model ---
    std::shared_ptr<GameObject> DetachChild(Transform* child);
    void AdoptChild(std::shared_ptr<GameObject> child, int index = -1);

  private:
    void NotifyParentChanged();
    void SqueezeChildren() const;
    Transform* parent_ = nullptr;
    // Children in sibling order. A detached child leaves a hole (null), squeezed out before
    // the order is next read by index, so detaching and appending are O(1) amortised; the
    // last entry is never a hole.
    mutable std::vector<std::shared_ptr<GameObject>> children_;
    mutable std::size_t childHoles_ = 0;
    mutable std::size_t siblingSlot_ = 0; // this transform's entry in its parent's children_
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_ = Quaternion::identity;
    Vector3 localScale_{1, 1, 1};
};

// What a layout driver controls of a rect transform (a bit set).
enum class DrivenTransformProperties : uint32_t {
    None = 0,
    AnchoredPositionX = 1 << 0,
    AnchoredPositionY = 1 << 1,
    AnchorMinX = 1 << 2,
    AnchorMinY = 1 << 3,
    AnchorMaxX = 1 << 4,
    AnchorMaxY = 1 << 5,
    SizeDeltaX = 1 << 6,
    SizeDeltaY = 1 << 7,
    PivotX = 1 << 8,
    PivotY = 1 << 9,
    Rotation = 1 << 10,
    Scale = 1 << 11,
    AnchoredPosition = AnchoredPositionX | AnchoredPositionY,
    AnchorMin = AnchorMinX | AnchorMinY,
    AnchorMax = AnchorMaxX | AnchorMaxY,
    Anchors = AnchorMin | AnchorMax,
    SizeDelta = SizeDeltaX | SizeDeltaY,
    Pivot = PivotX | PivotY,
    All = 0xFFF,
};
constexpr DrivenTransformProperties operator|(DrivenTransformProperties a, DrivenTransformProperties b) {
    return DrivenTransformProperties(uint32_t(a) | uint32_t(b));
}

// The placement of a UI element inside its parent rectangle (the parent's rect when the parent
// is a rect transform, else a zero-sized one at the parent's origin):
// - size = parent size x (anchorMax - anchorMin) + sizeDelta;
// - the pivot point (the local position) = lerp(parent point at anchorMin, parent point at
//   anchorMax, pivot) + anchoredPosition.
// Every write is visible to the next read: a rect write moves the local position at once and
// re-places the children, whose anchors follow this rectangle; a write through the transform
// (local or world position) is read back as the anchored position.
class RectTransform final : public Transform {
  public:
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };

    const Vector2& anchorMin() const { return anchorMin_; }
    void SetAnchorMin(const Vector2& v);
    const Vector2& anchorMax() const { return anchorMax_; }
    void SetAnchorMax(const Vector2& v);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(const Vector2& v);
    const Vector2& sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const Vector2& v);
    const Vector2& pivot() const { return pivot_; }
    void SetPivot(const Vector2& v);
    // The sides relative to the anchors: lower-left and upper-right. Setting one moves that
    // side only (anchored position and size delta change together).
    Vector2 offsetMin() const;
    void SetOffsetMin(const Vector2& v);
    Vector2 offsetMax() const;
    void SetOffsetMax(const Vector2& v);

    // x, y, width, height in local space, relative to the pivot.
    Rect rect() const;
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vector3 corners[4]) const;
    void GetWorldCorners(Vector3 corners[4]) const;

    // Driven-rectangle bookkeeping (kept by a DrivenRectTransformTracker).
    Object* drivenByObject() const { return drivenBy_.get(); }
    DrivenTransformProperties drivenProperties() const { return driven_; }

    void OnTransformParentChanged() override;
    void Awake() override;

  private:
    friend class DrivenRectTransformTracker;
    Vector2 ParentSize() const;
    Vector2 AnchorReference() const;
    Vector2 AnchorReferenceIn(const Rect& parentRect) const;
    Rect RectIn(const Vector2& parentSize) const;
    // Takes a position written through the transform (or a move to another parent that no
    // notification reported) as the anchored position.
    void Absorb() {
        if (parent() != parentAtSync_) Reparented();
        anchoredPosition_ = anchoredPosition();
    }
    void Reparented();
    // Places this pivot point from the anchored position, then the children.
    void Sync();
    // Tells the layout hook when a write changed the size (live objects only).
    void SizeWritten(const Vector2& before);
    void SyncIn(const Rect* parentRect, const RectTransform* rectParent);
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 anchoredPosition_{0, 0};
    Vector2 sizeDelta_{100, 100};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 reference_{0, 0}; // the anchor reference of the last placement
    Vector2 placed_{0, 0};    // the local x, y of the last placement
    const Transform* parentAtSync_ = nullptr;
    const RectTransform* rectParent_ = nullptr; // parentAtSync_ when it is a rect transform
    Ref<Object> drivenBy_;
    DrivenTransformProperties driven_ = DrivenTransformProperties::None;
};

// A layout driver's record of the rect transforms it controls. Clear gives them back.
class DrivenRectTransformTracker {
  public:
    void Add(Object* driver, RectTransform* rectTransform, DrivenTransformProperties properties);
    void Clear();
    size_t count() const { return driven_.size(); }

  private:
    Ref<Object> driver_;
    std::vector<Ref<RectTransform>> driven_;
};

} // namespace engine
