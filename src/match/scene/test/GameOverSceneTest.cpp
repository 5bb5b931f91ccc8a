// The end of a hosted match on the scene's own HUD: the game over takes the HUD, the quick chat and the
// pings away under its windows and sets the arena's background; the letterbox shows 2 s into the fight,
// moves the camera for the screen and leaves with the game over; the death camera keeps still while the
// quick chat or the ping button is in use; a second place is final.
#include "match/scene/AutoJoin.h"
#include "match/scene/MatchScene.h"
#include "testing/match/scene/SceneMatch.h"

#include "app/Application.h"
#include "app/NetworkManager.h"
#include "app/settings/GlobalSettings.h"
#include "backend/push/ServerTimeInformer.h"
#include "data/profile/ProfileData.h"
#include "data/records/DamageReason.h"
#include "data/records/GameModeType.h"
#include "data/records/ViewRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkManager.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "match/arena/LevelConfigurator.h"
#include "match/flow/InterfaceSwitching.h"
#include "match/flow/ScreenParts.h"
#include "match/flow/chat/ChatPanel.h"
#include "match/flow/chat/PingArrowButton.h"
#include "match/flow/duel/DuelPlayersPanel.h"
#include "match/flow/spectator/Spectator.h"
#include "match/hud/controls/JoystickGroup.h"
#include "match/hud/controls/JoystickGroupView.h"
#include "match/presentation/camera/CameraOperator.h"
#include "match/results/gameover/GameOverPlaceWindow.h"
#include "match/results/gameover/GameOverWindow.h"
#include "match/results/rewards/GameOverNewRewardsWindow.h"
#include "match/results/views/GameOverResultWindow.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/ScoresManager.h"
#include "match/session/damage/DamageAgent.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/ServerClock.h"
#include "testing/RecordsTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

using SceneMatchTest::ScenePeer;

// The backend's clock, running before any match: the battle reward waits for it.
class GameOverServerClock : public IServerTimeInformer {
public:
    DateTime Now() const override { return DateTime(2024, 6, 1, 12, 0, 0, 0, DateTimeKind::Utc); }
    DateTime Tomorrow() const override { return Now().Date().Add(TimeSpan::FromDays(1)); }
    DateTime UtcNow() const override { return Now(); }
    bool IsInitialized() const override { return true; }
    Engine::Event<void()>& OnServerTimeUpdated() override { return _updated; }
    void WaitInitialize(std::function<void()> callback) override { callback(); }

private:
    Engine::Event<void()> _updated;
};

struct GameOverSceneTest : ::testing::Test, SceneMatchTest::SceneMatch {
    GameOverServerClock clock;

    GameOverSceneTest() { Requests::ServerClock::SetInformer(&clock); }
    ~GameOverSceneTest() override { Requests::ServerClock::SetInformer(nullptr); }

    // A local host of a free-for-all with the bots, for a player past the tutorial, started through the
    // scene's auto-join; true once the fight is on.
    bool HostFreeForAll(ScenePeer& host, int bots, const std::function<void()>& beforeScene = {}) {
        host.World->Run([&] {
            DataContainers::ProfileData data;
            data.UserId = "dev";
            data.Tutorial_Big_State = 4;
            auto profile = std::make_shared<ProfileModel>();
            profile->UpdateFrom(data);
            Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
            Engine::GameObject* object = Engine::Object::Instantiate(Application::TemplatePath);
            object->GetComponent<Application>()->NetworkManager->transportFactory = Loopback(host);
            if (beforeScene) {
                beforeScene();
            }
            MatchScene::BuildBattleScene("AutoJoin");
            auto* join = Engine::GameObject::Create("AutoJoin").AddComponent<MatchScene::AutoJoin>();
            join->_autoHostAndJoinFfaMatch = true;
            join->_bots = bots;
            join->_idleBots = 0;
        });
        return StepUntil([&] { return StateOn(host) == GameSessionState::InProgress; }, 900);
    }

    // The sequence's conductor, inactive until the first game-over event.
    static GameOverWindow* Conductor() { return Engine::Object::FindObjectOfType<GameOverWindow>(true); }

    bool PlaceWindowShown(ScenePeer& host) {
        return host.World->Run([] {
            const GameOverWindow* window = GameOverWindow::Instance();
            const GameOverPlaceWindow* place = window ? window->PlaceWindow() : nullptr;
            return place && place->gameObject().activeInHierarchy() && place->_canvasGroup->alpha() > 0.99F;
        });
    }
};

