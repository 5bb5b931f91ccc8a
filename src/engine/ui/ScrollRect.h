#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class RectTransform;

// A viewport over content larger than it: dragging moves the content; after release it keeps moving with
// inertia (velocity decaying by decelerationRate per second) and, when elastic, springs back inside the
// viewport; clamped content never leaves it. Runs on unscaled time. The drag handlers are virtual so that a
// derived scroll rect can route a drag elsewhere (to a parent) or filter it; onValueChanged reports the
// normalized position whenever the content or the bounds move.
class ScrollRect : public MonoBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType : int { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    RectTransform* content() const { return _content.Get(); }
    void setContent(RectTransform* content);
    // The rect transform of the scroll rect itself when not set.
    RectTransform* viewport() const;
    void setViewport(RectTransform* viewport);
    bool horizontal() const { return _horizontal; }
    void setHorizontal(bool value) { _horizontal = value; }
    bool vertical() const { return _vertical; }
    void setVertical(bool value) { _vertical = value; }
    MovementType movementType() const { return _movementType; }
    void setMovementType(MovementType type) { _movementType = type; }
    // Smooth time of the spring back, in seconds.
    float elasticity() const { return _elasticity; }
    void setElasticity(float value) { _elasticity = value; }
    bool inertia() const { return _inertia; }
    void setInertia(bool value) { _inertia = value; }
    // Fraction of the velocity kept after one second.
    float decelerationRate() const { return _decelerationRate; }
    void setDecelerationRate(float value) { _decelerationRate = value; }
    Vector2 velocity() const { return _velocity; }
    void setVelocity(const Vector2& velocity) { _velocity = velocity; }
    UIEvent<Vector2>& onValueChanged() { return _onValueChanged; }

    // 0 at the left/bottom end of the content, 1 at the right/top end.
    Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void setNormalizedPosition(const Vector2& value);
    float horizontalNormalizedPosition() const;
    void setHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float value);
    void StopMovement() { _velocity = Vector2::zero; }
    bool isDragging() const { return _dragging; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void LateUpdate() override;
    void SetContentAnchoredPosition(const Vector2& position);
    Bounds ContentBounds() const;
    Bounds ViewBounds() const;

private:
    void UpdateBounds();
    Vector2 CalculateOffset(const Vector2& delta) const;
    void SetNormalizedPosition(float value, int axis);
    void UpdatePrevData();

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    MovementType _movementType = MovementType::Elastic;
    float _elasticity = 0.1F;
    bool _inertia = true;
    float _decelerationRate = 0.135F;
    Vector2 _velocity;
    UIEvent<Vector2> _onValueChanged;

    bool _dragging = false;
    Vector2 _pointerStartLocalCursor;
    Vector2 _contentStartPosition;
    Bounds _contentBounds;
    Bounds _viewBounds;
    Vector2 _prevPosition;
    Bounds _prevContentBounds;
    Bounds _prevViewBounds;
    bool _hasPrev = false;
};

} // namespace Engine
