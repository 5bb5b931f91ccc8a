#pragma once

// The avatar's target selector for unit cards and auto-aimed casts: the nearest valid unit in range, in front
// of the caster and not behind a projectile-blocking wall. On the owning client it scans while the player
// aims a unit card and sends its target to the server when the card is cast; on the server it holds the
// target the spells read, and bots drive it directly.

#include "data/records/CardServerData.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <vector>

namespace VT {
class Player;
}

namespace VT::Gameplay::Model {

class DamageAgent;

class AbilitySelector : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(AbilitySelector);

public:
    using TargetType = DataContainers::WeaponCardServerData::TargetType;

    static constexpr float ScanPeriod = 0.1F;
    // How far past Radius a unit's centre may stand: the scan measures to the unit's edge.
    static constexpr float UnitEdge = 0.5F;
    // Units within about 45.6 degrees of the caster's facing.
    static constexpr float FacingDot = 0.7F;

    // The marker shown on the chosen target while the owner aims; set by the avatar's template.
    Engine::Ref<Engine::GameObject> _lineTarget;
    Engine::Ref<DamageAgent> Target;
    float Radius = 0;
    TargetType ScanFilter = TargetType::Enemy;

    // One scan with that filter (kept in ScanFilter).
    void Scan(bool fast, TargetType filter, bool refreshMarker);
    void FastScan(TargetType filter) { Scan(true, filter, false); }
    // A cast is starting: an active periodic scan looks once more, then the target goes to the server (the
    // server itself takes it at once).
    void SendTarget(float preparation);
    // The unit of the networked object with that id; none for 0 or an id that names no unit here.
    void ChangeTarget(std::uint32_t netId);
    // Owner to server.
    void CmdSendTarget(std::uint32_t netId);
    // Forgets the target, on the server too when the owner forgets it.
    void Clean();
    // Periodic scanning while the player aims a unit card.
    void StartScan();
    void StopScan();
    bool IsScanning() const { return _isActive; }

    bool TargetIsValid(const DamageAgent& agent) const;
    bool CheckAvailbable(const VT::Player& candidate) const;
    // A wall tagged "BlockProjectiles" stands between the two points.
    static bool BehindWall(const Engine::Vector3& from, const Engine::Vector3& to);
    // Where a unit stands for the scan: an avatar's visible model, else the unit itself.
    static Engine::Transform& ReferenceOf(DamageAgent& agent);

protected:
    void OnDestroy() override;

private:
    Engine::Task<> ScanRoutine();
    void ShowMarker(bool shown);
    VT::Player* Owner() const;
    DamageAgent* OwnerAgent() const;
    // The owner's aim-assist setting: a fast scan then accepts units beside and behind the caster.
    bool AimAssist() const;
    // Where the local client owns the avatar and no server runs here.
    bool SendsToServer() const;

    std::vector<DamageAgent*> _targetsBuffer;
    Engine::TaskHandle _scan;
    bool _isActive = false;
};

} // namespace VT::Gameplay::Model
