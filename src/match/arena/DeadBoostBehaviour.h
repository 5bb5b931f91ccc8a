#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace VT {

class Player;

// In team matches, the damage multiplier of an avatar while its team mourns a death: DamageBoost with one
// member dead and DamageBoost2 with two, for as long as the team's dead-boost timer runs. The damage
// pipeline reads it through its services (this component sets them up when it wakes).
class DeadBoostBehaviour : public Engine::MonoBehaviour {
public:
    float GetDeadBoostMultiplier() const;
    // The multiplier of the avatar of that net id; 1 for none or one without the component.
    static float MultiplierOf(std::uint32_t playerNetId);

protected:
    void Awake() override;

private:
    Engine::Ref<VT::Player> _player;
};

} // namespace VT
