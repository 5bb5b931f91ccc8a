// The arena's objects on the real battle scene: a dedicated server and a client through the real start-up,
// each object built from the built-in arena's data on the roles that have it, and its rules at work.
#include "match/scene/MatchScene.h"

#include "match/scene/ArenaContent.h"

#include "testing/match/scene/SceneMatch.h"

#include "core/net/NetworkPeers.h"
#include "data/records/ArenaRecords.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/testing/WorldHarness.h"
#include "engine/ui/Image.h"
#include "match/arena/ArenaLayout.h"
#include "match/arena/ArenaLoader.h"
#include "match/arena/ArenaZone.h"
#include "match/arena/HealthPackManager.h"
#include "match/arena/Bushes.h"
#include "match/arena/HealthPackView.h"
#include "match/arena/LavaChecker.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/Maneken.h"
#include "match/arena/PickableObjective.h"
#include "match/arena/Prop.h"
#include "match/arena/RingHexSystemModel.h"
#include "match/arena/SceneSwitches.h"
#include "match/bots/creatures/Influence.h"
#include "match/presentation/arena-views/AmbientArena.h"
#include "match/presentation/arena-views/HexView.h"
#include "match/session/GameModeTeam.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"
#include "match/session/PlayerParts.h"
#include "match/session/ScorePoint.h"
#include "match/session/Team.h"
#include "match/session/damage/DamageAgent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace VT {
namespace {

using SceneMatchTest::ScenePeer;

struct ArenaObjectsSceneTest : ::testing::Test, SceneMatchTest::SceneMatch {
    ScenePeer* server = nullptr;
    ScenePeer* client = nullptr;

    ScenePeer* watcher = nullptr;

    // A dedicated server of the mode with the client "u1" in the fight, and bots; and, when asked, a client that
    // only watches.
    void Play(const char* mode, const char* map, int port, int bots, bool watched = false) {
        server = &Server({"local", "-g", mode, "-m", map, "-p", std::to_string(port)});
        ASSERT_TRUE(server->Started);
        client = &Client("u1", port);
        ASSERT_TRUE(client->Started);
        if (watched) {
            watcher = &Client("s1", port);
            ASSERT_TRUE(watcher->Started);
            watcher->World->Run([] { PlayerController::Spectator(true); });
        }
        ASSERT_TRUE(StepUntil([&] { return client->World->Run([] { return Player::My() != nullptr; }); }, 600));
        ASSERT_TRUE(StartWithBots(*server, bots, 900));
    }
    // Brings the first ring's fall forward; the built-in arena names no ring data of its own for its modes.
    void FallFirstRing() {
        server->World->Run([] {
            RingHexSystemModel::Instance()->RingHexSystemData =
                Engine::Resources::Load<DataContainers::RingHexSystemData>(
                    "DataContainers/Server/Arena/RingHex/RingHexFFA");
        });
        ASSERT_TRUE(StepUntil(
            [&] {
                return server->World->Run([] {
                    RingHexSystemModel* rings = RingHexSystemModel::Instance();
                    if (rings->GetCurrentGround() == 0 && rings->RemainTime() > 0.05F) {
                        rings->SetRemainTime(0.05F);
                    }
                    return rings->GetCurrentGround() > 0;
                });
            },
            200));
    }
    // One point rides with u1's avatar, at a radius that hardly holds anybody else: the radius exceeds the
    // point's flat distance to the avatar by `margin`.
    void FollowU1(float margin) {
        server->World->Run([&] {
            ScorePoint* point = Engine::Object::FindObjectsOfType<ScorePoint>().front();
            const Engine::Vector3 at = Avatar("u1")->transform().position();
            point->Model.Position = at + Engine::Vector3{0.3F, 0, 0.2F};
            const Engine::Vector3 to = point->Model.Position;
            point->Model.Radius = Engine::Vector2::Distance({at.x, at.z}, {to.x, to.z}) + margin;
        });
    }
    // u1 stands alone inside the first point until the point has a holder, within that many frames.
    bool HoldFirstPointUntilItChangesHands(int frames) {
        return StepUntil(
            [&] {
                FollowU1(1.0F);
                return PointModel().CurrentTeam != -1;
            },
            frames);
    }
    ScorePoint::Point PointModel() {
        return server->World->Run([] { return Engine::Object::FindObjectsOfType<ScorePoint>().front()->Model; });
    }
    static Player* Avatar(const std::string& userId) {
        for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
            if (player->UserId() == userId) {
                return player;
            }
        }
        return nullptr;
    }
};

