// Match totals, hit series and the shields' absorption, from the server's damage to the clients.
#include "match/session/damage/DamageAgentStatistics.h"
#include "match/session/damage/test/DamageTestSupport.h"

#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::MatchTest {
namespace {

using namespace Gameplay::Model;

struct DamageStatisticsTest : DamageMatch {
    void SetUp() override { Begin(0); }
    static DamageAgentStatistics* StatsOf(Player* player) { return player->GetComponent<DamageAgentStatistics>(); }
    // Returns the amount that got through, which is 0 when a shield takes it all.
    std::int32_t Hit(Player* attacker, Player* target, std::int32_t damage, const std::string& card,
                     DamageReason reason = DamageReason::Weapon) {
        return OnServer([&] {
            return AgentOf(attacker)->AttackOther(Id(target), damage, card, reason, "Card", {}, 1, {}, false, false);
        });
    }
    // dealt/dealt part, received/received part, zone/zone part, blocked, as a client sees them.
    std::string Totals(Engine::Testing::Peer& peer, Player* player) {
        return peer.Run([&] {
            auto* stats = peer.FindNetObject<DamageAgentStatistics>(Id(player));
            return std::to_string(stats->DamageDealed()) + "/" + std::to_string(stats->DamageDealedPart()) + " " +
                   std::to_string(stats->DamageReceived()) + "/" + std::to_string(stats->DamageRecievedPart()) + " " +
                   std::to_string(stats->DamageRecievedFromZone()) + "/" +
                   std::to_string(stats->DamageRecievedFromZonePart()) + " " + std::to_string(stats->BlockedDamage());
        });
    }
};

TEST_F(DamageStatisticsTest, TotalsCountAbsorbedZoneAndMeleeDamageAndOnlySpellHeals) {
    OnServer([&] { StatusOf(second)->Absorbs = 100; });
    EXPECT_EQ(Hit(first, second, 100, "100001"), 0);
    EXPECT_EQ(OnServer([&] { return StatsOf(first)->GetBiggestDealedDamageCard(); }), "") << "nothing got through";
    OnServer([&] { StatusOf(second)->Absorbs.reset(); });
    Hit(first, second, 50, "100001");
    Hit(first, second, 30, "200045");
    OnServer([&] {
        AgentOf(second)->ReceiveDamage(Id(second), 20, DamageReason::DamageZone, "Lava", "200001", {}, {}, {}, false);
    });
    harness->Step(3);
    // The first value of a pair includes what shields took, the second only what got through.
    // Dealt is 100 absorbed plus 50 and 30, hence 180/80; received adds 20 from the zone, hence
    // 200/100, with 100 blocked.
    EXPECT_EQ(Totals(ClientOf(1), first), "180/80 0/0 0/0 0");
    EXPECT_EQ(Totals(ClientOf(1), second), "0/0 200/100 20/20 100");
    EXPECT_EQ(OnServer([&] { return first->DamageDealedPart(); }), 80) << "the avatar's share, through its part";
    EXPECT_EQ(OnServer([&] { return StatsOf(first)->GetBiggestDealedDamageCard(); }), "100001")
        << "melee stays out of the card map";

    // Health stands at 1000 - 50 - 30 - 20 = 900. The first two heals bring it to 980, so the
    // third finds only 20 missing; the last figure checked depends on this order.
    OnServer([&] {
        AgentOf(second)->Heal(Id(second), 40, HealSource::AbilityModifier, "100002", false);
        AgentOf(second)->Heal(Id(second), 40, HealSource::Rune, "300017", false);
        AgentOf(second)->Heal(Id(first), 30, HealSource::AbilityModifier, "100002", false);
    });
    harness->Step(3);
    // Of the two heals of 40 the player gave itself, the rune's is left out.
    EXPECT_EQ(ClientOf(0).Run(
                  [&] { return ClientOf(0).FindNetObject<DamageAgentStatistics>(Id(second))->HealthRestoredByMe(); }),
              40);
    EXPECT_EQ(ClientOf(0).Run(
                  [&] { return ClientOf(0).FindNetObject<DamageAgentStatistics>(Id(first))->OtherHealthRestored(); }),
              20)
        << "what was restored: 20 were missing";
}

// An entry is hits x damage for the running series. Three hits a second apart make one series up
// to 3x30, and a fourth after the pause starts again at 1x10.
TEST_F(DamageStatisticsTest, TheAttackersClientSeesTheSeriesGrowAndEndThreeSecondsAfterItsLastHit) {
    std::vector<std::string> series;
    Engine::Testing::Peer& own = ClientOf(0);
    own.Run([&] {
        own.FindNetObject<DamageAgentHitCounter>(Id(first))->OnUpdateHitCounter.Subscribe(
            [&](std::int32_t hits, std::int32_t damage) {
                series.push_back(std::to_string(hits) + "x" + std::to_string(damage));
            });
    });
    // The same object's copy on the other client must stay silent: anything it raised would add a
    // line to the list.
    ClientOf(1).Run([&] {
        ClientOf(1).FindNetObject<DamageAgentHitCounter>(Id(first))->OnUpdateHitCounter.Subscribe(
            [&](std::int32_t, std::int32_t) { series.push_back("on the other client"); });
    });
    // Frames in one second; the name hides the fixture's player, hence this->second below.
    const int second = static_cast<int>(1 / FrameTime);
    for (int i = 0; i < 3; ++i) {
        Hit(first, this->second, 10, "100001");
        harness->Step(second);
    }
    // The loop ended one second after its last hit, so four seconds have passed by the next one,
    // beyond the three that end a series.
    harness->Step(3 * second);
    Hit(first, this->second, 10, "100001");
    // A modifier's damage joins the series, but whether it also counts as a hit depends on its id:
    // 100009 turns 1x10 into 1x15, then 200025 makes it 2x20.
    Hit(first, this->second, 5, "100009", DamageReason::Modifier);
    Hit(first, this->second, 5, "200025", DamageReason::Modifier);
    harness->Step(3);
    EXPECT_EQ(series, (std::vector<std::string>{"1x10", "2x20", "3x30", "1x10", "1x15", "2x20"}));
}

TEST_F(DamageStatisticsTest, TheBarsReadWhatTheShieldsCanStillTake) {
    // Two shields, each given as what is left and its maximum. The client's copy shows the sums:
    // 40 + 10 = 50 left of 100 + 50 = 150.
    OnServer([&] { StatusOf(second)->AbsorberStates = {{40, 100}, {10, 50}}; });
    harness->Step(4);
    auto* copy = ClientOf(0).FindNetObject<DamageAbsorptionBehaviour>(Id(second));
    EXPECT_EQ(ClientOf(0).Run([&] { return copy->DamageAbsorbAmount.Get(); }), 50);
    EXPECT_EQ(ClientOf(0).Run([&] { return copy->MaxDamageAbsorbAmount.Get(); }), 150);
}

} // namespace
} // namespace VT::MatchTest
