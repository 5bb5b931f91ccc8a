#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncVar.h"
#include "engine/tasks/Task.h"

namespace VT {

class Player;

// The avatar's physical state around spawning, as the server writes it and every client mirrors it: whether
// it still needs a spawn position, and the spawn freeze (a few seconds at the first appearance in which the
// avatar cannot move, attack, regenerate mana or be hurt). The freeze counts down only while the match is
// in progress. It also places and revives the avatar, switches its body from kinematic to simulated and,
// in team matches, lets allies pass through each other.
class PlayerPhysicsBehaviour : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(PlayerPhysicsBehaviour);

public:
    Engine::SyncVar<bool> NeedPlacement{true};
    // Seconds of the spawn freeze left.
    Engine::SyncVar<float> RemainFreezeDuration{0.0F};
    // Seconds a spawn freeze lasts.
    Engine::SyncVar<float> FullFreezeDuration{3.0F};

    // Server.
    void FreezeOnServer();
    void UnfreezeOnServer();
    // Places and revives the avatar.
    void Spawn(Engine::Vector3 position, Engine::Quaternion rotation);
    // Every collider of this object ignores every collider of each ally.
    void TurnOffCollision();

    void RpcUnfreeze();
    void RpcSpawn();

protected:
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    Engine::Task<> WaitAndEnable();
    Engine::Task<> WaitAndTurnOffCollision();
    void EnableBody();
    void SetSimulated();
    void SetCollidersEnabled(bool value);
    Player* Avatar();

    Engine::Ref<Player> _player;
};

} // namespace VT
