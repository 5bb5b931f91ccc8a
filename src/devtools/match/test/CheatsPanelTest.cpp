// The match cheat panel of a developer build as the battle scene makes it on a device: a dedicated server that
// allows developer commands, and a client whose panel's buttons are pressed; what the panel shows and what the
// server then holds are asserted.

#include "app/settings/GlobalSettings.h"
#include "core/scene/FPSMeter.h"
#include "data/meta/SkinServerData.h"
#include "data/registry/RegistryData.h"
#include "devtools/match/AutoPilot.h"
#include "devtools/match/BotTools.h"
#include "devtools/match/Cheats.h"
#include "devtools/match/DeveloperMatch.h"
#include "devtools/match/DisplayAids.h"
#include "devtools/match/GameSessionTimerCheat.h"
#include "devtools/match/HUDCustomSetting.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/core/GameObject.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/HeightFog.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "match/arena/LevelConfigurator.h"
#include "match/hud/bars/DeveloperInfo.h"
#include "match/hud/bars/HPBar.h"
#include "match/hud/bars/PlayerBarController.h"
#include "match/hud/controls/AbilityJoystick.h"
#include "match/hud/controls/CastCancelButton.h"
#include "match/hud/controls/JoystickGroup.h"
#include "match/hud/controls/JoystickGroupView.h"
#include "match/hud/overlays/SmallWidgets.h"
#include "match/presentation/camera/CameraOperator.h"
#include "match/scene/MatchScene.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerAIController.h"
#include "match/session/SessionPlayers.h"
#include "match/session/SessionServices.h"
#include "match/session/damage/DamageAgent.h"
#include "testing/match/scene/SceneMatch.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace VT {
namespace {

using Gameplay::Model::DamageAgent;
using SceneMatchTest::AvatarOf;
using SceneMatchTest::ScenePeer;

// The server's -p argument and the client's connection both use this number and have to agree.
constexpr int PanelPort = 9612;

// Runs a server and a client side by side, each in a world of its own. Singletons such as
// Cheats::Instance() answer for the world that is running, so scene state is read and changed
// inside On. Tests begin with Play, which fills the two peer pointers.
struct CheatsPanelTest : ::testing::Test, SceneMatchTest::SceneMatch {
    ScenePeer* server = nullptr;
    ScenePeer* client = nullptr;

    // The plain auto return type drops references and copies the value, which is why callers that
    // need an object itself hand back its address.
    template <class F> auto On(ScenePeer& peer, F&& call) { return peer.World->Run(std::forward<F>(call)); }

