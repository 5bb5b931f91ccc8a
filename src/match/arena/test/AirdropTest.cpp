/*
 * Runs the airdrop spawner on a dedicated server with two clients and follows its boxes through
 * descent, landing, break and reuse. Each test calls Begin first, which puts the record and mode
 * config in place before the match starts and spawns the spawner once both players are in. State
 * is read and damage dealt on the server, while Watch logs the class-wide events a peer raises.
 * Time advances just through the harness, 60 steps to a second.
 */
#include "match/arena/Airdrop.h"
#include "ModeConfigs.h"
#include "match/arena/SuperabilityActivator.h"
#include "testing/match/ArenaMatch.h"

#include "data/records/ArenaRecords.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/Movement.h"
#include "match/session/damage/DamageAgent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace VT::ArenaTest {
namespace {

namespace DC = DataContainers;
using Engine::Quaternion;
using Engine::Vector3;
using Engine::Testing::Peer;
using Gameplay::Model::DamageAgent;

constexpr const char* BoxTemplate = "Test/Arena/Airdrop";
constexpr const char* SpawnerTemplate = "Test/Arena/AirdropSpawner";
// Together with the record's type this forms the registry key; Begin and the destructor must use
// the same pair.
constexpr const char* RecordPath = "DataContainers/Server/AirdropData";

// What one peer saw of the boxes, by class-wide event: "start <id>", "end <id>", "broken <id>".
using Sightings = std::vector<std::string>;

// Subscribes inside the peer's Run, so the log belongs to that peer's world. The handlers share
// ownership of the log, which therefore outlives this call. Events raised before the call are not
// in it.
std::shared_ptr<Sightings> Watch(Peer& peer) {
    auto log = std::make_shared<Sightings>();
    peer.Run([&] {
        Airdrop::OnStartSpawn().Subscribe(
            [log](Airdrop* box) { log->push_back("start " + std::to_string(box->netId())); });
        Airdrop::OnEndSpawn().Subscribe([log](Airdrop* box) { log->push_back("end " + std::to_string(box->netId())); });
        Airdrop::OnDestroyEvent().Subscribe(
            [log](Airdrop* box) { log->push_back("broken " + std::to_string(box->netId())); });
    });
    return log;
}

// A dedicated server with "u1" and "u2": a spawner whose boxes fall 1 + 1 s after it starts and then 1 s after
// each break, for 2 s each, with 30 hit points.
struct AirdropTest : ArenaMatch {
    std::shared_ptr<DC::AirdropData> record = std::make_shared<DC::AirdropData>();
    // One "user:id" line for each activation on the server. The id is empty when no card is named,
    // which gives "u1:".
    std::shared_ptr<std::vector<std::string>> activations = std::make_shared<std::vector<std::string>>();
    Peer* clients[2] = {};

    ~AirdropTest() override {
        // The peers are torn down before the record and configs they read are taken away; those
        // sit in shared registries and would otherwise carry over to the next test.
        harness.reset();
        RemoveModeConfigs();
        RegistryData::Holder().Slots.erase({std::type_index(typeid(DC::AirdropData)), RecordPath});
    }

