// Hits, heals, deaths, knock-downs and spirit form, between a dedicated server and two clients.
#include "match/session/damage/DamageAgent.h"
#include "match/session/AvatarControlParts.h"
#include "match/session/Team.h"
#include "match/session/damage/RegenerationBehaviour.h"
#include "match/session/damage/TeamDeadBuffTimer.h"
#include "match/session/damage/test/DamageTestSupport.h"

#include "core/util/IdHelper.h"
#include "data/records/GameModeType.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/log/Log.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::MatchTest {
namespace {

using namespace Gameplay::Model;

// The factors multiply: 100 x 1.5 x 1.2 for the two buffs, then x 0.5 for the resist, is 90;
// adding the buffs together first would give 85. From 1000 health that leaves 910, the value both
// clients must see.
TEST_F(DamageMatch, AHitReachesEachClientOnceWithBuffsResistsAndTheModifierFirst) {
    Begin(0);
    OnServer([&] {
        StatusOf(first)->DamageBuffs = {0.5F, 0.2F};
        StatusOf(second)->Resists = {0.5F};
        DamageServices::Current().FindCard = [](const std::string& id, const std::string&) {
            return std::optional<DamageCard>(DamageCard{.Id = id, .ModifierId = "300009"});
        };
    });
    std::vector<std::string> onFirst, onSecond;
    Watch(ClientOf(0), onFirst);
    Watch(ClientOf(1), onSecond);
    const std::int32_t dealt = Attack(first, second, 100);
    harness->Step(3);
    EXPECT_EQ(dealt, 90);
    EXPECT_EQ(OnServer([&] { return StatusOf(second)->Calls; }),
              std::vector<std::string>{"add 300009 2 " + std::to_string(Id(first)) + " 100001 at 1000"})
        << "the modifier goes on before the damage";
    // The second figure is the damage after buffs and resists, not the 100 the attack asked for.
    const std::string hit = std::to_string(Id(second)) + " by " + std::to_string(Id(first)) + " 90/90";
    const std::vector<std::string> seen = {"received " + hit, "dealt " + hit, "health 910"};
    EXPECT_EQ(Without(onFirst, "statistic"), seen);
    EXPECT_EQ(Without(Without(onSecond, "statistic"), "full hp"), seen);
    EXPECT_EQ(Only(onSecond, "full hp"), std::vector<std::string>{"full hp " + std::to_string(Id(second))})
        << "the hit ended full health: told to the victim's own client";
    EXPECT_EQ(Only(onFirst, "statistic"), std::vector<std::string>{}) << "only the victim's own client";
    EXPECT_EQ(Only(onSecond, "statistic"), std::vector<std::string>{"statistic 90 90 100001"});
}

TEST_F(DamageMatch, AnUpdateIsTheMaskThenTheChangedValuesInOrder) {
    Begin(0);
    OnServer([&] {
        DamageAgent& agent = *AgentOf(second);
        // Values still marked as changed would show up in the mask; once cleared, only what is set
        // below counts.
        agent.ClearAllDirtyBits();
        Engine::NetworkWriter unchanged;
        // With nothing to send the result is false, yet a zero mask is written, so the reader
        // still finds one number to take.
        EXPECT_FALSE(agent.OnSerialize(unchanged, false));
        Engine::NetworkReader empty(unchanged.Data());
        EXPECT_EQ(empty.ReadPackedUInt32(), 0U);
        EXPECT_EQ(empty.Remaining(), 0U) << "the mask alone";

        // Assigned in a different order from the one they are read back in, which is health,
        // godlike, knock-downs. The mask has one bit for each, 1 + 8 + 512 = 521, and a reader
        // taking the values in another order would misread the rest of the message.
        agent.Knockdowns = 1;
        agent.RemainHealth = 640;
        agent.IsGodlike = true;
        Engine::NetworkWriter update;
        EXPECT_TRUE(agent.OnSerialize(update, false));
        Engine::NetworkReader reader(update.Data());
        EXPECT_EQ(reader.ReadPackedUInt32(), 1U | 8U | 512U);
        EXPECT_EQ(reader.ReadPackedInt32(), 640);
        EXPECT_TRUE(reader.ReadBoolean());
        EXPECT_EQ(reader.ReadPackedInt32(), 1);
        EXPECT_EQ(reader.Remaining(), 0U);
    });
}

// The client calls the methods on its own copy. Each refuses and logs its signature, and the
// attack returns 0; the server's health and life stay as they were.
TEST_F(DamageMatch, AClientCannotHurtOrKill) {
    Begin(0);
    Engine::Testing::Peer& client = ClientOf(0);
    Engine::LogCapture capture;
    client.Run([&] {
        auto* copy = client.FindNetObject<DamageAgent>(Id(first));
        EXPECT_EQ(
            copy->AttackOther(Id(second), 100, "100001", DamageReason::Weapon, "Fireball", {}, 1, {}, false, false), 0);
        copy->Loose();
    });
    EXPECT_TRUE(capture.Contains("[Server] function 'int VT::Gameplay::Model::DamageAgent::AttackOther("));
    EXPECT_TRUE(
        capture.Contains("[Server] function 'void VT::Gameplay::Model::DamageAgent::Loose()' called on client"));
    OnServer([&] {
        EXPECT_EQ(AgentOf(second)->RemainHealth.Get(), 1000);
        EXPECT_TRUE(AgentOf(first)->IsAlive());
    });
}

// Three ways for a target still marked alive to take nothing. The client hears both events all the
// same, with 0 dealt and the attack's 100 kept as the second figure.
TEST_F(DamageMatch, IgnoredHitsStillRaiseBothEventsWithNothingDealt) {
    struct Case {
        const char* Name;
        std::function<void(DamageAgent&)> Prepare;
    };
    const std::vector<Case> cases = {
        {"godlike", [](DamageAgent& agent) { agent.IsGodlike = true; }},
        {"ignoring", [](DamageAgent& agent) { agent.IgnoreDamage = true; }},
        {"below one health", [](DamageAgent& agent) { agent.RemainHealth = 0; }},
    };
    Begin(0);
    for (const Case& c : cases) {
        OnServer([&] {
            DamageAgent& victim = *AgentOf(second);
            // All rows share one victim, so what the previous row set is undone before this row's
            // own change.
            victim.IsGodlike = false;
            victim.IgnoreDamage = false;
            victim.RemainHealth = 1000;
            c.Prepare(victim);
        });
        std::vector<std::string> seen;
        Watch(ClientOf(0), seen);
        EXPECT_EQ(Attack(first, second, 100), 0) << c.Name;
        harness->Step(3);
        const std::string hit = std::to_string(Id(second)) + " by " + std::to_string(Id(first)) + " 0/100";
        EXPECT_EQ(Without(Without(seen, "health"), "statistic"),
                  (std::vector<std::string>{"received " + hit, "dealt " + hit}))
            << c.Name;
        // The list lives for one turn of the loop, so the watch that fills it has to end with it.
        Unwatch(ClientOf(0));
    }
}

// The first handler strikes again while the outer event is still being delivered. The inner hit
// runs through both handlers before the outer one goes on, and the outer data, read afterwards by
// the first handler and then the second, must still say Fireball 100001.
TEST_F(DamageMatch, AHitDealtWithinAHandlerLeavesTheOuterHitsValuesToTheHandlersAfterIt) {
    Begin(0);
    std::vector<std::string> seen;
    OnServer([&] {
        DamageAgent& attacker = *AgentOf(first);
        const std::uint32_t target = Id(second);
        const auto text = [](const AttackData& data) { return data.AbilityName + " " + data.AbilityId; };
        attacker.OnDamageDealt.Subscribe([&seen, &attacker, target, text](const AttackData& data) {
            seen.push_back("first " + text(data));
            // Only the outer id strikes again; the inner hit carries 100002, which ends the
            // recursion.
            if (data.AbilityId == "100001") {
                attacker.AttackOther(target, 7, "100002", DamageReason::Weapon, "a name longer than a string holds", {},
                                     2, {}, false, false);
            }
            seen.push_back("first after " + text(data));
        });
        attacker.OnDamageDealt.Subscribe(
            [&seen, text](const AttackData& data) { seen.push_back("second " + text(data)); });
    });
    Attack(first, second, 100);
    // The second round has to give the same list again, so nothing the nested hit left behind may
    // show.
    Attack(first, second, 100);
    const std::vector<std::string> oneHit = {"first Fireball 100001",
                                             "first a name longer than a string holds 100002",
                                             "first after a name longer than a string holds 100002",
                                             "second a name longer than a string holds 100002",
                                             "first after Fireball 100001",
                                             "second Fireball 100001"};
    std::vector<std::string> twoHits = oneHit;
    twoHits.insert(twoHits.end(), oneHit.begin(), oneHit.end());
    EXPECT_EQ(seen, twoHits);
}

// Unlike an ignored hit, these raise neither event. The target is brought back to life before the
// state changes, so the second refusal is due to PreFinished alone.
TEST_F(DamageMatch, NoEventAtAllOnADeadTargetOrOutsideTheGame) {
    Begin(0);
    std::vector<std::string> seen;
    Watch(ClientOf(0), seen);
    OnServer([&] { AgentOf(second)->Alive = false; });
    EXPECT_EQ(Attack(first, second, 100), 0);
    OnServer([&] {
        AgentOf(second)->Alive = true;
        session->State = GameSessionState::PreFinished;
    });
    EXPECT_EQ(Attack(first, second, 100), 0);
    harness->Step(3);
    EXPECT_EQ(Without(seen, "health"), std::vector<std::string>{});
}

// The pack at 1000 health restores 0 but is still counted as taken. At 980 a heal of 30 restores
// the missing 20. The events keep both figures, and the amounts asked stay 50 and 30 although the
// healer has a HealIncrease.
TEST_F(DamageMatch, HealsCountAHealthPackAtFullHealthAndStopAtFull) {
    Begin(0);
    OnServer([&] { StatusOf(first)->HealIncrease = {0.5F}; });
    std::vector<std::string> seen;
    Watch(ClientOf(1), seen);
    EXPECT_EQ(OnServer([&] { return AgentOf(second)->Heal(Id(first), 50, HealSource::Rune, "200064", false); }), 0);
    EXPECT_EQ(OnServer([&] { return AgentOf(second)->HealthPackTakenCount(); }), 1);
    OnServer([&] { AgentOf(second)->RemainHealth = 980; });
    EXPECT_EQ(OnServer([&] { return AgentOf(second)->Heal(Id(first), 30, HealSource::Rune, "300017", false); }), 20);
    harness->Step(3);
    const std::string by = std::to_string(Id(second)) + " by " + std::to_string(Id(first));
    EXPECT_EQ(Without(seen, "health"), (std::vector<std::string>{"healed " + by + " 0/50", "healed " + by + " 20/30"}));
}

// A hit of 150 on 100 health returns 150: the return value is not cut to what was left, though
// health ends at 0. The death event already carries the new count, kills 1.
TEST_F(DamageMatch, AFinalDeathCreditsTheKillerAndReachesEachClientOnce) {
    Begin(0);
    OnServer([&] { AgentOf(second)->RemainHealth = 100; });
    std::vector<std::string> onFirst, onSecond;
    Watch(ClientOf(0), onFirst);
    Watch(ClientOf(1), onSecond);
    EXPECT_EQ(Attack(first, second, 150), 150) << "more than was left";
    harness->Step(3);
    const std::string death = "died " + std::to_string(Id(second)) + " by " + std::to_string(Id(first)) + " kills 1";
    EXPECT_EQ(Only(onFirst, "died"), std::vector<std::string>{death});
    EXPECT_EQ(Only(onSecond, "died"), std::vector<std::string>{death});
    EXPECT_EQ(Only(onFirst, "kill"), std::vector<std::string>{"kill"});
    OnServer([&] {
        EXPECT_FALSE(AgentOf(second)->IsAlive());
        EXPECT_EQ(AgentOf(second)->RemainHealth.Get(), 0);
        EXPECT_EQ(AgentOf(second)->LifesLeft(), 0);
        EXPECT_EQ(AgentOf(first)->KillCount.Get(), 1);
        EXPECT_EQ(AgentOf(first)->AmuletsChange.Get(), 1);
    });
}

// A hit of exactly the health left, 100 on 100, must kill. Then the killer dies by its own id: its
// kills and amulets stay at 1, the values from the first death.
TEST_F(DamageMatch, AHitThatLeavesExactlyNothingIsADeathAndASelfKillCreditsNoKill) {
    Begin(0, false, 3); // a third keeps the fight going after the first death
    OnServer([&] {
        AgentOf(second)->RemainHealth = 100;
        AgentOf(first)->RemainHealth = 100;
    });
    EXPECT_EQ(Attack(first, second, 100), 100);
    OnServer([&] {
        EXPECT_FALSE(AgentOf(second)->IsAlive()) << "0 health left is a death";
        EXPECT_EQ(AgentOf(first)->KillCount.Get(), 1);
        AgentOf(first)->ReceiveDamage(Id(first), 5000, DamageReason::DamageZone, "Lava", "200001", {}, {}, {}, false);
        EXPECT_FALSE(AgentOf(first)->IsAlive());
        EXPECT_EQ(AgentOf(first)->KillCount.Get(), 1) << "dying by one's own hand is no kill";
        EXPECT_EQ(AgentOf(first)->AmuletsChange.Get(), 1);
    });
}

// Sudden death changes three cells: 0 against 1 gives 1 instead of 0, 1 against 0 gives 2 instead
// of 1, and 2 against 1 gives 2 instead of 3. Rows with a number above 2 give 0 either way.
TEST(DuelAmulets, EachCellOfTheTableWithAndWithoutSuddenDeath) {
    struct Cell {
        std::int32_t Mine, Theirs, Calm, Sudden;
    };
    const std::vector<Cell> table = {
        {0, 0, 0, 0}, {0, 1, 0, 1}, {0, 2, 0, 0}, {1, 0, 1, 2}, {1, 1, 1, 1}, {1, 2, 1, 1}, {1, 3, 0, 0},
        {1, 7, 0, 0}, {2, 0, 3, 3}, {2, 1, 3, 2}, {2, 2, 0, 0}, {2, 5, 0, 0}, {3, 0, 0, 0}, {4, 1, 0, 0},
    };
    for (const Cell& cell : table) {
        const std::string name = std::to_string(cell.Mine) + " against " + std::to_string(cell.Theirs);
        // The duel tests below agree with these cells: their 3 and 0 amulets match the calm values
        // of 2 against 0 and 0 against 2, their 2 and 1 the sudden values of 1 against 0 and 0
        // against 1.
        EXPECT_EQ(DamageAgent::GetAmuletChange(cell.Mine, cell.Theirs, false), cell.Calm) << name;
        EXPECT_EQ(DamageAgent::GetAmuletChange(cell.Mine, cell.Theirs, true), cell.Sudden) << name << ", sudden";
    }
}

// The avatar's movement, recording the death's block.
class MovementProbe final : public Engine::MonoBehaviour, public IAvatarMovementControl {
public:
    // One entry for each call, so a block set twice or lifted again would show.
    std::vector<bool> Blocks;
    void SetFrozenByServer(bool) override {}
    void SetBlockedByDeath(bool value) override { Blocks.push_back(value); }
    void StopOnServer() override {}
    void ForceTeleportOnServer(const Engine::Vector3&, const Engine::Quaternion&) override {}
    void SetHeight(float) override {}
    void WarpAgent(const Engine::Vector3&) override {}
};

TEST_F(DamageMatch, AFinalDeathBlocksTheAvatarsMovement) {
    Begin(0);
    auto* movement = OnServer([&] { return second->gameObject().AddComponent<MovementProbe>(); });
    Attack(first, second, 5000);
    EXPECT_EQ(OnServer([&] { return movement->Blocks; }), std::vector<bool>{true});
}

// No player answers to the attacker's id. The victim must die all the same, with the id kept in
// the record beside a kill count of 0, and the other player gains no kill.
TEST_F(DamageMatch, ADeathWhoseAttackerIsGoneStillHappensWithoutCredit) {
    Begin(0);
    const std::uint32_t gone = 4242;
    std::vector<DeathData> deaths;
    OnServer([&] {
        AgentOf(second)->OnDied.Subscribe([&](const DeathData& data) { deaths.push_back(data); });
        AgentOf(second)->ReceiveDamage(gone, 5000, DamageReason::DamageZone, "Lava", "200001", {}, {}, {}, false);
    });
    // Ends the test when no death was recorded, before the first element is read.
    ASSERT_EQ(deaths.size(), 1U);
    EXPECT_EQ(deaths[0].AttackerId, gone);
    EXPECT_EQ(deaths[0].AttackerKillCount, 0);
    OnServer([&] {
        EXPECT_FALSE(AgentOf(second)->IsAlive());
        EXPECT_EQ(AgentOf(first)->KillCount.Get(), 0);
        EXPECT_EQ(AgentOf(second)->AmuletsChange.Get(), 0);
    });
}

// The excess of the first 5000 on 1000 health does not carry over: the spirit is alive with 400
// health. Its chance is spent, so the same hit again brings the one died event.
TEST_F(DamageMatch, TeamModeTurnsTheFirstLethalHitIntoASpiritAndTheSecondIsFinal) {
    Begin(1);
    std::vector<std::string> seen;
    Watch(ClientOf(0), seen);
    Attack(first, second, 5000);
    harness->Step(3);
    EXPECT_EQ(Only(seen, "spirit"), std::vector<std::string>{"spirit " + std::to_string(Id(second))});
    EXPECT_EQ(Only(seen, "died"), std::vector<std::string>{});
    OnServer([&] {
        EXPECT_TRUE(AgentOf(second)->IsAlive());
        EXPECT_TRUE(AgentOf(second)->IsSpirit.Get());
        EXPECT_EQ(AgentOf(second)->RemainHealth.Get(), 400);
    });
    Attack(first, second, 5000);
    harness->Step(3);
    EXPECT_EQ(Only(seen, "died").size(), 1U);
}

// A supply box's mark, on a unit that otherwise has a last chance.
class BoxMark final : public Engine::MonoBehaviour, public IAirdropBox {};

TEST_F(DamageMatch, ASupplyBoxGetsNoLastChance) {
    // In team mode the same hit would turn an unmarked unit into a spirit, so the mark alone
    // accounts for the death.
    Begin(GameModeType::Team);
    OnServer([&] {
        second->gameObject().AddComponent<BoxMark>();
        AgentOf(second)->ReceiveDamage(Id(first), 5000, DamageReason::Weapon, "Card", "100001", {}, {}, {}, false);
        EXPECT_FALSE(AgentOf(second)->IsAlive()) << "no spirit form: the box is broken";
        EXPECT_FALSE(AgentOf(second)->HasUsedLastChance());
    });
}

// The hit leaves 1000 - 5000 = -4000 and a knock-down that makes the victim godlike, so the hit of
// 100 after it changes nothing. Five seconds later it is back at 1000 with regeneration on. One
// knock-down and one kill then bring the attacker 3 amulets and the victim 0.
TEST_F(DamageMatch, DuelKnockDownResurrectsThenAKillGivesThreeAndNothing) {
    Begin(7, true);
    auto regenerating = [&] {
        return OnServer([&] { return second->GetComponent<RegenerationBehaviour>()->IsRegenerationActive.Get(); });
    };
    std::vector<std::string> seen;
    Watch(ClientOf(0), seen);
    Attack(first, second, 5000);
    Attack(first, second, 100);
    harness->Step(3);
    EXPECT_EQ(Only(seen, "knocked"), std::vector<std::string>{"knocked " + std::to_string(Id(second)) + " 1"});
    OnServer([&] {
        DamageAgent& victim = *AgentOf(second);
        EXPECT_TRUE(victim.IsAlive());
        EXPECT_TRUE(victim.IsGodlike.Get());
        EXPECT_TRUE(victim.IsDuelResurrecting());
        EXPECT_EQ(victim.RemainHealth.Get(), -4000) << "kept until the resurrection";
    });
    EXPECT_FALSE(regenerating());
    // Five seconds for the resurrection, with two frames more for the event to reach the client.
    harness->Step(static_cast<int>(5.0 / FrameTime) + 2);
    EXPECT_EQ(Only(seen, "duel resurrect"), std::vector<std::string>{"duel resurrect " + std::to_string(Id(second))});
    OnServer([&] {
        DamageAgent& victim = *AgentOf(second);
        EXPECT_FALSE(victim.IsGodlike.Get());
        EXPECT_EQ(victim.RemainHealth.Get(), 1000);
        // The modifier is the last recorded call and saw 1000 health, so health has to be restored
        // before it is added.
        EXPECT_EQ(StatusOf(second)->Calls.back(), "add 300076 0 " + std::to_string(Id(second)) + " 300076 at 1000");
    });
    EXPECT_TRUE(regenerating());
    Attack(first, second, 5000);
    OnServer([&] {
        EXPECT_FALSE(AgentOf(second)->IsAlive()) << "the second death is final";
        EXPECT_EQ(AgentOf(first)->Knockdowns.Get(), 1);
        EXPECT_EQ(AgentOf(first)->AmuletsChange.Get(), 3);
        EXPECT_EQ(AgentOf(second)->AmuletsChange.Get(), 0);
    });
}

// The match's type decides the duel's rules, not the mode that runs it: the tutorial's duel switches the type
// alone and keeps its own mode.
TEST_F(DamageMatch, AMatchSwitchedToADuelKnocksDownUnderItsOwnMode) {
    Begin(0);
    // Switched after Begin(0), so the knock-down has to go by the type at the time of the hit and
    // not by the one the match began with.
    OnServer([&] { session->LocalGameModeType = 7; });
    Attack(first, second, 5000);
    OnServer([&] {
        EXPECT_EQ(session->GetGameMode()->Type(), 0);
        EXPECT_TRUE(AgentOf(second)->IsAlive()) << "knocked down, not killed";
        EXPECT_TRUE(AgentOf(second)->HasUsedLastChance());
    });
}

// Both records are built inside the handlers from the data they are given. The first must hold all
// 80 letters, the second exactly Fireball 100001 with no tail of the longer name or id.
TEST_F(DamageMatch, AKnockDownAndTheFinalDeathEachCarryTheirOwnHitsNames) {
    Begin(7, true);
    // Longer than the room the agent keeps for names, then shorter: neither leaves anything of the other.
    const std::string longName(80, 'N');
    std::vector<std::string> records;
    OnServer([&] {
        DamageAgent& victim = *AgentOf(second);
        victim.OnKnockDown.Subscribe(
            [&](const DeathData& data) { records.push_back("knocked " + data.AbilityName + " " + data.ReasonId); });
        victim.OnDied.Subscribe(
            [&](const DeathData& data) { records.push_back("died " + data.AbilityName + " " + data.ReasonId); });
        victim.ReceiveDamage(Id(first), 5000, DamageReason::Weapon, longName, "100001200001", {}, {}, {}, false);
    });
    harness->Step(static_cast<int>(5.0 / FrameTime) + 2);
    Attack(first, second, 5000);
    EXPECT_EQ(records, (std::vector<std::string>{"knocked " + longName + " 100001200001", "died Fireball 100001"}));
}

// The session's sudden death fields are set directly, without waiting for the event. The lethal
// hit then skips the knock-down, which leaves Knockdowns at 0 and brings the attacker 2 amulets
// and the victim 1, where a knock-down followed by a kill gives 3 and 0.
TEST_F(DamageMatch, DuelKillAfterSuddenDeathBeganIsFinalAndGivesTwoAndOne) {
    Begin(7);
    OnServer([&] {
        session->_duelResurrectSuddenDeathEnabled = true;
        session->_duelResurrectSuddenDeathTime = 100000;
        session->HadSuddenDeath = true;
    });
    Attack(first, second, 5000);
    OnServer([&] {
        EXPECT_FALSE(AgentOf(second)->IsAlive());
        EXPECT_EQ(AgentOf(first)->Knockdowns.Get(), 0);
        EXPECT_EQ(AgentOf(first)->AmuletsChange.Get(), 2);
        EXPECT_EQ(AgentOf(second)->AmuletsChange.Get(), 1);
    });
}

// No blow is struck before the event: it alone takes both last chances and gives each player a
// knock-down, so the next lethal hit kills at once.
TEST_F(DamageMatch, SuddenDeathSpendsBothLastChancesAndCreditsEachAKnockDown) {
    Begin(7);
    Engine::LogCapture capture;
    OnServer([&] { session->OnDuelResurrectSuddenDeath.Invoke(); });
    EXPECT_TRUE(capture.Contains("[GameplayStats] Sudden death happened for "));
    OnServer([&] {
        EXPECT_TRUE(AgentOf(first)->HasUsedLastChance());
        EXPECT_TRUE(AgentOf(second)->HasUsedLastChance());
        EXPECT_EQ(AgentOf(first)->Knockdowns.Get(), 1);
        EXPECT_EQ(AgentOf(second)->Knockdowns.Get(), 1);
    });
    Attack(first, second, 5000);
    EXPECT_FALSE(OnServer([&] { return AgentOf(second)->IsAlive(); })) << "no knock-down left";
}

TEST_F(DamageMatch, SuddenDeathFinishesTheOneStillKnockedDown) {
    Begin(7);
    Attack(first, second, 5000);
    harness->Step(2);
    // The event comes while the five-second resurrection is pending. The six seconds stepped next
    // would be enough for it to happen, so a victim found dead afterwards shows that it did not.
    OnServer([&] { session->OnDuelResurrectSuddenDeath.Invoke(); });
    harness->Step(static_cast<int>(6 / FrameTime));
    OnServer([&] {
        EXPECT_FALSE(AgentOf(second)->IsAlive());
        EXPECT_FALSE(AgentOf(second)->IsGodlike.Get());
        EXPECT_TRUE(AgentOf(second)->IsDuelResurrecting()) << "its resurrection was stopped";
    });
}

// An agent that started before its match turned into a duel follows the duel's sudden death once told, and
// only once however often told; one never told stays deaf to it.
TEST_F(DamageMatch, AnAgentStartedBeforeTheSwitchToADuelFollowsItsSuddenDeathOnceTold) {
    Begin(0);
    OnServer([&] { session->LocalGameModeType = 7; });
    Attack(first, second, 5000);
    harness->Step(2);
    OnServer([&] {
        // Only the victim is told, and twice. The single log line counted below therefore proves
        // two things: the second call added no second reaction, and the first player, who was
        // never told, did not react.
        AgentOf(second)->FollowDuelSuddenDeath();
        AgentOf(second)->FollowDuelSuddenDeath();
    });
    Engine::LogCapture capture;
    OnServer([&] { session->OnDuelResurrectSuddenDeath.Invoke(); });
    std::size_t heard = 0;
    for (const Engine::LogEntry& entry : capture.Entries()) {
        heard += entry.Message.find("[GameplayStats] Sudden death happened for ") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(heard, 1U);
    harness->Step(static_cast<int>(6 / FrameTime));
    EXPECT_FALSE(OnServer([&] { return AgentOf(second)->IsAlive(); })) << "the one knocked down is finished";
}

// Three lives do not mean three deaths here: Loose cuts the count so that this death is the last,
// and it ends at 0. A second call finds no life left and changes nothing.
TEST_F(DamageMatch, LooseLeavesOneLifeAndDiesForGood) {
    Begin(0);
    OnServer([&] {
        AgentOf(second)->LifesLeft(3);
        AgentOf(second)->Loose();
        EXPECT_FALSE(AgentOf(second)->IsAlive());
        EXPECT_EQ(AgentOf(second)->LifesLeft(), 0);
        AgentOf(second)->Loose();
        EXPECT_EQ(AgentOf(second)->LifesLeft(), 0) << "nothing with no life left";
    });
}

// The death opens the window for the victim's team and not for the attacker's. The client's copy,
// looked up in the client's own world, stays closed.
TEST_F(DamageMatch, EachDeathInATeamOpensItsBoostWindowOnTheServerOnly) {
    Begin(0, false, 3);
    auto timerOf = [](Player* player) {
        for (const auto& team : Team::Teams()) {
            if (team->Contains(player->AsNetId())) {
                return team->GetComponent<TeamDeadBuffTimer>();
            }
        }
        // A bare nullptr would have another type than the return above, and the lambda's deduced
        // return type must be the same for both.
        return static_cast<TeamDeadBuffTimer*>(nullptr);
    };
    OnServer([&] {
        for (Player* player : players) {
            // PlayerDie reads the duration at the death, so a value set after the start still
            // counts.
            timerOf(player)->BoostDuration = 2;
        }
    });
    Attack(first, second, 5000);
    EXPECT_TRUE(OnServer([&] { return timerOf(second)->Active(); }));
    EXPECT_FALSE(OnServer([&] { return timerOf(first)->Active(); }));
    harness->Step(3);
    EXPECT_FALSE(ClientOf(0).Run([&] { return timerOf(ClientOf(0).FindNetObject<Player>(Id(second)))->Active(); }));
    // Together with the three frames before, this passes the two seconds set above.
    harness->Step(static_cast<int>(2 / FrameTime));
    EXPECT_FALSE(OnServer([&] { return timerOf(second)->Active(); })) << "the window ran out";
}

} // namespace
} // namespace VT::MatchTest