    // A fight of the client against an idle bot, with developer commands allowed.
    void Play() {
        // Set before either peer is made, so that both of them build their battle scene through
        // the developer wrapper.
        SetContent(DevTools::DeveloperMatch::Wrap(MatchScene::BuildBattleScene));
        server = &Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", std::to_string(PanelPort)});
        ASSERT_TRUE(server->Started);
        // The client is a remote sender, so without this the server would refuse each PlayerCheats
        // command that a button sends.
        On(*server, [] { MatchServices::Current().AllowDeveloperCommands = true; });
        client = &Client("u1", PanelPort);
        ASSERT_TRUE(client->Started);
        ASSERT_TRUE(StepUntil([&] { return On(*client, [] { return Player::My() != nullptr; }); }, 2000));
        // Started with no bots, so that the idle one spawned below is the only one and the tests
        // can count on exactly one.
        ASSERT_TRUE(StartWithBots(*server, 0));
        On(*server, [] {
            GameSession* session = GameSession::Instance();
            session->SpawnBot(true, {6, 0, 6}, Engine::Quaternion::identity, false);
            // With the clock held, a remaining time that a test sets, such as 12.9 seconds, is
            // still there when the label is next refreshed.
            session->TimeFrozen = true;
        });
        // Waits until the server counts the bot as alive, since several tests press buttons that
        // act on it straight away.
        ASSERT_TRUE(StepUntil([&] { return AliveBots() == 1; }, 600));
    }
    // A button of the client's panel, pressed on the client.
    template <class F> void Press(F&& button) {
        // Needs a panel on the client, as the instance is used without a check. It returns as soon
        // as the button's code has run; what the server makes of it takes further steps.
        On(*client, [&] { button(*Cheats::Instance()); });
    }
    int AliveBots() {
        return On(*server, [] {
            int alive = 0;
            for (SessionAvatar* bot : GameSession::Instance()->SessionPlayers().Bots()) {
                // Dead bots may still be in the list, so each one is asked instead of taking the
                // list's size.
                alive += bot->IsAlive() ? 1 : 0;
            }
            return alive;
        });
    }
    bool GodlikeOnServer() {
        // Reads the server's copy of the flag, the one a command changes; the client's view of it
        // follows later.
        return On(*server,
                  [] { return dynamic_cast<DamageAgent*>(AvatarOf("u1")->DamageAgent.Get())->IsGodlike.Get(); });
    }
};

TEST_F(CheatsPanelTest, TheDevicesPanelIsTheOneInstanceAndStartsWithItsMetersHidden) {
    Play();
    // An ASSERT inside Play leaves only Play. Without this check the test would go on with peers
    // that may be null or a match that never began.
    ASSERT_FALSE(HasFailure());
    On(*client, [] {
        Cheats* first = Cheats::Instance();
        ASSERT_NE(first, nullptr) << "made with the battle scene on a device";
        ASSERT_NE(first->FpsMeter.Get(), nullptr);
        EXPECT_FALSE(first->FpsMeter->gameObject().activeSelf());
        // The method is a toggle in spite of its name: the first call shows the meter and the
        // second hides it again.
        first->ShowFPS();
        EXPECT_TRUE(first->FpsMeter->gameObject().activeSelf());
        first->ShowFPS();
        EXPECT_FALSE(first->FpsMeter->gameObject().activeSelf());
        EXPECT_NE(first->JoystickGroup.Get(), nullptr) << "the HUD's joystick group";
    });
    // Handed out as a Ref, because the object is about to be destroyed: a Ref then reads null,
    // where a plain pointer would be left dangling.
    const Engine::Ref<Engine::GameObject> second = On(*client, [] {
        return Engine::Ref<Engine::GameObject>(&DevTools::DeveloperMatch::BuildCheatsPanel().gameObject());
    });
    // Leaves time for the second panel to notice the first and for its object to be removed.
    Step(2);
    On(*client, [&] {
        EXPECT_EQ(second.Get(), nullptr) << "a second panel destroys its own object";
        // The surplus panel must not clear the instance on its way out; the first one stays in
        // charge.
        EXPECT_NE(Cheats::Instance(), nullptr);
    });
    EXPECT_EQ(On(*server, [] { return Cheats::Instance(); }), nullptr) << "a dedicated server has no panel";
}

TEST_F(CheatsPanelTest, TogglesOfThePanelRestoreWhatTheyChanged) {
    Play();
    ASSERT_FALSE(HasFailure());
    On(*client, [] {
        Cheats& panel = *Cheats::Instance();
        Hud::JoystickGroupView& group = *panel.JoystickGroup;
        // A value unlike NoCooldownTime and unlike the 0.5 written below, so the last check can
        // tell which of the three the second press put back.
        group.CooldownTime = 1.7F;
        panel.NextNoCD();
        EXPECT_EQ(group.CooldownTime, Cheats::NoCooldownTime);
        EXPECT_EQ(panel.NextNoCDLabel->color(), Engine::Color::yellow);
        group.CooldownTime = 0.5F; // what a reload changed meanwhile is not kept
        panel.NextNoCD();
        EXPECT_EQ(group.CooldownTime, 1.7F) << "the time seen at the first press";
        EXPECT_EQ(panel.NextNoCDLabel->color(), Engine::Color::white);

        // Only joysticks that carry the check marker have anything to flip.
        ASSERT_NE(group.Group(), nullptr);
        ASSERT_GE(group.Group()->AbilityJoysticks.size(), 2U);
        Engine::GameObject& check = Engine::GameObject::Create(Cheats::AbilityCheckName);
        // The marker goes on the first of at least two joysticks, so the same press also meets
        // joysticks without one and has to pass over them.
        check.transform().SetParent(&group.Group()->AbilityJoysticks[0]->transform(), false);
        // The marker is created active, so the first press hides it and the second shows it.
        for (const bool shown : {false, true}) {
            panel.TestForAbilityButtons();
            EXPECT_EQ(check.activeSelf(), shown);
        }

        int raised = 0;
        Cheats::DisplayBotsTargetsChanged().Subscribe([&raised] { ++raised; });
        // The setting is static and doesn't belong to this panel, so the test compares with what
        // it found instead of assuming a start value.
        const bool before = Hud::DeveloperInfo::DisplayBotsTargets();
        panel.ToggleBotTargets();
        EXPECT_NE(Hud::DeveloperInfo::DisplayBotsTargets(), before);
        // The count proves that each press raises the event once, and not once per bot or per bar.
        EXPECT_EQ(raised, 1);
        panel.ToggleBotTargets();
        EXPECT_EQ(Hud::DeveloperInfo::DisplayBotsTargets(), before);
        EXPECT_EQ(raised, 2);

        Engine::GameObject& autopilot = Engine::GameObject::Create("AutoPilotPanel");
        autopilot.SetActive(false);
        // A bare object takes the place of the panel's own autopilot, so the loop tests the
        // switch, its label and the visibility without any autopilot logic. It starts hidden to
        // match a switch that starts off.
        panel.AutoPilotPanel = &autopilot;
        for (const bool on : {true, false, true}) {
            panel.AutoPilotEnableDisable();
            EXPECT_EQ(panel.AutoPilotEnabled(), on);
            EXPECT_EQ(autopilot.activeSelf(), on) << "shown exactly while on";
            EXPECT_EQ(panel.AutoPilotLabel->color(), on ? Engine::Color::yellow : Engine::Color::white);
        }
    });
}

TEST_F(CheatsPanelTest, TheGodlikeButtonAsksForTheOppositeAndLabelsWhatItReadsAtOnce) {
    Play();
    ASSERT_FALSE(HasFailure());
    // A freshly spawned avatar is godlike for a while, and the button asks for the opposite of
    // what it reads, so a press during that time would ask for off.
    ASSERT_TRUE(StepUntil([&] { return !GodlikeOnServer(); }, 600)) << "the spawn's protection ends";
    // The client decides from its own copy of the flag, which needs a few steps to follow the
    // server's.
    Step(3);
    // Read before the server's answer arrives: "On" while the avatar is not yet godlike.
    for (const auto& [godlike, label] :
         std::vector<std::pair<bool, std::string>>{{true, "Godlike\nOn"}, {false, "Godlike\nOff"}}) {
        Press([](Cheats& panel) { panel.EnableDisableGodlike(); });
        EXPECT_EQ(On(*client, [] { return Cheats::Instance()->GodlikeLabel->text(); }), label);
        // Time for the command to reach the server and for the new flag to come back. The second
        // round depends on it: the client has to read "godlike" before that press can ask for off.
        Step(5);
        EXPECT_EQ(GodlikeOnServer(), godlike);
    }
}

TEST_F(CheatsPanelTest, KillingOneBotSendsNothingOnceNoBotIsAlive) {
    Play();
    ASSERT_FALSE(HasFailure());
    std::vector<std::uint32_t> attacked;
    On(*server, [&] {
        for (SessionAvatar* bot : GameSession::Instance()->SessionPlayers().Bots()) {
            auto* agent = dynamic_cast<DamageAgent*>(dynamic_cast<Player*>(bot)->DamageAgent.Get());
            // Subscribed before the first press, so the list holds every hit on the bot, and its
            // length can later show whether another one arrived.
            agent->OnDamageReceived.Subscribe(
                [&attacked](const Gameplay::Model::AttackData& hit) { attacked.push_back(hit.TargetId); });
        }
    });
    // Waits for the bot's protection to end, because the press is expected to kill it within 50
    // steps.
    ASSERT_TRUE(StepUntil(
        [&] {
            return On(*server, [] {
                SessionAvatar* bot = GameSession::Instance()->SessionPlayers().Bots().front();
                return !dynamic_cast<DamageAgent*>(dynamic_cast<Player*>(bot)->DamageAgent.Get())->IsGodlike.Get();
            });
        },
        600))
        << "the bot's spawn protection ends";
    Press([](Cheats& panel) { panel.Kill1Bot(); });
    ASSERT_TRUE(StepUntil([&] { return AliveBots() == 0; }, 50));
    const std::size_t hits = attacked.size();
    // At least one, because how many hits a kill takes is not what is tested here.
    EXPECT_GE(hits, 1U);
    Press([](Cheats& panel) { panel.Kill1Bot(); });
    // Without these steps the unchanged count would prove nothing, since a command just sent could
    // still be on its way.
    Step(5);
    EXPECT_EQ(attacked.size(), hits);
}

TEST_F(CheatsPanelTest, TheAIToggleOfAHostsPanelSwitchesTheBotsAIOffFirstAndOnAgain) {
    Play();
    ASSERT_FALSE(HasFailure());
    // The server's own panel, as a host's scene makes it; the client's toggle reaches it through the command.
    On(*server, [] { DevTools::DeveloperMatch::BuildCheatsPanel(); });
    Step(2);
    // One entry per bot, read on the server: true only if the bot has a decision maker and that
    // object is switched on.
    const auto minds = [&] {
        return On(*server, [] {
            std::vector<bool> active;
            for (SessionAvatar* bot : GameSession::Instance()->SessionPlayers().Bots()) {
                const auto* ai = bot->GetComponent<PlayerAIController>();
                active.push_back(ai->DecisionMaker.Get() && ai->DecisionMaker->activeSelf());
            }
            return active;
        });
    };
    ASSERT_EQ(minds().size(), 1U);
    // Three presses show a true alternation that begins with off. Comparing with a list of one
    // entry also fails if the number of bots changes.
    for (const bool on : {false, true, false}) {
        Press([](Cheats& panel) { panel.ToggleAI(); });
        // Time for the command to travel from the client's panel to the server, whose own panel
        // then does the switching.
        Step(3);
        EXPECT_EQ(minds(), std::vector<bool>{on});
    }
}

// Compares each axis within 0.001, since the expected positions are written to a few decimals and
// the real ones come from float trigonometry.
void ExpectNear(const Engine::Vector3& actual, const Engine::Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3F);
    EXPECT_NEAR(actual.y, expected.y, 1e-3F);
    EXPECT_NEAR(actual.z, expected.z, 1e-3F);
}