// The built-in arena's capture points in a team battle: the server neutralises a point in 10 s and captures it in
// 10 s more for the team standing alone inside its radius, awarding that player one of the three runes; the
// client sees the holder, follows the progress and colours the ring as its own side's; a watcher sees it white.
TEST_F(ArenaObjectsSceneTest, ATeamBattlesCapturePointIsScoredByTheServerAndSeenByTheClient) {
    Play("TEAM", "hex_castle_3x3_ready", 9620, 1, true);
    const std::vector<Engine::Vector3> places =
        server->World->Run([] { return ArenaLayout::Current()->Content.ScorePoints; });
    ASSERT_FALSE(places.empty());
    for (ScenePeer* peer : {server, client}) {
        EXPECT_EQ(peer->World->Run([] { return Engine::Object::FindObjectsOfType<ScorePoint>().size(); }),
                  places.size())
            << peer->Name;
    }
    server->World->Run([&] {
        auto* mode = dynamic_cast<GameModeTeam*>(GameSession::Instance()->GetGameMode());
        ASSERT_NE(mode, nullptr);
        EXPECT_EQ(mode->_scorePoints.size(), places.size()) << "the team mode counts the arena's points";
    });
    const auto follow = [&](float margin) { FollowU1(margin); };
    const auto model = [&] { return PointModel(); };
    const std::uint32_t team = server->World->Run([] { return Team::ByPlayer(Avatar("u1")->AsNetId()); });
    // Only a point with someone inside drains.
    for (const auto& [margin, inside] : {std::pair{-0.5F, false}, {1.0F, true}}) {
        SCOPED_TRACE(margin);
        const float before = model()._captureTime;
        for (int frame = 0; frame < 3; ++frame) {
            follow(margin);
            Step(1);
        }
        EXPECT_EQ(model()._players.size(), inside ? 1U : 0U);
        EXPECT_EQ(model()._captureTime < before, inside);
    }
    // The client's copy follows the drained progress (from 1 to just below), the variable as well as the ring.
    for (int frame = 0; frame < 3; ++frame) {
        follow(-0.5F);
        Step(1);
    }
    const auto [pointId, drained] = server->World->Run([] {
        const ScorePoint* point = Engine::Object::FindObjectsOfType<ScorePoint>().front();
        return std::pair{point->netId(), point->Progress.Get()};
    });
    ASSERT_LT(drained, 1.0F);
    client->World->Run([&] {
        const auto points = Engine::Object::FindObjectsOfType<ScorePoint>();
        const auto copy = std::find_if(points.begin(), points.end(),
                                       [&](const ScorePoint* each) { return each->netId() == pointId; });
        ASSERT_NE(copy, points.end());
        EXPECT_EQ((*copy)->Progress.Get(), drained);
        EXPECT_EQ((*copy)->ProgressView, drained);
    });
    // Drained to below 0, the point changes hands at 0.
    ASSERT_TRUE(HoldFirstPointUntilItChangesHands(120));
    EXPECT_EQ(model().CurrentTeam, static_cast<std::int32_t>(team));
    EXPECT_EQ(model()._captureTime, 0.0F);
    // Then fills for 10 s and awards one rune.
    const std::vector<std::string> runes(ScorePoint::RuneModifiers.begin(), ScorePoint::RuneModifiers.end());
    const auto runesOf = [&] {
        return server->World->Run([&] {
            int count = 0;
            for (const std::string& id : Avatar("u1")->ModifiersBehaviour->ActiveModifierIds()) {
                count += std::count(runes.begin(), runes.end(), id) > 0 ? 1 : 0;
            }
            return count;
        });
    };
    EXPECT_EQ(runesOf(), 0);
    int frames = 0;
    ASSERT_TRUE(StepUntil(
        [&] {
            follow(1.0F);
            ++frames;
            return model().Progress() >= 1.0F;
        },
        200));
    EXPECT_GE(frames * Frame(), 10.0 - Frame()) << "the capture takes the capture duration";
    EXPECT_EQ(runesOf(), 1) << "the capturing player has one of the three runes";
    for (int frame = 0; frame < 5; ++frame) {
        follow(1.0F);
        Step(1);
    }
    EXPECT_EQ(model()._captureTime, model()._captureDuration) << "a full point stays full";
    EXPECT_EQ(runesOf(), 1) << "staying inside awards nothing more";
    // The client has the holder and the progress, and shows the ring in its own side's colour, filled.
    Step(70);
    client->World->Run([&] {
        const ScorePoint* point = nullptr;
        for (const ScorePoint* each : Engine::Object::FindObjectsOfType<ScorePoint>()) {
            if (each->TeamId.Get() != -1) {
                point = each;
            }
        }
        ASSERT_NE(point, nullptr) << "the held point reached the client";
        EXPECT_EQ(point->TeamId.Get(), static_cast<std::int32_t>(team));
        EXPECT_FLOAT_EQ(point->ProgressView, 1.0F);
        ASSERT_NE(point->_radiusFillImage.Get(), nullptr);
        EXPECT_FLOAT_EQ(point->_radiusFillImage->fillAmount(), 1.0F);
        EXPECT_EQ(point->_radiusFillImage->color(), point->_allyColor);
        EXPECT_NE(point->_allyColor, point->_enemyColor);
    });
    // A watcher sees every ring white, the held one too.
    watcher->World->Run([&] {
        int held = 0;
        for (const ScorePoint* point : Engine::Object::FindObjectsOfType<ScorePoint>()) {
            held += point->TeamId.Get() == static_cast<std::int32_t>(team) ? 1 : 0;
            EXPECT_EQ(point->_radiusFillImage->color(), Engine::Color::white) << point->TeamId.Get();
        }
        EXPECT_EQ(held, 1);
    });
    // A point the other side holds shows the client that side's colour.
    const std::uint32_t other = server->World->Run([&] {
        for (const Engine::Ref<Team>& each : Team::Teams()) {
            if (each && each->AsNetId() != team) {
                return each->AsNetId();
            }
        }
        return 0U;
    });
    ASSERT_NE(other, 0U);
    const std::uint32_t otherPoint = server->World->Run([&] {
        for (ScorePoint* point : Engine::Object::FindObjectsOfType<ScorePoint>()) {
            if (point->Model.CurrentTeam == -1) {
                point->Model.CurrentTeam = static_cast<std::int32_t>(other);
                return point->netId();
            }
        }
        return 0U;
    });
    ASSERT_NE(otherPoint, 0U);
    Step(3);
    client->World->Run([&] {
        const auto points = Engine::Object::FindObjectsOfType<ScorePoint>();
        const auto copy = std::find_if(points.begin(), points.end(),
                                       [&](const ScorePoint* each) { return each->netId() == otherPoint; });
        ASSERT_NE(copy, points.end());
        EXPECT_EQ((*copy)->TeamId.Get(), static_cast<std::int32_t>(other));
        EXPECT_EQ((*copy)->_radiusFillImage->color(), (*copy)->_enemyColor);
    });
}

