// Target choice: the score of avatars and airdrops, ties, vanished candidates, the attack position and the
// threat measure.
#include "match/bots/test/BotDataSetUp.h"
#include "match/bots/test/BotFixture.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Clock.h"
#include "match/arena/Airdrop.h"
#include "match/bots/decisions/BotTargetSelection.h"
#include "match/combat/BuffElements.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/Player.h"
#include "match/session/PlayerAIController.h"
#include "match/session/damage/DamageAgent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace VT::BotTest {
namespace {

using Engine::Vector3;

// Three components in one world get one frame, and the shared offset index then reads 3, one step
// for each of them. The reset puts it back to 0, so bots created afterwards begin again without
// inherited delay. The index is read inside the world's Run, like everything else that touches
// this world.
TEST(TargetSelectionStart, EachFurtherBotIsStaggeredByOneStepUntilASoftReset) {
    Engine::World world(std::make_shared<Engine::ManualClock>(), "server");
    auto start = [&] {
        return world.Run([] { return Engine::GameObject::Create("AI").AddComponent<BotTargetSelection>(); });
    };
    for (int i = 0; i < 3; ++i) {
        start();
    }
    world.RunFrames(1, 0.01);
    EXPECT_EQ(world.Run([] { return BotTargetSelection::RepeatOffsetIndex(); }), 3);
    world.Run([] { ResetUtility::Reset(); });
    EXPECT_EQ(world.Run([] { return BotTargetSelection::RepeatOffsetIndex(); }), 0);
}

// b1 chooses among the bot b2 and the human u1.
struct TargetTest : BotArena {
    // Null until Start() finds the component on b1's AI. The server world owns it, so the fixture
    // only borrows the pointer.
    BotTargetSelection* selection = nullptr;