TEST_F(CheatsPanelTest, ThePitchButtonsPlaceTheMatchCameraAndTheFreeButtonsMoveItsStillOffset) {
    Play();
    ASSERT_FALSE(HasFailure());
    On(*client, [] {
        Cheats& panel = *Cheats::Instance();
        CameraOperator* camera = CameraOperator::Instance();
        ASSERT_NE(camera, nullptr) << "the device's match camera";
        // The settings object may not exist in this scene, and the pitch buttons are checked
        // against its camera shuffle switch, so one is assembled when needed.
        if (!GlobalSettings::Instance()) {
            GlobalSettings::Assemble(Engine::GameObject::Create("GlobalSettings"));
        }
        GlobalSettings* settings = GlobalSettings::Instance();
        ASSERT_NE(settings, nullptr);
        // Turned on first, so that the test can tell the default button, which leaves the switch
        // on, from the pitch buttons, which turn it off.
        settings->GameSettings().CameraShufl(true);
        // Starts away from zero, so that the reset by CamDefault can be seen.
        camera->StillOffset = {3, 3, 3};
        panel.CamDefault();
        ExpectNear(camera->StillOffset, Engine::Vector3::zero);
        ExpectNear(camera->Offset, {0.0F, 14.36F, -8.8968F});
        EXPECT_NEAR(camera->transform().eulerAngles().x, 56.0F, 1e-3F);
        EXPECT_TRUE(settings->GameSettings().CameraShufl()) << "the default leaves the shuffle switch";

        panel.CamAngleAdd();
        EXPECT_EQ(panel.angle, 57.0F);
        // One degree steeper lifts the camera by 0.1532, from 14.36 to 14.5132, and brings it
        // 0.2316 nearer, from 8.8968 to 8.6652.
        ExpectNear(camera->Offset, {0.0F, 14.5132F, -8.6652F});
        EXPECT_NEAR(camera->transform().eulerAngles().x, 57.0F, 1e-3F);
        EXPECT_NEAR(camera->transform().eulerAngles().y, 0.0F, 1e-3F);
        EXPECT_FALSE(settings->GameSettings().CameraShufl());
        // Two steps down from 57 pass the default of 56 and end at 55, so the default is not a
        // lower limit.
        panel.CamAngleRemove();
        panel.CamAngleRemove();
        EXPECT_EQ(panel.angle, 55.0F);
        panel.CamDefault();
        EXPECT_EQ(panel.angle, Cheats::DefaultAngle);

        // From the default pitch, whose offset has z / y = -0.61955.
        const std::vector<std::pair<std::function<void(Cheats&)>, Engine::Vector3>> moves = {
            {[](Cheats& c) { c.CamUp(); }, {0.0F, -0.5F, 0.309776F}},
            {[](Cheats& c) { c.CamDown(); }, {0.0F, 0.5F, -0.309776F}},
            {[](Cheats& c) { c.CamLeft(); }, {-0.5F, 0.0F, 0.0F}},
            {[](Cheats& c) { c.CamRight(); }, {0.5F, 0.0F, 0.0F}},
            {[](Cheats& c) { c.CamForward(); }, {0.0F, 0.0F, 0.5F}},
            {[](Cheats& c) { c.CamBackward(); }, {0.0F, 0.0F, -0.5F}},
        };
        // CamUp lowers y by 0.5 and changes z in the ratio of the default offset: -0.5 * -0.61955
        // gives about 0.30978. CamDown is the mirror image, and the other four move along a single
        // axis.
        for (std::size_t i = 0; i < moves.size(); ++i) {
            SCOPED_TRACE(i);
            // Each button starts from a still offset of zero, so the expected values don't depend
            // on the order of the table.
            panel.CamDefault();
            moves[i].first(panel);
            ExpectNear(camera->StillOffset, moves[i].second);
            moves[i].first(panel);
            // A second press has to add the same step again: the ratio is taken from the pitch's
            // offset, which these moves leave alone, and not from the moved camera.
            ExpectNear(camera->StillOffset, moves[i].second * 2.0F);
        }

        Engine::Camera* lens = camera->GetComponent<Engine::Camera>();
        // A known start, so the steps of one degree can be read off: 40 goes up to 41, then down
        // twice to 39.
        lens->setFieldOfView(40.0F);
        panel.FOVUp();
        EXPECT_EQ(lens->fieldOfView(), 41.0F);
        panel.FOVDown();
        panel.FOVDown();
        EXPECT_EQ(lens->fieldOfView(), 39.0F);
        panel.FOVDefault();
        EXPECT_EQ(lens->fieldOfView(), Cheats::DefaultFieldOfView);

        auto* fog = camera->GetComponent<Engine::HeightFog>();
        ASSERT_NE(fog, nullptr) << "the match camera carries its fog";
        ASSERT_EQ(Engine::Camera::main(), lens);
        // Each step is 0.5, held between 0.001 and 10: 9.6 would reach 10.1 and stops at 10, while
        // 0.4 would fall to -0.1 and stops at 0.001. The rows starting at a limit stay there.
        const std::vector<std::tuple<float, bool, float>> fogSteps = {
            {9.4F, true, 9.9F},  {9.6F, true, 10.0F},   {10.0F, true, 10.0F},
            {0.6F, false, 0.1F}, {0.4F, false, 0.001F}, {0.001F, false, 0.001F},
        };
        for (const auto& [from, up, expected] : fogSteps) {
            SCOPED_TRACE(from);
            fog->setHeightFogDensity(from);
            up ? panel.IncreaseGlobalFog() : panel.DecreaseGlobalFog();
            EXPECT_NEAR(fog->heightFogDensity(), expected, 1e-6F);
        }
        panel.FogDefault();
        EXPECT_EQ(fog->heightFogDensity(), 2.0F);
        // Removed at once and not at the end of a step, because the next two presses run in this
        // same call and must find no fog.
        Engine::Object::DestroyImmediate(fog);
        panel.IncreaseGlobalFog(); // skipped without a fog effect
        panel.FogDefault();
    });
}

