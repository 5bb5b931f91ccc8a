/*
 * Checks the damage boost that a team's survivors get from their dead, and the orbs and hand
 * effects that show it. The fixture publishes a balance record, starts a match of bots on the
 * server alone and gathers the first ones into one team; helpers then set who is alive, find the
 * team's timer and read a player's multiplier. Begin has to run before those helpers, since they
 * look up avatars that exist once the match is on. Two tests read the multiplier in and out of the
 * team mode, and the third follows a death through the orb pool to the allies' particles.
 */
#include "match/arena/DeadBoostBehaviour.h"
#include "match/arena/FriendlyBoost.h"
#include "testing/match/ArenaMatch.h"

#include "data/records/PlayerServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/render/ParticleSystem.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/SessionServices.h"
#include "match/session/Team.h"
#include "match/session/damage/DamageParts.h"
#include "match/session/damage/TeamDeadBuffTimer.h"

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
using Gameplay::Model::TeamDeadBuffTimer;

// Together with the record's type this path forms the registry key, so the constructor and the
// destructor must use the same pair.
constexpr const char* PlayerDataPath = "DataContainers/Server/PlayerServerBalance";
constexpr const char* HandEffect = "Test/Arena/HandEffect";

// Bots only, on the server: b1, b2, b3 and b4 in one team, b5 in another; each avatar carries the dead-boost
// parts, its damage agent the stand-in whose life the test sets.
struct DeadBoostTest : ArenaMatch {
    std::shared_ptr<DC::PlayerServerData> playerData = std::make_shared<DC::PlayerServerData>();

    // The figures keep the outcomes apart: 1.2 for one dead, 1.5 for two, 1.0 for no boost, and a
    // timer of two seconds, which is 120 steps.
    DeadBoostTest() {
        RegistryData::Holder().Slots[{std::type_index(typeid(DC::PlayerServerData)), PlayerDataPath}] = playerData;
        playerData->DamageBoost = 1.2F;
        playerData->DamageBoost2 = 1.5F;
        playerData->BoostDuration = 2;
    }
    ~DeadBoostTest() override {
        // The worlds go first, while the record is still registered. The registry is no member of
        // the fixture, so its entry has to be erased by hand.
        harness.reset();
        RegistryData::Holder().Slots.erase({std::type_index(typeid(DC::PlayerServerData)), PlayerDataPath});
    }

    // Type 1 gives the team match and 0 a match outside the team mode. One bot more than teamSize
    // is started, so 4 gives b1 to b5, with b5 left in a team of its own. The set-up hooks are
    // assigned before StartMatch, which brings up the world that uses them.
    void Begin(std::int32_t type, int teamSize = 4) {
        // Its own boost, with a particle to watch, in place of the scene's.
        MatchTest::AvatarWithout().insert("FriendlyBoostManager");
        avatarParts = [](Engine::GameObject& root) {
            root.AddComponent<FriendlyBoostManager>()->ParticleTemplate = HandEffect;
        };
        peerSetUp = [teamSize](Peer& peer) {
            Engine::ObjectTemplates::Register(HandEffect, [](Engine::GameObject& root) {
                // Without play on awake, a particle seen playing later must have been started by
                // the boost.
                root.AddComponent<Engine::ParticleSystem>()->main().playOnAwake = false;
            });
            if (peer.Server()) {
                // teamSize is captured by value, because the list may be asked for after the
                // set-up lambda has returned.
                MatchServices::Current().ExpectedParticipants = [teamSize] {
                    ParticipantList list;
                    for (int i = 1; i <= teamSize + 1; ++i) {
                        auto player = std::make_shared<KnownPlayer>();
                        player->UserId = "b" + std::to_string(i);
                        player->TeamId = i <= teamSize ? "team1" : "team2";
                        player->IsBot = true;
                        list.Players.push_back(player);
                    }
                    return std::optional<ParticipantList>(list);
                };
            }
        };
        StartMatch(false, teamSize + 1, type);
        UntilInProgress();
        // The test mode puts everyone in a team of one: gather the first ones into b1's.
        server->Run([&] {
            const std::uint32_t first = Team::ByPlayer(AvatarOn(*server, "b1")->AsNetId());
            for (int i = 2; i <= teamSize; ++i) {
                const std::uint32_t id = AvatarOn(*server, "b" + std::to_string(i))->AsNetId();
                // Both checks run on each team, so the order of the list doesn't matter: if b1's
                // team comes before the bot's own, the bot is added first and taken out of the old
                // one later in the same pass.
                for (const auto& team : Team::Teams()) {
                    if (team && team->Contains(id)) {
                        team->RemovePlayer(id);
                    }
                    if (team && team->AsNetId() == first) {
                        team->AddPlayer(id);
                    }
                }
            }
        });
        harness->Step(5);
    }
    void SetAlive(const std::string& user, bool alive) {
        auto* agent = static_cast<MatchTest::TestDamageAgent*>(AvatarOn(*server, user)->DamageAgent.Get());
        server->Run([&] { agent->Alive = alive; });
    }
    // The timer sits on the team's object and not on the player's, so b1 to b4 share one. The
    // player's team index picks the entry in the team list.
    TeamDeadBuffTimer* TimerOf(const std::string& user) {
        Player* player = AvatarOn(*server, user);
        return server->Run([&] {
            const int index = Team::GetPlayerTeamIndex(player);
            return Team::Teams()[static_cast<std::size_t>(index)]->GetComponent<TeamDeadBuffTimer>();
        });
    }
    // Goes through the damage services by net id instead of reading the timer, so that mode, team,
    // dead members and timer all count in the answer.
    float Boost(const std::string& user) {
        const std::uint32_t id = AvatarOn(*server, user)->AsNetId();
        return server->Run([&] { return Gameplay::Model::DamageServices::Current().DeadBoostMultiplier(id); });
    }
};

