#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <memory>

namespace Engine {
class RectTransform;
}

namespace VT {

// The curves of a Mover: offsets along x and y in interface units and turns about x and z in whole turns,
// by time; Speed scales the time.
class MoverSettings {
public:
    MoverSettings() = default;
    MoverSettings(float speed, Engine::AnimationCurve xMove, Engine::AnimationCurve yMove,
                  Engine::AnimationCurve xRotation, Engine::AnimationCurve zRotation)
        : _speed(speed), _xMoveCurve(std::move(xMove)), _yMoveCurve(std::move(yMove)),
          _xRotationCurve(std::move(xRotation)), _zRotationCurve(std::move(zRotation)) {}

    float Speed() const { return _speed; }
    const Engine::AnimationCurve& XMoveCurve() const { return _xMoveCurve; }
    const Engine::AnimationCurve& YMoveCurve() const { return _yMoveCurve; }
    const Engine::AnimationCurve& XRotationCurve() const { return _xRotationCurve; }
    const Engine::AnimationCurve& ZRotationCurve() const { return _zRotationCurve; }

private:
    float _speed = 1.0F;
    Engine::AnimationCurve _xMoveCurve;
    Engine::AnimationCurve _yMoveCurve;
    Engine::AnimationCurve _xRotationCurve;
    Engine::AnimationCurve _zRotationCurve;
};

// A curve-driven wobble of an interface element: every frame its rect is offset and turned from the
// placement recorded when it started or was last enabled; disabling puts that placement back.
class Mover : public Engine::MonoBehaviour {
public:
    // Set with the scene; without settings the target is left alone.
    void SetData(std::shared_ptr<const MoverSettings> data) { _data = std::move(data); }
    void RestartAnimation() { _timePassed = 0.0F; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Record();

    std::shared_ptr<const MoverSettings> _data;
    Engine::Ref<Engine::RectTransform> _target;
    Engine::Vector3 _originalPosition;
    Engine::Quaternion _originalRotation = Engine::Quaternion::identity;
    float _timePassed = 0.0F;
};

} // namespace VT