    void Begin() {
        // Both ends of each range are equal, so the delays are fixed and the step counts in the
        // tests can rely on them.
        DC::AirdropSetting setting{.FallTime = 2, .TimeRange = {1, 1}};
        // Three identical settings, so the timing stays the same whichever one a box takes.
        record->Setting = std::vector<DC::AirdropSetting>{setting, setting, setting};
        record->InitialDelayRange = {1, 1};
        record->SpawnTimeLimit = 1000;
        record->CountLimit = 1;
        record->HealthPoints = std::vector<std::int32_t>{30};
        record->Weights = std::vector<float>{3};
        RegistryData::Holder().Slots[{std::type_index(typeid(DC::AirdropData)), RecordPath}] = record;
        PutModeConfig(0, true, true, std::nullopt);
        peerSetUp = [](Peer& peer) {
            Engine::RegisterNetworkTemplate(BoxTemplate, [](Engine::GameObject& root) {
                // With gravity off, physics does not pull the box down on its own.
                root.AddComponent<Engine::Rigidbody>()->setUseGravity(false);
                root.AddComponent<Engine::BoxCollider>()->setSize({1, 1, 1});
                auto* agent = root.AddComponent<DamageAgent>();
                // A placeholder of 1 that the record's 30 must replace; the first test checks for
                // 30 after the landing.
                agent->FullHealth = 1;
                agent->RemainHealth = 1;
                auto* box = root.AddComponent<Airdrop>();
                Engine::GameObject& tempest = Engine::GameObject::Create("Tempest");
                tempest.transform().SetParent(&root.transform());
                // Starts inactive, as no tempest flies until a box is broken.
                tempest.SetActive(false);
                box->_tempestTransition = &tempest;
                root.AddComponent<PushOnDrop>();
            });
            Engine::RegisterNetworkTemplate(SpawnerTemplate, [](Engine::GameObject& root) {
                root.AddComponent<AirdropSpawner>()->BoxTemplate = BoxTemplate;
            });
            // The dedicated server has no client; joining peers must know both templates to show
            // what the server spawns.
            if (Engine::NetworkClient* net = peer.Client()) {
                net->RegisterTemplate(BoxTemplate);
                net->RegisterTemplate(SpawnerTemplate);
            }
        };
        realDamage = true;
        StartMatch(false, 2);
        auto parts = MatchTest::ExtraAvatarParts();
        // Set before the joins, since an avatar gets its parts when it is made. The subscriptions
        // further down need the activator this adds.
        MatchTest::ExtraAvatarParts() = [parts](Engine::GameObject& root) {
            parts(root);
            root.AddComponent<SuperabilityActivator>();
        };
        clients[0] = &Join("u1");
        clients[1] = &Join("u2");
        for (const char* user : {"u1", "u2"}) {
            auto* activator = PartOn<SuperabilityActivator>(*server, user);
            server->Run([&] {
                // The handler owns copies of the log pointer and the name, because the loop
                // variable is gone by the time it runs.
                activator->Activate.Subscribe(
                    [log = activations, name = std::string(user)](std::string id) { log->push_back(name + ":" + id); });
            });
        }
        // Puts the players well away from the spawner, about 30 m each, so that a test chooses who
        // stands near a box.
        Place("u1", {-20, 0, 0});
        Place("u2", {20, 0, 0});
        server->Run([&] {
            server->Server()->Spawn(*Engine::Object::Instantiate(SpawnerTemplate, {0, 0, -22}, Quaternion::identity));
        });
        UntilInProgress();
    }
    // The server's box in its descent or landed and unbroken.
    Airdrop* Falling() {
        // Skips pooled boxes that have not spawned and broken ones that are still sinking, so a
        // new box is found while the last one goes down. Null when there is none.
        return server->Run([]() -> Airdrop* {
            for (const Engine::Ref<Airdrop>& box : Airdrop::Airdrops()) {
                if (box && box->Spawned() && !box->Died()) {
                    return box.Get();
                }
            }
            return nullptr;
        });
    }
    // Waits up to 5 s, enough for the 2 s before the first box and the 1 s after a break. On a
    // timeout it records a failure and returns null, so callers check the result before using it.
    Airdrop* WaitForBox() {
        Airdrop* box = nullptr;
        EXPECT_TRUE(harness->StepUntil([&] { return (box = Falling()) != nullptr; }, 60 * 5));
        return box;
    }
    // Goes through the box's own DamageAgent on the server. An attacker of 0 stands for damage by
    // no player.
    void Hit(Airdrop* box, std::uint32_t attacker, std::int32_t damage) {
        DamageAgent* agent = server->Run([&] { return box->DamageAgent(); });
        server->Run(
            [&] { agent->ReceiveDamage(attacker, damage, DamageReason::Weapon, "card", "card", {}, {}, {}, false); });
    }
    std::uint32_t NetId(const std::string& user) { return AvatarOn(*server, user)->AsNetId(); }
};

TEST_F(AirdropTest, ABoxIsInvulnerableInItsDescentPushesTheNearPlayersAtLandingAndLateJoinersReplayItsState) {
    Begin();
    auto atFirst = Watch(*clients[0]);
    Airdrop* box = WaitForBox();
    ASSERT_NE(box, nullptr);
    const std::string id = std::to_string(server->Run([&] { return box->netId(); }));
    // Read during the descent and used as the landing point for all the distances below.
    const Vector3 landing = server->Run([&] { return box->transform().position(); });
    Place("u1", landing + Vector3{2, 0, 0});
    Place("u2", landing + Vector3{10, 0, 0});
    // 50 is more than the 30 hit points, so a box that took damage now would be broken.
    Hit(box, NetId("u1"), 50);
    EXPECT_FALSE(server->Run([&] { return box->Died(); })) << "no damage during the descent";
    EXPECT_FALSE(server->Run([&] { return box->ReadyToCapture(); }));

    Peer& duringDescent = MatchTest::Join(*harness, "u1", "u1 again");
    auto atLate = Watch(duringDescent);
    // The limit of 3 s leaves room for the 2 s fall.
    ASSERT_TRUE(harness->StepUntil([&] { return server->Run([&] { return box->ReadyToCapture(); }); }, 60 * 3));
    DamageAgent* agent = server->Run([&] { return box->DamageAgent(); });
    EXPECT_EQ(server->Run([&] { return agent->RemainHealth.Get(); }), 30);
    EXPECT_FALSE(server->Run([&] { return agent->IsGodlike.Get(); }));
    EXPECT_EQ(server->Run([&] { return box->ElapsedTime(); }) >= 2.0F, true);
    // Half a second for the landing to reach the clients and for the push to move the player.
    harness->Step(30);
    EXPECT_EQ(*atFirst, (Sightings{"start " + id, "end " + id}));
    EXPECT_EQ(*atLate, (Sightings{"start " + id, "end " + id})) << "the joiner replayed the descent, then saw it land";
    // The player stood 2 m away, so more than 3 m means the landing moved them.
    EXPECT_GT((PositionOn(*server, "u1") - landing).magnitude(), 3.0F) << "pushed away";
    EXPECT_NEAR((PositionOn(*server, "u2") - landing).magnitude(), 10.0F, 0.1F) << "out of reach";

    Peer& afterLanding = MatchTest::Join(*harness, "u2", "u2 again");
    auto atLater = Watch(afterLanding);
    // The descent is over for this joiner, so the log must hold no "start".
    harness->Step(30);
    EXPECT_EQ(*atLater, Sightings{"end " + id}) << "a box that landed is shown landed";
}

TEST_F(AirdropTest, APlayersBreakSendsTheTempestThatOpensTheOfferAndTheSunkBoxIsReused) {
    Begin();
    Airdrop* first = WaitForBox();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(harness->StepUntil([&] { return server->Run([&] { return first->ReadyToCapture(); }); }, 60 * 3));
    // Taken before the break, as the reference for how far the box sinks.
    const float height = server->Run([&] { return first->transform().position().y; });
    // Exactly the full 30 hit points, so a single hit breaks it.
    Hit(first, NetId("u1"), 30);
    EXPECT_TRUE(server->Run([&] { return first->Died() && first->TempestFlying(); }));
    const float distance =
        (PositionOn(*server, "u1") - server->Run([&] { return first->transform().position(); })).magnitude();
    // The tempest covers 8 m a second.
    harness->Step(static_cast<int>(distance / 8.0F * 60.0F) - 10);
    // The steps above stop ten short of the flight time: at 20 m that is 20 / 8 * 60 - 10 = 140
    // steps. The arrival is then due around step 150, inside the 30 steps allowed next.
    EXPECT_TRUE(activations->empty());
    ASSERT_TRUE(harness->StepUntil([&] { return !activations->empty(); }, 30));
    // The empty id names no card, so an ObjectiveCrystals offer would choose from its shuffled
    // pool.
    EXPECT_EQ(*activations, std::vector<std::string>{"u1:"});
    ASSERT_TRUE(harness->StepUntil(
        [&] { return server->Run([&] { return first->transform().position().y; }) < height - 1.85F; }, 60 * 4));

    Airdrop* second = WaitForBox();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first) << "the other pooled box";
    // The index counts drops, not objects: the third drop reuses the first box and still has index
    // 2.
    EXPECT_EQ(server->Run([&] { return second->Index(); }), 1);
    ASSERT_TRUE(harness->StepUntil([&] { return server->Run([&] { return second->ReadyToCapture(); }); }, 60 * 3));
    Hit(second, 0, 30);
    EXPECT_FALSE(server->Run([&] { return second->TempestFlying(); })) << "no player broke it";
    Airdrop* third = WaitForBox();
    EXPECT_EQ(third, first) << "the first box, sunk, is back in the pool";
    EXPECT_EQ(server->Run([&] { return third->Index(); }), 2);
    // A box destroyed meanwhile takes only its own subscriptions along: the match's listeners still hear.
    auto atServer = Watch(*server);
    // The second box is already broken and the third is falling. The log was started after the
    // third box appeared, so the one event it can gain is that box's landing.
    server->Run([&] { Engine::Object::Destroy(&second->gameObject()); });
    // 2.5 s, longer than the 2 s fall.
    harness->Step(150);
    EXPECT_EQ(*atServer, Sightings{"end " + std::to_string(server->Run([&] { return third->netId(); }))});
    // Still the one line from the first break: the second box was broken by no player and the
    // third is intact.
    EXPECT_EQ(*activations, std::vector<std::string>{"u1:"});
}

} // namespace
} // namespace VT::ArenaTest
