#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/physics/RaycastHit.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace VT {
class Player;
}

namespace VT::Gameplay::Model {

class DamageAgent;

// The avatar's melee swing at the nearest enemy in reach. The side that controls the avatar (the owning
// client, or the server for a bot) checks, aims, turns and lets the hit travel; the server picks the
// animation variant and deals the damage, and only for swings it accepted itself: it keeps its own reload,
// re-checks the target of every start and the travel time of every hit.
class MeleeBehaviourModel : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(MeleeBehaviourModel);

public:
    // What the server allows for the client's clock and position running ahead of or behind its own.
    static constexpr float LatencyMargin = 0.25F;
    static constexpr float ReachMargin = 1.0F;
    static constexpr const char* MeleeCardId = "200045";

    Engine::Event<void()> OnSuccessAttack;
    Engine::Event<void()> OnSuccessAttackFromInvisibility;
    Engine::Event<void()> OnNotReloadedAttack;
    Engine::Event<void(int variant, std::uint32_t target)> OnMeleeAttack;

    float _reloadTime = 1;
    float _radius = 2;
    float _fullReloadTime = 1;
    float _projectileSpeed = 7;
    float _blockedDuration = 0.1F;
    int BonusDamage = 0;
    bool ForceOverrideLevel = false;
    int OverrideLevel = 0;
    bool NeedControlReturning = false;

    float ProjectileSpeed() const { return _projectileSpeed; }
    float FullReloadTime() const { return _fullReloadTime; }
    float Radius() const { return _radius; }
    bool CanAttack() const { return _reloadTime <= 0; }
    bool Attacking() const { return NeedControlReturning; }
    bool IsBlocked() const;
    int CurrentVariant() const { return _currentVariant; }

    // The controlling side: true when a swing started.
    bool Attack();
    DamageAgent* FindClosestMeleeTarget();
    bool IsSuitableMeleeTarget(DamageAgent* target, DamageAgent*& shield) const;
    void StartAttack(std::uint32_t target);
    void AttackDamageAgent(std::uint32_t agentId);
    // Server.
    void DealDamage(std::uint32_t targetNetId);
    int GetMeleeDamage() const;
    void SetBlocked(bool blocked);
    void Reload();

    void CmdStartAttack(std::uint32_t target);
    void CmdAttack(std::uint32_t targetNetId);
    void RpcAttack(std::uint32_t variant, std::uint32_t target);
    void TargetOnSuccessAttackFromInvisibility();

protected:
    void Start() override;
    void Update() override;

private:
    struct AcceptedStart {
        std::uint32_t Target = 0;
        double Time = 0;
        float Distance = 0;
        bool Pending = false;
    };

    Engine::Task<> SwingRoutine();
    Engine::Task<> BlockRoutine();
    bool IsSuitable(DamageAgent* target, DamageAgent*& shield, float reach) const;
    bool BlockedOnServer() const;
    // Fear, lost control or a melee block among the avatar's modifiers.
    bool ModifiersBlock() const;
    void StartAttackOnServer(std::uint32_t target);
    void AttackOnServer(std::uint32_t agentId);
    // Refuses a client's swing (agentId 0) or its hit on the unit, for the reason.
    void Refuse(std::string_view command, std::uint32_t agentId, std::string_view reason);
    DamageAgent* OwnAgent() const;
    bool InLevel(const Engine::Vector3& position) const;

    Engine::Ref<Player> _player;
    bool _reloaded = true;
    int _maskLayer = 0;
    bool _startReload = false;
    int _currentVariant = 0;
    // Server: the last swing it accepted, and whether its hit is still to come.
    AcceptedStart _accepted;
    bool _everAccepted = false;
    // A target search's and its sight lines' lists, whose room serves the next swing.
    std::vector<Engine::Ref<DamageAgent>> _meleeCandidates;
    mutable std::vector<Engine::RaycastHit> _rayHits;
    std::string _refusal;
};

} // namespace VT::Gameplay::Model
