#pragma once

// The homing and tether spells' test match: the hand's match (dedicated server or host, two clients) whose
// avatars also move (body, movement, position synchronisation, forces) and can be pulled, with the real
// templates of these cards registered in every world and probe records for the modifiers the spells use.

#include "CatalogueSpellFixture.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VT::HomingTest {

using Engine::Vector3;
using Engine::Testing::Peer;

inline constexpr const char* ChainLightningCard = "200015";
inline constexpr const char* LinkCard = "200036";
inline constexpr const char* GrappleCard = "200057";
inline constexpr const char* ArcaneMissilesCard = "200013";
inline constexpr const char* CurseCard = "200025";
// The astral form and the hide-from-attacks invisibility of the fixture.
inline constexpr const char* AstralModifier = "astral";
inline constexpr const char* InvisibleModifier = "invis";
// A loss of control (a stun that takes the controls).
inline constexpr const char* ControlLossModifier = "control";

struct HomingFixture : CatalogueTest::CatalogueSpellFixture {
    HomingFixture();
    ~HomingFixture() override;

    // A running match of u1, u2 and the other users (u3, u4) with the card (when given) at the head of each deck, every
    // avatar with 1000 health.
    void StartWith(const std::string& card, bool host = false, int players = 2);
    // The server's avatar of a joined user; its damage agent; its position on the peer.
    Player* On(Peer& peer, const std::string& userId) { return AvatarIn(peer, userId); }
    Vector3 PositionOn(Peer& peer, const std::string& userId);
    std::int32_t HealthOf(const std::string& userId);
    // Server: teleports the user's avatar (its movement's teleport) and steps a few frames.
    void Teleport(const std::string& userId, Vector3 at);
    // The hand slot of u1's card on the server; sends the cast of that slot from c1's hand (the owner's
    // command) aimed at the point, locked on the user's avatar when given.
    int SlotOf(const std::string& card);
    void CastFromU1(const std::string& card, Vector3 target, const std::string& lockedOn = {});
    // Server: a wall on the wall layer, tagged when told.
    Engine::GameObject* Wall(Vector3 centre, Vector3 size, const char* tag = "");
    // The probe buffs' log on the peer, and whether the user's avatar there carries the modifier.
    bool HasModifier(Peer& peer, const std::string& userId, const std::string& modifier);

    // The clients of the other users, by index from u3.
    std::vector<Peer*> others;
};

} // namespace VT::HomingTest
