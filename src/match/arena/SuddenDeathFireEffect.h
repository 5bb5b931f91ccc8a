#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"

namespace Engine {
class Image;
class Transform;
} // namespace Engine

namespace VT {

// The duel's amulet indicator as the flourish sees it: switches to its sudden-death look.
class ASuddenDeathIndicator : public Engine::MonoBehaviour {
public:
    virtual void OnSuddenDeath() = 0;
};

// The duel screen's flourish when sudden death begins: a fire image flies to the amulet indicator,
// switches it to its sudden-death look, then swells and fades away. Client side; changes no match state.
class SuddenDeathFireEffect : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Transform> _target;
    Engine::Ref<ASuddenDeathIndicator> _amuletsIndicator;
    Engine::Ref<Engine::Transform> _initialPositionTransform;
    Engine::Ref<Engine::Transform> _newParent;
    float _delay = 1;
    Engine::Ref<Engine::Image> _image;
    float _scaleDuration = 2;
    float _targetScale = 2;
    float _moveDuration = 0.8F;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Engine::Task<> Flourish();

    Engine::Ref<Engine::Transform> _parent;
};

} // namespace VT