TEST_F(CheatsPanelTest, CameraSwitchesFlipWhatThePanelLastSetAndTheFirstPressTurnsOff) {
    Play();
    ASSERT_FALSE(HasFailure());
    On(*client, [] {
        Cheats& panel = *Cheats::Instance();
        CameraOperator* camera = CameraOperator::Instance();
        ASSERT_NE(camera, nullptr);
        // The first press goes to the spectator behaviour and the second returns to the default
        // one.
        for (const CameraBehavior expected : {CameraBehavior::Spectator, CameraBehavior::Default}) {
            panel.ToggleCameraBehaviour();
            EXPECT_EQ(camera->cameraBehavior(), expected);
        }
        Engine::Camera* lens = camera->GetComponent<Engine::Camera>();
        panel.ToggleMainCamera();
        EXPECT_FALSE(lens->enabled()) << "the match camera is the main one";
        // This press has to reach the same camera while it is switched off, so it cannot depend on
        // the lens being enabled.
        panel.ToggleMainCamera();
        EXPECT_TRUE(lens->enabled());

        // A second camera, unrelated to the match, shows that ToggleCameras reaches more than the
        // main one. Both are on at this point, so the first press turns both off.
        Engine::Camera* other = Engine::GameObject::Create("OtherCamera").AddComponent<Engine::Camera>();
        for (const bool on : {false, true}) {
            panel.ToggleCameras();
            EXPECT_EQ(lens->enabled(), on);
            EXPECT_EQ(other->enabled(), on);
        }
    });
}

TEST_F(CheatsPanelTest, TheArenaFloorsRendererAndObjectKeepSeparateStates) {
    Play();
    ASSERT_FALSE(HasFailure());
    On(*client, [] {
        Cheats& panel = *Cheats::Instance();
        // The floor and the wind are made here under the names by which the panel looks for them.
        Engine::GameObject& floor = Engine::GameObject::Create(Cheats::ArenaFloorName);
        auto* renderer = floor.AddComponent<Engine::MeshRenderer>();
        Engine::GameObject& wind = Engine::GameObject::Create(Cheats::WindObjectName);
        panel.ToggleArenaSurface();
        panel.ToggleArenaObject();
        EXPECT_FALSE(floor.activeSelf());
        // The object comes back while its renderer stays off, which shows that neither switch
        // undoes the other's work.
        panel.ToggleArenaObject();
        EXPECT_TRUE(floor.activeSelf());
        EXPECT_FALSE(renderer->enabled()) << "hidden until the surface is pressed again";
        panel.ToggleArenaSurface();
        EXPECT_TRUE(renderer->enabled());

        panel.ToggleWind();
        EXPECT_FALSE(wind.activeSelf());
        // Each toggle follows its own memory and not the object's state. The wind goes off with
        // ToggleWind, stays off with the first particle press, and returns with the second
        // ToggleWind, although another button was pressed in between.
        panel.ToggleParticleSystems();
        EXPECT_FALSE(wind.activeSelf()) << "the particle toggle's own first press hides the wind too";
        panel.ToggleWind();
        EXPECT_TRUE(wind.activeSelf());
    });
}

TEST_F(CheatsPanelTest, PlayerTogglesFlipEveryPlayerOfTheSession) {
    Play();
    ASSERT_FALSE(HasFailure());
    On(*client, [] {
        Cheats& panel = *Cheats::Instance();
        // Collected once before anything is switched, so the checks after each round look at the
        // same avatars, even while their objects are inactive.
        std::vector<Player*> players;
        for (SessionAvatar* avatar : GameSession::Instance()->SessionPlayers().AllPlayers()) {
            players.push_back(dynamic_cast<Player*>(avatar));
        }
        ASSERT_EQ(players.size(), 2U) << "the client and the bot";
        // The first round turns everything off and the second turns it on again, so the second
        // press must still find avatars whose objects are inactive.
        for (const bool on : {false, true}) {
            panel.ToggleSyncTransform();
            panel.ToggleAbilitiesBehaviour();
            panel.TogglePlayerObjects();
            for (Player* player : players) {
                EXPECT_EQ(player->SyncTransform->enabled(), on);
                EXPECT_EQ(player->AbilitiesBehaviour->enabled(), on);
                EXPECT_EQ(player->gameObject().activeSelf(), on);
            }
        }
    });
}

