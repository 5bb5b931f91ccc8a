// The arena's sounds in the battle scene: a dedicated server with a client and a bot, each in its own world on
// the manual clock; read by what the client's audio recorder heard and by its ambient group's volume.
#include "match/presentation/audio/FootSteps.h"
#include "match/presentation/audio/GameplayMusic.h"

#include "testing/match/scene/SceneMatch.h"

#include "app/Telemetry.h"
#include "data/records/MapRecords.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/PlayerPrefs.h"
#include "match/arena/LevelConfigurator.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerPhysicsBehaviour.h"
#include "match/session/Spawner.h"
#include "match/spells/projectiles/IcePathProjectileModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace VT {
namespace {

using SceneMatchTest::ScenePeer;

// Seconds per stepped frame: 20 frames make one second, and the frame counts in the tests below
// are chosen from that.
constexpr double FrameTime = 0.05;
constexpr const char* Footstep = "event:/PLAYER/footsteps";
constexpr const char* Ambience = "event:/AMBIENT/castle";
constexpr float AmbientLevel = 0.8F;

// Must be called inside the client's World->Run, because Player::My() depends on the world being
// run.
FootSteps& MySteps() {
    return *Player::My()->PlayerModelMover->GetComponentInChildren<FootSteps>(true);
}

float AmbientVolume() {
    // The starting -1 is returned when the group is not registered, so a missing group cannot pass
    // for a silent one.
    Engine::Vca vca;
    float volume = -1.0F;
    if (Engine::AudioSystem::GetVca(GameplayMusic::AMBIENT_PATH, vca) == Engine::AudioResult::Ok) {
        vca.GetVolume(volume);
    }
    return volume;
}

// A sound map whose left half (u below 128) reads green 0.6 over red 0.9, whose right half reads red, and whose
// first column reads blue.
std::shared_ptr<Engine::Sprite> SoundMap() {
    // Column 0 is painted like the left half and column 1 blue, so a lookup that clamps one pixel
    // too far reads grass instead of water. In the left half red is stronger than green, which
    // shows that green wins by being tested first and not by being larger.
    auto texture = std::make_shared<Engine::Texture2D>(257, 257);
    for (int u = 0; u <= 256; ++u) {
        for (int v = 0; v <= 256; ++v) {
            texture->SetPixel(u, v,
                              u == 1    ? Engine::Color{0, 0, 1, 1}
                              : u < 128 ? Engine::Color{0.9F, 0.6F, 0, 1}
                                        : Engine::Color{0.9F, 0.2F, 0, 1});
        }
    }
    return Engine::Sprite::Create(texture, {0, 0, 257, 257});
}

// Measured on the ground plane: the height difference is ignored.
float Distance(const Engine::Vector3& a, const Engine::Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// A connection whose status the test sets by hand, so the ambience can be driven without touching
// the real link between the peers.
struct GameplayLink final : IGameplayConnectionListener {
    ObservableConnectionStatus StatusValue{ConnectionStatus::No};
    IReadOnlyObservable<ConnectionStatus>& Status() override { return StatusValue; }
};

// The fixture for all the tests here. Both peers are null until Play has run, so each test calls
// Play first, with a port of its own.
struct ArenaSoundsTest : ::testing::Test, SceneMatchTest::SceneMatch {
    ScenePeer* server = nullptr;
    ScenePeer* client = nullptr;

    ArenaSoundsTest() : SceneMatch(FrameTime) {}
    // Stored settings outlive a single test, so both keys are removed to keep them from deciding
    // whether a later test has footsteps.
    ~ArenaSoundsTest() override {
        Engine::PlayerPrefs::DeleteKey(FootSteps::MiscEffectsKey);
        Engine::PlayerPrefs::DeleteKey("PresetQuality");
    }

    // The stored settings (a negative value: none stored), then a free-for-all with one bot in progress.
    void Play(int miscEffects, int preset, int port) {
        // The second key is wrapped in a string_view so that both pairs have one type, which
        // looping over a braced list requires.
        for (auto [key, value] : {std::pair{FootSteps::MiscEffectsKey, miscEffects},
                                  std::pair{std::string_view("PresetQuality"), preset}}) {
            if (value < 0) {
                Engine::PlayerPrefs::DeleteKey(key);
            } else {
                Engine::PlayerPrefs::SetInt(key, value);
            }
        }
        const std::string at = std::to_string(port);
        server = &Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", at});
        client = &Client("u1", port);
        ASSERT_TRUE(server->Started && client->Started);
        // The client's mixing groups, as its start-up registers them, before the scene is built.
        client->World->Run([] {
            Engine::AudioSystem::RegisterVca(std::string(GameplayMusic::AMBIENT_PATH));
            Engine::Vca vca;
            Engine::AudioSystem::GetVca(GameplayMusic::AMBIENT_PATH, vca);
            vca.SetVolume(AmbientLevel);
        });
        // The local player has to exist before the match is started, since the tests reach its
        // avatar through Player::My() without a null check.
        ASSERT_TRUE(StepUntil([&] { return client->World->Run([] { return Player::My() != nullptr; }); }, 1200));
        ASSERT_TRUE(StartWithBots(*server, 1));
        Step(5);
    }
};

// One row of the settings table: the two values handed to Play, where a negative one means nothing
// stored, and whether footsteps are then expected.
struct FootstepSwitch {
    const char* Name;
    int MiscEffects;
    int Preset;
    bool Steps;
};

struct FootstepSwitchTest : ArenaSoundsTest, ::testing::WithParamInterface<FootstepSwitch> {};

TEST_P(FootstepSwitchTest, EveryAvatarStepsOnlyWithMiscEffectsOnAndAPresetAboveLow) {
    const FootstepSwitch& c = GetParam();
    Play(c.MiscEffects, c.Preset, 9490);
    client->World->Run([&c] {
        // Inactive components are searched too, so the count is two, the client's avatar and the
        // bot's, even in the rows where the steps are switched off.
        const auto steps = Engine::Object::FindObjectsOfType<FootSteps>(true);
        ASSERT_EQ(steps.size(), 2U) << "one on each avatar's view";
        for (const FootSteps* step : steps) {
            EXPECT_EQ(step->enabled(), c.Steps);
            EXPECT_EQ(step->IsInitialized(), c.Steps);
        }
    });
    // The dedicated server has no footstep components at all, whatever the settings say.
    server->World->Run([] { EXPECT_TRUE(Engine::Object::FindObjectsOfType<FootSteps>(true).empty()); });
}

// The two missing keys fall back in opposite directions: without a stored misc effects value the
// steps are off, without a stored preset they are on. Name becomes part of the test's name, so it
// has to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, FootstepSwitchTest,
                         ::testing::Values(FootstepSwitch{"On", 1, 1, true}, FootstepSwitch{"MiscOff", 0, 2, false},
                                           FootstepSwitch{"MiscMissing", -1, 2, false},
                                           FootstepSwitch{"Low", 1, 0, false},
                                           FootstepSwitch{"PresetMissing", 1, -1, true}),
                         [](const ::testing::TestParamInfo<FootstepSwitch>& param) {
                             return std::string(param.param.Name);
                         });

TEST_F(ArenaSoundsTest, AFootStepsOnlyWhenItComesDownAfterRisingAboveTheBand) {
    Play(1, 1, 9491);
    float floor = 0.0F;
    Engine::Ref<Engine::Transform> left;
    client->World->Run([&] {
        FootSteps& steps = MySteps();
        ASSERT_TRUE(steps.IsInitialized());
        EXPECT_FALSE(steps.IsMuted()) << "the fight is in progress";
        // The floor is taken from the left foot's standing height plus a small lift, not from the
        // level's geometry.
        EXPECT_NEAR(steps.FloorYPos(), steps.LeftFoot().position().y + FootSteps::FloorLift, 1e-4);
        floor = steps.FloorYPos();
        steps._map = SoundMap();
        // Free-standing objects take the place of the avatar's feet, so nothing but the test moves
        // them. The right one stays on the floor throughout, which means that every step heard
        // belongs to the left.
        Engine::GameObject& leftFoot = Engine::GameObject::Create("AnkleL");
        Engine::GameObject& rightFoot = Engine::GameObject::Create("AnkleR");
        leftFoot.transform().setPosition({3, floor, 3});
        rightFoot.transform().setPosition({3, floor, 3});
        steps._leftFoot = &leftFoot.transform();
        steps._rightFoot = &rightFoot.transform();
        left = &leftFoot.transform();
        // Steps heard while the match was starting are dropped, so the table can count from zero.
        Engine::AudioSystem::Recorder().Clear();
    });
    // The left foot's heights over the floor, frame by frame, with the steps heard so far.
    const std::pair<float, int> heights[] = {{0.04F, 0},  {0.0F, 0}, {0.06F, 0},  {0.03F, 0}, {0.0F, 1},
                                             {0.049F, 1}, {0.0F, 1}, {0.051F, 1}, {-0.5F, 2}};
    // Rising to 0.04 does not arm the foot, so coming back to 0 is silent. 0.06 arms it, 0.03 is
    // still too high to land, and 0 gives step 1. 0.049 again fails to arm, while 0.051 does, and
    // the drop to -0.5 gives step 2, so landing below the floor counts as well. The band's upper
    // edge therefore lies between 0.049 and 0.051.
    for (auto [height, heard] : heights) {
        // Each height is set between frames and then given exactly one frame, so the count read
        // afterwards belongs to that height.
        client->World->Run([&] { left->setPosition({3, floor + height, 3}); });
        Step(1);
        client->World->Run([&] { EXPECT_EQ(Engine::AudioSystem::Recorder().Played(Footstep), heard) << height; });
    }
}

TEST_F(ArenaSoundsTest, TheSurfaceComesFromSpawnsThenTheMapThenTheWaterWithTheRainOnEveryDrySurface) {
    Play(1, 1, 9492);
    // The whole check runs in one call with no frame stepped in between, so the avatar's own
    // walking cannot change the surface or add a sound halfway.
    client->World->Run([] {
        FootSteps& steps = MySteps();
        steps._map = SoundMap();
        LevelConfigurator& level = *LevelConfigurator::Instance();
        const Engine::Vector3 centre = level.LevelOffset;
        const float scale = level.SoundData->SoundMapScaleParam;
        // Away from every spawn point: the map decides, green before red.
        const auto clearOfSpawns = [](const Engine::Vector3& point) {
            for (const Engine::Ref<Spawn>& spawn : Spawner::Instance()->Spawns()) {
                // The extra half unit keeps the chosen points well off the edge of the respawn
                // circle, where the spawn surface would hide what the map says.
                if (Distance(spawn->transform().position(), point) < FootSteps::RespawnDistance + 0.5F) {
                    return false;
                }
            }
            return true;
        };
        // Three units to either side of the level's centre put the points in the map's left and
        // right halves, away from the seam.
        const Engine::Vector3 west = centre + Engine::Vector3{-3, 0, 1};
        const Engine::Vector3 east = centre + Engine::Vector3{3, 0, 1};
        ASSERT_TRUE(clearOfSpawns(west) && clearOfSpawns(east));
        EXPECT_EQ(steps.SurfaceAt(west), "StepOnGrass");
        EXPECT_EQ(steps.SurfaceAt(east), "StepOnStone");
        // The map's near edge clamps to its first pixel column (the blue one), not the column before it.
        const Engine::Vector3 edge = centre + Engine::Vector3{-scale / 2 + 0.05F, 0, 0};
        // Near a spawn point the respawn surface would win over the map, so the edge is checked
        // only where it is clear of them.
        if (clearOfSpawns(edge)) {
            EXPECT_EQ(steps.SurfaceAt(edge), "StepOnWater");
        }
        // Within 2 of a spawn point the respawn surface; at 2 the map.
        const Engine::Vector3 spawn = Spawner::Instance()->Spawns().front()->transform().position();
        // Stepping towards the centre keeps both points on the level. Stepping outwards could
        // carry the second one past the water radius, where another rule decides.
        const Engine::Vector3 inward = (centre - spawn).normalized();
        EXPECT_EQ(steps.SurfaceAt(spawn + inward * 1.9F), "StepOnWood");
        // Only wood is ruled out here, because which half of the map lies beside this spawn
        // depends on the level.
        EXPECT_NE(steps.SurfaceAt(spawn + inward * 2.05F), "StepOnWood");
        // Beyond the water radius on a level without walkable water the surface stays; with it, water.
        steps.ApplySurface("StepOnGrass");
        const Engine::Vector3 outside = centre + Engine::Vector3{level.WaterMinRadius + 1, 0, 0};
        // Out here SurfaceAt hands back the surface applied last, which is why grass was applied
        // just before.
        EXPECT_EQ(steps.SurfaceAt(outside), "StepOnGrass");
        // The zone is put back afterwards, as are the rain and the game mode further down, so that
        // each check starts from the level's own values.
        const BlueZoneType zone = level.BlueZone;
        level.BlueZone = BlueZoneType::MYSTIC_WATER;
        EXPECT_EQ(steps.SurfaceAt(outside), "StepOnWater");
        // No surface was applied since the lookup, so it is SurfaceAt itself that starts the
        // splash.
        EXPECT_TRUE(steps._splashWater->isPlaying());
        level.BlueZone = zone;

        // The seven parameters, with the level's rain on every surface but water.
        const float rain = level.SoundData->Rain;
        // A rain of 0.3 shows up as the Water parameter on a dry surface: grass gives Grass 1 and
        // Water 0.3. On water the parameter is the full 1 and the rain adds nothing to it.
        level.SoundData->Rain = 0.3F;
        const auto parameter = [&steps](const char* name) {
            // Stays at -1 if the event has no parameter of that name, a value that none of the
            // expectations accept.
            float value = -1.0F;
            steps._audioEvent.Instance().GetParameter(name, value);
            return value;
        };
        steps.ApplySurface("StepOnGrass");
        EXPECT_FLOAT_EQ(parameter("Grass"), 1.0F);
        EXPECT_FLOAT_EQ(parameter("Water"), 0.3F);
        EXPECT_FLOAT_EQ(parameter("Stone"), 0.0F);
        steps.ApplySurface("StepOnWater");
        EXPECT_FLOAT_EQ(parameter("Water"), 1.0F);
        EXPECT_FLOAT_EQ(parameter("Grass"), 0.0F);
        // An unknown name is still remembered as the current surface, while the parameters keep
        // what water had set, so Water remains 1.
        steps.ApplySurface("Marble");
        EXPECT_EQ(steps.CurrentSurface(), "Marble");
        EXPECT_FLOAT_EQ(parameter("Water"), 1.0F) << "an unknown surface leaves the parameters";
        level.SoundData->Rain = rain;

        // The local tutorial's floor is fixed.
        GameSession& session = *GameSession::Instance();
        const std::int32_t mode = session.LocalGameModeType.Get();
        // In this mode the 0.3 passed to SetFloorYPos is ignored in favour of the fixed floor.
        // Once the old mode is back, the same call takes effect.
        session.LocalGameModeType = 2;
        steps.SetFloorYPos(0.3F);
        EXPECT_FLOAT_EQ(steps.FloorYPos(), FootSteps::LocalTutorialFloor);
        session.LocalGameModeType = mode;
        steps.SetFloorYPos(0.3F);
        EXPECT_FLOAT_EQ(steps.FloorYPos(), 0.3F);

        // A step on the surface already applied writes no parameter; it still plays.
        steps.Step(west);
        Engine::AudioRecorder& recorder = Engine::AudioSystem::Recorder();
        // The first step had to change the surface from Marble to grass, so its writes are counted
        // before the second step, which finds grass already applied.
        const int written = recorder.Count(Engine::AudioRecord::Kind::ParameterSet, Footstep);
        steps.Step(west);
        EXPECT_EQ(recorder.Count(Engine::AudioRecord::Kind::ParameterSet, Footstep), written);
        EXPECT_EQ(recorder.Played(Footstep), 2);
    });
}

TEST_F(ArenaSoundsTest, TheAmbienceFadesInOverASecondEachTimeTheMatchConnectionComesUp) {
    Play(1, 1, 9493);
    // Static, so that the lambdas can use it without a capture and so that it outlives the
    // telemetry object that keeps its address. The status is reset by hand because a static is
    // built just once.
    static GameplayLink link;
    link.StatusValue.Value(ConnectionStatus::No);
    client->World->Run([] {
        ASSERT_NE(GameplayMusic::Instance(), nullptr);
        EXPECT_FLOAT_EQ(GameplayMusic::Instance()->AmbientLevel(), AmbientLevel);
        EXPECT_FLOAT_EQ(AmbientVolume(), 0.0F) << "silent until the connection is up";
        Engine::GameObject& environment = Engine::GameObject::Create("Environment");
        auto* telemetry = environment.AddComponent<Telemetry>();
        telemetry->GameplayConnectionListener.Value(&link);
        // Added last, when the telemetry beside it already points at the link, so whatever finds
        // the singleton finds the connection too.
        environment.AddComponent<EnvironmentSingleton>();
    });
    Step(2);
    const auto set = [&](ConnectionStatus status, int frames) {
        client->World->Run([status] { link.StatusValue.Value(status); });
        Step(frames);
    };
    const auto heard = [&] {
        return client->World->Run([] { return Engine::AudioSystem::Recorder().Played(Ambience); });
    };
    const auto volume = [&] { return client->World->Run([] { return AmbientVolume(); }); };
    // Later counts are compared with this one, as the ambience may already have been started while
    // the match was loading.
    const int before = heard();
    set(ConnectionStatus::Checking, 2);
    EXPECT_EQ(heard(), before);
    set(ConnectionStatus::Yes, 10);
    EXPECT_EQ(heard(), before + 1);
    // Ten frames are 0.5 s, about halfway through the fade, so the volume must have left silence
    // without having reached 0.8.
    EXPECT_GT(volume(), 0.2F);
    EXPECT_LT(volume(), AmbientLevel);
    // Together with the ten frames before, this makes 22 frames or 1.1 s, just past the end of the
    // fade.
    Step(12);
    EXPECT_FLOAT_EQ(volume(), AmbientLevel);
    set(ConnectionStatus::Yes, 2);
    EXPECT_EQ(heard(), before + 1) << "no change, no new fade";
    set(ConnectionStatus::No, 1);
    set(ConnectionStatus::Yes, 1);
    EXPECT_EQ(heard(), before + 2);
    // One frame is 0.05 s into the new fade. A fade that carried on from the old level would still
    // be near 0.8.
    EXPECT_LT(volume(), 0.2F) << "a new fade from silence";
    // 25 frames or 1.25 s let this fade finish, so the silence that follows comes from the block
    // and not from an early moment of the fade.
    Step(25);
    client->World->Run([] { GameplayMusic::Instance()->BlockAmbient(true); });
    EXPECT_FLOAT_EQ(volume(), 0.0F);
    set(ConnectionStatus::No, 1);
    set(ConnectionStatus::Yes, 25);
    // Blocking mutes the group but does not stop the event from being started again on a new
    // connection.
    EXPECT_EQ(heard(), before + 3);
    EXPECT_FLOAT_EQ(volume(), 0.0F) << "blocked: the fade runs silent";
    client->World->Run([] {
        // The environment made above is removed at once, so the telemetry does not keep pointing
        // at the test's link.
        if (auto* environment = Engine::Object::FindObjectOfType<EnvironmentSingleton>()) {
            Engine::Object::DestroyImmediate(&environment->gameObject());
        }
    });
}

TEST_F(ArenaSoundsTest, APropRollsAboveTheThresholdSpeedOnceTheSpawnFreezeIsOver) {
    Play(1, 1, 9494);
    constexpr const char* Rolling = "event:/AMBIENT/objects/prop_rolling";
    Engine::Ref<Engine::Rigidbody> body;
    client->World->Run([&] {
        const auto props = Engine::Object::FindObjectsOfType<PropsSounds>();
        ASSERT_FALSE(props.empty());
        body = props.front()->GetComponent<Engine::Rigidbody>();
        // The prop is freed to move and loses its drag, so the speed set by roll is not damped
        // away before the sound component reads it.
        body->setIsKinematic(false);
        body->setDrag(0);
        Engine::AudioSystem::Recorder().Clear();
    });
    ASSERT_TRUE(body);
    const auto roll = [&](float speed) {
        client->World->Run([&] { body->setVelocity({speed, 0, 0}); });
        Step(1);
        return client->World->Run([&] { return body->GetComponent<PropsSounds>()->IsRolling(); });
    };
    const auto frozen = [&] {
        return client->World->Run([] { return Player::My()->PlayerPhysicsBehaviour->RemainFreezeDuration.Get() > 0; });
    };
    // The frames stepped by Play may already have used up the freeze, so this part is checked only
    // while it lasts.
    if (frozen()) {
        EXPECT_FALSE(roll(20)) << "nothing starts while the local player is frozen at spawn";
    }
    ASSERT_TRUE(StepUntil([&] { return !frozen(); }, 400));
    // The threshold itself is excluded: 15 is silent and 16 starts the sound. Going on at 17 keeps
    // the same roll, so the sound has been started once and not per frame. At 0 the roll ends.
    EXPECT_FALSE(roll(15)) << "at the threshold is not rolling";
    EXPECT_TRUE(roll(16));
    EXPECT_TRUE(roll(17));
    client->World->Run([&] { EXPECT_EQ(Engine::AudioSystem::Recorder().Played(Rolling), 1); });
    EXPECT_FALSE(roll(0));
}

TEST_F(ArenaSoundsTest, TheIcePathSoundsFromItsPointNearestTheLocalPlayer) {
    Play(1, 1, 9495);
    Engine::Ref<Engine::GameObject> wave;
    Engine::Vector3 player;
    client->World->Run([&] {
        wave = Engine::Object::Instantiate("Templates/Projectiles/IcePathWave");
        ASSERT_TRUE(wave);
        // Cast points and wave fronts are given relative to this position, which makes the player
        // the origin in the two cases below.
        player = Player::My()->PlayerModelMover->transform().position();
    });
    ASSERT_TRUE(wave);
    // Where the loop sits one frame after the cast from there, with the wave's front there.
    const auto heardAt = [&](Engine::Vector3 cast, Engine::Vector3 front) {
        // The shot is announced first, with the cast point in its data, and the wave is then moved
        // to its front. The path runs between those two points, and the sound gets one frame to
        // settle on it.
        client->World->Run([&] {
            auto* model = wave->GetComponent<Gameplay::Abilities::IcePathProjectileModel>();
            Gameplay::Abilities::CastData data;
            data.Position = player + cast;
            model->OnProjectileShoot.Invoke(data);
            wave->transform().setPosition(player + front);
        });
        Step(1);
        return client->World->Run([&] {
            auto* sound = wave->GetComponentInChildren<IcePathProjectileSound>(true);
            EXPECT_TRUE(sound->IsActive());
            return sound->transform().position();
        });
    };
    const auto near = [](Engine::Vector3 a, Engine::Vector3 b) { return (a - b).magnitude() < 1e-3F; };
    // Level with the middle of the path: from beside the player.
    Engine::Vector3 at = heardAt({-5, 0, -2}, {5, 0, -2});
    // The path runs from x -5 to x 5 at z -2, so the point nearest the player is straight across
    // from it, at (0, -2).
    EXPECT_TRUE(near(at, {player.x, 0, player.z - 2})) << at.x << " " << at.z;
    // Behind the caster: from the cast point.
    at = heardAt({3, 0, 1}, {10, 0, 4});
    // The path runs from (3, 1) to (10, 4), away from the player. On the endless line the nearest
    // point would lie before the cast, at about -0.41 of the length, so the position is held at
    // the cast point.
    EXPECT_TRUE(near(at, {player.x + 3, 0, player.z + 1})) << at.x << " " << at.z;
    client->World->Run([&] { EXPECT_TRUE(Engine::AudioSystem::IsPlaying(IcePathProjectileSound::LoopPath)); });
}

} // namespace
} // namespace VT
