/*
 * Moves avatars by physics forces in two ways. A knock-back starts on the server, which pushes its
 * own body and sends an RPC so that the owning client pushes its copy too. A collision push starts
 * on the runner's owner, travels as a command to the server, is judged there against speed and
 * distance, and goes on as an RPC to the avatar that was hit. A short guard on the last partner's
 * id keeps one contact from being answered by a push back.
 */
#include "match/arena/PlayerForceController.h"

#include "app/SessionStores.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "match/arena/Airdrop.h"
#include "match/arena/Movement.h"
#include "match/arena/SyncTransform.h"
#include "match/combat/BuffElements.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/Player.h"
#include "match/session/Team.h"

#include <algorithm>
#include <cmath>

namespace VT {

VT_NETWORK_DESCRIBE(PlayerForceController, Engine::NetworkBehaviour) {
    t.Command("CmdAddForceToLocalPlayer", &PlayerForceController::CmdAddForceToLocalPlayer)
        .Validate([](const PlayerForceController&, const Engine::Vector3& force, std::uint32_t) {
            // JudgePush relies on this: a NaN magnitude compares false with the strongest allowed
            // push and would not count as too strong.
            return std::isfinite(force.x) && std::isfinite(force.y) && std::isfinite(force.z);
        });
    t.ClientRpc("RpcAddForceToLocalPlayer", &PlayerForceController::RpcAddForceToLocalPlayer);
    t.ClientRpc("RpcAddImpulse", &PlayerForceController::RpcAddImpulse);
    t.ServerOnly(&PlayerForceController::AddImpulseOnServer,
                 "System.Void PlayerForceController::AddImpulseOnServer(Engine.Vector3,System.String)");
}

void PlayerForceController::Awake() {
    _rigidbody = GetComponent<Engine::Rigidbody>();
    _movement = GetComponent<Movement>();
    _player = GetComponent<Player>();
    _modifiers = GetComponent<Gameplay::Model::ModifiersBehaviour>();
    // Whichever of the two the template adds first, the box's controller knows it pushes a box.
    IsAirdrop = IsAirdrop || GetComponent<Airdrop>() != nullptr;
}

// Both the server and the owner push their own copy of the body, so both need the same
// constraints.
void PlayerForceController::OnStartServer() {
    FreezeToGround();
}

void PlayerForceController::OnStartAuthority() {
    FreezeToGround();
}

void PlayerForceController::FreezeToGround() {
    if (_rigidbody) {
        // Movement stays on the ground plane and the body cannot tip over; rotation about Y
        // remains free.
        _rigidbody->setConstraints(Engine::RigidbodyConstraints::FreezePositionY |
                                   Engine::RigidbodyConstraints::FreezeRotationX |
                                   Engine::RigidbodyConstraints::FreezeRotationZ);
    }
}

void PlayerForceController::Update() {
    // Update only counts the guards down: out of the pass while none is pending, a collision lets it in again.
    if (_collidedResets.empty()) {
        HoldUpdates(true);
        return;
    }
    const float dt = Engine::Time::deltaTime();
    bool cleared = false;
    for (float& left : _collidedResets) {
        left -= dt;
        cleared = cleared || left <= 0.0F;
    }
    // One expired timer clears the id, even if a later contact set it. With contacts at 0 s and
    // 0.05 s, the id is cleared at about 0.1 s, and the second timer clears it again at about 0.15
    // s.
    if (cleared) {
        lastCollidedPlayer = 0;
        std::erase_if(_collidedResets, [](float left) { return left <= 0.0F; });
    }
}

// Remembers the partner and starts another countdown. Updates must be resumed here, because Update
// suspends itself once the list is empty and the id would otherwise never clear.
void PlayerForceController::MarkCollided(std::uint32_t playerId) {
    lastCollidedPlayer = playerId;
    _collidedResets.push_back(CollisionGuard);
    HoldUpdates(false);
}

void PlayerForceController::AddImpulseOnServer(const Engine::Vector3& force, const std::string& reason) {
    if (!ServerGuard(&PlayerForceController::AddImpulseOnServer)) {
        return;
    }
    // Halving comes before flattening and affects the event and the RPC as well: a box given (8,
    // 3, 0) gets (4, 0, 0).
    Engine::Vector3 flat = IsAirdrop ? force / 2.0F : force;
    flat.y = 0.0F;
    if (_rigidbody) {
        // Scaled to the step the game was made for, so the velocity change is the same whatever the step.
        const float recorded = FrameRateController::DefaultFixedDeltaTime();
        const float step = Engine::Time::fixedDeltaTime();
        const float scale = recorded > 0.0F && step > 0.0F ? recorded / step : 1.0F;
        // A force acts for one physics step, so a step half as long needs twice the force:
        // recorded 0.02 and step 0.01 give a scale of 2. If either value is not positive, the
        // force goes in unscaled.
        _rigidbody->AddForce(flat * scale, Engine::ForceMode::Force);
    }
    // An object without a Player is pushed on the server only, with no event and no RPC.
    if (_player) {
        OnImpulse.Invoke(flat, reason);
        SendRpc(&PlayerForceController::RpcAddImpulse, flat, reason);
    }
}

void PlayerForceController::RpcAddImpulse(Engine::Vector3 force, std::string reason) {
    OnImpulse.Invoke(force, reason);
    // The server has already applied this force in AddImpulseOnServer, so a peer that is also the
    // server must not add it again. Other clients only raise the event.
    if (_rigidbody && _player && !_player->IsBot() && !isServer() && OwnsObject(*this)) {
        _rigidbody->AddForce(force, Engine::ForceMode::Force);
    }
}

void PlayerForceController::OnCollisionEnter(const Engine::Collision& collision) {
    // Only the runner's owner reports the contact, so other peers that see the same collision send
    // nothing.
    if (!_player || !_rigidbody || !OwnsObject(*this) || !collision.gameObject) {
        return;
    }
    Player* other = collision.gameObject->GetComponentInParent<Player>();
    if (!other || other == _player.Get() || Team::Same(_player.Get(), other)) {
        return;
    }
    const Engine::Rigidbody* otherBody = other->GetComponent<Engine::Rigidbody>();
    const Engine::Vector3 towards =
        ((otherBody ? otherBody->position() : other->transform().position()) - _rigidbody->position()).normalized();
    const float multiplier = _movement ? _movement->PlayerMovementData.PlayerCollisionForceMultiplier : 1.0F;
    // The direction has length 1, so the push is as strong as the runner's speed times the
    // multiplier: speed 5 and multiplier 1.5 give 7.5. JudgePush bounds the strength by the same
    // product, taken at the speed cap.
    const Engine::Vector3 force = towards * _rigidbody->velocity().magnitude() * multiplier;
    // Marked before the command goes out, so a push coming back from this partner while the guard
    // lasts is dropped in RpcAddForceToLocalPlayer.
    MarkCollided(other->netId());
    SendCommand(&PlayerForceController::CmdAddForceToLocalPlayer, force, other->netId());
}

// Sorts a push by how it could have come about. Checks that no honest report can fail come first
// and give Forged; the team and close-range checks come last and give only Refused, since lag can
// explain them.
PlayerForceController::Push PlayerForceController::JudgePush(const Engine::Vector3& force, const Player& other) const {
    if (!_player || &other == _player.Get()) {
        return Push::Forged; // the owner's avatar never pushes itself
    }
    // The push is the runner's velocity, which every peer holds to its cap, times the collision factor.
    const float strongest = _movement ? _movement->PlayerMovementData.MaxVelocityMagnitude *
                                            _movement->PlayerMovementData.PlayerCollisionForceMultiplier
                                      : 0.0F;
    // The small tolerance absorbs rounding when a runner is exactly at the cap.
    if (force.magnitude() > strongest + 1e-3F) {
        return Push::Forged;
    }
    const Engine::Vector3 apart = other.transform().position() - transform().position();
    const float flat = apart.x * apart.x + apart.z * apart.z;
    // Each avatar's place here may lag its owner's by what it covers at full speed before the server stops
    // waiting for its reports; farther apart than both together, no owner saw them touch.
    const float speed = _movement ? _movement->TopSpeed() + _movement->PlayerMovementData.MaxVelocityMagnitude : 0.0F;
    // At a speed of 8 this gives 1.2 + 1.5 + 2 * 8 * 0.5 = 10.7; the factor 2 is there because
    // both avatars may lag. Distances are compared squared, which avoids a square root.
    const float farthest = ContactDistance + ContactMargin + 2.0F * speed * ReportLag;
    if (flat > farthest * farthest) {
        return Push::Forged;
    }
    // Teams a client learns late and positions that lag: an honest owner may ask that.
    const float reach = ContactDistance + ContactMargin;
    // Reach is 2.7, so with a speed of 8 a push across 5 units is Refused, not Forged.
    return Team::Same(_player.Get(), &other) || flat > reach * reach ? Push::Refused : Push::Taken;
}

void PlayerForceController::CmdAddForceToLocalPlayer(Engine::Vector3 force, std::uint32_t otherId) {
    Player* other = Player::GetPlayerByNetID(otherId);
    if (!other) {
        return; // gone while the push travelled
    }
    if (const Push push = JudgePush(force, *other); push != Push::Taken) {
        // Both kinds of rejection are counted, but only a forged push is reported through
        // RefuseCommand.
        ++_refusedPushes;
        if (push == Push::Forged) {
            RefuseCommand("PlayerForceController: refused a push of the avatar " + std::to_string(otherId) +
                              " by the avatar " + std::to_string(netId()) + ": no collision gives it",
                          true);
        }
        return;
    }
    const SyncTransform* sync = other->GetComponent<SyncTransform>();
    auto* controller = other->GetComponent<PlayerForceController>();
    if (controller && other->IsConnected() && !(sync && sync->IsInPanic())) {
        // Sent through the other avatar's controller, so it runs on that avatar's object, with
        // this avatar's id as the pusher.
        controller->SendRpc(&PlayerForceController::RpcAddForceToLocalPlayer, force, netId());
    }
}

void PlayerForceController::RpcAddForceToLocalPlayer(Engine::Vector3 force, std::uint32_t pusherId) {
    // Bots take the push on each peer that receives it, without owning the object.
    if (!OwnsObject(*this) && !(_player && _player->IsBot())) {
        return;
    }
    if (pusherId == lastCollidedPlayer ||
        (_modifiers && _modifiers->Status.Check<Gameplay::Model::Modifiers::Experimental::IAstral>())) {
        return;
    }
    if (_rigidbody) {
        // Acceleration ignores the body's mass, unlike the knock-backs, which use Force.
        _rigidbody->AddForce(force, Engine::ForceMode::Acceleration);
    }
    MarkCollided(pusherId);
}

} // namespace VT
