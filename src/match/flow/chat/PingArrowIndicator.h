#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {
class Camera;
class CanvasGroup;
class RectTransform;
class Transform;
} // namespace Engine

namespace VT {

// The HUD's edge indicator of one player colour's ping: while the pinged point is off screen or behind the
// letterbox bands, it sits on the border of the visible area in the point's direction as seen from the local
// avatar, and points there. Shown for ShowTime seconds; team matches only; off for good once the match is
// finished.
class PingArrowIndicator : public Engine::MonoBehaviour {
public:
    float _screenOffSet = 100.0F;
    Engine::Ref<Engine::RectTransform> _canvasTransform;
    float _showTime = 5.0F;

    // Where the indicator goes inside a canvas of the size, with bands of the fraction and the offset, for
    // a direction (x right, y up) of unit length: its local position from the canvas's centre and its turn
    // about the screen axis, degrees.
    struct Placement {
        Engine::Vector2 Offset;
        float Rotation = 0.0F;
    };
    static Placement Place(Engine::Vector2 canvas, float band, float offset, Engine::Vector2 direction);

    void Show(const Engine::Vector3& position);
    void Show(Engine::Transform& target);
    bool IsNeedShowIndicator(const Engine::Vector3& point) const;
    bool Showing() const { return _showTimer > 0.0F; }
    // 1 while the point is out of sight, 0 otherwise.
    float Opacity() const;
    const Engine::Vector3& TargetPosition() const { return _targetPosition; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    bool Initialize();
    void Begin();

    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<Engine::RectTransform> _rectTransform;
    Engine::Ref<Engine::Transform> _targetTransform;
    Engine::Vector3 _targetPosition;
    float _showTimer = 0.0F;
    bool _initialized = false;
    Engine::Vector2 _screenCenter;
    bool _sessionCompleteForPlayer = false;
};

} // namespace VT
