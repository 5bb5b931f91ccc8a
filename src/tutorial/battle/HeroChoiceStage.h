#pragma once

// The hero choice's stage: the camera between the overview and each hero's close-up, the countdown that
// confirms the default hero when it runs out, and the swipes that step between heroes.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIEvent.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Camera;
class CanvasGroup;
class Text;
class Transform;
class Tweener;
} // namespace Engine

namespace VT::Tutorial {

class TutorialSelectorCamera : public Engine::MonoBehaviour {
    VT_REFLECTABLE(TutorialSelectorCamera);

public:
    static constexpr float OverviewIndex = -10;
    static constexpr float BaseMoveTime = 0.7F;
    static constexpr float MoveTimePerIndex = 0.1F;

    Engine::Ref<Engine::Camera> Camera;
    Engine::Ref<Engine::Transform> DefaultRoot;
    std::vector<Engine::Ref<Engine::Transform>> Pivots;
    std::vector<Engine::Ref<Engine::Transform>> FocusPivots;
    float CamSpeed = 1;
    // Held from outside: the hero choice ignores its requests meanwhile.
    bool Lock = false;

    // 22 degrees on a 16:9 screen, wider on narrower ones.
    static float FieldOfView(int screenWidth, int screenHeight);
    // A step to a neighbour takes the base time; any other move adds a tenth of a second per unit of the index.
    static float MoveTime(float lastIndex, float index);
    // The camera's angles turned, about the vertical axis only, to face the target from where it stands; kept as
    // they are for a target straight above or below.
    static Engine::Vector3 LookAngles(Engine::Vector3 from, Engine::Vector3 angles, Engine::Vector3 target);

    bool Locked() const { return _lockMove || _lockRot || Lock; }
    Engine::Transform* FocusTransform() const { return _focusTransform.Get(); }
    float LastIndex() const { return _lastIndex; }
    // The time of the last pivot move.
    float LastMoveTime() const { return _lastMoveTime; }

    void SetCameraTransform(Engine::Transform& pivot, float index);
    void SetCameraConfirmTransform(Engine::Transform& pivot, float duration);
    void SetCameraPosition(Engine::Vector3 position, float duration);
    void SetCameraRotation(Engine::Vector3 angles, float duration);
    // Both tasks at once: the camera stays locked until the longer has ended.
    void SetCameraTransform(Engine::Vector3 position, Engine::Vector3 angles, float duration);
    void SetDefault();
    // Turns the camera towards the position over the duration, replacing a pivot move's turn; no lock.
    void Look(Engine::Vector3 position, float duration);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void KillTweens();
    Engine::Transform* CameraTransform() const;
    void TweenTo(Engine::Transform& pivot, float duration);
    Engine::Task<> MovePosition(Engine::Vector3 target, float duration);
    Engine::Task<> MoveRotation(Engine::Vector3 angles, float duration);

    bool _lockMove = false;
    bool _lockRot = false;
    Engine::TaskHandle _moving;
    Engine::TaskHandle _rotating;
    Engine::Ref<Engine::Transform> _focusTransform;
    float _lastIndex = OverviewIndex;
    float _lastMoveTime = 0;
    std::shared_ptr<Engine::Tweener> _moveTween;
    std::shared_ptr<Engine::Tweener> _turnTween;
};

class TutorialSelectTimer : public Engine::MonoBehaviour {
    VT_REFLECTABLE(TutorialSelectTimer);

public:
    static constexpr std::int32_t SoundFrom = 10;

    Engine::Ref<Engine::Text> _countdownTM;
    float _time = 90;
    float _warningTime = 10;
    Engine::UIEvent<> _onTimeOver;
    // The label's format, a localisation key with one placeholder; the bare time without one.
    std::string _timeLeftText;
    Engine::Color _defaultColor{1, 1, 1, 1};
    Engine::Color _endingColor{1, 0.25F, 0.25F, 1};
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;

    // The seconds left as mm:ss.
    static std::string Clock(std::int32_t seconds);
    // The label's time: its colour as RRGGBB markup around the clock.
    static std::string Markup(std::int32_t seconds, Engine::Color color);
    // The match sound of a pass with that many seconds left: the final tick at 0, a tick over the last ten
    // seconds (whatever the warning time), none before.
    static std::string_view TickSound(std::int32_t left);

    void Initializie();
    void Pause(bool pause) { _pause = pause; }
    bool Paused() const { return _pause; }

protected:
    void Awake() override;

private:
    Engine::Task<> Countdown();

    Engine::TaskHandle _countdown;
    bool _pause = false;
};

class TutorialUISwipeHandler : public Engine::MonoBehaviour,
                               public Engine::IBeginDragHandler,
                               public Engine::IDragHandler,
                               public Engine::IEndDragHandler {
    VT_REFLECTABLE(TutorialUISwipeHandler);

public:
    enum class Direction : std::int32_t { UP = 0, DOWN = 1, RIGHT = 2, LEFT = 3 };

    Engine::UIEvent<> OnLeftSwipe;
    Engine::UIEvent<> OnRightSwipe;
    // In screen widths per second, and in screen widths.
    float _speed = 0.5F;
    float _threashold = 0.1F;

    // The direction of a drag long and fast enough to be a swipe; none otherwise.
    static std::optional<Direction> Classify(Engine::Vector2 movement, float seconds, float screenWidth,
                                             float threshold, float speed);

    void OnBeginDrag(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnEndDrag(Engine::PointerEventData& data) override;

private:
    Engine::Vector2 _startPoint;
    float _startTime = 0;
    bool _isDrag = false;
    Engine::Vector2 _lastPoint;
};

} // namespace VT::Tutorial
