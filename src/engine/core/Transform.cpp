/*
 * Keeps an object's local placement and derives its world placement by walking the parent chain.
 * World setters convert the value into the parent's space and store only local fields, then take a
 * fresh change stamp. World position and rotation of a child are cached against the newest stamp
 * on its chain, so moving an ancestor makes them stale without visiting descendants. Hierarchy
 * edits go through the world object, which owns the sibling lists and the parent links.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/detail/ObjectWorld.h"
#include "engine/log/Log.h"

#include <limits>

namespace Engine {
namespace {

// A zero divisor gives 0 instead of infinity or NaN, so an axis flattened by a zero scale cannot
// spread bad values through later placements.
float SafeDivide(float value, float by) {
    return by == 0.0F ? 0.0F : value / by;
}

Vector3 Divide(const Vector3& value, const Vector3& by) {
    return {SafeDivide(value.x, by.x), SafeDivide(value.y, by.y), SafeDivide(value.z, by.z)};
}

} // namespace

Transform::Transform() : _stamp(Detail::World::Of(*this).NextChangeStamp()) {}

// Must follow each write to a local field: the cached poses of this transform and its descendants
// are recognised as stale only by a newer stamp.
void Transform::Changed() {
    _stamp = Detail::World::Of(*this).NextChangeStamp();
}

std::uint64_t Transform::worldChangeStamp() const {
    return Detail::World::Of(*this).ChangeStamp();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    // Read before the move, since afterwards these calls would answer through the new parent.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    GameObject* parentObject = newParent ? &newParent->gameObject() : nullptr;
    if (!Detail::World::Of(*this).Reparent(gameObject(), parentObject)) {
        return;
    }
    if (worldPositionStays) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        // World scale 2 under a parent of scale 4 becomes local 0.5. This writes the field
        // directly, hence the explicit stamp after it.
        _localScale = newParent ? Divide(worldScale, newParent->lossyScale()) : worldScale;
        Changed();
    }
    // The new parent may change whether the object is active in the hierarchy. This can run
    // callbacks, so it comes after the placement is final.
    Detail::World::Of(*this).Refresh(gameObject());
}

Transform& Transform::root() const {
    const Transform* node = this;
    while (Transform* up = node->parent()) {
        node = up;
    }
    return const_cast<Transform&>(*node);
}

int Transform::childCount() const {
    return static_cast<int>(gameObject()._children.size());
}

Transform* Transform::GetChild(int index) const {
    const auto& children = gameObject()._children;
    if (index < 0 || index >= static_cast<int>(children.size())) {
        Log::Error("Transform.GetChild: index " + std::to_string(index) + " is out of range for '" + name() + "' (" +
                   std::to_string(children.size()) + " children)");
        return nullptr;
    }
    return children.At(static_cast<std::size_t>(index))->_transform;
}

int Transform::GetSiblingIndex() const {
    return Detail::World::Of(*this).SiblingIndex(gameObject());
}

void Transform::SetSiblingIndex(int index) {
    Detail::World::Of(*this).SetSiblingIndex(gameObject(), index);
}

void Transform::SetAsLastSibling() {
    // The world clamps the index to the last valid place.
    SetSiblingIndex(std::numeric_limits<int>::max());
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* node = this;
    while (node) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& child : node->gameObject()._children) {
            if (child->name() == name) {
                next = child->_transform;
                break;
            }
        }
        // For "a/b" the first pass matches "a" and goes on with "b". There is no backtracking: if
        // the first "a" lacks a "b", a second "a" is not tried.
        if (!next || slash == std::string_view::npos) {
            return const_cast<Transform*>(next);
        }
        node = next;
        path.remove_prefix(slash + 1);
    }
    return nullptr;
}

Vector3 Transform::ChildPosition() const {
    // Needs a parent, which position() checks. With own stamp 5 and a parent moved at 9, the chain
    // gives 9, so a pose cached at 5 is recomputed.
    if (const std::uint64_t stamp = placementStamp(); stamp != _positionStamp) {
        _worldPosition = _parent->TransformPoint(_localPosition);
        _positionStamp = stamp;
    }
    return _worldPosition;
}

void Transform::setPosition(const Vector3& value) {
    Transform* up = parent();
    _localPosition = up ? up->InverseTransformPoint(value) : value;
    Changed();
}

Quaternion Transform::ChildRotation() const {
    if (const std::uint64_t stamp = placementStamp(); stamp != _rotationStamp) {
        _worldRotation = _parent->rotation() * _localRotation;
        _rotationStamp = stamp;
    }
    return _worldRotation;
}

void Transform::setRotation(const Quaternion& value) {
    Transform* up = parent();
    // Solves parent * local = value for local, so the inverse must stand on the left.
    _localRotation = up ? Quaternion::Inverse(up->rotation()) * value : value;
    Changed();
}

Vector3 Transform::lossyScale() const {
    Transform* up = parent();
    return up ? Vector3::Scale(up->lossyScale(), _localScale) : _localScale;
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    const Quaternion turn = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world case puts the turn
        // on the left.
        _localRotation = _localRotation * turn;
        Changed();
    } else {
        setRotation(turn * rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self) {
        _localRotation = _localRotation * Quaternion::AngleAxis(angle, axis);
        Changed();
    } else {
        setRotation(Quaternion::AngleAxis(angle, axis) * rotation());
    }
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    const Vector3 direction = worldPosition - position();
    if (direction.sqrMagnitude() < Vector3::kEpsilon * Vector3::kEpsilon) {
        return;
    }
    setRotation(Quaternion::LookRotation(direction, worldUp));
}

Matrix4x4 Transform::localToWorldMatrix() const {
    const Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    Transform* up = parent();
    return up ? up->localToWorldMatrix() * local : local;
}

Vector3 Transform::TransformPoint(const Vector3& point) const {
    const Vector3 inParent = _localRotation * Vector3::Scale(_localScale, point) + _localPosition;
    Transform* up = parent();
    return up ? up->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    Transform* up = parent();
    const Vector3 inParent = up ? up->InverseTransformPoint(point) : point;
    // Undoes TransformPoint in reverse order: with no rotation, position 10 and scale 2, a
    // parent-space 14 gives (14 - 10) / 2 = 2.
    return Divide(Quaternion::Inverse(_localRotation) * (inParent - _localPosition), _localScale);
}

} // namespace Engine
