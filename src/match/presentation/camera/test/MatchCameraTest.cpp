// The match camera end to end: a dedicated server with a client and bots, each in its own world on the manual
// clock at a fixed frame rate, over the loopback; the client's camera is read by where it is and what it
// follows.
#include "match/presentation/camera/CameraOperator.h"

#include "testing/match/scene/SceneMatch.h"

#include "app/settings/GlobalSettings.h"
#include "data/profile/ProfileData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "match/arena/LevelConfigurator.h"
#include "match/presentation/camera/CameraShaker.h"
#include "match/presentation/camera/DeathCameraEffect.h"
#include "match/presentation/camera/MatchCamera.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT {
namespace {

using Engine::Vector3;
using SceneMatchTest::ScenePeer;

// Seconds per frame, so 20 frames make one second. The tests turn durations into step counts by
// dividing by it, and the cast to int drops any fraction.
constexpr double FrameTime = 0.05;

// Compares axis by axis, so a failure names the coordinate that is off.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3F) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The transform the camera is expected to follow: the model mover's when the player has one,
// otherwise the player's own.
Engine::Transform* ModelOf(Player* player) {
    return player->PlayerModelMover ? &player->PlayerModelMover->transform() : &player->transform();
}

// Holds one server and one client, each with its own world. Instance() and My() answer for the
// world they are called in, so every read of the client's camera goes through client->World->Run.
// A test calls Join first, then PlayUntilFollowing if it needs a running match.
struct MatchCameraTest : ::testing::Test, SceneMatchTest::SceneMatch {
    ScenePeer* server = nullptr;
    ScenePeer* client = nullptr;

    MatchCameraTest() : SceneMatch(FrameTime) {}

    // Brings up both peers, writes the client's profile and waits until the local player exists
    // there. Each test passes a different port. The tutorial state decides the opening: 0 gives
    // the first tutorial battle's placement, while the other tests use 5. It returns void because
    // the ASSERT macros cannot be used in a function that returns a value.
    void Join(int port, int tutorialBigState) {
        server = &Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", std::to_string(port)});
        client = &Client("u1", port);
        ASSERT_TRUE(server->Started && client->Started);
        client->World->Run([tutorialBigState] {
            DataContainers::ProfileData data;
            data.UserId = "u1";
            data.Nickname = "u1";
            data.Tutorial_Big_State = tutorialBigState;
            Profile::Instance()->CurrentProfile()->UpdateFrom(data);
        });
        ASSERT_TRUE(StepUntil([&] { return client->World->Run([] { return Player::My() != nullptr; }); }, 1200));
        Step(5);
    }

    // Runs the reader in the client's world and hands its result back by value, so it can be
    // compared outside that world. The operator must already exist there, since the instance is
    // dereferenced unchecked.
    template <class F> auto OnCamera(F&& read) {
        return client->World->Run([&] { return read(*CameraOperator::Instance()); });
    }

    // Once the match is under way and the fly-in has ended.
    void PlayUntilFollowing() {
        ASSERT_TRUE(StartWithBots(*server, 2));
        ASSERT_TRUE(StepUntil(
            [&] {
                // Both conditions are needed: the camera may be in Default before the match runs,
                // and the match may be in progress while the fly-in is still going.
                return StateOn(*client) == GameSessionState::InProgress &&
                       OnCamera([](CameraOperator& c) { return c.cameraBehavior() == CameraBehavior::Default; });
            },
            400));
        Step(2);
    }

    // Kills the local avatar on the server, so the client learns of the death over the network as
    // in a real match. It needs at least one other player, hence a call after the bots have
    // joined.
    void KillMe() {
        server->World->Run([] {
            Player* me = nullptr;
            Player* enemy = nullptr;
            // Everyone but u1 lands in enemy, so the last one found becomes the attacker.
            for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
                (player->UserId() == "u1" ? me : enemy) = player;
            }
            auto* agent = dynamic_cast<Gameplay::Model::DamageAgent*>(enemy->DamageAgent.Get());
            // Cleared before the attack so that the avatar can take the damage.
            dynamic_cast<Gameplay::Model::DamageAgent*>(me->DamageAgent.Get())->IsGodlike = false;
            agent->AttackOther(me->AsNetId(), 100000, "", DamageReason::Weapon, "test", {}, 1, {}, false, false);
        });
    }
};