// The local player sees through the foliage of the bush it stands in, and the foliage turns solid again once it
// leaves; other bushes stay solid.
TEST_F(ArenaObjectsSceneTest, TheLocalPlayersBushTurnsSeeThroughWhileItStandsInside) {
    Play("FFA", "hex_castle_ready", 9631, 1);
    const std::vector<ArenaBox> bushes = client->World->Run([] { return ArenaLayout::Current()->Content.Bushes; });
    ASSERT_GE(bushes.size(), 2U);
    using Place = std::pair<float, float>;
    const auto alphas = [&] {
        return client->World->Run([] {
            std::map<Place, float> byPlace;
            for (const Bushes* bush : Engine::Object::FindObjectsOfType<Bushes>()) {
                const auto* foliage = bush->transform().Find("Foliage")->GetComponent<Engine::Renderer>();
                const Engine::Vector3 at = bush->transform().position();
                byPlace[{at.x, at.z}] = foliage->sharedMaterial()->GetColor(MatchScene::BushColorProperty).a;
            }
            return byPlace;
        });
    };
    const auto standAt = [&](const Engine::Vector3& at) {
        for (int frame = 0; frame < 4; ++frame) {
            client->World->Run([&] { Player::My()->transform().setPosition(at); });
            server->World->Run([&] { Avatar("u1")->transform().setPosition(at); });
            Step(1);
        }
    };
    const Place inside{bushes.front().Center.x, bushes.front().Center.z};
    ASSERT_EQ(alphas().size(), bushes.size());
    for (const auto& [place, alpha] : alphas()) {
        EXPECT_EQ(alpha, 1.0F) << place.first << ", " << place.second;
    }
    standAt({inside.first, 0, inside.second});
    for (const auto& [place, alpha] : alphas()) {
        EXPECT_EQ(alpha, place == inside ? MatchScene::BushSeeThroughAlpha : 1.0F) << place.first << ", " << place.second;
    }
    standAt({0, 0, 0});
    for (const auto& [place, alpha] : alphas()) {
        EXPECT_EQ(alpha, 1.0F) << place.first << ", " << place.second;
    }
}

// A point that two sides stand in stays as it is; a playing client shows a point nobody holds white, and its ring
// fills by the fill step a frame: from empty to full in 67 frames, not yet in 66.
TEST_F(ArenaObjectsSceneTest, TwoSidesInsideACapturePointFreezeItAndTheClientsRingFillsByItsStep) {
    Play("TEAM", "hex_castle_3x3_ready", 9632, 3);
    // u1 and an avatar of the other side, side by side, inside the first point.
    const auto standTogether = [&] {
        server->World->Run([&] {
            Player* me = Avatar("u1");
            Player* enemy = nullptr;
            for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
                if (!Team::Same(player->AsNetId(), me->AsNetId())) {
                    enemy = player;
                }
            }
            ASSERT_NE(enemy, nullptr);
            ScorePoint* point = Engine::Object::FindObjectsOfType<ScorePoint>().front();
            const Engine::Vector3 at = me->transform().position();
            enemy->transform().setPosition(at + Engine::Vector3{0.5F, 0, 0});
            point->Model.Position = at;
            point->Model.Radius = 3.0F;
        });
    };
    standTogether();
    Step(1);
    const float before = PointModel()._captureTime;
    for (int frame = 0; frame < 10; ++frame) {
        standTogether();
        Step(1);
    }
    EXPECT_GE(PointModel()._players.size(), 2U);
    EXPECT_EQ(PointModel()._captureTime, before) << "contested";
    // Nobody inside from here on: the point keeps its progress.
    server->World->Run([] { Engine::Object::FindObjectsOfType<ScorePoint>().front()->Model.Radius = 0; });
    EXPECT_EQ(PointModel().CurrentTeam, -1);

    client->World->Run([] {
        for (const ScorePoint* point : Engine::Object::FindObjectsOfType<ScorePoint>()) {
            EXPECT_EQ(point->TeamId.Get(), -1);
            EXPECT_EQ(point->_radiusFillImage->color(), Engine::Color::white);
            EXPECT_FLOAT_EQ(point->ProgressView, 1.0F) << "the neutral point starts full";
        }
    });
    // The client's ring emptied, then followed up to the full progress.
    const auto fill = [&] {
        return client->World->Run(
            [] { return Engine::Object::FindObjectsOfType<ScorePoint>().front()->_radiusFillImage->fillAmount(); });
    };
    client->World->Run(
        [] { Engine::Object::FindObjectsOfType<ScorePoint>().front()->_radiusFillImage->setFillAmount(0); });
    Step(66);
    EXPECT_NEAR(fill(), 66 * ScorePoint::FillStep, 1e-4F);
    EXPECT_LT(fill(), 1.0F);
    Step(1);
    EXPECT_FLOAT_EQ(fill(), 1.0F);
    Step(1);
    EXPECT_FLOAT_EQ(fill(), 1.0F);
}

// A client that joins while a point is partly drained takes its progress from the full state without the change
// hook, so its ring keeps showing the default full progress until the progress next changes, and then follows it.
TEST_F(ArenaObjectsSceneTest, ALateClientsRingShowsTheDefaultUntilThePointsProgressNextChanges) {
    Play("TEAM", "hex_castle_3x3_ready", 9634, 1);
    // u1 drains the first point for that many frames, then nobody is inside and the point keeps its progress.
    const auto drain = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            FollowU1(1.0F);
            Step(1);
        }
        server->World->Run([] { Engine::Object::FindObjectsOfType<ScorePoint>().front()->Model.Radius = 0; });
        Step(3);
        return PointModel().Progress();
    };
    const float held = drain(20);
    ASSERT_GT(held, 0.0F);
    ASSERT_LT(held, 1.0F);
    ScenePeer& late = Client("u2", 9634);
    ASSERT_TRUE(late.Started);
    const auto drained = [&] {
        return late.World->Run([]() -> std::pair<float, float> {
            for (const ScorePoint* point : Engine::Object::FindObjectsOfType<ScorePoint>()) {
                if (point->Progress.Get() < 1.0F) {
                    return {point->Progress.Get(), point->ProgressView};
                }
            }
            return {-1.0F, -1.0F};
        });
    };
    ASSERT_TRUE(StepUntil([&] { return drained().first >= 0.0F; }, 600)) << "the late client has the point";
    Step(2);
    EXPECT_FLOAT_EQ(drained().first, held) << "the full state's progress";
    EXPECT_FLOAT_EQ(drained().second, 1.0F) << "the ring's progress at its default";
    // u1 drains it further: the change goes to the hook, which sets the ring's progress only.
    const float now = drain(5);
    EXPECT_LT(now, held);
    EXPECT_FLOAT_EQ(drained().second, now);
}

