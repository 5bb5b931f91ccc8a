// The attack's rules that decide what a hit deals: astral protection, boosts and buffs by reason and
// identifier, friendly fire, and the last player standing; and a host hearing each event once.
#include "match/session/damage/DamageAgent.h"
#include "match/session/damage/test/DamageTestSupport.h"

#include "match/session/Team.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::MatchTest {
namespace {

using namespace Gameplay::Model;

// u1 and u2 are one team, u3 the enemy.
struct AttackRulesTest : DamageMatch {
    void SetUp() override {
        Begin(0, false, 3);
        OnServer([&] {
            // Taken out of every team first, so it need not be known which one had the player;
            // with the two loops swapped, the removal would undo the addition.
            for (const auto& team : Team::Teams()) {
                team->RemovePlayer(Id(players[1]));
            }
            for (const auto& team : Team::Teams()) {
                if (team->Contains(Id(first))) {
                    team->AddPlayer(Id(players[1]));
                }
            }
            // This boost and the buff below each double a hit, so the result tells which applied:
            // 10 becomes 20 with one of them and 40 with both.
            DamageServices::Current().DeadBoostMultiplier = [](std::uint32_t) { return 2.0F; };
            DamageServices::Current().FindCard = [](const std::string& id, const std::string&) {
                // A modifier named after the card's id lets the status list show which hits
                // applied one.
                return std::optional<DamageCard>(DamageCard{.Id = id, .ModifierId = "M" + id});
            };
            StatusOf(first)->DamageBuffs = {1.0F};
        });
    }
    std::int32_t Deal(Player* attacker, Player* target, const std::string& id, DamageReason reason) {
        return OnServer([&] {
            // Set back before each hit, so that earlier rows cannot bring the target near death.
            AgentOf(target)->RemainHealth = 1000;
            return AgentOf(attacker)->AttackOther(Id(target), 10, id, reason, "Card", {}, 1, {}, true, false);
        });
    }
};

// Every row asks for 10 damage and checks what was dealt apart from the modifiers put on the
// target. The two can differ: a teammate's weapon deals 0 yet leaves M100001, while an ordinary
// hit on an astral target deals 0 and leaves none.
TEST_F(AttackRulesTest, WhatAHitDealsByReasonIdentifierAndSide) {
    Player* enemy = players[2];
    Player* ally = players[1];
    struct Case {
        const char* Name;
        Player* Target;
        std::string Id;
        DamageReason Reason;
        bool Astral;
        std::int32_t Dealt;
        std::vector<std::string> Modifiers;
    };
    // Weapon and Modifier are each refused against an ally when alone but deal the full 40
    // together, so testing the reason bit by bit would break the combined row.
    const std::vector<Case> cases = {
        {"boost and buff", enemy, "100001", DamageReason::Weapon, false, 40, {"M100001"}},
        {"no boost for the zone's id", enemy, "200001", DamageReason::Weapon, false, 20, {"M200001"}},
        {"no buffs for zone damage", enemy, "100001", DamageReason::DamageZone, false, 20, {"M100001"}},
        {"astral takes nothing", enemy, "100001", DamageReason::Weapon, true, 0, {}},
        {"astral takes the star beam", enemy, "200043", DamageReason::Weapon, true, 40, {"M200043"}},
        {"astral takes the zone", enemy, "100001", DamageReason::DamageZone, true, 20, {"M100001"}},
        {"purify still marks the astral", enemy, "200018", DamageReason::Weapon, true, 0, {"M200018"}},
        {"a teammate's weapon", ally, "100001", DamageReason::Weapon, false, 0, {"M100001"}},
        {"a teammate's modifier", ally, "100001", DamageReason::Modifier, false, 0, {"M100001"}},
        {"combined reasons hit teammates",
         ally,
         "100001",
         DamageReason::Weapon | DamageReason::Modifier,
         false,
         40,
         {"M100001"}},
        {"curse hits teammates", ally, "300006", DamageReason::Modifier, false, 40, {"M300006"}},
    };
    for (const Case& c : cases) {
        OnServer([&] {
            StatusOf(c.Target)->Astral = c.Astral;
            // Emptied here, the list holds this row's modifier alone when it is compared below.
            StatusOf(c.Target)->Active.clear();
        });
        EXPECT_EQ(Deal(first, c.Target, c.Id, c.Reason), c.Dealt) << c.Name;
        EXPECT_EQ(OnServer([&] { return StatusOf(c.Target)->Active; }), c.Modifiers) << c.Name;
    }
}

// With both others marked dead by hand, 100 points of zone damage on the survivor come to 0.
TEST_F(AttackRulesTest, NothingHurtsOnceOnePlayerIsLeft) {
    OnServer([&] {
        AgentOf(players[1])->Alive = false;
        AgentOf(players[2])->Alive = false;
        EXPECT_EQ(AgentOf(first)->ReceiveDamage(Id(players[2]), 100, DamageReason::DamageZone, "Lava", "200001", {}, {},
                                                {}, false),
                  0);
    });
}

struct HostTest : DamageMatch {};

// The host is server and client at once, so an event raised for both sides could be heard twice. A
// hit of 5000 on 1000 health knocks the victim down at -4000, and the entries checked must appear
// once, apart from the resurrection's, which a host hears twice.
TEST_F(HostTest, AHostHearsEachEventOnceAndTheDuelResurrectionTwice) {
    Begin(7, false, 2, true);
    std::vector<std::string> seen;
    Watch(*server, seen);
    Attack(first, second, 5000);
    // Five seconds for the resurrection, and three frames to spare.
    harness->Step(static_cast<int>(5.0 / FrameTime) + 3);
    const std::string victim = std::to_string(Id(second));
    EXPECT_EQ(Only(seen, "knocked"), std::vector<std::string>{"knocked " + victim + " 1"});
    EXPECT_EQ(Only(seen, "received").size(), 1U);
    EXPECT_EQ(Only(seen, "dealt").size(), 1U);
    EXPECT_EQ(Only(seen, "duel resurrect"),
              (std::vector<std::string>{"duel resurrect " + victim, "duel resurrect " + victim}));
    EXPECT_EQ(Only(seen, "health -4000").size(), 1U) << "the host's hook runs once";
}

} // namespace
} // namespace VT::MatchTest
