#pragma once

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <string_view>

namespace Engine {

// The frame an axis or an angle is given in: the world's, or the object's own (its local rotation).
enum class Space : int { World = 0, Self = 1 };

// Placement of a game object and its place in the hierarchy. Every game object has exactly one, as its
// first component; it cannot be destroyed on its own. Children keep their order (sibling index).
class Transform : public Component {
public:
    Transform();

    Transform* parent() const { return _parent; }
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
    // The child of that name (the first, in sibling order), inactive ones included; a path "a/b/c" walks
    // down one level per name. Null when there is none; grandchildren are found only through a path.
    Transform* Find(std::string_view path) const;

    const Vector3& localPosition() const { return _localPosition; }
    void setLocalPosition(const Vector3& value) {
        _localPosition = value;
        Changed();
    }
    const Quaternion& localRotation() const { return _localRotation; }
    void setLocalRotation(const Quaternion& value) {
        _localRotation = value;
        Changed();
    }
    const Vector3& localScale() const { return _localScale; }
    void setLocalScale(const Vector3& value) {
        _localScale = value;
        Changed();
    }

    // Taken anew, unique within the world, at the transform's making and at each change of its local
    // placement or its parent: an equal stamp at the same address is the same transform, placed as it was.
    // The physics world compares them to tell what moved without reading the placements.
    std::uint64_t changeStamp() const { return _stamp; }
    // The world's latest stamp, of any transform or any object's layer: while it stands, nothing was moved
    // or relayered.
    std::uint64_t worldChangeStamp() const;
    // The newest change stamp from this transform up to its root. Every change of a local placement or a
    // parent takes a stamp newer than all before it, so while this stands at the same address neither the
    // transform nor any parent was moved or reparented: its world placement is as it was.
    std::uint64_t placementStamp() const {
        std::uint64_t newest = _stamp;
        for (const Transform* up = _parent; up; up = up->_parent) {
            newest = up->_stamp > newest ? up->_stamp : newest;
        }
        return newest;
    }

    Vector3 position() const { return _parent ? ChildPosition() : _localPosition; }
    void setPosition(const Vector3& value);
    Quaternion rotation() const { return _parent ? ChildRotation() : _localRotation; }
    void setRotation(const Quaternion& value);
    // The product of the local scales up to the root; exact only without rotated non-uniform scales.
    Vector3 lossyScale() const;

    // The rotation as Euler angles in degrees (see Quaternion::eulerAngles), in the world or the parent.
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(const Vector3& value) { setRotation(Quaternion::Euler(value)); }
    Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
    void setLocalEulerAngles(const Vector3& value) { setLocalRotation(Quaternion::Euler(value)); }

    // Turns by the Euler angles (z, then x, then y) about the object's own axes or the world's.
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void Rotate(float xAngle, float yAngle, float zAngle, Space relativeTo = Space::Self) {
        Rotate(Vector3{xAngle, yAngle, zAngle}, relativeTo);
    }
    // Turns by angle degrees about the axis, given in the object's own frame or the world's.
    void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
    // Turns the object so that its forward points at the target and its up as near worldUp as it can; a
    // target at the object's own position leaves the rotation as it is.
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up);
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up) { LookAt(target.position(), worldUp); }

    Vector3 forward() const { return rotation() * Vector3::forward; }
    Vector3 right() const { return rotation() * Vector3::right; }
    Vector3 up() const { return rotation() * Vector3::up; }

    // Local point to world and back. A zero scale component maps to 0 on the way back.
    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    // Local direction to world and back: rotation only, so the length is kept whatever the scales.
    Vector3 TransformDirection(const Vector3& direction) const { return rotation() * direction; }
    Vector3 InverseTransformDirection(const Vector3& direction) const {
        return Quaternion::Inverse(rotation()) * direction;
    }
    // Local space to world space: the parents' placements times TRS(local position, rotation, scale).
    Matrix4x4 localToWorldMatrix() const;

private:
    friend class Detail::World;

    void Changed();
    Vector3 ChildPosition() const;
    Quaternion ChildRotation() const;

    Vector3 _localPosition;
    Quaternion _localRotation = Quaternion::identity;
    Vector3 _localScale{1.0F, 1.0F, 1.0F};
    std::uint64_t _stamp;
    // The parent object's transform, null at a root: kept by the world as the object moves in the hierarchy,
    // as it is read far more often than that.
    Transform* _parent = nullptr;
    // The world position and rotation of a child as last computed, with the placement stamp they were computed
    // at (0: not yet): objects read their poses many times a frame, and a child's costs a walk up its parents.
    mutable Vector3 _worldPosition;
    mutable Quaternion _worldRotation;
    mutable std::uint64_t _positionStamp = 0;
    mutable std::uint64_t _rotationStamp = 0;
};

} // namespace Engine