// The duellists' panel leaves with the rest of the HUD: after its delay it fades out once the game over opens.
TEST_F(GameOverSceneTest, ADuelsGameOverTakesTheDuellistsPanelAway) {
    ScenePeer& host = Make("host");
    Application* application = host.World->Run([&] {
        DataContainers::ProfileData data;
        data.UserId = "dev";
        data.Tutorial_Big_State = 4;
        auto profile = std::make_shared<ProfileModel>();
        profile->UpdateFrom(data);
        Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
        auto* made = Engine::Object::Instantiate(Application::TemplatePath)->GetComponent<Application>();
        made->NetworkManager->transportFactory = Loopback(host);
        MatchScene::BuildBattleScene("Duel");
        return made;
    });
    Step(2);
    host.World->Run([&] {
        application->GameMode(GameModeType::Duel);
        application->StartHost(false);
    });
    ASSERT_TRUE(StepUntil([&] { return host.World->Run([] { return Player::My() != nullptr; }); }, 900));
    ASSERT_TRUE(StartWithBots(host, 1, 900));
    const auto panelAlpha = [&] {
        return host.World->Run([] {
            const auto* panel = Engine::Object::FindObjectOfType<DuelPlayersPanel>();
            const auto* group = panel ? panel->GetComponent<Engine::CanvasGroup>() : nullptr;
            return group ? group->alpha() : -1.0F;
        });
    };
    ASSERT_TRUE(StepUntil([&] { return panelAlpha() == 1.0F; }, 100)) << "the panel comes in with the fight";
    // The scores' call for the local player's final death.
    host.World->Run([] {
        GameSession::Instance()->TimeFrozen = true;
        ScoresManager::Instance()->ShowFFAGameOverWindow.Invoke(Player::My(), "", 0);
    });
    ASSERT_TRUE(StepUntil(
        [&] {
            return host.World->Run([] {
                const GameOverWindow* window = GameOverWindow::Instance();
                return window && window->gameObject().activeInHierarchy();
            });
        },
        30));
    EXPECT_FLOAT_EQ(panelAlpha(), 1.0F);
    EXPECT_TRUE(StepUntil([&] { return panelAlpha() == 0.0F; }, 60)) << "gone after its delay and fade";
}

TEST_F(GameOverSceneTest, TheGameOverTakesTheHudQuickChatAndPingsAwayAndShowsTheArenasBackground) {
    ScenePeer& host = Make("host");
    ASSERT_TRUE(HostFreeForAll(host, 2));
    const std::shared_ptr<Engine::Sprite> picture = Engine::Sprite::Create("CastleGameOver", {1.0F, 1.0F});
    host.World->Run([&] {
        GameOverWindow* window = Conductor();
        ASSERT_NE(window, nullptr);
        // The arena's record with a picture: the shipped records carry none.
        auto data = std::make_shared<DataContainers::LoadingViewData>();
        std::vector<DataContainers::ScenesLoadingBG> backgrounds(1);
        backgrounds[0].Id = "Castle";
        backgrounds[0].FriendlyLocationName = "LDSCR_TXT_CASTLE";
        backgrounds[0].Background = picture;
        DataContainers::Testing::SetMember(*data, "GameOverBGs", backgrounds);
        EXPECT_NE(window->_loadingViewData, nullptr) << "the scene hands it the loading views' data";
        window->_loadingViewData = data;
        GameSession::Instance()->RemainGameDuration = 0.0F;
    });
    const auto touchInput = [&] {
        return host.World->Run([] {
            const auto* input = Conductor()->transform().root().gameObject().GetComponent<Engine::GraphicRaycaster>();
            return input && input->enabled();
        });
    };
    EXPECT_FALSE(touchInput()) << "no touch on the hidden windows during the match";
    ASSERT_TRUE(StepUntil([&] { return PlaceWindowShown(host); }, 60));
    EXPECT_TRUE(touchInput()) << "the windows' buttons take touches";
    // The HUD's fades are 1 s long; the hide calls follow them.
    Step(5);
    host.World->Run([&] {
        GameOverWindow* window = GameOverWindow::Instance();
        ASSERT_NE(window, nullptr);
        const struct {
            const char* Name;
            Engine::CanvasGroup* Group;
        } pieces[] = {{"players panel", window->_playersPanel.Get()},
                      {"timer", window->_timer.Get()},
                      {"error text", window->_errorTextPanel.Get()},
                      {"movement zone", window->_movementZone.Get()},
                      {"mana bar", window->_manaBar.Get()}};
        for (const auto& piece : pieces) {
            SCOPED_TRACE(piece.Name);
            EXPECT_TRUE(piece.Group && piece.Group->alpha() == 0.0F);
        }
        const Engine::CanvasGroup* chatContainer = window->_chatContainerPanel.Get();
        EXPECT_TRUE(chatContainer && &chatContainer->gameObject() == &ChatPanel::Instance()->gameObject());
        const auto* controls = Engine::Object::FindObjectOfType<Hud::JoystickGroup>();
        EXPECT_EQ(window->_abilities.Get(), controls);
        const auto* view = controls->GetComponent<Hud::JoystickGroupView>();
        EXPECT_FLOAT_EQ(view->_panel->alpha(), 0.0F);
        EXPECT_FALSE(view->_panel->interactable());
        EXPECT_FALSE(view->Touchable());
        // Quick chat and pings are gone: the stick's drag opens no wheel, the ping button takes no touch.
        ChatPanel* chat = ChatPanel::Instance();
        EXPECT_TRUE(chat->Blocked());
        chat->OnBeginDrag();
        EXPECT_FALSE(chat->Active());
        const PingArrowButton* ping = PingArrowButton::Instance();
        EXPECT_FALSE(ping->_canvasGroup->interactable());
        EXPECT_FALSE(ping->_canvasGroup->blocksRaycasts());
        const GameSessionStateWaiter* waiter = window->_reconnectWaiter.Get();
        EXPECT_TRUE(waiter && !waiter->enabled()) << "a reconnection brings no HUD back over the windows";
        EXPECT_EQ(window->_background->sprite(), picture);
        EXPECT_EQ(window->RewardsWindow()->_background->sprite(), picture);
    });
}