// Checks the three stages in turn: the placement, a second of waiting without movement, and the
// follow once the match is running. The last block covers the projectile's retargeting.
TEST_F(MatchCameraTest, HoldsAtTheOverviewUntilTheMatchRunsThenFliesInAndFollowsTheAvatar) {
    Join(9470, 5);
    const Vector3 placed = client->World->Run([] {
        CameraOperator& camera = *CameraOperator::Instance();
        // The start placement at the overview point, or, for an avatar that is not frozen for its first
        // appearance, straight behind it.
        if (camera.cameraBehavior() == CameraBehavior::Start) {
            ExpectNear(camera._position(), LevelConfigurator::Instance()->LevelOffset + CameraOperator::OverviewOffset);
        } else {
            EXPECT_EQ(camera.cameraBehavior(), CameraBehavior::Default);
        }
        ExpectNear(camera.transform().position(), camera._position());
        // Only the listener moves before the match runs.
        ExpectNear(camera.audioListenerPosition(), camera._position() - camera.Offset + camera.FreeCameraOffset());
        EXPECT_EQ(Engine::Camera::main(), camera.GetComponent<Engine::Camera>());
        EXPECT_EQ(Gameplay::Abilities::AMatchCamera::Instance(), camera.GetComponent<MatchCameraTarget>());
        return camera._position();
    });
    // Twenty frames are one second; the camera's position has to come out unchanged.
    Step(20);
    ExpectNear(OnCamera([](CameraOperator& c) { return c._position(); }), placed);

    PlayUntilFollowing();
    client->World->Run([] {
        CameraOperator& camera = *CameraOperator::Instance();
        Player* me = Player::My();
        EXPECT_EQ(camera.TargetTransform(), ModelOf(me));
        // The avatar's position is clamped to the level before the offset is added, so near the
        // border the camera does not centre on the avatar. The half-unit margin leaves room for
        // the glide's lag and for StillOffset, which this goal omits.
        const Vector3 goal = LevelConfigurator::Instance()->Clamp(ModelOf(me)->position()) + camera.Offset;
        EXPECT_LT((camera._position() - goal).magnitude(), 0.5F);
    });
    // The global projectile's follow retargets the one camera.
    client->World->Run([] {
        Engine::GameObject& projectile = Engine::GameObject::Create("Projectile");
        Gameplay::Abilities::AMatchCamera::Instance()->Follow(&projectile.transform());
        EXPECT_EQ(CameraOperator::Instance()->TargetTransform(), &projectile.transform());
        // Hands the camera back to the avatar before the projectile is destroyed, so the operator
        // is not left with a destroyed target.
        Gameplay::Abilities::AMatchCamera::Instance()->Follow(ModelOf(Player::My()));
        Engine::Object::Destroy(&projectile);
    });
}

// Tutorial state 0 moves the start placement to another point and makes the spectator dummy the
// first target; after the fly-in the follow is the same as in an ordinary match.
TEST_F(MatchCameraTest, InTheFirstTutorialBattleThePlacementEndsAtTheTutorialPointAndTheFlyInTakesTheAvatar) {
    Join(9471, 0);
    // The level offset is subtracted because the tutorial point is given relative to the level.
    ExpectNear(OnCamera([](CameraOperator& c) { return c._position() - LevelConfigurator::Instance()->LevelOffset; }),
               CameraOperator::FirstTutorialOffset);
    // The fly-in starts on the spectator dummy, which lies on the arena's centre: the origin.
    client->World->Run([] {
        CameraOperator& camera = *CameraOperator::Instance();
        EXPECT_EQ(camera.cameraBehavior(), CameraBehavior::Start);
        ASSERT_EQ(camera.TargetTransform(), camera.SpectatorDummy());
        ExpectNear(camera.SpectatorDummy()->position(), Vector3::zero);
    });
    PlayUntilFollowing();
    client->World->Run([] {
        CameraOperator& camera = *CameraOperator::Instance();
        Player* me = Player::My();
        EXPECT_EQ(camera.TargetTransform(), ModelOf(me));
        const Vector3 goal = LevelConfigurator::Instance()->Clamp(ModelOf(me)->position()) + camera.Offset;
        EXPECT_LT((camera._position() - goal).magnitude(), 0.5F);
    });
}