    // Runs the call inside the server world and hands its result back with the exact type the call
    // returns.
    template <class F> decltype(auto) OnServer(F&& call) { return server->Run(std::forward<F>(call)); }
    // Each test calls this first. It brings the match into progress with two bots and one human,
    // then freezes b1's choice so that scores depend only on what the test sets.
    void Start() {
        bots = {"b1", "b2"};
        Begin();
        Join("u1");
        UntilInProgress();
        selection = MindPartOn<BotTargetSelection>(*server, "b1");
        ASSERT_NE(selection, nullptr);
        OnServer([&] {
            // Stops the component's own repeating calls. From here the target and the points
            // change only when a test calls UpdateTarget, or sets them itself.
            selection->CancelInvoke();
            // Full health of 100 makes the health fraction exactly 1 for everyone, so each avatar
            // starts with the same 1 point deducted.
            for (const char* id : {"b1", "b2", "u1"}) {
                AgentOn(*server, id)->FullHealth = 100;
                AgentOn(*server, id)->RemainHealth = 100;
            }
        });
        Place("b1", {0, 0, 0});
    }
    Player* Avatar(const std::string& id) { return AvatarOn(*server, id); }
    // Asks b1's selection for a single score directly, without a new choice of target.
    float Score(const std::string& id) {
        return OnServer([&] { return selection->GetScoreForPlayer(*Avatar(id)); });
    }
};

TEST_F(TargetTest, TheScoreWeighsHealthDistanceAHumanTargetAndDeathAsTheTableSays) {
    Start();
    struct Case {
        const char* Name;
        const char* Target;
        std::int32_t BotRating;
        std::int32_t Health;
        float Distance;
        bool Dead;
        float Expected;
    };
    // 10 - health fraction - 0.05 per metre - (0.15 per rating step below 7 for a human target)
    for (const Case& c : {
             // A wounded target is worth more: at 10 m full health gives 8.5 and a quarter gives
             // 9.25.
             Case{"bot, full health", "b2", 3, 100, 10, false, 10 - 1 - 0.5F},
             Case{"bot, a quarter", "b2", 3, 25, 10, false, 10 - 0.25F - 0.5F},
             Case{"human, bot rated 3", "u1", 3, 100, 4, false, 10 - 1 - 0.2F - 0.6F},
             Case{"human, bot rated 7", "u1", 7, 100, 4, false, 10 - 1 - 0.2F},
             Case{"human, bot rated 9", "u1", 9, 100, 4, false, 10 - 1 - 0.2F},
             Case{"dead", "b2", 3, 100, 4, true, BotTargetSelection::UnavailableScore},
         }) {
        // Every row writes rating, health and position again, so the rows do not lean on each
        // other. The dead row has to be the last one for b2, because nothing revives it.
        OnServer([&] {
            Avatar("b1")->AiController->Rating = c.BotRating;
            AgentOn(*server, c.Target)->RemainHealth = c.Health;
            if (c.Dead) {
                AgentOn(*server, c.Target)
                    ->ReceiveDamage(0, 100000, DamageReason::DamageZone, "", "", {}, {}, {}, false);
            }
            // Measured from where b1 stands now, not from the origin, and scored with no step in
            // between, so the distance is exactly the one in the row.
            Avatar(c.Target)->transform().setPosition(Avatar("b1")->transform().position() + Vector3(0, 0, c.Distance));
        });
        EXPECT_NEAR(Score(c.Target), c.Expected, 1e-4F) << c.Name;
    }
}

// An invisible enemy that is still seen costs 4 points: 8.5 at 10 m becomes 4.5. One that is not
// seen keeps the plain score.
TEST_F(TargetTest, AnInvisibleEnemyCountsOnlyWhenItIsStillSeen) {
    Start();
    OnServer([&] {
        Avatar("b2")->transform().setPosition({0, 0, 10});
        auto* modifiers = dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(Avatar("b2")->ModifiersBehaviour.Get());
        modifiers->Status.Add<Gameplay::Model::Modifiers::Experimental::IInvisibility>();
    });
    const float plain = 10 - 1 - 0.5F;
    // With 99 the test accepts either answer from IsVisible and only demands that the score agrees
    // with it. With 3, the number of avatars alive here, the enemy has to be visible and the
    // deduction has to apply.
    OnServer([&] { selection->SetData(TargetSelectionData(99)); });
    const bool seen = OnServer([&] { return selection->IsVisible(*Avatar("b2")); });
    EXPECT_NEAR(Score("b2"), seen ? plain - 4 : plain, 1e-4F);
    OnServer([&] { selection->SetData(TargetSelectionData(3)); });
    EXPECT_TRUE(OnServer([&] { return selection->IsVisible(*Avatar("b2")); })) << "three alive: invisibility ignored";
    EXPECT_NEAR(Score("b2"), plain - 4, 1e-4F);
}

// Runs as one sequence on the same arena: a tie of two avatars, an entry without an object,
// airdrops that come and go, and finally no living enemy. Each stage relies on the state the
// previous one left.
TEST_F(TargetTest, TiesKeepTheFirstEntryAndVanishedCandidatesNeverHoldTheBestScore) {
    Start();
    OnServer([&] {
        Avatar("b2")->transform().setPosition({0, 0, 5});
        Avatar("u1")->transform().setPosition({5, 0, 0});
        // Above 7 the human deduction vanishes, so b2 and u1, both 5 m away at full health, score
        // 10 - 1 - 0.25 = 8.75 each.
        Avatar("b1")->AiController->Rating = 8;
        selection->UpdateTarget();
    });
    const auto points = OnServer([&] { return selection->Points(); });
    ASSERT_EQ(points.size(), 2U);
    EXPECT_FLOAT_EQ(points[0].second, points[1].second) << "a bot rated above 7 does not weigh humans";
    auto target = [&] { return OnServer([&] { return selection->Target.Get(); }); };
    // Points are keyed by network id while the target is a game object, so the id is resolved
    // through its player. It must belong to a player that exists.
    auto objectOf = [&](std::uint32_t id) {
        return OnServer([&] { return &Player::GetPlayerByNetID(id)->gameObject(); });
    };
    EXPECT_EQ(target(), objectOf(points[0].first)) << "the first entered wins a tie";

    OnServer([&] {
        // No object has this id, and 100 is higher than any real score here. If the entry survived
        // UpdateTarget it would win the choice.
        selection->SetScoreForId(987654, 100);
        selection->UpdateTarget();
    });
    EXPECT_EQ(target(), objectOf(points[0].first)) << "an entry of no object is dropped before the choice";
    EXPECT_EQ(OnServer([&] { return selection->Points().size(); }), 2U);

    // The arena's airdrops: a box on every peer, spawned by the server; a ready one has landed.
    constexpr const char* BoxTemplate = "Test/Bots/Airdrop";
    // Each peer has a world of its own, so the template is registered in every one. Peers with a
    // client also announce it to their network client. Gravity is off so that a box stays where
    // the test puts it.
    for (const auto& peer : harness->Peers()) {
        peer->Run([&] {
            Engine::RegisterNetworkTemplate(BoxTemplate, [](Engine::GameObject& root) {
                root.AddComponent<Engine::Rigidbody>()->setUseGravity(false);
                root.AddComponent<Gameplay::Model::DamageAgent>();
                root.AddComponent<Airdrop>();
            });
            if (Engine::NetworkClient* net = peer->Client()) {
                net->RegisterTemplate(BoxTemplate);
            }
        });
    }
    // A spawn duration of 0 gives a box that has landed after the two steps, while 1000 leaves it
    // landing for the whole test. Position and health are written after those steps, so the test's
    // values are the last ones set.
    auto make = [&](Vector3 at, std::int32_t health, bool ready) {
        Airdrop* box = OnServer([&] {
            Engine::GameObject* object = Engine::Object::Instantiate(BoxTemplate);
            server->Server()->Spawn(*object);
            auto* airdrop = object->GetComponent<Airdrop>();
            airdrop->SpawnDuration = ready ? 0.0F : 1000.0F;
            airdrop->Spawn(100, 0);
            return airdrop;
        });
        harness->Step(2);
        OnServer([&] {
            box->transform().setPosition(at);
            box->DamageAgent()->RemainHealth = health;
        });
        return box;
    };
    auto drop = [&](Airdrop* box) { OnServer([&] { Engine::Object::DestroyImmediate(&box->gameObject()); }); };
    // The full box scores 10 - 1 - 0.25 + 1 = 9.75 and the half one 10.25, both above the avatars'
    // 8.75. The landing box is nearest and weakest, so it would win if it counted at all.
    Airdrop* half = make(Vector3(0, 0, 5), 50, true);
    Airdrop* full = make(Vector3(0, 0, 5), 100, true);
    Airdrop* landing = make(Vector3(0, 0, 1), 10, false);
    OnServer([&] {
        EXPECT_NEAR(selection->GetScoreForAirdrop(*half) - selection->GetScoreForAirdrop(*full), 0.5F, 1e-4F);
        EXPECT_NEAR(selection->GetScoreForAirdrop(*full), 10 - 1 - 0.25F + 1, 1e-4F);
        EXPECT_EQ(selection->GetScoreForAirdrop(*landing), BotTargetSelection::UnavailableScore);
        selection->UpdateTarget();
    });
    EXPECT_EQ(target(), &half->gameObject());
    drop(half);
    OnServer([&] { selection->UpdateTarget(); });
    EXPECT_EQ(target(), &full->gameObject()) << "a vanished airdrop no longer holds the best score";
    drop(full);
    drop(landing);
    OnServer([&] { selection->UpdateTarget(); });
    EXPECT_EQ(target(), objectOf(points[0].first));

    // Now every candidate is unavailable, yet UpdateTarget still has to leave some target rather
    // than none.
    Kill("b2");
    Kill("u1");
    OnServer([&] { selection->UpdateTarget(); });
    EXPECT_NE(target(), nullptr) << "with every enemy dead a dead one stays the target";
}

// With b2 5 m ahead on z, the attack position lies at 6 m, a metre past it on the same line. Its
// height comes from b1's own collider, 0.1 above the bottom, and not from the target. Without a
// target the answer is the zero vector.
TEST_F(TargetTest, TheAttackPositionIsAMetreBeyondAtTheFeetAndThreatIsAQuarterAtEqualHealthAndTheRadius) {
    Start();
    OnServer([&] {
        const Vector3 self = Avatar("b1")->transform().position();
        Avatar("b2")->transform().setPosition(self + Vector3(0, 0, 5));
        Avatar("u1")->transform().setPosition(self + Vector3(15, 0, 0));
        AgentOn(*server, "u1")->RemainHealth = 50;
        selection->Target = &Avatar("b2")->gameObject();
        const Vector3 at = selection->GetPositionToAttack();
        EXPECT_NEAR(at.x, self.x, 1e-4F);
        EXPECT_NEAR(at.z, self.z + 6, 1e-4F);
        auto* collider = Avatar("b1")->GetComponent<Engine::Collider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_NEAR(at.y, collider->bounds().min().y + 0.1F, 1e-4F);
        selection->Target = nullptr;
        EXPECT_EQ(selection->GetPositionToAttack(), Vector3::zero);

        // Both agents now have 50 health and stand 15 m apart, which gives 0.25. The second case,
        // 90 against 50 at 3 m, checks only that the threat rises past 0.6, not an exact value.
        AgentOn(*server, "b1")->RemainHealth = 50;
        EXPECT_NEAR(selection->CalculateThreatLevelForDamageAgent(*AgentOn(*server, "u1")), 0.25F, 1e-4F);
        AgentOn(*server, "u1")->RemainHealth = 90;
        Avatar("u1")->transform().setPosition(self + Vector3(3, 0, 0));
        EXPECT_GT(selection->CalculateThreatLevelForDamageAgent(*AgentOn(*server, "u1")), 0.6F)
            << "healthier and nearer";
    });
}

} // namespace
} // namespace VT::BotTest