// The quick-chat panel comes in with the match's controls, and its Fade(targetAlpha) runs its own fade tweener:
// hidden at once, then the target after the tweener's wait and length.
TEST_F(GameOverSceneTest, TheQuickChatPanelFadesInWithTheMatchAndRunsItsFadeTweener) {
    SetFrame(0.05);
    ScenePeer& host = Make("host");
    ASSERT_TRUE(HostFreeForAll(host, 2));
    const auto alpha = [&] {
        return host.World->Run([] { return ChatPanel::Instance()->GetComponent<Engine::CanvasGroup>()->alpha(); });
    };
    EXPECT_FLOAT_EQ(alpha(), 0.0F) << "hidden until the fight's controls come";
    Step(100);
    EXPECT_FLOAT_EQ(alpha(), 1.0F);
    host.World->Run([] { ChatPanel::Instance()->Fade(0.4F); });
    EXPECT_FLOAT_EQ(alpha(), 0.0F);
    Step(90);
    EXPECT_NEAR(alpha(), 0.4F, 1e-4F);
}

// In a team battle the ping button is on; the spectator view of a player who is out takes it away, and the
// results window gets the arena's background too.
TEST_F(GameOverSceneTest, ATeamPlayersSpectatorViewTakesThePingButtonAwayAndShowsTheArenasBackground) {
    ScenePeer& server = Server({"local", "-g", "TEAM", "-m", "hex_castle_3x3_ready", "-p", "9290"});
    ASSERT_TRUE(server.Started);
    ScenePeer& client = Client("u1", 9290);
    ASSERT_TRUE(client.Started);
    ASSERT_TRUE(StepUntil([&] { return client.World->Run([] { return Player::My() != nullptr; }); }, 600));
    ASSERT_TRUE(StartWithBots(server, 5));
    ASSERT_TRUE(StepUntil(
        [&] {
            return client.World->Run(
                [] { return PingArrowButton::Instance() && PingArrowButton::Instance()->Switched(); });
        },
        300));
    const std::shared_ptr<Engine::Sprite> picture = Engine::Sprite::Create("Castle3x3GameOver", {1.0F, 1.0F});
    client.World->Run([&] {
        GameOverWindow* window = Conductor();
        ASSERT_NE(window, nullptr);
        auto data = std::make_shared<DataContainers::LoadingViewData>();
        std::vector<DataContainers::ScenesLoadingBG> backgrounds(1);
        backgrounds[0].Id = "Castle3x3";
        backgrounds[0].FriendlyLocationName = LevelConfigurator::Instance()->ArenaName;
        backgrounds[0].Background = picture;
        DataContainers::Testing::SetMember(*data, "GameOverBGs", backgrounds);
        window->_loadingViewData = data;
        EXPECT_TRUE(PingArrowButton::Instance()->_canvasGroup->interactable());
        // The scores' call for the local player's final death while the battle goes on.
        ScoresManager::Instance()->ShowTeamSpectator.Invoke(nullptr, "", 0);
    });
    Step(20);
    client.World->Run([&] {
        const GameOverWindow* window = GameOverWindow::Instance();
        ASSERT_NE(window, nullptr);
        const PingArrowButton* ping = PingArrowButton::Instance();
        EXPECT_FALSE(ping->_canvasGroup->interactable());
        EXPECT_FALSE(ping->_canvasGroup->blocksRaycasts());
        EXPECT_FLOAT_EQ(ping->_canvasGroup->alpha(), 0.0F);
        EXPECT_TRUE(ChatPanel::Instance()->Blocked());
        const GameSessionStateWaiter* waiter = window->_reconnectWaiter.Get();
        EXPECT_TRUE(waiter && !waiter->enabled());
        EXPECT_EQ(window->_background->sprite(), picture);
        ASSERT_NE(window->ResultWindow(), nullptr);
        EXPECT_EQ(window->ResultWindow()->_background->sprite(), picture);
    });
}