// Lifts the camera a known distance above its rest point, steps one frame and measures how far it
// came back. The two cases sit on either side of the jump threshold, which itself belongs to the
// jump.
TEST_F(MatchCameraTest, GlidesBelowTheThresholdAndJumpsAtIt) {
    Join(9472, 5);
    PlayUntilFollowing();
    struct Case {
        float Distance;
        float Moved;
    };
    // With Lerp 0.2 and 1/20 s a glide covers 1/100 of the way.
    for (const Case& c : std::vector<Case>{{39.9F, 39.9F / 100}, {40.0F, 40.0F}}) {
        SCOPED_TRACE(c.Distance);
        // The goal with the avatar standing still: the camera's rest point.
        const Vector3 goal = OnCamera([](CameraOperator& camera) {
            const Vector3 at = LevelConfigurator::Instance()->Clamp(camera.TargetTransform()->position());
            return at + camera.Offset + camera.StillOffset;
        });
        // Only the height changes, so the distance to the goal is exactly c.Distance at the start
        // of the frame.
        client->World->Run([&] { CameraOperator::Instance()->SetPosition(goal + Vector3(0, c.Distance, 0)); });
        Step(1);
        const Vector3 now = OnCamera([](CameraOperator& camera) { return camera._position(); });
        // Distance covered is the starting distance less what remains. From 39.9 the glide leaves
        // 39.501, so 0.399 was covered; from 40 the camera lands on the goal, nothing remains and
        // all 40 count.
        EXPECT_NEAR(c.Distance - (now - goal).magnitude(), c.Moved, 0.01F);
    }
}

TEST_F(MatchCameraTest, OffsetsFromFreeLookRiseAndAim) {
    Join(9473, 5);
    PlayUntilFollowing();
    client->World->Run([] {
        CameraOperator& camera = *CameraOperator::Instance();
        camera.SetFreeCameraOffset({2.0F, -0.5F});
        // The input's second component ends up on z. An input of -0.5 gives -12.5, a factor of 25,
        // while 2 gives 25 and not 50, so the input is limited to 1 first.
        ExpectNear(camera.FreeCameraOffset(), {25.0F, 0.0F, -12.5F});
        const Vector3 mode = camera.Offset;
        camera.RiseCamera();
        camera.RiseCamera();
        // The two calls together add 60 in height and 30 backwards, and the single
        // SetNormalCameraHeight after them takes all of it back.
        ExpectNear(camera.Offset, mode + Vector3(0, 60, -30));
        camera.SetNormalCameraHeight();
        ExpectNear(camera.Offset, mode);
        camera.SetFreeCameraOffset({0.0F, 0.0F});
    });
}

// Follows the time line after a death: the camera stays put for about three seconds and then takes
// an enemy, while the overlay runs on its own clock and ends later.
TEST_F(MatchCameraTest, AfterTheAvatarsDeathTheCameraHoldsThenFollowsAnEnemyAndTheOverlayPlaysOnce) {
    Join(9474, 5);
    PlayUntilFollowing();
    KillMe();
    ASSERT_TRUE(StepUntil(
        [&] { return OnCamera([](CameraOperator& c) { return c.cameraBehavior() == CameraBehavior::Death; }); }, 40));
    // Taken as soon as the client's camera enters Death; the hold below is measured from here.
    const Vector3 held = OnCamera([](CameraOperator& c) { return c._position(); });
    client->World->Run([] {
        auto* overlay = Engine::Object::FindObjectOfType<DeathCameraEffect>(true);
        ASSERT_NE(overlay, nullptr);
        EXPECT_TRUE(overlay->gameObject().activeSelf());
    });
    // Still inside the hold after about 2.8 s; the further 0.4 s below carry it past the end, so
    // the switch is pinned between roughly 2.8 and 3.2 s.
    Step(static_cast<int>(2.8 / FrameTime));
    ExpectNear(OnCamera([](CameraOperator& c) { return c._position(); }), held);
    EXPECT_EQ(OnCamera([](CameraOperator& c) { return c.cameraBehavior(); }), CameraBehavior::Death);
    Step(static_cast<int>(0.4 / FrameTime));
    client->World->Run([] {
        CameraOperator& camera = *CameraOperator::Instance();
        EXPECT_EQ(camera.cameraBehavior(), CameraBehavior::Default);
        Player* enemy = nullptr;
        // Takes just the first living enemy in the session's order, which is the one the camera is
        // expected to choose.
        for (SessionAvatar* avatar : GameSession::Instance()->SessionPlayers().MyAliveEnemies()) {
            enemy = dynamic_cast<Player*>(avatar);
            break;
        }
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(camera.TargetTransform(), ModelOf(enemy));
    });
    // The overlay's 4.1 s: ended and switched off, its last frame showing the end of its curves.
    Step(static_cast<int>(1.5 / FrameTime));
    client->World->Run([] {
        // The argument true matters here: the overlay's object is switched off by now and a search
        // of active objects would miss it.
        auto* overlay = Engine::Object::FindObjectOfType<DeathCameraEffect>(true);
        EXPECT_FALSE(overlay->gameObject().activeSelf());
        EXPECT_FLOAT_EQ(overlay->OverlayMaterial()->GetFloat(DeathCameraEffect::OpacityProperty), 1.0F);
        const Engine::Color color = overlay->OverlayMaterial()->color();
        // The colour curve is left at its constant 1, so the blend yields the end colour: red is
        // about 0.404 instead of the start colour's 1.
        EXPECT_NEAR(color.r, 103.0F / 255.0F, 1e-4F);
    });
}

