#pragma once

// The dotted ground path from the avatar to a target: one particle per unit, laid on a line that stops short
// of the target, hidden near the target when asked, and hidden while the target is too near for one unit.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"

namespace Engine {
class ParticleSystem;
class Transform;
} // namespace Engine

namespace VT::Tutorial {

class GameplayTutorialArrow : public Engine::MonoBehaviour {
    VT_REFLECTABLE(GameplayTutorialArrow);

public:
    // Within this straight-line distance of the target the path and its marker hide, when CheckDistance is set.
    int _distanceToTarget = 0;
    Engine::Ref<Engine::ParticleSystem> _particleSystem;
    // Unset: the local avatar.
    Engine::Ref<Engine::Transform> From;
    Engine::Ref<Engine::Transform> To;
    // The path's length in whole units, less one.
    int distance = 0;
    bool CheckDistance = false;

    // The steps' switch for the path's object.
    void SetActive(bool shown);
    // Rebuilds the burst for the current distance; a distance of 0 or less shows no path.
    void DistanceChanged();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    bool HasEnds();
    // Moves to the target and turns the local x axis from the avatar towards it; true when the length changed.
    bool PlaceAndTurn();
    void SetTargetShown(bool shown);
};

} // namespace VT::Tutorial
