#pragma once

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {

// Placement of a game object and its place in the hierarchy. Every game object has exactly one, as its
// first component; it cannot be destroyed on its own. Children keep their order (sibling index).
class Transform : public Component {
public:
    Transform* parent() const;
    // Moves the object under the parent (null: to the root of its scene), as the parent's last child.
    // With worldPositionStays the world position, rotation and (as far as it can be) scale are kept;
    // otherwise the local ones. A parent that is the object itself or one of its descendants, or an
    // object being destroyed, is refused (logged).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root() const;

    int childCount() const;
    // Null (logged) for an index out of range.
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    // Clamped to the valid range; root objects are ordered among their scene's roots.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    const Vector3& localPosition() const { return _localPosition; }
    void setLocalPosition(const Vector3& value) { _localPosition = value; }
    const Quaternion& localRotation() const { return _localRotation; }
    void setLocalRotation(const Quaternion& value) { _localRotation = value; }
    const Vector3& localScale() const { return _localScale; }
    void setLocalScale(const Vector3& value) { _localScale = value; }

    Vector3 position() const;
    void setPosition(const Vector3& value);
    Quaternion rotation() const;
    void setRotation(const Quaternion& value);
    // The product of the local scales up to the root; exact only without rotated non-uniform scales.
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward; }
    Vector3 right() const { return rotation() * Vector3::right; }
    Vector3 up() const { return rotation() * Vector3::up; }

    // Local point to world and back. A zero scale component maps to 0 on the way back.
    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;

private:
    friend class Detail::World;

    Vector3 _localPosition;
    Quaternion _localRotation = Quaternion::identity;
    Vector3 _localScale{1.0F, 1.0F, 1.0F};
};

} // namespace Engine
