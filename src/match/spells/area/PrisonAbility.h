#pragma once

// The prison: a pooled prison shown at the aimed point (clamped to the card's reach by the server), active
// 1.4 s later, which for the card's effect time gives the card's modifier every 0.5 s to every enemy player
// inside it. Each peer shows the pooled prisons with their view; the markers tell the arena where active
// prisons stand.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/TaskScheduler.h"
#include "match/arena/PrisonPlacement.h"
#include "match/spells/AbilityModel.h"

#include <cstdint>
#include <vector>

namespace VT::DataContainers {
class ProjectileDataModule;
}

namespace VT::Gameplay::Abilities {

class PrisonView;

class PrisonAbility : public AbilityModel {
    VT_NETWORK_CLASS(PrisonAbility);

public:
    static constexpr float RadiusFactor = 0.86602545F;

    float _delayedAppearance = 1.4F;
    float _searchdelay = 0.5F;

    bool IsActive() const { return _isActive; }
    float PrisonRadius() const { return _prisonRadius; }
    const std::vector<Engine::Ref<PrisonView>>& Pool() const { return _poolPrison; }

    Engine::Task<> Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool aimme) override;
    void CreatePrison(float delay, Engine::Vector3 position, float scale, std::uint32_t serialNumber);
    void FindTargets();
    void RpcCreatePrison(float delay, Engine::Vector3 position, float scale, std::uint32_t serialNumber);

protected:
    Engine::Task<> Initialize() override;
    void Update() override;

private:
    Engine::Task<> Activate();

    float _delay = 0;
    std::vector<Engine::Ref<PrisonView>> _poolPrison;
    std::uint32_t _currentNumberProjectile = 0;
    bool _isActive = false;
    float _timer = 0;
    Engine::Vector3 _prisonPosition;
    float _prisonRadius = 0;
    float _delayTimer = 0.5F;
    const DataContainers::ProjectileDataModule* _projectileData = nullptr;
    Engine::TaskHandle _activation;
};

// The marker of a prison object, through which the arena sees the active prisons.
class PrisonModel : public APrison {
    VT_REFLECTABLE(PrisonModel);

public:
    // The prison spell among the object's parents (the pool puts the prison under it after making it).
    PrisonAbility* Ability() const;
    // The spell's: false from the moment a cast begins until the prison has settled.
    bool IsPrisonActive() const override;

private:
    mutable Engine::Ref<PrisonAbility> _prisonAbility;
};

} // namespace VT::Gameplay::Abilities