TEST_F(CheatsPanelTest, QualityButtonsSetTheirLevelsAndTheTimerShowsWholeSecondsLeft) {
    Play();
    ASSERT_FALSE(HasFailure());
    On(*client, [] {
        Cheats& panel = *Cheats::Instance();
        // Three different numbers, set by hand, so a match shows that each button reads its own
        // field and not a fixed level.
        panel.HighLevel = 5;
        panel.MediumLevel = 4;
        panel.LowLevel = 3;
        // Each entry differs from the one before, so a button that did nothing would fail the
        // check.
        const std::vector<std::pair<void (Cheats::*)(), int>> levels = {
            {&Cheats::ParametersLow, 3}, {&Cheats::ParametersHigh, 5}, {&Cheats::ParametersMedium, 4}};
        for (const auto& [button, level] : levels) {
            (panel.*button)();
            EXPECT_EQ(Engine::QualitySettings::GetQualityLevel(), level);
        }
    });
    // Set on the server but read on the client: the value has to be replicated and then picked up
    // by the label's next refresh, hence the wait below.
    On(*server, [] { GameSession::Instance()->RemainGameDuration = 12.9F; });
    EXPECT_TRUE(StepUntil(
        [&] {
            return On(*client, [] {
                auto* timer = Engine::Object::FindObjectOfType<GameSessionTimerCheat>();
                return timer && timer->Label->text() == "12s";
            });
        },
        200))
        << "refreshed once a second on the panel of the device";
    // The edges of rounding down: 12.999 is still 12, and the last half second already reads 0.
    for (const auto& [left, shown] :
         std::vector<std::pair<float, std::string>>{{13.0F, "13s"}, {12.999F, "12s"}, {0.5F, "0s"}, {0.0F, "0s"}}) {
        EXPECT_EQ(GameSessionTimerCheat::Format(left), shown);
    }
}

TEST_F(CheatsPanelTest, TheModelButtonWalksTheBodySkinsInRegistryOrderAndStartsAgainAfterTheLast) {
    Play();
    ASSERT_FALSE(HasFailure());
    On(*client, [] {
        std::vector<std::string> bodies;
        // Builds the expected order from the same registry, keeping its sequence and leaving out
        // skins for other slots.
        for (const auto& skin : RegistryData::GetDataList<DataContainers::Customization::SkinServerData>()) {
            if (skin->Slot == DataContainers::Customization::SlotType::Body) {
                bodies.push_back(skin->Id);
            }
        }
        ASSERT_GE(bodies.size(), 2U) << "the built-in skins";
        Cheats& panel = *Cheats::Instance();
        ARendererManager& model = *Player::My()->RendererManager;
        // One press more than there are bodies: with three of them, the presses expect 0, 1, 2 and
        // then 0 again. The first press selects the first body, whatever the avatar wore before.
        for (std::size_t press = 0; press <= bodies.size(); ++press) {
            // The 7 has no influence on the expected body, which follows from the number of
            // presses alone.
            panel.ChangePlayerModel(7);
            EXPECT_EQ(model.CurrentBody(), bodies[press % bodies.size()]) << "press " << press;
        }
    });
}

TEST_F(CheatsPanelTest, TheHudToggleFlipsTheHudsCanvasesAndGroupsAndTheDistanceResetsToZero) {
    Play();
    ASSERT_FALSE(HasFailure());
    On(*client, [] {
        Cheats& panel = *Cheats::Instance();
        ASSERT_EQ(panel.HudCanvases.size(), 1U) << "the match HUD's canvas";
        Engine::Canvas& canvas = *panel.HudCanvases.front();
        Engine::CanvasGroup* faded = Engine::GameObject::Create("Faded").AddComponent<Engine::CanvasGroup>();
        Engine::CanvasGroup* shown = Engine::GameObject::Create("Shown").AddComponent<Engine::CanvasGroup>();
        // The two values lie on either side of the limit: 0.49 counts as hidden and goes to 1,
        // while 0.5 counts as shown and goes to 0.
        faded->setAlpha(0.49F);
        shown->setAlpha(0.5F);
        // The panel's own list is replaced, so exactly these two groups are switched.
        panel.HudCanvasGroups = {faded, shown};
        Engine::Text* info = Engine::GameObject::Create(Cheats::TestersInfoName).AddComponent<Engine::Text>();
        panel.ToggleHUD();
        EXPECT_FALSE(canvas.enabled());
        EXPECT_FALSE(info->enabled());
        EXPECT_EQ(faded->alpha(), 1.0F) << "below one half shows";
        EXPECT_EQ(shown->alpha(), 0.0F);
        // The groups swap between 0 and 1 from here on; their first values, 0.49 and 0.5, are not
        // restored.
        panel.ToggleHUD();
        EXPECT_TRUE(canvas.enabled());
        EXPECT_TRUE(info->enabled());
        EXPECT_EQ(faded->alpha(), 0.0F);
        EXPECT_EQ(shown->alpha(), 1.0F);

        ASSERT_NE(panel.DistanceDisplay.Get(), nullptr) << "the HUD's distance meter";
        EXPECT_FALSE(panel.DistanceDisplay->activeSelf()) << "hidden when the panel starts";
        panel.ShowDistance();
        EXPECT_TRUE(panel.DistanceDisplay->activeSelf());
        // The reset has to clear both the measured number and the text that shows it.
        panel.ResetDistance();
        EXPECT_EQ(panel.DistanceDisplay->GetComponent<Hud::DistanceMeter>()->Distance(), 0.0F);
        EXPECT_EQ(panel.DistanceDisplay->GetComponent<Engine::Text>()->text(), "Dist = 0");
    });
}

TEST_F(CheatsPanelTest, TheDurationAndAmbientButtonsSwitchEveryBarsTimeLeftAndEveryEmitterOfTheArena) {
    Play();
    ASSERT_FALSE(HasFailure());
    // The bars appear as the avatars reach the client, so the test waits for both; otherwise the
    // loop below might check fewer bars than there are players.
    ASSERT_TRUE(StepUntil(
        [&] { return On(*client, [] { return Cheats::Instance()->PlayerBars->HpBars().size(); }) == 2U; }, 600))
        << "a bar over the client and one over the bot";
    On(*client, [] {
        Cheats& panel = *Cheats::Instance();
        // The time left is visible at the start, so the first press hides it on every bar.
        for (const bool shown : {false, true}) {
            panel.ShowDuration();
            for (const auto& bar : panel.PlayerBars->HpBars()) {
                ASSERT_NE(bar->DurationText.Get(), nullptr) << "the status banner's time left";
                EXPECT_EQ(bar->DurationText->activeSelf(), shown);
            }
        }

        const LevelConfigurator* level = LevelConfigurator::Instance();
        ASSERT_NE(level, nullptr);
        // The exact count keeps the checks below from passing on an empty list, where a loop has
        // nothing to test.
        ASSERT_EQ(level->AmbientEmitters.size(), 2U) << "the arena data's emitters, playing from the start";
        const auto allPlaying = [level](bool playing) {
            for (const auto& emitter : level->AmbientEmitters) {
                EXPECT_EQ(emitter->IsPlaying(), playing) << emitter->eventPath();
            }
        };
        allPlaying(true);
        panel.ToggleAmbient();
        allPlaying(false);
        panel.ToggleAmbient();
        allPlaying(true);
    });
    EXPECT_TRUE(On(*server, [] { return LevelConfigurator::Instance()->AmbientEmitters.empty(); }))
        << "no one listens at a dedicated server";
}

