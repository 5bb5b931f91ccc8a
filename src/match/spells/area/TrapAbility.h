#pragma once

// The trap card's spell: owns a fixed number of trap objects, made once at start-up, and places one per cast
// at the aimed spot (clear of walls), taking a free trap or else the oldest one placed.

#include "engine/core/Ref.h"
#include "match/spells/AbilityModel.h"

#include <memory>
#include <vector>

namespace VT {
class WallDetector;
}

namespace VT::Gameplay::Abilities {

class TrapModel;

class TrapAbility : public AbilityModel {
    VT_NETWORK_CLASS(TrapAbility);

public:
    // The layers counted as walls when a free spot is sought.
    int _mask = 0;
    int _maxActive = 3;
    // Degrees between two rays of the free-spot search.
    float _angle = 5.0F;

    TrapAbility();
    ~TrapAbility() override;

    // Server: removed traps first, then the placed ones from the oldest to the newest.
    std::vector<TrapModel*> Traps() const;

    Engine::Task<> Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) override;
    void OnTrapDeactivate(TrapModel* trap);

protected:
    Engine::Task<> Initialize() override;
    void OnDestroy() override;

private:
    // The aimed point, no farther from the cast source than the card reaches.
    Engine::Vector3 WithinReach(Engine::Vector3 targetPosition) const;

    std::vector<Engine::Ref<TrapModel>> _traps;
    std::unique_ptr<WallDetector> _wallDetector;
};

} // namespace VT::Gameplay::Abilities
