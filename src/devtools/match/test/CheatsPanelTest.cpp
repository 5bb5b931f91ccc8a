// The match cheat panel of a developer build as the battle scene makes it on a device: a dedicated server that
// allows developer commands, and a client whose panel's buttons are pressed; what the panel shows and what the
// server then holds are asserted.

#include "core/scene/FPSMeter.h"
#include "devtools/match/Cheats.h"
#include "devtools/match/DeveloperMatch.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/ui/Text.h"
#include "match/hud/bars/DeveloperInfo.h"
#include "match/hud/controls/JoystickGroupView.h"
#include "match/scene/MatchScene.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerAIController.h"
#include "match/session/SessionPlayers.h"
#include "match/session/SessionServices.h"
#include "match/session/damage/DamageAgent.h"
#include "testing/match/scene/SceneMatch.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace VT {
namespace {

using Gameplay::Model::DamageAgent;
using SceneMatchTest::AvatarOf;
using SceneMatchTest::ScenePeer;

constexpr int PanelPort = 9612;

struct CheatsPanelTest : ::testing::Test, SceneMatchTest::SceneMatch {
    ScenePeer* server = nullptr;
    ScenePeer* client = nullptr;

    template <class F> auto On(ScenePeer& peer, F&& call) { return peer.World->Run(std::forward<F>(call)); }

    // A fight of the client against an idle bot, with developer commands allowed.
    void Play() {
        SetContent(DevTools::DeveloperMatch::Wrap(MatchScene::BuildBattleScene));
        server = &Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", std::to_string(PanelPort)});
        ASSERT_TRUE(server->Started);
        On(*server, [] { MatchServices::Current().AllowDeveloperCommands = true; });
        client = &Client("u1", PanelPort);
        ASSERT_TRUE(client->Started);
        ASSERT_TRUE(StepUntil([&] { return On(*client, [] { return Player::My() != nullptr; }); }, 2000));
        ASSERT_TRUE(StartWithBots(*server, 0));
        On(*server, [] {
            GameSession* session = GameSession::Instance();
            session->SpawnBot(true, {6, 0, 6}, Engine::Quaternion::identity, false);
            session->TimeFrozen = true;
        });
        ASSERT_TRUE(StepUntil([&] { return AliveBots() == 1; }, 600));
    }
    // A button of the client's panel, pressed on the client.
    template <class F> void Press(F&& button) {
        On(*client, [&] { button(*Cheats::Instance()); });
    }
    int AliveBots() {
        return On(*server, [] {
            int alive = 0;
            for (SessionAvatar* bot : GameSession::Instance()->SessionPlayers().Bots()) {
                alive += bot->IsAlive() ? 1 : 0;
            }
            return alive;
        });
    }
    bool GodlikeOnServer() {
        return On(*server,
                  [] { return dynamic_cast<DamageAgent*>(AvatarOf("u1")->DamageAgent.Get())->IsGodlike.Get(); });
    }
};

TEST_F(CheatsPanelTest, TheDevicesPanelIsTheOneInstanceAndStartsWithItsMetersHidden) {
    Play();
    ASSERT_FALSE(HasFailure());
    On(*client, [] {
        Cheats* first = Cheats::Instance();
        ASSERT_NE(first, nullptr) << "made with the battle scene on a device";
        ASSERT_NE(first->FpsMeter.Get(), nullptr);
        EXPECT_FALSE(first->FpsMeter->gameObject().activeSelf());
        first->ShowFPS();
        EXPECT_TRUE(first->FpsMeter->gameObject().activeSelf());
        first->ShowFPS();
        EXPECT_FALSE(first->FpsMeter->gameObject().activeSelf());
        EXPECT_NE(first->JoystickGroup.Get(), nullptr) << "the HUD's joystick group";
    });
    const Engine::Ref<Engine::GameObject> second = On(*client, [] {
        return Engine::Ref<Engine::GameObject>(&DevTools::DeveloperMatch::BuildCheatsPanel().gameObject());
    });
    Step(2);
    On(*client, [&] {
        EXPECT_EQ(second.Get(), nullptr) << "a second panel destroys its own object";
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
        group.CooldownTime = 1.7F;
        panel.NextNoCD();
        EXPECT_EQ(group.CooldownTime, Cheats::NoCooldownTime);
        EXPECT_EQ(panel.NextNoCDLabel->color(), Engine::Color::yellow);
        group.CooldownTime = 0.5F; // what a reload changed meanwhile is not kept
        panel.NextNoCD();
        EXPECT_EQ(group.CooldownTime, 1.7F) << "the time seen at the first press";
        EXPECT_EQ(panel.NextNoCDLabel->color(), Engine::Color::white);

        int raised = 0;
        Cheats::DisplayBotsTargetsChanged().Subscribe([&raised] { ++raised; });
        const bool before = Hud::DeveloperInfo::DisplayBotsTargets();
        panel.ToggleBotTargets();
        EXPECT_NE(Hud::DeveloperInfo::DisplayBotsTargets(), before);
        EXPECT_EQ(raised, 1);
        panel.ToggleBotTargets();
        EXPECT_EQ(Hud::DeveloperInfo::DisplayBotsTargets(), before);
        EXPECT_EQ(raised, 2);

        Engine::GameObject& autopilot = Engine::GameObject::Create("AutoPilotPanel");
        autopilot.SetActive(false);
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
    ASSERT_TRUE(StepUntil([&] { return !GodlikeOnServer(); }, 600)) << "the spawn's protection ends";
    Step(3);
    // Read before the server's answer arrives: "On" while the avatar is not yet godlike.
    for (const auto& [godlike, label] :
         std::vector<std::pair<bool, std::string>>{{true, "Godlike\nOn"}, {false, "Godlike\nOff"}}) {
        Press([](Cheats& panel) { panel.EnableDisableGodlike(); });
        EXPECT_EQ(On(*client, [] { return Cheats::Instance()->GodlikeLabel->text(); }), label);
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
            agent->OnDamageReceived.Subscribe(
                [&attacked](const Gameplay::Model::AttackData& hit) { attacked.push_back(hit.TargetId); });
        }
    });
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
    EXPECT_GE(hits, 1U);
    Press([](Cheats& panel) { panel.Kill1Bot(); });
    Step(5);
    EXPECT_EQ(attacked.size(), hits);
}

TEST_F(CheatsPanelTest, TheAIToggleOfAHostsPanelSwitchesTheBotsAIOffFirstAndOnAgain) {
    Play();
    ASSERT_FALSE(HasFailure());
    // The server's own panel, as a host's scene makes it; the client's toggle reaches it through the command.
    On(*server, [] { DevTools::DeveloperMatch::BuildCheatsPanel(); });
    Step(2);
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
    for (const bool on : {false, true, false}) {
        Press([](Cheats& panel) { panel.ToggleAI(); });
        Step(3);
        EXPECT_EQ(minds(), std::vector<bool>{on});
    }
}

} // namespace
} // namespace VT