// The panel's autopilot, shown by its button and bound to the avatar.
AutoPilot& ShownAutoPilot(CheatsPanelTest& test) {
    test.On(*test.client, [] { Cheats::Instance()->AutoPilotEnableDisable(); });
    // Gives the component time to start and find the avatar before a test drives it.
    test.Step(2);
    return *test.On(*test.client, [] { return Cheats::Instance()->AutoPilotPanel->GetComponent<AutoPilot>(); });
}

TEST_F(CheatsPanelTest, TheAutopilotPatrolsWholeUnitsAndStopsAForwardRunAtItsDistance) {
    Play();
    ASSERT_FALSE(HasFailure());
    AutoPilot& pilot = ShownAutoPilot(*this);
    On(*client, [&] {
        pilot.ChangeType();
        ASSERT_EQ(pilot.CurrentType(), AutoPilot::Type::Patrol);
        EXPECT_EQ(pilot._textType->text(), "\u2195");
        // Below one on purpose: a patrol needs some length to turn around on, so starting raises
        // 0.4 to 1.
        pilot.ChangeValue(0.4F);
        pilot.OnClickStart();
        EXPECT_EQ(pilot.Value(), 1.0F) << "a patrol runs at least one unit";
        EXPECT_EQ(pilot._textValue->text(), "1");
        EXPECT_EQ(pilot._textStart->text(), "stop");
        // Each Advance covers 0.25 units, so a leg of one unit takes four. After three the heading
        // is still outward, the fourth turns it, three more stay on the way back, and the next
        // turns it outward again.
        const Engine::Vector3 out = pilot.Direction();
        for (const auto& [run, heading] :
             std::vector<std::pair<int, Engine::Vector3>>{{3, out}, {1, -out}, {3, -out}, {1, out}}) {
            for (int step = 0; step < run; ++step) {
                pilot.Advance(0.25F, 1.0F);
            }
            ExpectNear(pilot.Direction(), heading);
        }
        pilot.OnClickStart();

        // Back to forward, whose run of 5 ends by itself at 5 units.
        for (int i = 0; i < 3; ++i) {
            pilot.ChangeType();
        }
        EXPECT_EQ(pilot.CurrentType(), AutoPilot::Type::Forward);
        EXPECT_EQ(pilot._textType->text(), "\u2193");
        EXPECT_EQ(pilot.Value(), AutoPilot::DefaultTypeValue);
        pilot.ChangeValue(5.0F);
        pilot.OnClickStart();
        // Four units here and 0.99 after them stay just short of 5; the last 0.01 completes the
        // run, which then ends without a press.
        for (int step = 0; step < 4; ++step) {
            pilot.Advance(1.0F, 1.0F);
        }
        pilot.Advance(0.99F, 1.0F);
        EXPECT_TRUE(pilot.IsStarted()) << "4.99 units";
        pilot.Advance(0.01F, 1.0F);
        EXPECT_FALSE(pilot.IsStarted());
        EXPECT_EQ(pilot._textStart->text(), "start");

        // Zero stands for no limit here, so 100 units pass without the run ending by itself.
        pilot.ChangeValue(0.0F);
        pilot.OnClickStart();
        for (int step = 0; step < 100; ++step) {
            pilot.Advance(1.0F, 1.0F);
        }
        EXPECT_TRUE(pilot.IsStarted()) << "a forward run of 0 goes on until stopped";
        pilot.OnClickStart();
        EXPECT_FALSE(pilot.IsStarted());
    });
}

TEST_F(CheatsPanelTest, TheAutopilotsValueStepsAndCirclesStartAlongTheAvatarsForward) {
    Play();
    ASSERT_FALSE(HasFailure());
    AutoPilot& pilot = ShownAutoPilot(*this);
    On(*client, [&] {
        for (const auto& [from, up, to] : std::vector<std::tuple<float, bool, float>>{
                 {0.0F, false, 0.0F}, {1.0F, false, 0.0F}, {0.4F, false, -0.6F}, {0.0F, true, 1.0F}}) {
            // The type of the argument picks the overload: the float sets the value and the bool
            // below steps it up or down by one.
            pilot.ChangeValue(from);
            pilot.ChangeValue(up);
            EXPECT_NEAR(pilot.Value(), to, 1e-6F) << from << (up ? " up" : " down");
        }
        const Engine::Vector3 forward = Player::My()->PlayerModelMover->transform().forward();
        for (const auto type : {AutoPilot::Type::Clockwise, AutoPilot::Type::CounterClockwise}) {
            // Presses on until the wanted mode is reached, so the test doesn't rely on where it
            // stands in the cycle.
            while (pilot.CurrentType() != type) {
                pilot.ChangeType();
            }
            pilot.OnClickStart();
            // For the circles the progress is an angle in radians, so a fresh start lies within
            // one full turn.
            EXPECT_GE(pilot.Progress(), 0.0F);
            EXPECT_LT(pilot.Progress(), 2.0F * Engine::Mathf::PI);
            // A step of no time moves nothing but works out the direction, which should be the
            // avatar's forward flattened to the ground.
            pilot.Advance(0.0F, 1.0F);
            ExpectNear(pilot.Direction(), Engine::Vector3(forward.x, 0.0F, forward.z).normalized());
            const float heading = pilot.Progress();
            // Three units of arc on a radius of 3 make one radian, taken away when running
            // clockwise and added the other way.
            pilot.Advance(3.0F, 1.0F);
            EXPECT_NEAR(pilot.Progress() - heading, type == AutoPilot::Type::Clockwise ? -1.0F : 1.0F, 1e-4F)
                << "a unit of arc on the radius of 3";
            pilot.OnClickStart();
        }
        EXPECT_EQ(pilot._textType->text(), "\u21ba");
        pilot.ChangeType();
        EXPECT_EQ(pilot.CurrentType(), AutoPilot::Type::Forward);
        EXPECT_EQ(pilot.Value(), AutoPilot::DefaultTypeValue);
    });
    // Run by the physics steps of the scene, the avatar walks.
    const Engine::Vector3 before = On(*client, [] { return Player::My()->transform().position(); });
    On(*client, [&] {
        // Zero keeps the run from ending by itself while the steps below pass.
        pilot.ChangeValue(0.0F);
        pilot.OnClickStart();
    });
    Step(30);
    const Engine::Vector3 after = On(*client, [] { return Player::My()->transform().position(); });
    // A loose bound: it proves that the scene's own steps drive the avatar, not how fast it walks.
    EXPECT_GT(Engine::Vector3::Distance(before, after), 0.5F);
    On(*client, [&] {
        Cheats::Instance()->AutoPilotEnableDisable();
        EXPECT_EQ(pilot.CurrentType(), AutoPilot::Type::Forward) << "hiding the panel resets the mode";
        EXPECT_EQ(pilot.Value(), 0.0F);
    });
}

