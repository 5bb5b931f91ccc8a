#pragma once

// What the spawn freeze, the game modes' placements and the training dummies' auto-shoot ask of an avatar's
// movement and hand (the mana's freeze is the mana part's own). Those components implement these and are
// found on the avatar's object; without them those steps are skipped.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/HandlerList.h"

#include <optional>

namespace VT {

class IAvatarMovementControl {
public:
    virtual ~IAvatarMovementControl() = default;
    // The movement state's frozen-by-server and blocked-by-death flags.
    virtual void SetFrozenByServer(bool value) = 0;
    virtual void SetBlockedByDeath(bool value) = 0;
    // Server: the body's velocity to zero here and, by the velocity call, on every client.
    virtual void StopOnServer() = 0;
    virtual void ForceTeleportOnServer(const Engine::Vector3& position, const Engine::Quaternion& rotation) = 0;
    // The synchronised height the avatar keeps.
    virtual void SetHeight(float y) = 0;
    // A bot's navigation agent jumps there.
    virtual void WarpAgent(const Engine::Vector3& position) = 0;
};

// What the avatar's visible model follows of its movement beside its pose.
class IAvatarModelFollow {
public:
    virtual ~IAvatarModelFollow() = default;
    // The height the avatar is kept at; none when it is not kept grounded.
    virtual std::optional<float> ModelHeight() const = 0;
    // Raised with the new position each time the avatar is teleported.
    virtual Engine::Event<void(Engine::Vector3 position)>& ModelTeleported() = 0;
    // The movement data's turn speed (thousands of degrees per second).
    virtual float ModelTurnSpeed() const = 0;
};

class IAutoShootHand {
public:
    virtual ~IAutoShootHand() = default;
    // Cast cards stay in their slots.
    virtual void SetDontSwapAbilities(bool value) = 0;
    // Casts the card of that slot at the point.
    virtual void Attack(int slot, const Engine::Vector3& point, bool autoAim) = 0;
};

} // namespace VT
