// A bot with its target in sight, in reach and the mana for its chosen card aims for the longer of the
// reload time and its difficulty's cast delay, then casts through the avatar's hand or cancels the aim, which
// every peer hears. The spell choice rates the hand with each card's scorer, ties to the lower slot.
#include "match/bots/decisions/BotAttacking.h"
#include "data/records/BotRecords.h"
#include "data/records/CardServerData.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"
#include "match/arena/LevelConfigurator.h"
#include "match/bots/behaviours/BotContext.h"
#include "match/bots/behaviours/BotRating.h"
#include "match/bots/behaviours/BotsDataHolder.h"
#include "match/bots/behaviours/Memory.h"
#include "match/bots/decisions/BotMind.h"
#include "match/bots/decisions/BotSpellSelection.h"
#include "match/bots/decisions/BotTargetSelection.h"
#include "match/bots/test/BotDataSetUp.h"
#include "match/session/Player.h"
#include "match/session/PlayerAIController.h"
#include "testing/match/HandFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace VT {
namespace {

using HandTest::Peer;
using HandTest::ScriptedHand;
using HandTest::Vector3;
using CardData = DataContainers::WeaponCardServerData;

// The host's own avatar u1 is a bot thinking on the server; u2 on a client is its only enemy.
struct BotAttackingTest : HandTest::HandFixture {
    Engine::GameObject* mind = nullptr;
    BotAttacking* attacking = nullptr;
    BotSpellSelection* selection = nullptr;
    BotTargetSelection* targets = nullptr;
    // What each peer heard of u1's aim, and when the server saw it.
    std::vector<std::string> heard;
    std::vector<float> aimTimes;
    std::vector<float> releaseTimes;

    void StartBot(const std::vector<std::string>& deck = HandTest::EightCards()) {
        StartHand(deck, true, true);
        OnServer([&] {
            // The executables' mind, without decision graphs: the test drives the attack itself. Only a bot's
            // mind thinks.
            u1->AiController->IsBot = true;
            mind = &BotMind::Assemble(u1->gameObject(), nullptr);
            attacking = mind->GetComponent<BotAttacking>();
            selection = mind->GetComponent<BotSpellSelection>();
            targets = mind->GetComponent<BotTargetSelection>();
        });
        for (Peer* peer : {server, c2}) {
            ScriptedHand* hand = HandIn(*peer, "u1");
            peer->Run(
                [&, name = peer == server ? std::string("server") : std::string("c2"), isServer = peer == server] {
                    hand->OnAbilityAimingEvent.Subscribe([this, name, isServer](std::string id, bool aim) {
                        heard.push_back(name + (aim ? " aim " : " stop ") + id);
                        if (isServer) {
                            (aim ? aimTimes : releaseTimes).push_back(Engine::Time::time());
                        }
                    });
                    hand->OnAbilityAimCancelEvent.Subscribe(
                        [this, name](std::string id) { heard.push_back(name + " cancel " + id); });
                });
        }
    }

