#pragma once

// A body a tether spell can drag: every avatar, and any other body whose template carries it. The link drags
// its victim with it and the grapple its own caster. Server only: it holds which spell pulls and how fast,
// makes one pull step per physics step keeping the body clear of walls, and computes the safe destination
// in front of a pulling point. Clients see the result through the body's position and movement flags.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <cstdint>

namespace Engine {
class GameObject;
class Rigidbody;
} // namespace Engine

namespace VT {
class Player;
class SyncTransform;
} // namespace VT

namespace VT::Gameplay::Abilities {

class AbilityModel;

class LinkPullable : public Engine::MonoBehaviour {
public:
    static constexpr float PLAYER_RADIUS = 0.6F;
    static constexpr std::int32_t WALL_LAYER = 19;
    static constexpr std::int32_t WALL_MASK = 524288;
    static constexpr float CRASH_DISTANCE = 1.5F;
    // The modifier a pull by an enemy puts on a player, and the source it is put with.
    static constexpr const char* PullModifierId = "300020";
    static constexpr const char* PullModifierSourceId = "200036";

    VT::Player* Player() const { return _player.Get(); }
    // The spell whose pull runs, or none.
    AbilityModel* CurrentAbility() const { return _currentAbility.Get(); }
    float PullSpeed() const { return _pullSpeed; }

    // Server: starts (or takes over) the pull of this body for the spell, by the unit with that net id.
    void OnStartPull(std::uint32_t ownerId, float speed, AbilityModel* ability);
    // Server: ends the pull when the spell still owns it.
    void OnEndPull(AbilityModel* ability);
    // Server: one pull step towards the point; once per physics step while a tether holds the body.
    void FixedUpdatePull(Engine::Vector3 targetPos);

    // The destination for a body at pullablePosition pulled towards pullSource: 1.5 in front of the source,
    // moved out of a wall below that point.
    static Engine::Vector3 GetSafeTargetPosition(Engine::Vector3 pullablePosition, Engine::Vector3 pullSource);
    // On the wall layer, tagged neither "IgnoreProjectiles" nor "MapLimit".
    static bool IsWall(const Engine::GameObject& object);

protected:
    void Awake() override;

private:
    Engine::Ref<AbilityModel> _currentAbility;
    float _pullSpeed = 0;
    Engine::Ref<VT::Player> _player;
    Engine::Ref<Engine::Rigidbody> _rigidBody;
    Engine::Ref<VT::SyncTransform> _syncTransform;
};

} // namespace VT::Gameplay::Abilities
