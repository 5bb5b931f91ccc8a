#pragma once

// The mirror-image card's spell: makes its one turret at start-up (on the server, then found by every client),
// brings it out at the aimed spot, clear of the arena's walls, for the card's clone duration, and sends it
// away again when its time is up or the card is cast anew.

#include "engine/core/Ref.h"
#include "engine/net/SyncVar.h"
#include "match/spells/AbilityModel.h"

#include <cstdint>
#include <string>

namespace VT::DataContainers {
class MirrorImageDataModule;
}

namespace VT::Gameplay::Abilities {

class MirrorImageTurretModel;

class MirrorImageAbilityModel : public AbilityModel {
    VT_NETWORK_CLASS(MirrorImageAbilityModel);

public:
    static constexpr float PLAYER_RADIUS = 0.6F;
    static constexpr int WALL_MASK = 524288;
    // How far below the spot the walls are sought.
    static constexpr float WallProbeDepth = 10.0F;
    static const Engine::Vector3 HIDE_POS;

    Engine::SyncVar<std::uint32_t> _turretId;
    // Set by the template.
    std::string _turretTemplate;

    MirrorImageAbilityModel();
    ~MirrorImageAbilityModel() override;

    MirrorImageTurretModel* Turret() const { return _turret.Get(); }
    const DataContainers::MirrorImageDataModule* MirrorImageData() const { return _mirrorImageData; }
    // Server: the turret is out.
    bool IsTurretOut() const { return _isActive; }

    Engine::Task<> Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) override;
    // Server.
    void ActivateTurret(Engine::Vector3 position);
    void ExpireTurret();
    // The spot the turret stands on for an aimed point: moved off the walls below it.
    static Engine::Vector3 ClearOfWalls(Engine::Vector3 target);

    void RpcActivate(Engine::Vector3 position);
    void RpcDeActivate();

protected:
    Engine::Task<> Initialize() override;
    void Update() override;

private:
    Engine::Ref<MirrorImageTurretModel> _turret;
    const DataContainers::MirrorImageDataModule* _mirrorImageData = nullptr;
    float _timer = 0.0F;
    bool _isActive = false;
};

} // namespace VT::Gameplay::Abilities