// The capture points' rules run whatever the mode: in a free-for-all too, the player standing alone inside a point
// neutralises it and takes it for its own side, and the client sees the holder.
TEST_F(ArenaObjectsSceneTest, AFreeForAllsCapturePointIsScoredByTheServerToo) {
    Play("FFA", "hex_castle_ready", 9629, 1);
    const std::uint32_t team = server->World->Run([] { return Team::ByPlayer(Avatar("u1")->AsNetId()); });
    ASSERT_TRUE(HoldFirstPointUntilItChangesHands(400));
    EXPECT_EQ(PointModel().CurrentTeam, static_cast<std::int32_t>(team));
    ASSERT_TRUE(StepUntil(
        [&] {
            FollowU1(1.0F);
            return client->World->Run([] {
                const std::vector<ScorePoint*> points = Engine::Object::FindObjectsOfType<ScorePoint>();
                return std::any_of(points.begin(), points.end(),
                                   [](const ScorePoint* point) { return point->TeamId.Get() != -1; });
            });
        },
        100));
}

// The floor's hexagon rings: every peer has the tiles of each ring; when the first ring falls, the server drops
// its tiles on every peer, 20 units down at the fall's end, and leaves the inner rings in place; the client hears the
// fall once, and a client joining later finds the ring down. The water on the zone clears as the zone rises.
TEST_F(ArenaObjectsSceneTest, AFallingRingDropsItsHexagonTilesForEveryPeerAndTheWaterClearsAsTheZoneRises) {
    Play("FFA", "hex_castle_ready", 9621, 1);
    const std::vector<ArenaHexRing> rings = server->World->Run([] { return ArenaLayout::Current()->Content.HexRings; });
    ASSERT_GE(rings.size(), 2U);
    // Each peer's tiles, by ring (the place of their holder among the rings) and fall progress.
    struct Tile {
        float Progress;
        float Drop;
    };
    const auto tiles = [&](ScenePeer& peer) {
        return peer.World->Run([&] {
            std::map<int, std::vector<Tile>> byRing;
            const std::vector<TurnOffOnGroundFall*> holders = Engine::Object::FindObjectsOfType<TurnOffOnGroundFall>();
            for (const View::HexView* hex : Engine::Object::FindObjectsOfType<View::HexView>()) {
                const Engine::Vector3 at = hex->_startPosition;
                const float radius = std::sqrt(at.x * at.x + at.z * at.z);
                int ring = -1;
                for (std::size_t i = 0; i < rings.size(); ++i) {
                    if (std::abs(rings[i].Radius - radius) < 0.01F) {
                        ring = static_cast<int>(i);
                    }
                }
                byRing[ring].push_back({hex->FallingProgress.Get(), at.y - hex->transform().position().y});
            }
            EXPECT_EQ(holders.size(), rings.size());
            return byRing;
        });
    };
    for (ScenePeer* peer : {server, client}) {
        SCOPED_TRACE(peer->Name);
        const auto byRing = tiles(*peer);
        for (std::size_t i = 0; i < rings.size(); ++i) {
            ASSERT_TRUE(byRing.contains(static_cast<int>(i)));
            EXPECT_EQ(byRing.at(static_cast<int>(i)).size(), static_cast<std::size_t>(rings[i].Tiles));
        }
    }
    const auto waterAlpha = [&] {
        return client->World->Run([] {
            const std::vector<WaterDepth*> water = Engine::Object::FindObjectsOfType<WaterDepth>();
            return water.size() == 1U && water.front()->material ? water.front()->material->GetColor("_Color").a
                                                                 : -1.0F;
        });
    };
    const float clearAtStart = waterAlpha();
    EXPECT_EQ(server->World->Run([] { return Engine::Object::FindObjectsOfType<WaterDepth>().size(); }), 0U)
        << "a dedicated server draws no water";
    FallFirstRing();
    // The client hears the ring's tiles, which start to fall in one frame, fall once.
    int falling = 0;
    for (int frame = 0; frame < 8; ++frame) {
        Step(1);
        falling = std::max(falling, client->World->Run([] {
            return Engine::AudioSystem::PlayingCount("event:/AMBIENT/hexagon/hex_fall");
        }));
    }
    EXPECT_EQ(falling, 1);
    // Halfway through the fall the tiles are on their way; past its end, down.
    for (ScenePeer* peer : {server, client}) {
        SCOPED_TRACE(peer->Name);
        const auto byRing = tiles(*peer);
        for (const Tile& tile : byRing.at(0)) {
            EXPECT_GT(tile.Progress, 0.0F);
            EXPECT_LT(tile.Progress, 1.0F);
            EXPECT_NEAR(tile.Drop, 20.0F * tile.Progress, 0.01F) << "the offset scales with the progress";
        }
    }
    Step(20);
    for (ScenePeer* peer : {server, client}) {
        SCOPED_TRACE(peer->Name);
        const auto byRing = tiles(*peer);
        for (const Tile& tile : byRing.at(0)) {
            EXPECT_FLOAT_EQ(tile.Progress, 1.0F);
            EXPECT_NEAR(tile.Drop, 20.0F, 0.01F);
        }
        for (std::size_t i = 1; i < rings.size(); ++i) {
            for (const Tile& tile : byRing.at(static_cast<int>(i))) {
                EXPECT_EQ(tile.Progress, 0.0F) << "ring " << i << " stays";
            }
        }
    }
    // The zone rises over its change time; the water over it clears towards its high alpha.
    Step(100);
    const float later = waterAlpha();
    EXPECT_GE(later, 0.0F) << "the client's zone carries its water";
    EXPECT_LT(later, clearAtStart < 0 ? 0.8F : std::max(clearAtStart, 0.8F) - 0.01F);
    // A client that joins after the fall takes the fallen ring down from the full state, the others standing.
    ScenePeer& late = Client("u2", 9621);
    ASSERT_TRUE(late.Started);
    std::size_t all = 0;
    for (const ArenaHexRing& ring : rings) {
        all += static_cast<std::size_t>(ring.Tiles);
    }
    ASSERT_TRUE(StepUntil(
        [&] { return late.World->Run([] { return Engine::Object::FindObjectsOfType<View::HexView>().size(); }) == all; },
        600));
    Step(2);
    const auto byRing = tiles(late);
    for (const Tile& tile : byRing.at(0)) {
        EXPECT_FLOAT_EQ(tile.Progress, 1.0F);
        EXPECT_NEAR(tile.Drop, 20.0F, 0.01F);
    }
    for (const Tile& tile : byRing.at(1)) {
        EXPECT_EQ(tile.Progress, 0.0F);
    }
}

