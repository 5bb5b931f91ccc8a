#pragma once

// The projectile spells' test match: the hand's match (dedicated server and two clients casting through the
// real hand) whose avatars have a body-sized collider and a force controller, with the projectile cards'
// real spell and projectile templates in every world, obstacle units to put in a projectile's way, and a
// record of the projectile events each peer sees.

#include "engine/math/Vector3.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/projectiles/ProjectileModel.h"
#include "testing/match/HandFixture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VT::ProjectileTest {

namespace Ab = Gameplay::Abilities;
using Engine::Vector3;
using Engine::Testing::Peer;
using Gameplay::Model::DamageAgent;

// A unit of its own (no avatar): a damage agent with a box collider; spawned on the server.
inline constexpr const char* UnitTemplate = "Test/Projectiles/Unit";

// Modifiers of the match: an astral form, and a reflection with a shield pool of ReflectPool or one more
// (ReflectModifier(pool)).
inline constexpr const char* AstralModifier = "astral";
inline constexpr std::int32_t ReflectPool = 200;
std::string ReflectModifier(std::int32_t pool);

// What this world's projectiles raised, in order: "shoot", "impact", "heal impact", "reflect",
// "destroy explode hit", "max distance".
std::vector<std::string>& ProjectileEvents();

struct ProjectileFixture : HandTest::HandFixture {
    // Built-in card files loaded besides the hand's own ("200039_Swap").
    explicit ProjectileFixture(const std::vector<std::string>& cardFiles = {});

    // Starts the hand's match with a deck of that card alone (it stays in the first slot) and records every peer's
    // projectile events.
    void StartWith(const std::string& cardId, bool host = false);
    // u1 casts its first card at the point; then the frames.
    void CastAt(Vector3 target, int frames = 0);
    std::vector<std::string> EventsOn(Peer& peer) {
        return peer.Run([] { return ProjectileEvents(); });
    }
    void ClearEvents();
    std::int32_t HealthOf(Player* player);
    // Server: a unit with a collider of that size at the position.
    DamageAgent* SpawnUnit(Vector3 at, Vector3 size = {1, 2, 1});
    // Server: a wall of the level's wall layer, with the tag.
    Engine::GameObject* Wall(Vector3 centre, const char* tag = "Untagged");
    // The server's projectiles of the card's pool, in pool order.
    std::vector<Ab::ProjectileModel*> ProjectilesOf(Player* caster);
    // The server's impulses on the avatar: "x,y,z reason".
    std::vector<std::string>& PushesOn(Player* player);

private:
    std::map<std::uint32_t, std::vector<std::string>> _pushes;
};

// Three decimals, never a negative zero.
std::string Text(Vector3 value);

} // namespace VT::ProjectileTest
