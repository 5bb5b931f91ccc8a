#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <optional>

namespace Engine {
class Text;
class Transform;
} // namespace Engine

namespace VT {

class Movement;

// Walks the local avatar without touch input: straight ahead (for a distance, or until stopped), back and forth,
// or around a circle whose radius is the value.
class AutoPilot : public Engine::MonoBehaviour {
public:
    enum class Type : std::int32_t { Forward = 0, Patrol = 1, Clockwise = 2, CounterClockwise = 3 };
    static constexpr float DefaultTypeValue = 3.0F;
    static constexpr float MinPatrolValue = 1.0F;

    Engine::Ref<Engine::Text> _textType;
    Engine::Ref<Engine::Text> _textValue;
    Engine::Ref<Engine::Text> _textStart;

    // The next mode, with its label and a value of 3.
    void ChangeType();
    void ChangeValue(float value);
    // One up; one down, but never below 0 from 0.
    void ChangeValue(bool up);
    void OnClickStart();
    // One physics step at the given speed; the running scene passes the avatar's move speed and the step time.
    void Advance(float speed, float deltaTime);

    bool IsStarted() const { return _isStarted; }
    Type CurrentType() const { return _currentType; }
    float Value() const { return _value; }
    float Progress() const { return _progress; }
    const Engine::Vector3& Direction() const { return _direction; }

protected:
    void Start() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    Engine::Task<> TakeAvatar();
    void MoveAlongHeading(float speed, float deltaTime);
    Engine::Vector3 AvatarForward() const;

    Engine::Ref<Movement> _movement;
    Engine::Ref<Engine::Transform> _characterMover;
    bool _isStarted = false;
    float _progress = 0.0F;
    // None while the forward mode runs until stopped.
    std::optional<float> _targetProgress;
    Engine::Vector3 _direction;
    Type _currentType = Type::Forward;
    float _value = 0.0F;
};

} // namespace VT