// Each shipped arena's hexagon rings against its zone's safe circles in every mode: ring k stands inside the safe
// circle until its fall and at or beyond the circle that fall leaves, so no tile sinks under a player still safe.
TEST(ShippedArenaTest, EveryModesFallingRingLiesOutsideTheSafeCircleItsFallLeaves) {
    // The scene match's resources: the build's own.
    const SceneMatchTest::SceneMatch match;
    for (const char* arena : {"Arenas/Castle", "Arenas/DragonPeak"}) {
        SCOPED_TRACE(arena);
        Engine::Testing::WorldHarness harness;
        Engine::Testing::Peer& peer = harness.StartServer();
        peer.Run([&] {
            NetworkPeers::Use(peer.Server(), peer.Client());
            const LevelConfigurator* level = ArenaLoader::Load(arena);
            ASSERT_NE(level, nullptr);
            Engine::GameObject* spawned = Engine::Object::Instantiate(ArenaZone::Template);
            const LavaChecker* zone = spawned ? spawned->GetComponent<LavaChecker>() : nullptr;
            ASSERT_NE(zone, nullptr);
            const std::vector<ArenaHexRing>& rings = level->GetComponent<ArenaLayout>()->Content.HexRings;
            ASSERT_FALSE(rings.empty());
            for (const auto& [mode, configuration] :
                 {std::pair{"FFA", &level->FFA}, {"Team", &level->Team}, {"Duel", &level->Duel}}) {
                SCOPED_TRACE(mode);
                ASSERT_NE(configuration->RingHexSystemData, nullptr);
                const std::vector<float>& stages = configuration->RingHexSystemData->StageProgress.value();
                ASSERT_GT(stages.size(), rings.size()) << "every ring falls";
                for (std::size_t k = 0; k < rings.size(); ++k) {
                    SCOPED_TRACE(k);
                    EXPECT_LT(rings[k].Radius, zone->_heightToRadius.Evaluate(stages[k])) << "safe before its fall";
                    EXPECT_GE(rings[k].Radius, zone->_heightToRadius.Evaluate(stages[k + 1]))
                        << "in the zone once it falls";
                }
            }
        });
    }
}

// The health packs' views on the client: each pack's bottle bounces once the packs appear and its sounds wait for the
// local player in their zone; a dedicated server builds no pack views.
TEST_F(ArenaObjectsSceneTest, TheClientsHealthPacksShowTheirBottlesOnceThePacksAppear) {
    Play("FFA", "hex_castle_ready", 9622, 1);
    const std::size_t packs = server->World->Run([] { return ArenaLayout::Current()->Content.HealthPacks.size(); });
    ASSERT_GT(packs, 0U);
    EXPECT_EQ(server->World->Run([] { return Engine::Object::FindObjectsOfType<HealthPackView>().size(); }), 0U);
    EXPECT_EQ(server->World->Run([] { return Engine::Object::FindObjectsOfType<HealthPackSound>().size(); }), 0U);
    const auto bouncing = [&] {
        return client->World->Run([] {
            std::size_t count = 0;
            for (const HealthPackView* view : Engine::Object::FindObjectsOfType<HealthPackView>()) {
                count += view->IsBouncing() ? 1 : 0;
            }
            return count;
        });
    };
    EXPECT_EQ(client->World->Run([] { return Engine::Object::FindObjectsOfType<HealthPackSound>().size(); }), packs);
    EXPECT_EQ(bouncing(), 0U) << "no pack before the first countdown ends";
    // The first packs come the record's initial delay into the fight.
    ASSERT_TRUE(StepUntil([&] { return bouncing() == packs; }, 400)) << "every pack's bottle bounces once it appears";
    client->World->Run([] {
        for (const HealthPackSound* sound : Engine::Object::FindObjectsOfType<HealthPackSound>()) {
            EXPECT_TRUE(sound->IsMuted()) << "the local player stands away from every pack";
        }
    });
}

// Each built pack's view fills with the countdown by its own clock, never more than 0.4 s off the synced count and
// never past full, announces the coming spawn on the first synced count 3.2 s or less before the spawn time, once,
// and is full once its pack has appeared; at tenth-second frames, and at quarter-second ones whose sums land on the
// spawn time exactly.
struct PackCountdownSceneTest : ArenaObjectsSceneTest, ::testing::WithParamInterface<double> {};

