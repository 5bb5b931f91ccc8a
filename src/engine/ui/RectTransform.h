#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <array>
#include <string>

namespace Engine {

class GameObject;

// The placement of an interface element: a rectangle inside its parent's rectangle. Anchors (0..1 of the
// parent's rect) fix the corners the element is attached to; the anchored position is the pivot's offset
// from the anchor reference point; the size delta is how much bigger the rect is than the distance between
// the anchors. Adding one to a game object replaces its plain Transform.
//
// The anchored position is kept as the element's own value when the parent's rect changes (the element
// moves with its anchors), and follows the local position when that is set directly (a tween of the local
// position, a reparenting that keeps the world position).
class RectTransform : public Transform {
public:
    enum class Axis : int { Horizontal = 0, Vertical = 1 };
    enum class Edge : int { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    Vector2 anchorMin() const { return _anchorMin; }
    void setAnchorMin(const Vector2& value);
    Vector2 anchorMax() const { return _anchorMax; }
    void setAnchorMax(const Vector2& value);
    Vector2 pivot() const { return _pivot; }
    void setPivot(const Vector2& value);
    Vector2 sizeDelta() const { return _sizeDelta; }
    void setSizeDelta(const Vector2& value);
    Vector2 anchoredPosition() const;
    void setAnchoredPosition(const Vector2& value);
    // The anchored position with the local z.
    Vector3 anchoredPosition3D() const;
    void setAnchoredPosition3D(const Vector3& value);
    // The lower-left and upper-right corners relative to their anchors.
    Vector2 offsetMin() const;
    void setOffsetMin(const Vector2& value);
    Vector2 offsetMax() const;
    void setOffsetMax(const Vector2& value);

    // In local space: the pivot at the origin.
    Rect rect() const;
    // Lower-left, upper-left, upper-right, lower-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    // Sets the size along the axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Attaches the element to one edge of the parent, inset from it, with the given size along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The parent's rect (zero when the parent is not a rect transform or there is none).
    Rect parentRect() const;

    // Set when the element is made and whenever it is placed anew: a change of its rect, its anchored
    // position or its parent's rect, or a local position set directly (noticed when the rect next reads it).
    // The engine never clears it; its readers do.
    bool hasChanged() const {
        Absorb();
        return _hasChanged;
    }
    void setHasChanged(bool value) {
        Absorb();
        _hasChanged = value;
    }

private:
    void Absorb() const;
    void Place();
    void SyncSubtree();
    void PlaceSubtree();
    template <class F> void ChangeShape(F&& change);
    Vector2 AnchorReference() const;

    Vector2 _anchorMin{0.5F, 0.5F};
    Vector2 _anchorMax{0.5F, 0.5F};
    Vector2 _pivot{0.5F, 0.5F};
    Vector2 _sizeDelta{100.0F, 100.0F};
    mutable Vector2 _anchoredPosition;
    mutable Vector3 _placedLocal;
    mutable bool _placed = false;
    mutable bool _hasChanged = true;
};

// A new active interface object with a RectTransform, optionally under a parent (keeping its local
// placement). Interface components expect their object to have one.
GameObject& CreateUIObject(std::string name, Transform* parent = nullptr);

// The transform as an interface rectangle; null for none or a plain transform.
inline RectTransform* AsRect(Transform* transform) {
    return transform ? dynamic_cast<RectTransform*>(transform) : nullptr;
}

// The x (axis 0) or y (axis 1) component: layouts and scroll views work along one axis at a time.
inline float& AxisValue(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
inline float AxisValue(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
inline float AxisValue(const Vector3& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

} // namespace Engine