    // A bot of that rating on the rating data's scale of 1 to 10.
    bool AttackingASecondAfterItsCast(std::int32_t rating) {
        StartBot();
        OnServer([&] {
            Engine::GameObject::Create("BotsData").AddComponent<BotsDataHolder>()->RatingData =
                BotTest::RatingData({{.Difficulty = 1, .Min = 1, .Max = 10}});
            u1->AiController->Rating = rating;
        });
        EXPECT_TRUE(harness->StepUntil([&] { return !SpellLog(*server).empty(); }, 600));
        StepSeconds(1);
        return OnServer([&] { return attacking->IsAttacking(); });
    }
    // Steps until that much game time has passed on the server.
    void StepSeconds(float seconds) {
        const float until = OnServer([] { return Engine::Time::time(); }) + seconds;
        harness->StepUntil([&] { return OnServer([] { return Engine::Time::time(); }) >= until; }, 10000);
    }
    bool Heard(const std::string& line) const { return std::find(heard.begin(), heard.end(), line) != heard.end(); }
    std::shared_ptr<CardData> Card(const std::string& id) {
        return OnServer([&] { return RegistryData::GetDataById<CardData>(id); });
    }
    static float Reload() {
        const auto balance = RecordsRegistryData::PlayerServerData();
        return balance ? balance->TimeToReload : DataContainers::PlayerServerData{}.TimeToReload;
    }
};

TEST_F(BotAttackingTest, TheBotAimsForTheReloadTimeThenCastsItsChosenCardAndEveryPeerSeesTheAimEnd) {
    StartBot();
    ASSERT_TRUE(harness->StepUntil([&] { return !SpellLog(*server).empty(); }, 600));
    const std::string card = OnServer([&] { return selection->CardId; });
    ASSERT_FALSE(card.empty());
    ASSERT_EQ(aimTimes.size(), 1U);
    ASSERT_EQ(releaseTimes.size(), 1U);
    // The default cast delay (0.3 to 0.6 s) is shorter than the reload time: the aim lasts the reload time.
    EXPECT_NEAR(releaseTimes[0] - aimTimes[0], Reload(), 0.1F);
    EXPECT_EQ(SpellLog(*server)[0].rfind("cast " + card + " at 0,5", 0), 0U) << SpellLog(*server)[0];
    harness->Step(5);
    EXPECT_TRUE(Heard("server aim " + card));
    EXPECT_TRUE(Heard("c2 aim " + card));
    EXPECT_TRUE(Heard("c2 stop " + card));
    EXPECT_FALSE(Heard("c2 cancel " + card));
}

// The wait after a cast is drawn from [0.5 x, x] with x = 0.3 x (10 - rating): at least 1.35 s at rating 1, none
// at the top rating.
TEST_F(BotAttackingTest, ALowerRatedBotWaitsLongerBeforeItsNextAttack) {
    EXPECT_TRUE(AttackingASecondAfterItsCast(1));
}

TEST_F(BotAttackingTest, ATopRatedBotIsReadyAgainRightAfterItsCast) {
    EXPECT_FALSE(AttackingASecondAfterItsCast(10));
}

TEST_F(BotAttackingTest, ATargetThatLeavesTheReachDuringTheAimCancelsItOnEveryPeer) {
    StartBot();
    ASSERT_TRUE(harness->StepUntil([&] { return !aimTimes.empty(); }, 600));
    const std::string card = OnServer([&] { return selection->CardId; });
    Place("u2", {0, 0, 30});
    StepSeconds(Reload() + 0.5F);
    EXPECT_TRUE(SpellLog(*server).empty());
    EXPECT_TRUE(Heard("c2 cancel " + card));
    EXPECT_FALSE(Heard("c2 stop " + card));
    EXPECT_TRUE(releaseTimes.empty());
}

TEST_F(BotAttackingTest, ADirectionalCastBlockedByAnObstacleTaggedBlockProjectilesIsCancelled) {
    // Only directional cards.
    StartBot({"200002", "200003", "200005", "200007"});
    OnServer([&] {
        Engine::GameObject& wall = Engine::GameObject::Create("Wall");
        wall.setTag("BlockProjectiles");
        // On the arena walls' layer, which both the bot's sight and its cast check look at: beside the line of
        // sight, inside the cast's 1 m radius.
        wall.setLayer(LevelConfigurator::WALL_LAYER);
        wall.transform().setPosition({0.9F, 1, 2.5F});
        wall.AddComponent<Engine::BoxCollider>()->setSize({0.5F, 4, 0.5F});
    });
    ASSERT_TRUE(harness->StepUntil([&] { return !aimTimes.empty(); }, 600));
    const std::string card = OnServer([&] { return selection->CardId; });
    StepSeconds(Reload() + 0.5F);
    EXPECT_TRUE(SpellLog(*server).empty());
    EXPECT_TRUE(Heard("c2 cancel " + card));
}

TEST_F(BotAttackingTest, CanCastTestsEachBehavioursReachAndTheMana) {
    StartBot();
    struct Case {
        const char* card;
        float distance;
        std::int32_t mana;
        bool expected;
    };
    // Fireball: direction; Heal: self, exempt from the cast radius; Meteor: area of projectile type (its own
    // reach, 14 m); Forcewave: conic (4 m); Lifedrain: unit (4 m, needs a unit of its kind); Whirlwind: around.
    const std::vector<Case> cases = {
        {"200002", 5, 10, true},     {"200002", 12.5F, 10, false}, {"200002", 5, 0, false},
        {"200017", 12.5F, 10, true}, {"200016", 13.5F, 10, true},  {"200016", 14.5F, 10, false},
        {"200009", 3.5F, 10, true},  {"200009", 4.5F, 10, false},  {"200006", 3.5F, 10, true},
        {"200006", 4.5F, 10, false}, {"200004", 5, 10, true},      {"200004", 12.5F, 10, false},
    };
    for (const Case& c : cases) {
        Place("u2", {0, 0, c.distance});
        SetMana(u1, c.mana);
        const auto card = Card(c.card);
        ASSERT_TRUE(card) << c.card;
        EXPECT_EQ(OnServer([&] {
                      targets->Target = &u2->gameObject();
                      return attacking->CanCast(card.get());
                  }),
                  c.expected)
            << c.card << " at " << c.distance << " with mana " << c.mana;
    }
}

TEST_F(BotAttackingTest, TheSpellChoiceTakesTheHighestScoreTiesToTheLowerSlotAndWaitsWhileLocked) {
    StartBot();
    // Out of reach, so that the bot casts nothing meanwhile; its hand's spells are all there.
    Place("u2", {0, 0, 40});
    harness->Step(30);
    // Every condition off; each slot's card then scores what the test gives it (a condition that always
    // holds: no enemy closer than 0 m).
    auto give = [&](std::vector<float> points) {
        OnServer([&] {
            for (int slot = 0; slot < 3; ++slot) {
                const auto card = selection->GetAbilityData(slot);
                ASSERT_TRUE(card && BotTest::ScoreAlways(*card, points[static_cast<std::size_t>(slot)]));
            }
        });
    };
    auto choose = [&] { return OnServer([&] { return selection->SelectSpell(); }); };
    give({0, 0, 0});
    EXPECT_EQ(choose(), 0);
    give({-3, 2, 2});
    EXPECT_EQ(choose(), 1);
    give({1, 2, 3});
    EXPECT_EQ(choose(), 2);
    EXPECT_FLOAT_EQ(OnServer([&] { return selection->GetScoreForSpellIndex(2); }), 3);
    EXPECT_FLOAT_EQ(OnServer([&] { return selection->GetScoreForSpellIndex(8); }), -1) << "beyond the list";

    OnServer([&] {
        selection->LockSelection = true;
        selection->NextSpell = 0;
    });
    harness->Step(40);
    EXPECT_EQ(OnServer([&] { return selection->NextSpell; }), 0) << "the timer changes nothing while locked";
    OnServer([&] {
        selection->LockSelection = false;
        attacking->OnCantCastCurrentSpell.Invoke();
    });
    EXPECT_EQ(OnServer([&] { return selection->NextSpell; }), 2) << "a refusal chooses again at once";
    EXPECT_EQ(OnServer([&] { return selection->CardId; }),
              OnServer([&] { return HandIn(*server, "u1")->AbilityAt(2)->DataId.Get(); }));
}

TEST_F(BotAttackingTest, EachCardScoredCountsTheEnemiesNearWhereTheyAreThen) {
    StartBot();
    Place("u2", {0, 0, 40});
    harness->Step(30);
    OnServer([&] {
        // Slot 0 scores 5 with an enemy within 10 m and 1 with none within 20 m; slot 1 the reverse.
        for (const auto& [slot, near, none] : {std::tuple{0, 5.0F, 1.0F}, std::tuple{1, 1.0F, 5.0F}}) {
            const auto card = selection->GetAbilityData(slot);
            ASSERT_TRUE(card && card->BotSpellScorer());
            DataContainers::BotSpellScorer& scorer = *card->BotSpellScorer();
            scorer = DataContainers::BotSpellScorer{};
            scorer.MultipleEnemiesInRange.Count = 1;
            scorer.MultipleEnemiesInRange.Range = 10;
            scorer.MultipleEnemiesInRange.Points = near;
            scorer.NoEnemiesInRange.Range = 20;
            scorer.NoEnemiesInRange.Points = none;
        }
        struct Case {
            float distance;
            float first;
            float second;
        };
        // Held on whole metres, each distance is exact: 10 m is not within 10 m, nor 20 m within 20 m.
        for (const Case& c :
             {Case{30, 1, 5}, Case{20, 1, 5}, Case{19.5F, 0, 0}, Case{10, 0, 0}, Case{9.5F, 5, 1}, Case{30, 1, 5}}) {
            u1->transform().setPosition({0, 0, 0});
            u2->transform().setPosition({0, 0, c.distance});
            EXPECT_FLOAT_EQ(selection->GetScoreForSpellIndex(0), c.first) << c.distance << " m";
            EXPECT_FLOAT_EQ(selection->GetScoreForSpellIndex(1), c.second) << c.distance << " m";
        }
    });
}

} // namespace
} // namespace VT