TEST_P(PackCountdownSceneTest, TheClientsBuiltPacksFillWithTheCountdownAndAnnounceTheSpawnThreePointTwoSecondsAhead) {
    SetFrame(GetParam());
    Play("FFA", "hex_castle_ready", GetParam() == 0.25 ? 9641 : 9628, 1);
    const auto frameSeconds = static_cast<float>(GetParam());
    constexpr float Lead = 3.2F;
    constexpr float Slack = 0.4F;
    // The count each view saw as it announced.
    std::vector<float> announced;
    const std::size_t packs = client->World->Run([&] {
        const auto views = Engine::Object::FindObjectsOfType<HealthPackView>();
        for (HealthPackView* view : views) {
            view->_onSpawnInitiate.Subscribe([&announced] {
                announced.push_back(HealthPackManager::Instance()->CurrentSpawnTime());
            });
        }
        return views.size();
    });
    ASSERT_GT(packs, 0U);
    const auto count = [&] {
        return client->World->Run([] {
            const HealthPackManager* manager = HealthPackManager::Instance();
            return std::pair{manager->CurrentSpawnTime(), manager->SpawnTime()};
        });
    };
    const auto fills = [&] {
        return client->World->Run([] {
            std::vector<float> all;
            for (const HealthPackView* view : Engine::Object::FindObjectsOfType<HealthPackView>()) {
                all.push_back(view->_fillImage->fillAmount());
                EXPECT_FLOAT_EQ(view->_edgefillImage->fillAmount(), all.back());
            }
            return all;
        });
    };
    // The count restarts as the fight begins.
    ASSERT_TRUE(StepUntil([&] { return count().first > 1.0F; }, 100));
    auto [before, spawnTime] = count();
    ASSERT_GT(spawnTime, Lead + 1.0F);
    ASSERT_LT(before, spawnTime - Lead - 0.5F) << "the test starts well ahead of the announce";
    std::vector<float> filled = fills();
    for (int frame = 0; frame < 400 && announced.empty(); ++frame) {
        Step(1);
        const auto [now, total] = count();
        if (announced.empty()) {
            EXPECT_LT(now, total - Lead) << "no announce while the count is more than the lead away";
        } else {
            EXPECT_LT(before, total - Lead) << "not announced a frame late";
        }
        const std::vector<float> fill = fills();
        ASSERT_EQ(fill.size(), packs);
        for (std::size_t pack = 0; pack < packs; ++pack) {
            EXPECT_GT(fill[pack], filled[pack]) << "the fill rises every frame, between the count's syncs too";
            EXPECT_LT(fill[pack], 1.0F) << "not full before the spawn";
            EXPECT_LE(std::abs(fill[pack] * total - now), Slack + 1e-3F) << "at most 0.4 s off the count";
        }
        filled = fill;
        before = now;
    }
    ASSERT_EQ(announced.size(), packs) << "every view announces, each once";
    for (const float at : announced) {
        EXPECT_GE(at, spawnTime - Lead);
    }
    for (int step = 0; step < 50; ++step) {
        Step(1);
    }
    EXPECT_EQ(announced.size(), packs) << "once a countdown";
    // A client's pack never turns its trigger on, so the countdown's last frames after the spawn may leave the fill
    // the count's slack short of full.
    for (const float fill : fills()) {
        EXPECT_GE(fill, 1.0F - (Slack + frameSeconds) / spawnTime) << "full or nearly while the pack is out";
        EXPECT_LE(fill, 1.0F) << "and never past full";
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, PackCountdownSceneTest, ::testing::Values(0.1, 0.25));

// The shipped arena's rim is lava: a loose crate carried over it sinks and goes, on each peer by itself, while a
// crate left on the floor keeps watching the ground.
TEST_F(ArenaObjectsSceneTest, ALooseCrateOverTheArenasLavaSinksAndGoesWhileOneOnTheFloorStays) {
    Play("FFA", "hex_castle_ready", 9630, 1);
    const auto crates = [] {
        std::vector<Prop*> found = Engine::Object::FindObjectsOfType<Prop>(true);
        std::sort(found.begin(), found.end(),
                  [](const Prop* a, const Prop* b) { return a->transform().position().x < b->transform().position().x; });
        return found;
    };
    for (ScenePeer* peer : {server, client}) {
        peer->World->Run([&] {
            const std::vector<Prop*> props = crates();
            ASSERT_GE(props.size(), 2U);
            props.front()->transform().setPosition({0, 0.4F, 29.0F});
        });
    }
    Step(3);
    const float start = client->World->Run([&] { return crates().front()->transform().position().y; });
    for (ScenePeer* peer : {server, client}) {
        SCOPED_TRACE(peer->Name);
        peer->World->Run([&] {
            const std::vector<Prop*> props = crates();
            EXPECT_FALSE(props.front()->lavaRayCast) << "the lava under it was found";
            EXPECT_TRUE(props.back()->lavaRayCast) << "the floor is no lava";
        });
    }
    Step(static_cast<int>(2.5 / Frame()));
    client->World->Run([&] {
        const Prop* sinking = crates().front();
        EXPECT_TRUE(sinking->gameObject().activeSelf());
        EXPECT_LT(sinking->transform().position().y, start - 0.15F);
    });
    Step(static_cast<int>(3.0 / Frame()));
    for (ScenePeer* peer : {server, client}) {
        SCOPED_TRACE(peer->Name);
        peer->World->Run([&] {
            const std::vector<Prop*> props = crates();
            EXPECT_FALSE(props.front()->gameObject().activeSelf()) << "gone after sinking";
            EXPECT_TRUE(props.back()->gameObject().activeSelf());
            EXPECT_TRUE(props.back()->lavaRayCast);
        });
    }
}

// A crate passes through the human avatars its peer does not drive, from the fight's start: on the server u1's, but
// not that of a player who joins later; switching the crate off and on repeats the exclusion.
TEST_F(ArenaObjectsSceneTest, ACratesExclusionOfRemoteAvatarsLeavesOutALateJoinerAndRepeatsAtEachSwitchOn) {
    Play("FFA", "hex_castle_ready", 9633, 1);
    ScenePeer& late = Client("u2", 9633);
    ASSERT_TRUE(late.Started);
    for (ScenePeer* peer : {server, client}) {
        ASSERT_TRUE(StepUntil([&] { return peer->World->Run([] { return Avatar("u2") != nullptr; }); }, 600));
    }
    Step(2);
    // Whether the peer's first crate ignores the avatar of that user.
    const auto ignores = [](ScenePeer& peer, const char* user) {
        return peer.World->Run([user] {
            const Prop* crate = Engine::Object::FindObjectsOfType<Prop>().front();
            return Engine::PhysicsWorld::Current()->GetIgnoreCollision(
                *Avatar(user)->GetComponent<Engine::SphereCollider>(), *crate->GetComponent<Engine::Collider>());
        });
    };
    EXPECT_TRUE(ignores(*server, "u1")) << "driven by its client";
    EXPECT_FALSE(ignores(*client, "u1")) << "the client's own avatar";
    for (ScenePeer* peer : {server, client}) {
        EXPECT_FALSE(ignores(*peer, "u2")) << peer->Name << ": joined after the fight began";
    }
    server->World->Run([] {
        Engine::GameObject& crate = Engine::Object::FindObjectsOfType<Prop>().front()->gameObject();
        Engine::Physics::IgnoreCollision(*Avatar("u1")->GetComponent<Engine::SphereCollider>(),
                                         *crate.GetComponent<Engine::Collider>(), false);
        crate.SetActive(false);
        crate.SetActive(true);
    });
    Step(2);
    EXPECT_TRUE(ignores(*server, "u1")) << "excluded again at the switch-on";
}

// The destructible props: their health is their record's on every peer, and a prop the server destroys plays its
// destruction on the client too.
TEST_F(ArenaObjectsSceneTest, ADestructiblePropTakesItsRecordsHealthAndItsDestructionPlaysOnTheClient) {
    Play("FFA", "hex_castle_ready", 9623, 1);
    const std::int32_t health = server->World->Run([] {
        const auto record = Engine::Resources::Load<DataContainers::PropsServerData>(
            ArenaLayout::Current()->Content.DestructiblePropData);
        return record ? record->FullHealth : 0;
    });
    ASSERT_GT(health, 1);
    const auto props = [](ScenePeer& peer) {
        return peer.World->Run([] { return Engine::Object::FindObjectsOfType<PropsAnimationNetwork>(); });
    };
    for (ScenePeer* peer : {server, client}) {
        SCOPED_TRACE(peer->Name);
        peer->World->Run([&] {
            const auto all = Engine::Object::FindObjectsOfType<PropsAnimationNetwork>();
            ASSERT_EQ(all.size(), 2U);
            for (const PropsAnimationNetwork* prop : all) {
                EXPECT_EQ(prop->_damageAgent->FullHealth.Get(), health);
                EXPECT_EQ(prop->_damageAgent->RemainHealth.Get(), health);
                EXPECT_TRUE(prop->_collider->enabled());
            }
        });
    }
    server->World->Run([&] {
        PropsAnimationNetwork* prop = props(*server).front();
        prop->_damageAgent->ReceiveDamage(0, health, DamageReason::Weapon, "test", "", prop->transform().position(), {},
                                          {}, false);
    });
    Step(5);
    for (ScenePeer* peer : {server, client}) {
        SCOPED_TRACE(peer->Name);
        peer->World->Run([&] {
            int destroyed = 0;
            for (const PropsAnimationNetwork* prop : Engine::Object::FindObjectsOfType<PropsAnimationNetwork>()) {
                const bool down = !prop->_collider->enabled();
                destroyed += down ? 1 : 0;
                EXPECT_EQ(prop->_animator->GetCurrentAnimatorStateInfo(0).IsName("Destroyed"), down);
            }
            EXPECT_EQ(destroyed, 1);
        });
    }
}

// The items on the floor: on every peer from the start; the first avatar to touch one carries it, and it leaves
// every peer.
TEST_F(ArenaObjectsSceneTest, AnItemOnTheFloorIsTakenByTheFirstAvatarToTouchItAndLeavesEveryPeer) {
    Play("FFA", "hex_castle_ready", 9625, 1);
    const std::size_t items = server->World->Run([] { return ArenaLayout::Current()->Content.Pickables.size(); });
    ASSERT_GT(items, 0U);
    const auto count = [](ScenePeer& peer) {
        return peer.World->Run([] { return Engine::Object::FindObjectsOfType<PickableObjective>().size(); });
    };
    EXPECT_EQ(count(*server), items);
    EXPECT_EQ(count(*client), items);
    server->World->Run([] {
        Engine::Object::FindObjectsOfType<PickableObjective>().front()->transform().setPosition(
            Avatar("u1")->transform().position());
    });
    ASSERT_TRUE(StepUntil([&] { return count(*client) == items - 1; }, 20));
    EXPECT_EQ(count(*server), items - 1);
    EXPECT_EQ(
        server->World->Run([] { return Avatar("u1")->GetComponent<PickableObjectivesManager>()->PickablesCount(); }),
        1);
}

// The flock and the electric water run on the client; the dedicated server switches the flock off at its start.
TEST_F(ArenaObjectsSceneTest, TheFlockMovesAndTheWaterShocksOnTheClientWhileTheServerSwitchesTheFlockOff) {
    Play("FFA", "hex_castle_ready", 9624, 1);
    const std::vector<ArenaFlock> flocks = server->World->Run([] { return ArenaLayout::Current()->Content.Birds; });
    ASSERT_EQ(flocks.size(), 1U);
    server->World->Run([] {
        const auto birds = Engine::Object::FindObjectsOfType<Birds>(true);
        ASSERT_EQ(birds.size(), 1U);
        EXPECT_FALSE(birds.front()->gameObject().activeInHierarchy());
        EXPECT_NE(birds.front()->GetComponent<DisableObjectOnServerAtStartup>(), nullptr);
    });
    std::vector<float> spots;
    bool shocked = false;
    for (int frame = 0; frame < 200; ++frame) {
        Step(1);
        client->World->Run([&] {
            const auto birds = Engine::Object::FindObjectsOfType<Birds>();
            ASSERT_EQ(birds.size(), 1U);
            const Engine::Vector3 at = birds.front()->transform().position();
            EXPECT_FLOAT_EQ(at.x, flocks.front().Position.x);
            EXPECT_FLOAT_EQ(at.y, flocks.front().Position.y);
            EXPECT_LE(std::abs(at.z), flocks.front().Radius);
            if (spots.empty() || spots.back() != at.z) {
                spots.push_back(at.z);
            }
            for (const WaterElectric* water : Engine::Object::FindObjectsOfType<WaterElectric>()) {
                shocked = shocked || water->_animator->GetCurrentAnimatorStateInfo(0).IsName("Shock");
            }
        });
    }
    EXPECT_GE(spots.size(), 3U) << "20 s hold several moves of 3 to 5 s";
    EXPECT_TRUE(shocked) << "the water shocks within 20 s (4 to 9 s apart)";
}

// The electric water on the client: a shock starts its sparks, the water calms the frame its sparks have died out,
// and the next shock comes the arena's shock delay (4 to 9 s) after the calm.
TEST_F(ArenaObjectsSceneTest, TheElectricWaterCalmsAsItsSparksDieOutAndShocksAgainAfterTheArenasDelay) {
    Play("FFA", "hex_castle_ready", 9627, 1);
    const ArenaWater water = server->World->Run([] { return *ArenaLayout::Current()->Content.Water; });
    ASSERT_TRUE(water.Shocks);
    struct Sample {
        bool shock = false;
        bool sparks = false;
    };
    const auto sample = [&] {
        return client->World->Run([] {
            const auto waters = Engine::Object::FindObjectsOfType<WaterElectric>();
            EXPECT_EQ(waters.size(), 1U);
            const WaterElectric* electric = waters.front();
            return Sample{electric->_animator->GetCurrentAnimatorStateInfo(0).IsName("Shock"),
                          electric->_particle->isPlaying()};
        });
    };
    // When each shock began and the water calmed again, and when the sparks last played.
    std::vector<double> shocks;
    std::vector<double> calms;
    double sparksEnd = -1;
    Sample last = sample();
    for (int frame = 1; frame <= 600 && calms.size() < 2; ++frame) {
        Step(1);
        const double now = frame * Frame();
        const Sample at = sample();
        if (at.shock && !last.shock) {
            EXPECT_TRUE(at.sparks) << "a shock plays its sparks, at " << now;
            shocks.push_back(now);
        }
        if (!at.sparks && last.sparks) {
            sparksEnd = now;
        }
        if (!at.shock && last.shock) {
            EXPECT_FALSE(at.sparks) << "the water calms only once the sparks are over, at " << now;
            EXPECT_LE(now - sparksEnd, 2 * Frame() + 1e-6) << "and right after they end, at " << now;
            calms.push_back(now);
        }
        last = at;
    }
    ASSERT_EQ(calms.size(), 2U) << "a shock, calmed, and another, calmed";
    const auto next = std::find_if(shocks.begin(), shocks.end(), [&](double at) { return at > calms[0]; });
    ASSERT_NE(next, shocks.end());
    const double gap = *next - calms[0];
    EXPECT_GE(gap, water.MinShockDelay - 2 * Frame()) << "the next shock waits at least the shortest delay";
    EXPECT_LE(gap, water.MaxShockDelay + 2 * Frame()) << "and at most the longest";
}

// The training dummies' places are the server's: a client's copy stands where the server's does while parked, and
// goes to its place when the server shows it.
TEST_F(ArenaObjectsSceneTest, ATrainingDummysClientCopyStandsWhereTheServersDoesParkedAndShown) {
    Play("FFA", "hex_castle_ready", 9626, 1);
    const auto places = [](ScenePeer& peer) {
        return peer.World->Run([] {
            std::map<std::uint32_t, Engine::Vector3> at;
            for (const Maneken* dummy : Engine::Object::FindObjectsOfType<Maneken>()) {
                at[dummy->netId()] = dummy->transform().position();
            }
            return at;
        });
    };
    const auto apart = [&](std::uint32_t netId) {
        return Engine::Vector3::Distance(places(*server).at(netId), places(*client).at(netId));
    };
    Step(5);
    const std::map<std::uint32_t, Engine::Vector3> parked = places(*server);
    ASSERT_FALSE(parked.empty());
    ASSERT_EQ(places(*client).size(), parked.size());
    for (const auto& [netId, at] : parked) {
        EXPECT_LT(apart(netId), 0.01F) << "dummy " << netId << " parked at " << at.x << ", " << at.z;
    }
    const std::uint32_t shown = parked.begin()->first;
    server->World->Run([&] {
        for (Maneken* dummy : Engine::Object::FindObjectsOfType<Maneken>()) {
            if (dummy->netId() == shown) {
                dummy->Show();
            }
        }
    });
    ASSERT_TRUE(StepUntil([&] { return apart(shown) < 0.01F; }, 20)) << apart(shown);
    EXPECT_NEAR(places(*client).at(shown).x, parked.at(shown).x + Maneken::ParkingOffset, 0.01F);
}

} // namespace
} // namespace VT