TEST_F(DeadBoostTest, InATeamMatchTheSurvivorsDealMoreByTheirTeamsDeadWhileItsTimerRuns) {
    Begin(1);
    struct Case {
        std::vector<std::string> dead;
        bool timer;
        float boost;
    };
    // Read for b4, who stays alive throughout: nobody dead gives 1.0, one dead 1.2, two dead 1.5,
    // and with three dead b4 is the last one left and gets 1.0 again. The second row has one dead
    // but a timer that has run out.
    const std::vector<Case> cases{
        {{}, true, 1.0F},
        {{"b1"}, false, 1.0F},
        {{"b1"}, true, 1.2F},
        {{"b1", "b2"}, true, 1.5F},
        {{"b1", "b2", "b3"}, true, 1.0F},
    };
    for (const Case& c : cases) {
        // All five are set in each round, so no life state carries over from the row before.
        for (const char* user : {"b1", "b2", "b3", "b4", "b5"}) {
            SetAlive(user, std::find(c.dead.begin(), c.dead.end(), user) == c.dead.end());
        }
        if (c.timer) {
            TeamDeadBuffTimer* timer = TimerOf("b4");
            server->Run([&] { timer->PlayerDie(); });
        } else {
            // The first row started the timer; 150 steps at 60 a second are 2.5 s.
            harness->Step(150); // the boost's two seconds run out
        }
        EXPECT_FLOAT_EQ(Boost("b4"), c.boost) << c.dead.size() << " dead, timer " << c.timer;
        EXPECT_FLOAT_EQ(Boost("b5"), 1.0F) << "the other team mourns nobody";
    }
    harness->Step(150);
    EXPECT_FLOAT_EQ(Boost("b4"), 1.0F) << "once the timer ran out, even with members still dead";
    // A death after a timer ran out starts it again, and that one runs out in its turn.
    SetAlive("b2", true);
    SetAlive("b3", true);
    // b1 is still dead from the last row, so one dead member remains and 1.2 is the figure to
    // expect.
    TeamDeadBuffTimer* timer = TimerOf("b4");
    server->Run([&] { timer->PlayerDie(); });
    EXPECT_FLOAT_EQ(Boost("b4"), 1.2F);
    harness->Step(60);
    EXPECT_FLOAT_EQ(Boost("b4"), 1.2F) << "a second in";
    // With the 60 steps before, this makes 2.5 s since the restart.
    harness->Step(90);
    EXPECT_FLOAT_EQ(Boost("b4"), 1.0F) << "the second timer ran out too";
}

TEST_F(DeadBoostTest, OutsideTheTeamModeTheMultiplierIsOne) {
    Begin(0);
    SetAlive("b1", false);
    TeamDeadBuffTimer* timer = TimerOf("b4");
    // One dead and a timer just started would give 1.2 in the team match, so the mode alone makes
    // the difference here.
    server->Run([&] { timer->PlayerDie(); });
    EXPECT_FLOAT_EQ(Boost("b4"), 1.0F);
}