TEST_F(CheatsPanelTest, TheBotCardPickerFillsTheSelectedSlotAndClosesWhenNoSlotOrEverySlotIsEmpty) {
    Play();
    ASSERT_FALSE(HasFailure());
    On(*client, [] {
        // The true includes inactive objects, which is needed because the picker is closed until
        // Open is called.
        auto* selector = Engine::Object::FindObjectOfType<BotAbilitiesSelector>(true);
        ASSERT_NE(selector, nullptr) << "over the device's HUD";
        selector->Open();
    });
    // Gives the opened picker time to fill in its cards before they are looked up and pressed.
    Step(2);
    On(*client, [] {
        auto& selector = *Engine::Object::FindObjectOfType<BotAbilitiesSelector>(true);
        EXPECT_EQ(selector.SelectedIds, std::vector<std::string>(BotAbilitiesSelector::DefaultIds.begin(),
                                                                 BotAbilitiesSelector::DefaultIds.end()));
        EXPECT_FALSE(selector.CardTemplate->activeSelf());
        std::vector<Engine::Button*> cards;
        for (Engine::Button* button : selector.CardsRoot->GetComponentsInChildren<Engine::Button>()) {
            cards.push_back(button);
        }
        ASSERT_GE(cards.size(), 2U);
        EXPECT_TRUE(BotAbilitiesSelector::NotAvaible("no-such-card"));

        // With no slot selected, a card has nowhere to go, and the third slot keeps its default.
        cards[1]->Press();
        EXPECT_EQ(selector.SelectedIds[2], std::string(BotAbilitiesSelector::DefaultIds[2])) << "no slot selected";
        selector.DeckButtons[2]->GetComponent<Engine::Button>()->Press();
        EXPECT_EQ(selector.SelectedIndex(), 2);
        // The same card as before, now with the slot at index 2 selected: it replaces that slot's
        // id with the second default, and the slot's picture changes with it.
        cards[1]->Press();
        EXPECT_EQ(selector.SelectedIds[2], std::string(BotAbilitiesSelector::DefaultIds[1])) << "the second card";
        EXPECT_EQ(selector.DeckButtons[2]->sprite(), cards[1]->GetComponent<Engine::Image>()->sprite());

        // The first number is how many slots are empty, the second whether the picker stays open.
        // It closes with none or all six empty and stays for the counts between, tested at 1 and
        // 5.
        for (const auto& [empty, stays] :
             std::vector<std::pair<std::size_t, bool>>{{0, false}, {1, true}, {5, true}, {6, false}}) {
            // Opening again undoes the last round: the picker is active once more and no slot is
            // selected.
            selector.Open();
            EXPECT_EQ(selector.SelectedIndex(), -1);
            for (std::size_t slot = 0; slot < selector.SelectedIds.size(); ++slot) {
                selector.SelectedIds[slot] = slot < empty ? "" : "200002";
            }
            // Whether the picker really closes depends on the slots just written, so this call is
            // the one under test.
            selector.Close();
            EXPECT_EQ(selector.gameObject().activeSelf(), stays) << empty << " empty";
        }
    });
}

// The HUD editor of the device's scene, opened.
HUDCustomSetting& OpenedHudEditor(CheatsPanelTest& test) {
    // The editor's object starts inactive and is found only with the true argument; once active,
    // the plain search below finds it.
    test.On(*test.client,
            [] { Engine::Object::FindObjectOfType<HUDCustomSetting>(true)->gameObject().SetActive(true); });
    // Start has to run before the handles are used, because it places them and subscribes the
    // editor to their presses and drags.
    test.Step(2);
    return *test.On(*test.client, [] { return Engine::Object::FindObjectOfType<HUDCustomSetting>(); });
}

TEST_F(CheatsPanelTest, TheHudEditorSelectsAnElementByItsHandleAndDragsBoth) {
    Play();
    ASSERT_FALSE(HasFailure());
    HUDCustomSetting& editor = OpenedHudEditor(*this);
    On(*client, [&] {
        Engine::GameObject* chat = editor._chatButton.Get();
        ASSERT_NE(chat, nullptr) << "the HUD's chat button";
        // A scale other than 1, so the field and the slider show that they were filled from the
        // element.
        chat->transform().setLocalScale({1.5F, 1.5F, 1.5F});
        Hud::OnDragEvent& handle = *editor._chatButtonMover;
        Engine::PointerEventData press;
        press.pressPosition = {100, 100};
        press.position = press.pressPosition;
        // Called straight on the handle, so the press reaches the editor through the same
        // subscription as a real one.
        handle.OnPointerDown(press);
        EXPECT_EQ(editor._selectedElementNameText->text(), "Chat button");
        EXPECT_EQ(editor.MovingObject(), chat);
        EXPECT_EQ(editor._scaleInputField->text(), "1.5");
        EXPECT_EQ(editor._scaleSlider->value(), 1.5F);
        // Read after the press, because the selection takes this position as the start of the
        // drag.
        const Engine::Vector3 start = handle.transform().localPosition();
        // The pointer is now 10 to the right of the press, and handle and element both have to
        // move by that same 10.
        press.position = {110, 100};
        handle.OnDrag(press);
        ExpectNear(handle.transform().localPosition(), start + Engine::Vector3(10, 0, 0));
        ExpectNear(chat->transform().localPosition(), start + Engine::Vector3(10, 0, 0));
        EXPECT_EQ(handle.GetComponent<Engine::Image>()->color().r, editor._selectedMoverColor.r);

        // Changed while the chat handle is selected; the next press then repaints that handle,
        // which must use the new alpha and not the starting 0.3.
        editor.SetFieldsAlpha(0.6F);
        editor._manabarMover->OnPointerDown(press);
        EXPECT_EQ(editor._selectedElementNameText->text(), "Manabar");
        const Engine::Color back = handle.GetComponent<Engine::Image>()->color();
        EXPECT_EQ(back.r, editor._defaultMoverColor.r);
        // Blue is the channel that tells the white default from the yellow highlight.
        EXPECT_EQ(back.b, editor._defaultMoverColor.b);
        EXPECT_FLOAT_EQ(back.a, 0.6F) << "the previous handle keeps the current alpha";

        Engine::GameObject& manabar = *editor.MovingObject();
        editor.EnableObject();
        EXPECT_FALSE(manabar.activeSelf());
        // After hiding the element, the button offers the way back.
        EXPECT_EQ(editor._buttonEnableImage->GetComponentInChildren<Engine::Text>(true)->text(), "Enable");
        editor.EnableObject();
        EXPECT_TRUE(manabar.activeSelf());
        editor.SetScaleObject(std::string("2"));
        EXPECT_EQ(manabar.transform().localScale(), Engine::Vector3(2, 2, 2));
        editor.SetScaleObject(std::string("big"));
        EXPECT_EQ(manabar.transform().localScale(), Engine::Vector3(2, 2, 2)) << "not a number";
    });
}