// The bars come 2 s into the fight, the camera takes the screen's offset, and the bars leave with the
// game over.
TEST_F(GameOverSceneTest, TheLetterboxShowsTwoSecondsIntoTheFightMovesTheCameraAndLeavesWithTheGameOver) {
    SetFrame(0.05);
    ScenePeer& host = Make("host");
    ASSERT_TRUE(HostFreeForAll(host, 2, [] {
        GlobalSettings* settings = GlobalSettings::Instance();
        if (!settings) {
            settings = Engine::GameObject::Create("Settings").AddComponent<GlobalSettings>();
        }
        settings->CameraSetting().CameraViewType(ScreenLimitter::CameraType::UltraWide);
    }));
    const auto barAlpha = [&] {
        return host.World->Run([] { return ScreenLimitter::Instance()->_topLimitter->color().a; });
    };
    // InProgress was seen after this frame; the limiter's wait began in it at the latest.
    struct Case {
        double After;
        bool Shown;
    };
    double elapsed = 0;
    for (const Case& entry : std::vector<Case>{{1.9, false}, {2.0, false}, {2.15, true}}) {
        SCOPED_TRACE(entry.After);
        const int frames = static_cast<int>((entry.After - elapsed) / Frame() + 0.5);
        Step(frames);
        elapsed += frames * Frame();
        EXPECT_EQ(barAlpha() > 0.0F, entry.Shown);
    }
    Step(20);
    EXPECT_FLOAT_EQ(barAlpha(), 1.0F) << "the bars stay while the fight goes on";
    host.World->Run([] {
        const ScreenLimitter* limiter = ScreenLimitter::Instance();
        ASSERT_GT(limiter->LimitterHeight(), 0.08F) << "an ultrawide view on a 16:9 screen";
        const CameraOperator* camera = CameraOperator::Instance();
        ASSERT_NE(camera, nullptr);
        EXPECT_NEAR(camera->StillOffset.y, limiter->StillOffset().y, 1e-4);
        EXPECT_NEAR(camera->StillOffset.z, limiter->StillOffset().z, 1e-4);
        EXPECT_NEAR(camera->StillOffset.y, 3.53F, 1e-3);
        EXPECT_EQ(limiter->_gameOverWindow.Get(), &Conductor()->gameObject());
        GameSession::Instance()->RemainGameDuration = 0.0F;
    });
    const auto barY = [&] {
        return host.World->Run([] {
            return dynamic_cast<Engine::RectTransform&>(ScreenLimitter::Instance()->_topLimitter->transform())
                .anchoredPosition()
                .y;
        });
    };
    const float shownY = barY();
    // The slide's first frame: one frame of it has passed.
    ASSERT_TRUE(StepUntil([&] { return barAlpha() < 1.0F; }, 120));
    // Out of the screen by its own height.
    const float outY = host.World->Run([] {
        return dynamic_cast<Engine::RectTransform&>(ScreenLimitter::Instance()->_topLimitter->transform())
            .sizeDelta()
            .y;
    });
    ASSERT_GT(outY, shownY);
    elapsed = Frame();
    for (const Case& entry : std::vector<Case>{{1.95, true}, {2.0, false}, {2.05, false}}) {
        SCOPED_TRACE(entry.After);
        const int frames = static_cast<int>((entry.After - elapsed) / Frame() + 0.5);
        Step(frames);
        elapsed += frames * Frame();
        EXPECT_EQ(barAlpha() > 0.0F, entry.Shown) << "the bars slide out over 2 s";
        EXPECT_EQ(barY() < outY - 1e-3F, entry.Shown);
    }
}

