// A bot's mana regenerates at its difficulty's pace from 1 s after the fight starts; it strikes at enemies
// strictly inside melee reach.
#include "match/bots/test/BotDataSetUp.h"
#include "match/bots/test/BotFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "match/arena/ManaBehaviour.h"
#include "match/bots/behaviours/BotManaRegeneration.h"
#include "match/bots/behaviours/BotsDataHolder.h"
#include "match/combat/hand/MeleeBehaviourModel.h"
#include "match/session/Player.h"
#include "match/session/PlayerAIController.h"
#include "match/session/damage/DamageAgent.h"
#include "testing/match/MatchTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace VT::BotTest {
namespace {

// The regeneration table and the avatar's mana factory are state outside the fixture, so they are
// set in the constructor, before a test calls Begin and avatars are built.
struct BotManaTest : BotArena {
    BotManaTest() {
        UseManaRegenTable({2.0F, 2.0F, 4.0F});
        MatchTest::AvatarMana() = [](Engine::GameObject& root) { return root.AddComponent<ManaBehaviour>(); };
    }
    // The harness goes first, so the world is torn down while the factory and the table are still
    // in place. Both are then reset so that the next test doesn't inherit them.
    ~BotManaTest() override {
        harness.reset();
        MatchTest::AvatarMana() = nullptr;
        UseManaRegenTable({});
    }
};

TEST_F(BotManaTest, ABotRegeneratesEveryStepAtItsDifficultysPaceFromASecondAfterTheStart) {
    humans = {};
    Begin();
    server->Run([&] {
        auto* holder = Engine::GameObject::Create("BotsData").AddComponent<BotsDataHolder>();
        // Both rows span the same ratings, 1 to 10, so only the difficulty can tell them apart:
        // difficulty 2 must give 1.5 and not 2.5.
        holder->RatingData = RatingData({{.Difficulty = 1, .Min = 1, .Max = 10, .ManaRegen = 2.5F},
                                         {.Difficulty = 2, .Min = 1, .Max = 10, .ManaRegen = 1.5F}});
    });
    harness->Step(1);
    server->Run([&] { AvatarOn(*server, "b1")->AiController->BotDifficulty = 2; });
    auto times = [&] {
        return server->Run([&] {
            return dynamic_cast<ManaBehaviour*>(AvatarOn(*server, "b1")->ManaBehaviour.Get())->ManaRegenTimes();
        });
    };
    UntilInProgress();
    EXPECT_EQ(times(), (std::vector<float>{2.0F, 2.0F, 4.0F})) << "the mode's own table until then";
    // At 60 frames a second, 50 frames are about 0.83 s, still short of the one second. The 20
    // that follow make it about 1.17 s, and the single pace of 1.5 then fills all three entries.
    harness->Step(50);
    EXPECT_EQ(times(), (std::vector<float>{2.0F, 2.0F, 4.0F}));
    harness->Step(20);
    EXPECT_EQ(times(), (std::vector<float>{1.5F, 1.5F, 1.5F})) << "the first setting of its difficulty";
}

struct BotMeleeTest : BotArena {};

TEST_F(BotMeleeTest, ABotStrikesOnlyAtAnEnemyStrictlyInsideItsMeleeReachAndNeverWhileItsMindIsOff) {
    bots = {"b1", "b2"};
    humans = {};
    bodyParts = [](Engine::GameObject& root) { root.AddComponent<Gameplay::Model::MeleeBehaviourModel>(); };
    Begin();
    UntilInProgress();
    auto* melee = MindPartOn<BotMeleeBehaviour>(*server, "b1");
    ASSERT_NE(melee, nullptr);
    auto* model = server->Run([&] {
        // Drops the behaviour's own scheduled calls, so that a strike can come only from the
        // explicit MeleeAttack below.
        melee->CancelInvoke();
        for (const char* id : {"b1", "b2"}) {
            AgentOn(*server, id)->FullHealth = 100;
            AgentOn(*server, id)->RemainHealth = 100;
        }
        return AvatarOn(*server, "b1")->GetComponent<Gameplay::Model::MeleeBehaviourModel>();
    });
    harness->Step(90);
    // A strike is recognised by its effect on the model: ready before the call, not ready after
    // it. This works only if the model is ready on entry, hence the waits of 90 frames, or 1.5 s,
    // before the first call and after a real strike.
    auto strikeAt = [&](float distance) {
        return server->Run([&] {
            AvatarOn(*server, "b1")->transform().setPosition({0, 0, 0});
            AvatarOn(*server, "b2")->transform().setPosition({distance, 0, 0});
            EXPECT_TRUE(model->CanAttack());
            melee->MeleeAttack();
            return !model->CanAttack();
        });
    };
    // The refused strike leaves the model ready, so the next call needs no wait. In the opposite
    // order it would.
    EXPECT_FALSE(strikeAt(model->Radius())) << "exactly at the reach: no strike";
    EXPECT_TRUE(strikeAt(model->Radius() - 0.5F));
    harness->Step(90);
    // MeleeAttack is called directly on the inactive object, so the refusal has to come from the
    // method itself and not from updates that no longer run.
    server->Run([&] { melee->gameObject().SetActive(false); });
    EXPECT_FALSE(strikeAt(1.0F)) << "an inactive mind strikes no one";
}

} // namespace
} // namespace VT::BotTest
