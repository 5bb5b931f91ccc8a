/*
 * Keeps an element's anchored position and its Transform local position in agreement. Absorb turns
 * a directly set local position into an anchored one, Place writes the other way, and both record
 * the result in _placedLocal so the next read can tell whether something else moved the element.
 * Changes of anchors, pivot or size go through ChangeShape, which also carries the rects below
 * along. Sizes are not stored: rect() works them out from the parents on each call.
 */
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiChild.h"

#include "engine/core/GameObject.h"

namespace Engine {

Rect RectTransform::parentRect() const {
    if (const RectTransform* parentRect = AsRect(parent())) {
        return parentRect->rect();
    }
    return Rect::zero;
}

// The pivot picks a point between the anchors. Anchors (0,1) to (1,1) with pivot (0.5,1) give
// (0.5,1); in a 200 x 100 parent whose min is (-100,-50) that is the local point (0,50).
Vector2 RectTransform::AnchorReference() const {
    const Rect parent = parentRect();
    const Vector2 anchorPoint = _anchorMin + Vector2::Scale(_anchorMax - _anchorMin, _pivot);
    return parent.min() + Vector2::Scale(parent.size(), anchorPoint);
}

// Takes over a local position that was set directly since the element last placed itself.
void RectTransform::Absorb() const {
    const Vector3& local = localPosition();
    // While the local position is the one last placed, the stored anchored position stands. Const
    // getters call this, which is why the fields it writes are mutable.
    if (_placed && local.Equals(_placedLocal)) {
        return;
    }
    const Vector2 reference = AnchorReference();
    _anchoredPosition = Vector2{local.x, local.y} - reference;
    _placedLocal = local;
    _placed = true;
    _hasChanged = true;
}

void RectTransform::Place() {
    const Vector2 reference = AnchorReference();
    const Vector3 local{reference.x + _anchoredPosition.x, reference.y + _anchoredPosition.y, localPosition().z};
    setLocalPosition(local);
    // Recorded so that the next Absorb does not take this write for a direct move.
    _placedLocal = local;
    _placed = true;
    _hasChanged = true;
}

void RectTransform::SyncSubtree() {
    for (int i = 0; i < childCount(); ++i) {
        // The walk stops at a plain transform. A rect below one sees a zero parent rect, so a
        // shape change up here does not alter its anchor reference.
        if (RectTransform* child = AsRect(GetChild(i))) {
            child->Absorb();
            child->SyncSubtree();
        }
    }
}

void RectTransform::PlaceSubtree() {
    for (int i = 0; i < childCount(); ++i) {
        if (RectTransform* child = AsRect(GetChild(i))) {
            child->Place();
            child->PlaceSubtree();
        }
    }
}

// A change of this rect's shape moves the children: their anchored positions are taken first, under the
// old shape, and reapplied under the new one.
template <class F> void RectTransform::ChangeShape(F&& change) {
    // Must come before the change: Place would otherwise overwrite a directly set local position,
    // and the offset setters adjust _anchoredPosition inside the change.
    Absorb();
    SyncSubtree();
    change();
    Place();
    PlaceSubtree();
}

void RectTransform::setAnchorMin(const Vector2& value) {
    ChangeShape([&] { _anchorMin = value; });
}
void RectTransform::setAnchorMax(const Vector2& value) {
    ChangeShape([&] { _anchorMax = value; });
}
void RectTransform::setPivot(const Vector2& value) {
    // A new pivot keeps the anchored position: the rect moves around the pivot.
    ChangeShape([&] { _pivot = value; });
}
void RectTransform::setSizeDelta(const Vector2& value) {
    ChangeShape([&] { _sizeDelta = value; });
}

Vector2 RectTransform::anchoredPosition() const {
    Absorb();
    return _anchoredPosition;
}

void RectTransform::setAnchoredPosition(const Vector2& value) {
    Absorb();
    _anchoredPosition = value;
    // The children need no placing, as their references depend on this rect's shape and not on
    // where it sits.
    Place();
}

Vector3 RectTransform::anchoredPosition3D() const {
    const Vector2 a = anchoredPosition();
    return {a.x, a.y, localPosition().z};
}

void RectTransform::setAnchoredPosition3D(const Vector3& value) {
    const Vector3 local = localPosition();
    // The z goes in first because Place keeps whatever local z it finds.
    setLocalPosition({local.x, local.y, value.z});
    setAnchoredPosition({value.x, value.y});
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Vector2::Scale(_sizeDelta, _pivot);
}

void RectTransform::setOffsetMin(const Vector2& value) {
    const Vector2 offset = value - offsetMin();
    // Moves the lower-left corner and leaves the upper-right one still. With size delta 100, pivot
    // 0.5 and position 0, raising the offset from -50 to -30 gives size delta 80 and position 10,
    // so the other offset stays 50.
    ChangeShape([&] {
        _sizeDelta -= offset;
        _anchoredPosition += Vector2::Scale(offset, Vector2::one - _pivot);
    });
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(_sizeDelta, Vector2::one - _pivot);
}

void RectTransform::setOffsetMax(const Vector2& value) {
    const Vector2 offset = value - offsetMax();
    // The mirror case: the position moves by the pivot's share of the growth, which keeps the
    // lower-left corner still.
    ChangeShape([&] {
        _sizeDelta += offset;
        _anchoredPosition += Vector2::Scale(offset, _pivot);
    });
}

Rect RectTransform::rect() const {
    // In a parent 400 wide, anchors 0 to 1 with size delta -20 give a width of 380, and pivot 0.25
    // puts xMin at -95. When the anchors coincide, the size delta is the whole size.
    const Vector2 size = Vector2::Scale(parentRect().size(), _anchorMax - _anchorMin) + _sizeDelta;
    return Rect(-Vector2::Scale(_pivot, size), size);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3{r.xMin(), r.yMin(), 0.0F}, Vector3{r.xMin(), r.yMax(), 0.0F}, Vector3{r.xMax(), r.yMax(), 0.0F},
            Vector3{r.xMax(), r.yMin(), 0.0F}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> corners = GetLocalCorners();
    for (Vector3& corner : corners) {
        corner = TransformPoint(corner);
    }
    return corners;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    const Vector2 parentSize = parentRect().size();
    Vector2 delta = _sizeDelta;
    // The anchors already supply this much, so the delta holds only the rest: a span of 200 and a
    // wanted size of 150 give -50.
    const float span =
        i == 0 ? parentSize.x * (_anchorMax.x - _anchorMin.x) : parentSize.y * (_anchorMax.y - _anchorMin.y);
    (i == 0 ? delta.x : delta.y) = size - span;
    setSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int axis = edge == Edge::Top || edge == Edge::Bottom ? 1 : 0;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    const float anchor = fromEnd ? 1.0F : 0.0F;
    ChangeShape([&] {
        float& min = axis == 0 ? _anchorMin.x : _anchorMin.y;
        float& max = axis == 0 ? _anchorMax.x : _anchorMax.y;
        min = anchor;
        max = anchor;
        (axis == 0 ? _sizeDelta.x : _sizeDelta.y) = size;
        // The position is that of the pivot, measured from the edge. Inset 10, size 50 and pivot
        // 0.5 give 35 from the left or bottom, and -35 from the right or top.
        const float pivot = axis == 0 ? _pivot.x : _pivot.y;
        (axis == 0 ? _anchoredPosition.x : _anchoredPosition.y) =
            fromEnd ? -inset - size * (1.0F - pivot) : inset + size * pivot;
    });
}

GameObject& CreateUIObject(std::string name, Transform* parent) {
    GameObject& gameObject = GameObject::Create(std::move(name));
    // This replaces the object's transform, so transform() is called only afterwards, and the
    // static_cast below depends on it.
    gameObject.AddComponent<RectTransform>();
    if (parent) {
        gameObject.transform().SetParent(parent, false);
        // A new element sits at its anchors, whatever the parent's pivot.
        static_cast<RectTransform&>(gameObject.transform()).setAnchoredPosition(Vector2::zero);
    }
    return gameObject;
}

GameObject& CreateUIChild(GameObject& parent, std::string name) {
    return CreateUIObject(std::move(name), &parent.transform());
}

// The reference cast throws std::bad_cast for a plain transform; use AsRect where that can happen.
RectTransform& RectOf(GameObject& object) {
    return dynamic_cast<RectTransform&>(object.transform());
}

} // namespace Engine