// A dead player's drag of the chat stick or the ping button is no pan of the death camera.
TEST_F(GameOverSceneTest, TheDeathCameraKeepsStillWhileTheQuickChatOrThePingButtonIsInUse) {
    ScenePeer& host = Make("host");
    ASSERT_TRUE(HostFreeForAll(host, 2));
    struct Case {
        const char* Name;
        std::function<void(bool)> Use;
        bool Pans;
    };
    const std::vector<Case> cases{
        {"chat wheel open",
         [](bool on) {
             if (on) {
                 ChatPanel::Instance()->OnBeginDrag();
             } else {
                 ChatPanel::Instance()->OnEndDrag();
             }
         },
         false},
        {"ping button dragged", [](bool on) { PingArrowButton::Instance()->IsDragButton(on); }, false},
        {"neither", [](bool) {}, true},
    };
    host.World->Run([] {
        auto* spectator = Engine::Object::FindObjectOfType<Spectator>();
        ASSERT_NE(spectator, nullptr);
        spectator->DeathCamera(Player::My(), nullptr);
        spectator->Activate();
        // A free camera: only the finger moves the dummy.
        spectator->Follow(nullptr);
    });
    Step(2);
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.Name);
        Engine::Vector3 before;
        host.World->Run([&] {
            before = Engine::Object::FindObjectOfType<Spectator>()->_dummy->transform().position();
            entry.Use(true);
            Engine::Input::BeginTouch(0, {400, 400});
        });
        Step(1);
        for (int frame = 1; frame <= 5; ++frame) {
            host.World->Run([&] { Engine::Input::MoveTouch(0, {400.0F + 60.0F * frame, 400.0F + 30.0F * frame}); });
            Step(1);
        }
        host.World->Run([&] {
            const Engine::Vector3 after = Engine::Object::FindObjectOfType<Spectator>()->_dummy->transform().position();
            EXPECT_EQ(Engine::Vector3::Distance(before, after) > 1.0F, entry.Pans);
            Engine::Input::EndTouch(0);
            entry.Use(false);
        });
        Step(3);
    }
}

// A client that comes back after its final death gets the death camera at once, following its killer.
TEST_F(GameOverSceneTest, AClientBackAfterItsFinalDeathFollowsItsKiller) {
    ScenePeer& server = Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9291"});
    ASSERT_TRUE(server.Started);
    ScenePeer& first = Client("u1", 9291);
    ASSERT_TRUE(StepUntil([&] { return first.World->Run([] { return Player::My() != nullptr; }); }, 600));
    ASSERT_TRUE(StartWithBots(server, 3));
    // The killer: the bot farthest from the victim, which the nearest-player choice would not pick.
    const std::uint32_t killer = server.World->Run([] {
        Player* victim = nullptr;
        for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
            if (player->UserId() == "u1") {
                victim = player;
            }
        }
        Player* farthest = nullptr;
        for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
            if (player != victim &&
                (!farthest ||
                 Engine::Vector3::Distance(player->transform().position(), victim->transform().position()) >
                     Engine::Vector3::Distance(farthest->transform().position(), victim->transform().position()))) {
                farthest = player;
            }
        }
        auto* agent = dynamic_cast<Gameplay::Model::DamageAgent*>(victim->DamageAgent.Get());
        agent->LifesLeft(0);
        // Past the spawn's protection, on its last life.
        agent->IsGodlike = false;
        agent->ReceiveDamage(farthest->AsNetId(), 1000000, DamageReason::Weapon, "Fireball", "",
                             victim->transform().position(), {}, {}, false);
        return farthest->AsNetId();
    });
    ASSERT_TRUE(StepUntil([&] { return first.World->Run([] { return !Player::My()->IsAlive(); }); }, 100));
    first.World->Run([] { Engine::Object::FindObjectOfType<Engine::NetworkManager>()->StopClient(); });
    first.Frozen = true;
    Step(10);
    ScenePeer& back = Client("u1", 9291);
    ASSERT_TRUE(back.Started);
    const auto watching = [&] {
        return back.World->Run([] {
            const auto* spectator = Engine::Object::FindObjectOfType<Spectator>();
            return spectator && spectator->Active();
        });
    };
    ASSERT_TRUE(StepUntil(watching, 300));
    back.World->Run([&] {
        const auto* spectator = Engine::Object::FindObjectOfType<Spectator>();
        EXPECT_TRUE(spectator->FollowsKiller());
        ASSERT_NE(spectator->ChosenPlayer(), nullptr);
        EXPECT_EQ(spectator->ChosenPlayer()->AsNetId(), killer);
    });
}

