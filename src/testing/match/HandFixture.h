#pragma once

// The hand's test match: the combat fixture's avatars with the real hand, mana, melee and auto-aim
// selector, decks of built-in cards whose spell templates are a recording test spell in every world.

#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/spells/AbilityModel.h"
#include "testing/match/CombatFixture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VT::HandTest {

namespace Ab = Gameplay::Abilities;
using Engine::Vector3;
using Engine::Testing::Peer;
using Gameplay::Model::AbilitiesBehaviour;

// Writes its casts and interruptions into this world's log; while Hold is set its cast does not end.
class TestSpell : public Ab::AbilityModel {
    VT_NETWORK_CLASS(TestSpell);

public:
    static std::vector<std::string>& Log();
    bool Hold = false;
    Engine::Task<> Cast(Vector3 direction, Vector3 targetPosition, bool isAutoAimed) override;
    void Interrupt() override;
};

// The hand, with a way to send what a scripted client may send.
class ScriptedHand : public AbilitiesBehaviour {
    VT_NETWORK_CLASS(ScriptedHand);

public:
    void SendCast(std::uint32_t abilityId, Engine::Quaternion rotation, Vector3 target, std::uint32_t slot,
                  bool autoAimed, std::uint32_t targetId) {
        SendCommand(&AbilitiesBehaviour::CmdRefreshTargetPositionAndCast, abilityId, rotation, target, slot, autoAimed,
                    targetId);
    }
    void SendAimAssist(bool use) { SendCommand(&AbilitiesBehaviour::CmdSetAimAssist, use); }
    // Server.
    void SendRotation(Engine::Quaternion rotation) { SendRpc(&AbilitiesBehaviour::RpcUpdateRotation, rotation); }
};

// Fireball, Net, Whirlwind, Icebolt, Lifedrain, Pyroblaze, Silence, Forcewave.
std::vector<std::string> EightCards();

struct HandFixture : CombatTest::CombatFixture {
    Peer* c1 = nullptr;
    Peer* c2 = nullptr;
    Player* u1 = nullptr;
    Player* u2 = nullptr;
    // The levels of the deck's cards by position (0 past its end); set before StartHand.
    std::vector<std::int32_t> cardLevels;

    // Users who join after u1 and u2, before the match starts, with the same deck, mana and health; set
    // before StartHand.
    std::vector<std::string> extraUsers;

    HandFixture();
    ~HandFixture() override;
    // A running match of u1 and u2 (each its own team) with these decks, u1 at the origin facing +z and u2 at
    // (0, 0, 5); mana regenerates too slowly to matter.
    // On a host, u1 is the host's own player. Frames of frameTime seconds.
    void StartHand(const std::vector<std::string>& deck = EightCards(), bool untilInProgress = true, bool host = false,
                   double frameTime = 0.1);

    static Player* AvatarIn(Peer& peer, const std::string& userId);
    void Place(const std::string& userId, Vector3 position);
    ScriptedHand* HandIn(Peer& peer, const std::string& userId);
    std::vector<std::uint32_t> HandOn(Peer& peer, const std::string& userId);
    std::int32_t ManaOf(Player* player);
    void SetMana(Player* player, std::int32_t mana);
    std::vector<std::string> SpellLog(Peer& peer) {
        return peer.Run([] { return TestSpell::Log(); });
    }
    void Apply(Player* player, const std::string& modifier);
    void Remove(Player* player, const std::string& modifier);
};

} // namespace VT::HandTest
