#pragma once

// The spell cards' test match: the hand's match with three players (the owner u1, the enemy u2 and the
// owner's team-mate u3, each on a client of its own, or the owner on the host) whose avatars also move, the
// built-in cards' real spell templates, the built-in buffs, and an arena with a wall on the wall layer, a
// training dummy and a landed airdrop in every world, and the damage pipeline's card lookup over the match's
// card records (a hit's on-hit modifier). Casts go from the owner's client through the hand's
// real cast path; the helpers read each world's view of a unit.

#include "engine/core/ObjectTemplates.h"
#include "match/arena/ArenaLoader.h"
#include "testing/match/HandFixture.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VT {
class Airdrop;
class Maneken;
class MovementStateModel;
} // namespace VT

namespace VT::SpellMatch {

namespace Ab = Gameplay::Abilities;
using Engine::Vector3;
using Engine::Testing::Peer;

inline constexpr const char* Owner = "u1";
inline constexpr const char* Enemy = "u2";
inline constexpr const char* Mate = "u3";
// The layer of the friendly barriers (named "FriendlyShield"; the wall layer is named "Wall").
inline constexpr int FriendlyShieldLayer = ArenaLoader::FriendlyShieldLayer;
inline constexpr const char* DummyTemplate = "Test/Spells/Dummy";
inline constexpr const char* AirdropTemplate = "Test/Spells/Airdrop";

// The arena, the same in every world: a level of radius 26, and a wall (layer 19, tag "Untagged") 4 m wide
// and 0.2 m thick across the x axis, its centre at WallCentre.
inline constexpr Vector3 WallCentre{-5, 0, 0};
inline constexpr Vector3 WallSize{0.2F, 3, 4};
// Where the dummy and the airdrop wait until a test places them (far from everyone).
inline constexpr Vector3 DummyStart{20, 0, -20};
inline constexpr Vector3 AirdropStart{-20, 0, -20};

struct SpellFixture : HandTest::HandFixture {
    // The team-mate's client and avatar (c1/u1 the owner, c2/u2 the enemy).
    Peer* c3 = nullptr;
    Player* u3 = nullptr;
    // Set before StartSpells: built-in card files besides the hand fixture's ("200051_IcePrison"); built-in
    // modifier files ("300015_Heal") besides the probe records of `records`; a team battle (u1 and u3 against
    // u2; otherwise everyone for themselves); avatar hit boxes; templates to use in place of the built-in ones, by
    // path.
    std::vector<std::string> cardFiles;
    std::vector<std::string> modifierFiles;
    bool teamBattle = true;
    // Every avatar also carries a box trigger of 0.6 x 2 x 0.6 m (the hit box some areas look for).
    bool avatarHitBoxes = false;
    std::map<std::string, Engine::ObjectTemplates::Builder> spellTemplates;
    // Set before StartSpells: network templates the clients may build besides the cards' spells (the objects
    // a spell makes of its own); a client without an avatar of its own (a spectator), joined after the players.
    std::vector<std::string> networkTemplates;
    bool withSpectator = false;
    Peer* spectator = nullptr;
    // Set before StartSpells: more set-up of every world, after its templates and arena, before the match.
    std::function<void(Peer&)> worldSetUp;

    SpellFixture();
    ~SpellFixture() override;
    // A copy of a built-in card with the given JSON members read over it (a new "Id", its
    // "AbilityBehaviourPrefabPath", "_durationList", ...), among the match's cards; call before StartSpells.
    std::shared_ptr<DataContainers::WeaponCardServerData> AddCardVariant(const std::string& file,
                                                                         const std::string& json);
    // The running match with that deck for every player (at most three cards stay in the hand), the owner at
    // the origin facing +z, the enemy at (0, 0, 5), the mate at (2, 0, 0), the dummy and the airdrop landed at
    // their start points; on a host, the owner plays on the server's own client.
    void StartSpells(const std::vector<std::string>& deck, bool host = false);

    // The peer of the user's client (the host for the owner on a host).
    Peer& ClientOf(const std::string& userId);
    Player* PlayerOf(const std::string& userId) { return ServerPlayer(userId); }
    std::uint32_t IdOf(const std::string& userId) { return ServerPlayer(userId)->AsNetId(); }

    // Casting from the owner's client: brings the card into the hand when it is queued, optionally selects a
    // unit (by its net id; 0 clears) on the owner's client, and attacks through the hand; false when the
    // client refused.
    bool Cast(const std::string& cardId, Vector3 target, bool autoAimed = false);
    void Select(std::uint32_t netId);
    // The slot of the card's spell in the user's hand on the server; -1 when it is not in the hand.
    int SlotOf(const std::string& userId, const std::string& cardId);
    // The user's spell object of the card on the peer (null before it exists there).
    template <class T = Ab::AbilityModel> T* SpellOf(Peer& peer, const std::string& userId, const std::string& cardId) {
        return dynamic_cast<T*>(FindSpell(peer, userId, cardId));
    }
    // Steps the frames of that many seconds.
    void Wait(float seconds);

    // Each world's view of a unit (net id of an avatar, the dummy or the airdrop).
    std::int32_t HealthOn(Peer& peer, std::uint32_t netId);
    std::vector<std::string> ModifiersOf(Peer& peer, std::uint32_t netId);
    Vector3 PositionOn(Peer& peer, std::uint32_t netId);
    bool AliveOn(Peer& peer, std::uint32_t netId);
    std::int32_t Health(const std::string& userId) { return HealthOn(*server, IdOf(userId)); }
    std::vector<std::string> Modifiers(const std::string& userId) { return ModifiersOf(*server, IdOf(userId)); }
    MovementStateModel* MovementStateOn(Peer& peer, const std::string& userId);
    // Server: puts the unit there (avatars by a teleport) and steps a few frames.
    void PlaceUnit(std::uint32_t netId, Vector3 position);
    void PlaceUser(const std::string& userId, Vector3 position) { PlaceUnit(IdOf(userId), position); }
    void SetHealth(std::uint32_t netId, std::int32_t health);

    // The arena's units on the server.
    std::uint32_t dummyId = 0;
    std::uint32_t airdropId = 0;

private:
    std::function<void(Peer&)> _handSetUp;
    Ab::AbilityModel* FindSpell(Peer& peer, const std::string& userId, const std::string& cardId);
};

} // namespace VT::SpellMatch