// The local player's place when it is out decides whether its place window is final: the first two are, and
// only a window that is not final turns to the champion.
TEST_F(GameOverSceneTest, ASecondPlaceIsFinalAndAThirdWaitsForTheMatchToEnd) {
    struct Case {
        std::int32_t ZeroBasedPlace;
        GameSessionState State;
        bool Final;
    };
    for (const Case& entry : std::vector<Case>{{1, GameSessionState::InProgress, true},
                                               {2, GameSessionState::InProgress, false},
                                               {3, GameSessionState::InProgress, false},
                                               // Out when the fight is over: final whatever the place.
                                               {3, GameSessionState::PreFinished, true}}) {
        SCOPED_TRACE(std::to_string(entry.ZeroBasedPlace) + " " + std::to_string(static_cast<int>(entry.State)));
        SceneMatchTest::SceneMatch match;
        ScenePeer& host = match.Make("host");
        // Its own match: each place window is one match's.
        GameOverServerClock clockOfMatch;
        Requests::ServerClock::SetInformer(&clockOfMatch);
        host.World->Run([&] {
            DataContainers::ProfileData data;
            data.UserId = "dev";
            data.Tutorial_Big_State = 4;
            auto profile = std::make_shared<ProfileModel>();
            profile->UpdateFrom(data);
            Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
            Engine::GameObject* object = Engine::Object::Instantiate(Application::TemplatePath);
            object->GetComponent<Application>()->NetworkManager->transportFactory = match.Loopback(host);
            MatchScene::BuildBattleScene("AutoJoin");
            auto* join = Engine::GameObject::Create("AutoJoin").AddComponent<MatchScene::AutoJoin>();
            join->_autoHostAndJoinFfaMatch = true;
            join->_bots = 4;
            join->_idleBots = 0;
        });
        ASSERT_TRUE(match.StepUntil([&] { return StateOn(host) == GameSessionState::InProgress; }, 900));
        // The scores' call for the local player's final death, with the place the server gave it.
        host.World->Run([&] {
            Player* my = Player::My();
            my->Place = entry.ZeroBasedPlace;
            GameSession* session = GameSession::Instance();
            session->TimeFrozen = true;
            session->State = entry.State;
            ScoresManager::Instance()->ShowFFAGameOverWindow.Invoke(my, "", 0);
        });
        const auto shown = [&] {
            return host.World->Run([] {
                const GameOverWindow* window = GameOverWindow::Instance();
                const GameOverPlaceWindow* place = window ? window->PlaceWindow() : nullptr;
                return place && place->gameObject().activeInHierarchy() && place->_canvasGroup->alpha() > 0.99F;
            });
        };
        ASSERT_TRUE(match.StepUntil(shown, 60));
        host.World->Run([&] {
            EXPECT_EQ(GameSession::Instance()->State.Get(), entry.State);
            const GameOverPlaceWindow* place = GameOverWindow::Instance()->PlaceWindow();
            EXPECT_EQ(place->HideTimerRunning(), entry.Final);
            if (entry.State != GameSessionState::InProgress) {
                return;
            }
            // The match's champion then: a final window keeps the player's own ribbon, any other turns to the
            // champion's and hides by itself.
            Player* champion = nullptr;
            for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
                if (player != Player::My()) {
                    champion = player;
                }
            }
            champion->Place = 0;
            ScoresManager::Instance()->ShowChampion.Invoke(champion, 3);
            EXPECT_EQ(place->_place, entry.Final ? entry.ZeroBasedPlace + 1 : 1);
            EXPECT_EQ(place->_killer.Get(), entry.Final ? Player::My() : champion);
            EXPECT_TRUE(place->HideTimerRunning());
        });
        Requests::ServerClock::SetInformer(&clock);
    }
}

} // namespace
} // namespace VT
