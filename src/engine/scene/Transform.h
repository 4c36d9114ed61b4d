#pragma once
// Placement in the hierarchy: local position, rotation and scale relative to the parent.
// The engine's conventions: y up, z forward, left-handed, angles in degrees.
// A transform owns its children; the order of children is the sibling order.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace engine {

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

// The placement of a UI element inside its parent rectangle. Layout arithmetic lives with the
// UI canvas services; this holds the fields.
class RectTransform : public Transform {
  public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};
    Vector2 pivot{0.5f, 0.5f};
};

} // namespace engine