// The visuals run wherever the avatar exists; here on the server's copies.
TEST_F(DeadBoostTest, ADyingAvatarSendsItsOrbsToTheFirstAlliesAndAnArrivingOrbLightsTheAllysHands) {
    Begin(1);
    server->Run([] { Engine::AudioSystem::RegisterEvent({.path = FriendlyBoost::SoundEvent, .sustainPoint = 0.5F}); });
    // The allies all stand 10 m from b1, so the orbs have equally far to fly.
    const std::vector<std::pair<std::string, Vector3>> places{
        {"b1", {0, 0, 0}}, {"b2", {10, 0, 0}}, {"b3", {0, 0, 10}}, {"b4", {-10, 0, 0}}, {"b5", {0, 0, -10}}};
    for (const auto& [user, at] : places) {
        Movement* movement = PartOn<Movement>(*server, user);
        server->Run([&, at = at] { movement->TeleportOnServer(at, Quaternion::identity, 0); });
    }
    harness->Step(5);
    // Each avatar's rig gets its two hand effects.
    for (const char* user : {"b1", "b2", "b3", "b4"}) {
        auto* manager = PartOn<FriendlyBoostManager>(*server, user);
        server->Run([&] {
            Engine::GameObject& rig = Engine::GameObject::Create("Rig");
            // The bones are in place before OnRigChanged, since the effects are read back right
            // after that call, the left hand's first.
            rig.transform().SetParent(&manager->transform());
            for (const char* bone : {"Spine", "HandLeft", "HandRight"}) {
                Engine::GameObject::Create(bone).transform().SetParent(&rig.transform());
            }
            manager->OnRigChanged(rig.transform());
            // A failed ASSERT leaves just the lambda, but it keeps the next line from indexing a
            // list that is too short.
            ASSERT_EQ(manager->BoostParticles().size(), 2U);
            EXPECT_EQ(manager->BoostParticles()[0]->transform().parent()->gameObject().name(), "HandLeft");
        });
    }

    auto* dying = PartOn<FriendlyBoostManager>(*server, "b1");
    // Two orbs for three allies, so one ally must go without. The orbs wait inactive in b1's pool,
    // and the raw pointers returned here may be followed until the orbs are removed near the end
    // of the test.
    std::vector<FriendlyBoost*> orbs = server->Run([&] {
        std::vector<FriendlyBoost*> made;
        for (int i = 0; i < 2; ++i) {
            Engine::GameObject& orb = Engine::GameObject::Create("Orb");
            Engine::GameObject& particle = Engine::GameObject::Create("OrbEffect");
            particle.transform().SetParent(&orb.transform());
            auto* boost = orb.AddComponent<FriendlyBoost>();
            boost->_particle = &particle;
            orb.SetActive(false);
            made.push_back(boost);
            dying->_friendlyBoostPool.emplace_back(boost);
        }
        return made;
    });
    SetAlive("b1", false);
    server->Run([&] { dying->Die(); });
    // The last orb of the pool flies to the first ally of the list.
    const std::vector<std::string> allies = server->Run([&] {
        std::vector<std::string> names;
        for (SessionAvatar* ally : session->SessionPlayers().GetAliveAllies(AvatarOn(*server, "b1"))) {
            names.push_back(ally->UserId());
        }
        return names;
    });
    ASSERT_EQ(allies.size(), 3U);
    EXPECT_TRUE(server->Run([&] { return orbs[1]->IsFlying() && orbs[0]->IsFlying(); }));
    EXPECT_TRUE(server->Run([&] { return dying->_friendlyBoostPool.empty(); }));

    auto* first = PartOn<FriendlyBoostManager>(*server, allies[0]);
    auto* second = PartOn<FriendlyBoostManager>(*server, allies[1]);
    auto* third = PartOn<FriendlyBoostManager>(*server, allies[2]);
    // Looks at the first of the two hand effects, the left hand's, as the sign for both.
    const auto lit = [&](FriendlyBoostManager* manager) {
        return server->Run([&] { return manager->BoostParticles()[0]->isPlaying(); });
    };
    harness->Step(60); // 8 m in a second: not there yet
    EXPECT_FALSE(lit(first));
    // At that pace 10 m take 1.25 s, or 75 steps, so 60 steps fall short and 90 are past the
    // arrival.
    harness->Step(30);
    EXPECT_TRUE(lit(first));
    EXPECT_TRUE(lit(second));
    EXPECT_FALSE(lit(third)) << "no orb was left for the third ally";
    EXPECT_EQ(server->Run([] {
        return Engine::AudioSystem::Recorder().Count(Engine::AudioRecord::Kind::CueTriggered,
                                                     FriendlyBoost::SoundEvent);
    }),
              2)
        << "one approach cue per orb";
    EXPECT_TRUE(server->Run([&] { return orbs[1]->HasArrived(); }));

    // Having arrived by step 90, the orbs are due to go by step 210, and this reaches step 220.
    // From here on the pointers in orbs must not be followed.
    harness->Step(130);
    EXPECT_TRUE(server->Run([] { return Engine::Object::FindObjectsOfType<FriendlyBoost>().empty(); }))
        << "removed two seconds after arriving";

    // The ally's own death clears its effects; switched off, they stay off.
    server->Run([&] { first->Die(); });
    EXPECT_FALSE(lit(first));
    // The order matters: the effect is asked for after the visuals were disabled, and that request
    // must do nothing.
    server->Run([&] {
        second->DisableVisuals();
        second->BoostVisualActive(true);
    });
    EXPECT_FALSE(lit(second));
}

} // namespace
} // namespace VT::ArenaTest