// Covers the choice of power, the roll and its end, the view test for explosions and the player's
// setting, in that order. Every part waits for the previous shake to finish, since a running one
// would hide the result.
TEST_F(MatchCameraTest, ShakesByTheStrongestRequestAndNotAtAllWithTheSettingOff) {
    Join(9475, 5);
    PlayUntilFollowing();
    // The data's damage table: [0, 100) 1, [100, 250) 2.5, [250, 500) 4, [500, ...) 6.
    struct Case {
        std::vector<float> Requests;
        float Power;
    };
    // The strongest request wins in either order: 150 then 0.5 stays at 2.5, and 0.5 then 600
    // rises to 6. A value of exactly 100 already belongs to the higher band, and two equal
    // requests do not add up.
    for (const Case& c : std::vector<Case>{{{0.5F}, 1.0F},
                                           {{150.0F, 0.5F}, 2.5F},
                                           {{0.5F, 600.0F}, 6.0F},
                                           {{100.0F}, 2.5F},
                                           {{250.0F, 250.0F}, 4.0F}}) {
        SCOPED_TRACE(c.Power);
        client->World->Run([&] {
            for (float damage : c.Requests) {
                CameraShaker::Instance()->Shake(damage);
            }
            EXPECT_TRUE(CameraShaker::Instance()->IsShaking());
            EXPECT_FLOAT_EQ(CameraShaker::Instance()->CurrentShakePower(), c.Power);
        });
        Step(1);
        // A roll about the view axis, by curve times power.
        const float roll = OnCamera([](CameraOperator& camera) { return camera.transform().eulerAngles().z; });
        EXPECT_GT(roll, 0.0F);
        // Longer than the 0.2 s a shake lasts, even if the cast drops a frame: five frames are
        // 0.25 s.
        Step(static_cast<int>(0.3 / FrameTime));
        client->World->Run([] {
            EXPECT_FALSE(CameraShaker::Instance()->IsShaking());
            EXPECT_NEAR(CameraShaker::Instance()->transform().eulerAngles().z, 0.0F, 1e-3F);
        });
    }
    // An explosion in view shakes by its visible power; one off the view's left edge does not.
    client->World->Run([] {
        const auto* camera = CameraShaker::Instance()->GetComponent<Engine::Camera>();
        // Viewport coordinates run from 0 to 1 across the view, so 0.5, 0.5 is its centre; the
        // third value is the distance from the camera.
        const Vector3 inside = camera->ViewportToWorldPoint({0.5F, 0.5F, 10.0F});
        const Vector3 outside = camera->ViewportToWorldPoint({-0.01F, 0.5F, 10.0F});
        // The point outside goes first, because after the visible one the shaker would be shaking
        // anyway.
        CameraShaker::Instance()->Shake(outside, "200016");
        EXPECT_FALSE(CameraShaker::Instance()->IsShaking());
        CameraShaker::Instance()->Shake(inside, "200016");
        EXPECT_FLOAT_EQ(CameraShaker::Instance()->CurrentShakePower(), 6.0F);
    });
    // Lets the visible explosion's shake run out, so that the check with the setting off starts
    // from rest.
    Step(static_cast<int>(0.3 / FrameTime));
    client->World->Run([] {
        GlobalSettings* settings = Engine::GameObject::Create("Settings").AddComponent<GlobalSettings>();
        settings->GameSettings().CameraShufl(false);
        // With the setting on, this request would shake at the table's highest power.
        CameraShaker::Instance()->Shake(600.0F);
        EXPECT_FALSE(CameraShaker::Instance()->IsShaking());
        settings->GameSettings().CameraShufl(true);
    });
}

} // namespace
} // namespace VT