TEST_F(CheatsPanelTest, TheHudEditorsFrameTakesTheTypedAspectAtItsOwnHeight) {
    Play();
    ASSERT_FALSE(HasFailure());
    HUDCustomSetting& editor = OpenedHudEditor(*this);
    On(*client, [&] {
        // A fixed height of 900 makes the expected widths plain: 900 * 16 / 9 is 1600 and 900 * 4
        // / 3 is 1200.
        editor.GetComponent<Engine::RectTransform>()->setSizeDelta({2000, 900});
        Engine::RectTransform& frame = *editor._frame;
        // A size that no row expects, so the first row cannot pass on a leftover.
        frame.setSizeDelta({5, 5});
        // The order of the rows matters: the last two hold input that is refused, a zero height
        // and a letter, and expect the 1200 by 900 left by the row before them.
        for (const auto& [width, height, size] :
             std::vector<std::tuple<std::string, std::string, Engine::Vector2>>{{"16", "9", {1600, 900}},
                                                                                {"4", "3", {1200, 900}},
                                                                                {"16", "0", {1200, 900}},
                                                                                {"x", "9", {1200, 900}}}) {
            editor._frameWidthInputField->setText(width);
            editor._frameHeightInputField->setText(height);
            editor.SetFrameSize();
            EXPECT_NEAR(frame.sizeDelta().x, size.x, 1e-2F) << width << ":" << height;
            EXPECT_NEAR(frame.sizeDelta().y, size.y, 1e-2F) << width << ":" << height;
        }
    });
}

TEST_F(CheatsPanelTest, TheHudEditorSwitchesTheCancelAreaTheCardsUseBetweenThePhoneAndTabletForms) {
    Play();
    ASSERT_FALSE(HasFailure());
    HUDCustomSetting& editor = OpenedHudEditor(*this);
    On(*client, [&] {
        Hud::JoystickGroup* group = Hud::JoystickGroup::Instance();
        ASSERT_NE(group, nullptr);
        // Both forms are remembered now, because ChangeCancelButton later overwrites the group's
        // CastCancelButton with the form in use.
        Hud::CastCancelButton* phone = group->CastCancelButton.Get();
        Hud::CastCancelButton* tablet = group->IPadCastCancelButton.Get();
        ASSERT_NE(phone, nullptr);
        ASSERT_NE(tablet, nullptr) << "the HUD's tablet cancel area";
        ASSERT_NE(phone, tablet);
        EXPECT_EQ(editor._cancelButton.Get(), &phone->gameObject());
        EXPECT_EQ(editor._iPadCancelButton.Get(), &tablet->gameObject());
        EXPECT_FALSE(tablet->gameObject().activeSelf()) << "the phone form is the one in use at start";
        EXPECT_EQ(editor.CurrentCancelButton(), &phone->gameObject());

        // Three presses cover both directions and a return to the tablet form, so a switch that
        // works only once would fail.
        for (Hud::CastCancelButton* expected : {tablet, phone, tablet}) {
            Hud::CastCancelButton* other = expected == phone ? tablet : phone;
            editor.ChangeCancelButton();
            EXPECT_EQ(editor.CurrentCancelButton(), &expected->gameObject());
            // Changing the form also selects it, so the tester can drag the new area without
            // pressing its handle first.
            EXPECT_EQ(editor._selectedElementNameText->text(), "Cancel Button");
            EXPECT_TRUE(expected->gameObject().activeSelf());
            EXPECT_TRUE(expected->PingCancelPoint->gameObject().activeSelf()) << "its first child";
            EXPECT_FALSE(other->gameObject().activeSelf());
            // The marker inside the area is switched along with the area itself, on both forms.
            EXPECT_FALSE(other->PingCancelPoint->gameObject().activeSelf());
            EXPECT_EQ(group->CastCancelButton.Get(), expected) << "the cards cancel on the shown form";
            // Aiming shows the form in use only.
            group->SetArrowEnabled(0, true, false);
            EXPECT_TRUE(expected->Active());
            EXPECT_FALSE(other->Active());
            // Aiming ends before the next change, so each round starts with both areas at rest.
            group->SetArrowEnabled(0, false, false);
            EXPECT_FALSE(expected->Active());
        }
    });
}

TEST_F(CheatsPanelTest, TheQualityLabelStaysAsSetUntilTheLevelFirstChanges) {
    Play();
    ASSERT_FALSE(HasFailure());
    const auto label = [&] {
        return On(*client, [] { return Engine::Object::FindObjectOfType<QualityLevelDisplay>()->Label->text(); });
    };
    // A text the display would never write, so any change shows that the display has touched the
    // label.
    On(*client, [] { Engine::Object::FindObjectOfType<QualityLevelDisplay>()->Label->setText("as set"); });
    // Gives the display time to check the level and find it unchanged.
    Step(100);
    EXPECT_EQ(label(), "as set");
    // Picks a level that differs from the present one in any case: 2 becomes 0, and everything
    // else becomes 2. Both have a name in the display's table.
    On(*client,
       [] { Engine::QualitySettings::SetQualityLevel(Engine::QualitySettings::GetQualityLevel() == 2 ? 0 : 2); });
    // Worked out from the level now set, since the test does not fix which of the two it was.
    const std::string expected = On(*client, [] {
        return Engine::QualitySettings::GetQualityLevel() == 2 ? "Quality Level: High" : "Quality Level: Low";
    });
    EXPECT_TRUE(StepUntil([&] { return label() == expected; }, 200));
}

} // namespace
} // namespace VT
