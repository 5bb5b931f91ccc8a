#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "engine/reflect/HandlerList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class Rigidbody;
}

namespace VT::Gameplay::Model {
class ModifiersBehaviour;
}

namespace VT {

class Movement;
class Player;
class SyncTransform;

// The one way the game pushes an avatar (or an airdrop box): server knock-backs that the avatar's owner
// applies to the copy that drives its position, and collision pushes between avatars of different teams,
// asked by the runner's owner through the server of the other avatar's owner.
class PlayerForceController : public Engine::NetworkBehaviour, public Engine::ICollisionCallbacks {
    VT_NETWORK_CLASS(PlayerForceController);

public:
    // How long a push between two avatars keeps them from pushing each other again, seconds.
    static constexpr float CollisionGuard = 0.1F;
    // Two avatars' centres are this close when they touch; the server allows this much more for the
    // time their reports lag behind.
    static constexpr float ContactDistance = 1.2F;
    static constexpr float ContactMargin = 1.5F;
    // How long the server goes on with a silent owner's last report before it drives the avatar itself
    // (SyncTransform's panic time), seconds: the most an avatar's place here lags its owner's.
    static constexpr float ReportLag = 0.5F;

    Engine::Event<void(Engine::Vector3 force, const std::string& reason)> OnImpulse;
    std::uint32_t lastCollidedPlayer = 0;
    // An airdrop box takes half of every knock-back; set when the object carries an Airdrop.
    bool IsAirdrop = false;

    // Server.
    void AddImpulseOnServer(const Engine::Vector3& force, const std::string& reason);
    // Server: collision pushes dropped as implausible (same team, too far apart, too strong, itself).
    int RefusedPushes() const { return _refusedPushes; }

    void CmdAddForceToLocalPlayer(Engine::Vector3 force, std::uint32_t otherId);
    void RpcAddForceToLocalPlayer(Engine::Vector3 force, std::uint32_t pusherId);
    void RpcAddImpulse(Engine::Vector3 force, std::string reason);

    void OnCollisionEnter(const Engine::Collision& collision) override;

protected:
    void Awake() override;
    void Update() override;
    void OnStartServer() override;
    void OnStartAuthority() override;

private:
    void FreezeToGround();
    void MarkCollided(std::uint32_t playerId);
    // What a collision push asks: Forged when no collision gives it (the avatar itself, stronger than a
    // collision, or farther apart than any lag), Refused when only a lagging owner could have seen it.
    enum class Push : std::uint8_t { Taken, Refused, Forged };
    Push JudgePush(const Engine::Vector3& force, const Player& other) const;

    Engine::Ref<Engine::Rigidbody> _rigidbody;
    Engine::Ref<Movement> _movement;
    Engine::Ref<Player> _player;
    Engine::Ref<Gameplay::Model::ModifiersBehaviour> _modifiers;
    // The pending clears of lastCollidedPlayer, seconds left each; the earliest clears it.
    std::vector<float> _collidedResets;
    int _refusedPushes = 0;
};

} // namespace VT
