#include "match/bots/creatures/Influence.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "match/arena/LavaChecker.h"
#include "match/arena/RingHexSystemModel.h"
#include "match/bots/behaviours/BotContext.h"
#include "match/bots/behaviours/BotMovement.h"
#include "match/bots/behaviours/Memory.h"
#include "match/bots/behaviours/MoveTargetActions.h"
#include "match/bots/test/BotArenaFixture.h"
#include "match/session/Player.h"
#include "match/session/PlayerParts.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/LinkContainer.h"

#include <gtest/gtest.h>

#include <vector>

namespace VT {
namespace {

using Engine::Vector3;

// A small map: the two bots where the test puts them and probes at the given points, in hierarchy order.
struct InfluenceTest : BotArena {
    Influence* map = nullptr;
    std::vector<InfluenceProbe*> probes;

    void SetUp() override {
        Start();
        // The bots stand where the test puts them.
        for (const std::string& bot : bots) {
            BotMovement* movement = MovementOf(bot);
            server->Run([&] { movement->LockMovementForSecond(1000); });
        }
    }
    virtual void Start() { StartBots(); }

    void Scene(const Vector3& first, const Vector3& second, const std::vector<Vector3>& points) {
        Place(bots[0], first);
        Place(bots[1], second);
        server->Run([&] {
            Engine::GameObject& root = Engine::GameObject::Create("Influence");
            for (const Vector3& point : points) {
                Engine::GameObject& probe = Engine::GameObject::Create("Probe");
                probe.transform().SetParent(&root.transform(), false);
                probe.transform().setPosition(point);
                probes.push_back(probe.AddComponent<InfluenceProbe>());
            }
            map = root.AddComponent<Influence>();
        });
        harness->Step(1);
        server->Run([&] {
            for (InfluenceProbe* probe : probes) {
                probe->UpdateScore();
            }
            // The map's cached answers follow on its own refresh.
            map->UpdateScores();
        });
    }
    std::uint32_t AgentId(int bot) {
        Player* player = AvatarOn(*server, bots[bot]);
        return server->Run([&] { return player->DamageAgent->netId(); });
    }
    Player* Avatar(int bot) { return AvatarOn(*server, bots[bot]); }
};

TEST_F(InfluenceTest, AProbeSumsItsCappedHorizontalDistancesToThePlayers) {
    // A safe circle wide enough for an 80 m span.
    server->Run([&] { Checker()->Radius(100); });
    Scene({30, 0, 0}, {-30, 0, 10}, {{-30, 5, 0}});
    // 60 m to the first (capped at 50) and 10 m to the second; the probe's height never counts.
    EXPECT_NEAR(server->Run([&] { return (*probes[0])[AgentId(0)]; }), 60.0F, 0.01F);
    EXPECT_NEAR(server->Run([&] { return (*probes[0])[AgentId(1)]; }), 60.0F, 0.01F) << "no allies outside team mode";
}

// Four bots in a team battle, two a side.
struct InfluenceTeamTest : InfluenceTest {
    void Start() override { StartBots(4, 1, true); }
};

// In a team battle a player's score at a probe is the probe's own less its distance to each of the player's living
// allies: a place near the player's side counts as safer for it.
TEST_F(InfluenceTeamTest, AProbeScoresEachPlayerLessItsDistancesToThePlayersAllies) {
    server->Run([&] { Checker()->Radius(100); });
    const std::vector<Vector3> at = {{10, 0, 0}, {-20, 0, 0}, {0, 0, 15}, {0, 0, -25}};
    Place(bots[2], at[2]);
    Place(bots[3], at[3]);
    Scene(at[0], at[1], {{0, 5, 0}});
    const float own = 10 + 20 + 15 + 25; // every distance under the cap
    int allied = 0;
    for (int bot = 0; bot < 4; ++bot) {
        float expected = own;
        for (int other = 0; other < 4; ++other) {
            const bool ally = other != bot && server->Run([&] {
                return !session->SessionPlayers().IsEnemy(Avatar(bot), Avatar(other), false);
            });
            allied += ally ? 1 : 0;
            expected -= ally ? Vector3::Distance({at[other].x, 0, at[other].z}, Vector3::zero) : 0.0F;
        }
        EXPECT_NEAR(server->Run([&] { return (*probes[0])[AgentId(bot)]; }), expected, 0.01F) << bots[bot];
    }
    EXPECT_EQ(allied, 4) << "two sides of two: each bot has one ally";
}

TEST_F(InfluenceTest, TheSafestProbeIsOutOfTheZoneFarFromEveryoneAndTheFirstOfEqualOnes) {
    struct Case {
        const char* name;
        std::vector<Vector3> points;
        int safest;
    };
    for (const Case& c : {Case{"the farther of two", {{2, 0, 2}, {-15, 0, 15}}, 1},
                          Case{"in the zone it scores -5000", {{2, 0, 2}, {-40, 0, 40}}, 0},
                          Case{"mirrored probes tie: the first", {{15, 0, -15}, {-15, 0, 15}, {1, 0, 1}}, 0}}) {
        SCOPED_TRACE(c.name);
        probes.clear();
        // The bots stand on the line the mirrored probes are equally far from.
        Scene({5, 0, 5}, {-5, 0, -5}, c.points);
        server->Run([&] {
            EXPECT_EQ(map->GetSafestFor(*Avatar(0)), probes[c.safest]);
            EXPECT_EQ(map->GetSafestProbe(*Avatar(0)), probes[c.safest]);
            if (probes[1]->IsProbeInLava()) {
                EXPECT_FLOAT_EQ((*probes[1])[AgentId(0)], InfluenceProbe::LavaScore);
            }
            Engine::Object::Destroy(&map->gameObject());
        });
        harness->Step(1);
    }
}

TEST_F(InfluenceTest, WithNoProbeOutOfTheZoneOrNoProbeAtAllTheLookupsAnswerNone) {
    Scene({5, 0, 5}, {-5, 0, -5}, {{-40, 0, 0}, {0, 0, 40}});
    server->Run([&] {
        EXPECT_EQ(map->GetRandomSafeProbe(), nullptr) << "every probe in the zone";
        EXPECT_EQ(map->TryGetRandomSafeProbeForWander(), nullptr);
        Engine::Object::Destroy(&map->gameObject());
    });
    harness->Step(1);
    probes.clear();
    Scene({5, 0, 5}, {-5, 0, -5}, {});
    server->Run([&] {
        EXPECT_EQ(map->GetRandomSafeProbe(), nullptr);
        EXPECT_EQ(map->GetSafestFor(*Avatar(0)), nullptr);
        EXPECT_EQ(map->GetSafestProbe(*Avatar(0)), nullptr);
        EXPECT_EQ(map->GetSafestProbeForWander({}), nullptr);
    });
}

TEST_F(InfluenceTest, AWanderersProbeIsTheBestScoredAndEqualScoresKeepTheirExchangeOrder) {
    // Mirrored about the bots' line, the first two score alike, and best, from a point on it.
    Scene({5, 0, 5}, {-5, 0, -5}, {{30, 0, -30}, {-30, 0, 30}, {20, 0, 0}, {0, 0, 20}, {12, 0, -3}, {-20, 0, -20}});
    // The ordering as the exchanges leave it, kept from one ask to the next as the map keeps its own.
    std::vector<InfluenceProbe*> model = probes;
    const Vector3 asks[] = {{0, 0, 0}, {25, 0, 0}, {1, 0, 1}, {-4, 0, 9}, {-3, 0, -3}, {9, 0, -4}, {0, 0, 0}};
    server->Run([&] {
        for (const Vector3& at : asks) {
            std::vector<float> scores;
            for (InfluenceProbe* probe : model) {
                scores.push_back(probe->GetScoreForWander(at));
            }
            for (std::size_t i = 0; i < model.size(); ++i) {
                for (std::size_t j = 0; j < model.size(); ++j) {
                    if (scores[i] > scores[j]) {
                        std::swap(model[i], model[j]);
                        std::swap(scores[i], scores[j]);
                    }
                }
            }
            InfluenceProbe* safest = map->GetSafestProbeForWander(at);
            EXPECT_EQ(safest, model.front()) << at.x << "," << at.z;
            for (InfluenceProbe* probe : probes) {
                EXPECT_LE(probe->GetScoreForWander(at), safest->GetScoreForWander(at));
            }
        }
    });
}

TEST_F(InfluenceTest, ARandomSafeProbeIsNeverOneInTheZone) {
    Scene({5, 0, 5}, {-5, 0, -5}, {{-40, 0, 0}, {3, 0, 3}, {0, 0, 40}});
    server->Run([&] {
        for (int draw = 0; draw < 50; ++draw) {
            EXPECT_EQ(map->GetRandomSafeProbe(), probes[1]);
        }
    });
}

TEST_F(InfluenceTest, ABotRunningFromItsClosestEnemyHeadsForItsSafestProbe) {
    Scene({5, 0, 5}, {8, 0, 8}, {{2, 0, 2}, {-15, 0, -15}});
    BotContext* bot = ContextOf(bots[0]);
    Player* enemy = Avatar(1);
    server->Run([&] {
        Engine::GameObject::Create("Links").AddComponent<Gameplay::LinkContainer>();
        bot->Memory->ClosestAttackableEnemy = dynamic_cast<Gameplay::Model::DamageAgent*>(enemy->DamageAgent.Get());
        RunAwayFromClosestEnemy action;
        action.Execute(*bot);
        EXPECT_EQ(bot->BotMovement->Target(), (Vector3{-15, 0, -15}));
    });
}

TEST_F(InfluenceTest, AFallingHexagonRaisesTheFallEventOfTheChildAtItsIndexOnly) {
    std::vector<int> fell(6, 0);
    server->Run([&] {
        Engine::GameObject& parent = Engine::GameObject::Create("Hexagons");
        for (int i = 0; i < 6; ++i) {
            Engine::GameObject& child = Engine::GameObject::Create("Hexagon");
            child.transform().SetParent(&parent.transform(), false);
            child.AddComponent<TurnOffOnGroundFall>()->OnFallEvent.Subscribe([&fell, i] { ++fell[i]; });
        }
    });
    harness->Step(3);
    // The ring system is found once the scene's links know it.
    server->Run([&] {
        auto* links = Engine::GameObject::Create("Links").AddComponent<Gameplay::LinkContainer>();
        links->RingHexSystemModel = Engine::Object::FindObjectOfType<RingHexSystemModel>();
    });
    harness->Step(2);
    server->Run([&] { Engine::Object::FindObjectOfType<RingHexSystemModel>()->OnGroundFall.Invoke(3, 6); });
    EXPECT_EQ(fell, (std::vector<int>{0, 0, 0, 1, 0, 0}));
}

} // namespace
} // namespace VT
