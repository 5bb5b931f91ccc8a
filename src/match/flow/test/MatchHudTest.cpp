// The match HUD in whole matches through the battle scene: a dedicated server and clients (or a local host),
// each in its own world on the manual clock, over the in-process loopback.
#include "match/flow/MatchFlow.h"

#include "testing/match/scene/SceneMatch.h"

#include "app/Application.h"
#include "app/NetworkManager.h"
#include "data/localization/Localization.h"
#include "data/meta/CurrencyServerData.h"
#include "data/meta/CustomizationServerData.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/SkinServerData.h"
#include "data/profile/ProfileData.h"
#include "data/records/GameModeType.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Sprite.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/arena/RingHexSystemModel.h"
#include "match/flow/Counters.h"
#include "match/flow/HudText.h"
#include "match/flow/HudTweens.h"
#include "match/flow/InfoPanel.h"
#include "match/flow/InterfaceSwitching.h"
#include "match/flow/LobbyScreen.h"
#include "match/flow/MessagesContainer.h"
#include "match/flow/MessagesController.h"
#include "match/flow/TeamPanels.h"
#include "match/flow/chat/ChatPanel.h"
#include "match/flow/chat/PingArrow.h"
#include "match/flow/chat/PingArrowButton.h"
#include "match/flow/chat/PlayerBaloonsController.h"
#include "match/flow/chat/TauntsManager.h"
#include "match/flow/duel/DuelAmulets.h"
#include "match/flow/duel/DuelLobby.h"
#include "match/flow/duel/DuelPlayersPanel.h"
#include "match/flow/duel/DuelTimer.h"
#include "match/flow/duel/TopNotifier.h"
#include "match/flow/spectator/Spectator.h"
#include "match/flow/spectator/SpectratorUI.h"
#include "match/hud/bars/HPBarPlayersPanel.h"
#include "match/hud/bars/HUDBars.h"
#include "match/hud/controls/ControlsHud.h"
#include "match/hud/controls/ControlsNotices.h"
#include "match/presentation/audio/GameplaySounds.h"
#include "match/scene/MatchScene.h"
#include "match/session/GameSession.h"
#include "match/session/LoadingViewGameplayRegistrator.h"
#include "match/session/Player.h"
#include "match/session/PlayerAIController.h"
#include "match/session/PlayerController.h"
#include "match/session/Team.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/ACameraOperator.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

using SceneMatchTest::ScenePeer;

// What a client's HUD did.
struct HudSight {
    // Set once the handlers are attached. Observe runs again and again, and without this flag each
    // run would subscribe anew and the counts would grow too high.
    bool Hooked = false;
    int LobbyClosed = 0;
    int CountdownEnded = 0;
    std::vector<float> LaunchDelays;
    // Has to be read together with the count of texts compared: no mismatches mean something only
    // if texts were compared at all.
    int TimerMismatches = 0;
    int TimerTexts = 0;
    // The texts in the order they appeared, with a repeat of the last one left out, so its size
    // tells how often the timer was rewritten.
    std::vector<std::string> TimerSeen;
    std::vector<std::string> KillStreaks;
};

// Each peer lives in a world of its own, and static lookups such as Instance() or Player::My()
// answer for the world that is running. The helpers therefore go through World->Run; a lookup
// outside it would not ask the peer that is meant. Observe gathers what the events said into one
// record per peer, which the tests read afterwards.
struct MatchHudTest : ::testing::Test, SceneMatchTest::SceneMatch {
    std::map<const ScenePeer*, HudSight> sights;

    void Observe(ScenePeer& peer) override {
        // The handlers below keep this reference. That works because a std::map leaves its entries
        // in place when further peers are added.
        HudSight& sight = sights[&peer];
        peer.World->Run([&] {
            auto* lobby = Engine::Object::FindObjectOfType<LobbyScreen>(true);
            auto* feed = MessagesController::Instance();
            // The lobby, its countdown and the feed have to be there together. Until then hooking
            // is put off to a later call, so that no event source is left without a handler.
            if (!sight.Hooked && lobby && feed && lobby->_countdown) {
                sight.Hooked = true;
                lobby->OnLobbyClosed.Subscribe([&sight] { ++sight.LobbyClosed; });
                lobby->OnLaunchComingAbilities.Subscribe(
                    [&sight](float delay) { sight.LaunchDelays.push_back(delay); });
                lobby->_countdown->OnCountdownEnd.Subscribe([&sight] { ++sight.CountdownEnded; });
                feed->OnKillStreak.Subscribe([&sight](std::uint32_t attacker, std::int32_t count, DamageReason) {
                    sight.KillStreaks.push_back(std::to_string(attacker) + "x" + std::to_string(count));
                });
            }
            const GameSession* session = GameSession::Instance();
            // The text is compared just while the session is in its Created state with time
            // remaining; elsewhere there is no such number to expect.
            if (!lobby || !session || session->State.Get() != GameSessionState::Created ||
                session->RemainCreatedDuration.Get() <= 0) {
                return;
            }
            // After the lobby's frame: the text shows the whole seconds of this frame's remaining time.
            const std::string expected =
                HudText::Format(Localization::GetText("LDSCR_TXT_SUBHEADER"),
                                std::to_string(static_cast<int>(std::trunc(session->RemainCreatedDuration.Get() + 4))));
            // The expected number is the remaining time plus 4, cut to whole seconds: with 6.3 s
            // remaining, 10.3 becomes 10.
            const std::string& shown = lobby->_startMatchTimerText->text();
            ++sight.TimerTexts;
            sight.TimerMismatches += shown == expected ? 0 : 1;
            if (sight.TimerSeen.empty() || sight.TimerSeen.back() != shown) {
                sight.TimerSeen.push_back(shown);
            }
        });
    }
    // Returns a client once its own player exists, so MyNetId can be used on it straight away. The
    // checks are EXPECT and not ASSERT because ASSERT leaves by a bare return, which a method with
    // a result cannot do.
    ScenePeer& Joined(const std::string& userId, int port) {
        ScenePeer& client = Client(userId, port);
        EXPECT_TRUE(client.Started);
        EXPECT_TRUE(StepUntil([&] { return client.World->Run([] { return Player::My() != nullptr; }); }, 600));
        return client;
    }
    // Needs a local player, so the peer must have joined, or Play must have finished, before this
    // is called.
    static std::uint32_t MyNetId(ScenePeer& peer) {
        return peer.World->Run([] { return Player::My()->AsNetId(); });
    }
    // The server's avatar of the attacker kills the target's at once, whatever shield a bot's spell gave it.
    static void Kill(ScenePeer& server, std::uint32_t attacker, std::uint32_t target) {
        // Has to run in the world that holds the server's avatars. The target's protection is
        // lifted first, then the attacker's own agent strikes, so that the death is credited to
        // it; 100000 is meant to exceed whatever health is left.
        server.World->Run([&] {
            dynamic_cast<Gameplay::Model::DamageAgent*>(Player::GetPlayerByNetID(target)->DamageAgent.Get())
                ->IsGodlike = false;
            auto* agent =
                dynamic_cast<Gameplay::Model::DamageAgent*>(Player::GetPlayerByNetID(attacker)->DamageAgent.Get());
            agent->AttackOther(target, 100000, "", DamageReason::Weapon, "test", {}, 1, {}, false, false);
        });
    }
    // Per container of the peer, the slain messages shown now, by avatar: "me" or the net id.
    static std::vector<std::string> Slain(ScenePeer& peer, bool left) {
        return peer.World->Run([left] {
            std::vector<std::string> shown;
            MessagesController* feed = MessagesController::Instance();
            MessagesContainer* container =
                left ? feed->_leftMessagesContainer.Get() : feed->_rightMessagesContainer.Get();
            // Holders are reused slots, so an inactive one can still carry an old type and text.
            // Checking IsActive keeps past messages out of the result.
            for (const auto& holder : container->_messagesHolders) {
                if (holder->IsActive && holder->MessageType == MessagesContainer::MessageType::Slain) {
                    shown.push_back(holder->_slain->_text->text());
                }
            }
            return shown;
        });
    }
    // The kinds a container shows and holds, but the local player's hit streak.
    static std::vector<int> Kinds(ScenePeer& peer, bool left) {
        return peer.World->Run([left] {
            std::vector<int> kinds;
            MessagesController* feed = MessagesController::Instance();
            MessagesContainer* container =
                left ? feed->_leftMessagesContainer.Get() : feed->_rightMessagesContainer.Get();
            for (const auto& holder : container->_messagesHolders) {
                if (holder->IsActive && holder->MessageType != MessagesContainer::MessageType::HitCounter) {
                    kinds.push_back(static_cast<int>(holder->MessageType));
                }
            }
            // Waiting messages follow the shown ones. The result thus does not depend on whether a
            // container has room for a message yet, which would otherwise make the kill checks
            // hang on timing.
            for (const auto& queued : container->Queue()) {
                if (queued->Type != MessagesContainer::MessageType::HitCounter) {
                    kinds.push_back(static_cast<int>(queued->Type));
                }
            }
            return kinds;
        });
    }
};

TEST_F(MatchHudTest, ADedicatedServerKeepsAHeadlessHudWhileEachClientsHudPlaysTheLobbyCountdownAndFeed) {
    ScenePeer& server = Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9520"});
    ASSERT_TRUE(server.Started);
    ScenePeer& first = Joined("u1", 9520);
    ScenePeer& second = Joined("u2", 9520);
    // Lets the lobby run for a while before the match is started, so that the timer has texts to
    // compare. A frame here lasts 0.1 s, so this is 3 s.
    Step(30);
    server.World->Run([] {
        EXPECT_NE(GameSessionUI::Instance(), nullptr) << "the avatars' wait is served";
        EXPECT_EQ(GameSessionHud::Hud(), nullptr) << "headless";
        EXPECT_EQ(InfoPanel::Instance(), nullptr);
        EXPECT_TRUE(Engine::Object::FindObjectsOfType<LobbyScreen>(true).empty());
    });
    for (ScenePeer* client : {&first, &second}) {
        SCOPED_TRACE(client->Name);
        client->World->Run([] {
            // An ASSERT inside a lambda given to Run leaves that lambda alone. The checks after it
            // in the lambda are skipped, but the test itself goes on behind the call.
            ASSERT_NE(GameSessionHud::Hud(), nullptr);
            EXPECT_NE(InfoPanel::Instance(), nullptr);
            EXPECT_EQ(Lobby::GameMode(), "0") << "the client wrote the session's mode for the lobby";
            auto* lobby = Engine::Object::FindObjectOfType<LobbyScreen>();
            EXPECT_EQ(lobby->_gameModeText->text(), Localization::GetText("LDSCR_TXT_DMMODE"));
            EXPECT_TRUE(lobby->_canvas->activeSelf());
        });
        const HudSight& sight = sights[client];
        // A lower bound proves that the comparison did take place; the zero mismatches below would
        // also hold if no text had been looked at.
        EXPECT_GT(sight.TimerTexts, 20);
        EXPECT_EQ(sight.TimerMismatches, 0);
        EXPECT_GE(sight.TimerSeen.size(), 3U) << "rewritten once per whole second";
    }

    // Two clients and two bots make the four living players that the counter shows below.
    ASSERT_TRUE(StartWithBots(server, 2));
    ASSERT_TRUE(StepUntil([&] { return sights[&first].LobbyClosed > 0 && sights[&second].LobbyClosed > 0; }, 100));
    // Another 7 s, long enough for the group fades to end and for a second close or countdown end
    // to show up, which the checks for exactly one would catch.
    Step(70);
    for (ScenePeer* client : {&first, &second}) {
        SCOPED_TRACE(client->Name);
        const HudSight& sight = sights[client];
        EXPECT_EQ(sight.CountdownEnded, 1);
        EXPECT_EQ(sight.LobbyClosed, 1);
        // Compared as a whole list, so the launch has to come once and with this delay.
        EXPECT_EQ(sight.LaunchDelays, (std::vector<float>{2.25F})) << "5 s after the battle began";
        client->World->Run([] {
            EXPECT_FALSE(Engine::Object::FindObjectOfType<LobbyScreen>()->_canvas->activeSelf());
            for (const char* group : {"Controls", "Counters", "Feed"}) {
                const auto* object = Engine::GameObject::Find(group);
                ASSERT_NE(object, nullptr) << group;
                EXPECT_FLOAT_EQ(object->GetComponent<Engine::CanvasGroup>()->alpha(), 1) << group << " faded in";
            }
            const auto* alive = Engine::Object::FindObjectOfType<AliveAndKillsCounter>();
            ASSERT_NE(alive, nullptr) << "shown in a free-for-all";
            EXPECT_EQ(alive->Alive(), 4);
            EXPECT_EQ(alive->_alivePlayersText->text(), "4");
            EXPECT_GT(Engine::Object::FindObjectOfType<PingMeter>()->SampleCount(), 0);
        });
    }

    // The first client's avatar kills both bots, then the second client's avatar.
    std::vector<std::uint32_t> bots = server.World->Run([] {
        // The net ids are the same for all peers, so those found on the server can be used to name
        // the victims later.
        std::vector<std::uint32_t> ids;
        for (const Player* player : Engine::Object::FindObjectsOfType<Player>()) {
            if (player->IsBot()) {
                ids.push_back(player->AsNetId());
            }
        }
        return ids;
    });
    ASSERT_EQ(bots.size(), 2U);
    const std::uint32_t killer = MyNetId(first);
    const std::uint32_t victim = MyNetId(second);
    Kill(server, killer, bots[0]);
    Step(3);
    // The numbers are the message kinds: 1 is a slain message and 4 the double kill.
    EXPECT_EQ(Kinds(first, true), (std::vector<int>{1})) << "an enemy's death, on the left";
    Kill(server, killer, bots[1]);
    Step(3);
    // The second client saw the same two deaths but not the 4, because a multi-kill is announced
    // to the killer alone.
    EXPECT_EQ(Kinds(first, true), (std::vector<int>{1, 1, 4})) << "the local player's second kill: a double kill";
    EXPECT_EQ(Kinds(second, true), (std::vector<int>{1, 1})) << "another's kills never make a multi-kill";
    // A client that enters the running match: everything shows at once, nothing of the start plays.
    ScenePeer& late = Joined("u3", 9520);
    late.World->Run([] {
        // This client did not take part in the start, and the parts that complete at once for it
        // depend on that.
        ASSERT_FALSE(Player::My()->IsFirstConnection());
        EXPECT_TRUE(Engine::Object::FindObjectOfType<LobbyScreen>()->_canvas->activeSelf());
    });
    // 1.2 s are enough for the lobby to close, which happens a second after the state arrived.
    // They are far too short for the normal 4 s wait of the fades, so groups at full opacity must
    // have been completed and not faded.
    Step(12);
    late.World->Run([] {
        EXPECT_FALSE(Engine::Object::FindObjectOfType<EndGameFadeOut>()->FadeStarted());
        for (const char* group : {"Controls", "Counters", "Feed"}) {
            EXPECT_FLOAT_EQ(Engine::GameObject::Find(group)->GetComponent<Engine::CanvasGroup>()->alpha(), 1) << group;
        }
        const auto* waiter = Engine::Object::FindObjectOfType<GameSessionStateWaiter>(true);
        // Searched with inactive and disabled ones in mind: the waiter has been switched off
        // without ever firing, so the start's tweens are not set off a second time.
        EXPECT_FALSE(waiter->enabled());
        EXPECT_FALSE(waiter->IsExecuted());
        EXPECT_FALSE(Engine::Object::FindObjectOfType<LobbyScreen>()->_canvas->activeSelf()) << "1 s after InProgress";
    });
    // 6 s on, a start countdown would have ended and the launch would have come, so the empty
    // counts show that neither began.
    Step(60);
    EXPECT_EQ(sights[&late].CountdownEnded, 0);
    EXPECT_EQ(sights[&late].LobbyClosed, 0);
    EXPECT_TRUE(sights[&late].LaunchDelays.empty());

    Kill(server, killer, victim);
    Step(3);
    EXPECT_EQ(Slain(second, false), (std::vector<std::string>{Localization::GetText("HUD_KILLFEED_YOUDEAD")}))
        << "the local player's own death, on the right";
    // A death of another player does not count against the first client, so its right side stays
    // empty.
    EXPECT_EQ(Kinds(first, false), (std::vector<int>{}));
    const std::string streak = std::to_string(killer) + "x";
    // The feed's streak event reports each kill to this client too, the two bots first and its own
    // avatar last, with the count rising from 1 to 3 for the one killer.
    EXPECT_EQ(sights[&second].KillStreaks, (std::vector<std::string>{streak + "1", streak + "2", streak + "3"}));
    second.World->Run([] {
        EXPECT_TRUE(Engine::Object::FindObjectOfType<EndGameFadeOut>()->FadeStarted()) << "health 0";
        // Four at the start, less the two bots and this client's avatar, leaves one; the client
        // that joined late adds none.
        EXPECT_EQ(Engine::Object::FindObjectOfType<AliveAndKillsCounter>()->Alive(), 1);
    });
    first.World->Run([] { EXPECT_FALSE(Engine::Object::FindObjectOfType<EndGameFadeOut>()->FadeStarted()); });
}

// Runs server and client in one world: Play builds the whole match and the tests then look at the
// host alone. The pointer is null until Play has been called, and the helpers use it without a
// check.
struct HostedHud : MatchHudTest {
    ScenePeer* host = nullptr;
    // A local host of the mode with bots, in progress; beforeScene runs in its world first.
    void Play(std::int32_t mode, int bots, const std::function<void()>& beforeScene = {}) {
        host = &Make("host");
        Application* application = host->World->Run([&] {
            // The hook comes before the profile, the application and the scene, so a test can put
            // something in place that the scene's objects will find when they wake.
            if (beforeScene) {
                beforeScene();
            }
            DataContainers::ProfileData data;
            data.UserId = "u1";
            auto profile = std::make_shared<ProfileModel>();
            profile->UpdateFrom(data);
            Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
            auto* made = Engine::Object::Instantiate(Application::TemplatePath)->GetComponent<Application>();
            // Set before the host is started, so that the network manager makes its transport from
            // the in-process loopback.
            made->NetworkManager->transportFactory = Loopback(*host);
            MatchScene::BuildBattleScene("Hud");
            return made;
        });
        // Two frames let the freshly built objects start. The mode is set only then, and it has to
        // be set before StartHost.
        Step(2);
        host->World->Run([&] {
            application->GameMode(mode);
            application->StartHost(false);
        });
        // Two waits follow each other: first for the local player, then for the match with its
        // bots to be in progress. A failed ASSERT leaves Play but not the test that called it.
        ASSERT_TRUE(StepUntil([&] { return host->World->Run([] { return Player::My() != nullptr; }); }, 900));
        ASSERT_TRUE(StartWithBots(*host, bots, 900));
    }
    // The net id of a bot of the host's match.
    std::uint32_t Bot() {
        // Takes the first bot the search finds and gives 0 when there is none, a value the tests
        // treat as no player.
        return host->World->Run([] {
            for (const Player* player : Engine::Object::FindObjectsOfType<Player>()) {
                if (player->IsBot()) {
                    return player->AsNetId();
                }
            }
            return 0U;
        });
    }
};

TEST_F(HostedHud, InATeamMatchATeamMatesDeathIsNewsAgainstThePlayerAndTheFreeForAllCounterGoesAway) {
    // The host and five bots fill two teams of three.
    Play(1, 5);
    Step(60);
    host->World->Run([] {
        EXPECT_EQ(Engine::Object::FindObjectOfType<LobbyScreen>(true)->_gameModeText->text(),
                  Localization::GetText("LDSCR_TXT_3X3MODE"));
        // The two searches belong together: the plain one sees active objects and finds none, the
        // one with true finds the counter. It is switched off, not absent.
        EXPECT_EQ(Engine::Object::FindObjectOfType<AliveAndKillsCounter>(), nullptr) << "off outside the free-for-all";
        EXPECT_NE(Engine::Object::FindObjectOfType<AliveAndKillsCounter>(true), nullptr);
        EXPECT_EQ(GameplaySounds::Instance()->DuelJingles(), nullptr) << "no duel jingles outside the duels";
    });
    std::uint32_t mate = 0;
    std::uint32_t enemy = 0;
    host->World->Run([&] {
        // The loop keeps overwriting, so mate and enemy end as the last player found on each side.
        // Which one it is does not matter, as long as both are set, and that is checked next.
        for (const Player* player : Engine::Object::FindObjectsOfType<Player>()) {
            if (player == Player::My()) {
                continue;
            }
            (MessagesController::OnMySide(player) ? mate : enemy) = player->AsNetId();
        }
    });
    ASSERT_NE(mate, 0U);
    ASSERT_NE(enemy, 0U);
    // A team-mate's first death turns it into a spirit; the second, once the spirit can be hurt, is the death.
    Kill(*host, enemy, mate);
    // 4 s later the spirit can be hurt. A second blow given too early would not count as the death
    // and the message would be missing.
    Step(40);
    Kill(*host, enemy, mate);
    Step(3);
    EXPECT_EQ(Slain(*host, false), (std::vector<std::string>{Localization::GetText("HUD_KILLFEED_ALLYDEAD")}));
    EXPECT_EQ(Kinds(*host, true), (std::vector<int>{}));
    // The enemy needs two deaths as well, with the same pause between them; just the second makes
    // a message, so the list holds a single 1.
    Kill(*host, MyNetId(*host), enemy);
    Step(40);
    Kill(*host, MyNetId(*host), enemy);
    Step(3);
    EXPECT_EQ(Kinds(*host, true), (std::vector<int>{1})) << "an enemy's death, on the left";
}

TEST_F(HostedHud, AHostsQuoteAndPingRunOnItsServerAtOnceAndComeBackToItsOwnClient) {
    Play(1, 5);
    Step(60);
    std::vector<std::string> heard;
    const std::uint32_t me = MyNetId(*host);
    host->World->Run([&] {
        // Subscribed before the quote is sent. On a host the message runs on the server at once,
        // so a later handler could miss it.
        TauntsManager::Instance()->OnChatMessage.Subscribe([&heard](std::uint32_t quote, std::uint32_t sender) {
            heard.push_back(std::to_string(quote) + "@" + std::to_string(sender));
        });
        EXPECT_TRUE(ChatPanel::Instance()->ShowQuote(3));
        EXPECT_EQ(ChatPanel::Instance()->AntiSpamTries(), 1);
        EXPECT_TRUE(Engine::Object::FindObjectOfType<PingArrowButton>()->PingAt(Player::My()->transform().position()));
    });
    const std::string mine = "3@" + std::to_string(me);
    Step(1);
    // Counts the own entry, written as quote@sender, and lets other players' messages be in the
    // list. Exactly one shows that the host did not receive its message twice, once as server and
    // once as client.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), mine), 1) << "the player's own message";
    host->World->Run([&] {
        EXPECT_EQ(PlayerBaloonsController::Instance()->Showing(me), DataContainers::QuoteId::AttackNow);
        const auto& arrows = TauntsManager::Instance()->_pingArrows;
        // The arrows are picked by the player's colour, limited to 5: an index of 7 would use
        // arrow 5 as well.
        const auto color = static_cast<std::size_t>(std::min(Player::My()->ColorIndex.Get(), 5));
        EXPECT_TRUE(arrows[color]->Showing()) << "the own ping";
    });
}

TEST_F(HostedHud, ADuelHostSwitchesTheLobbyAndTheRingTimerOffAndReportsTheOpponentsKnockDown) {
    Play(7, 1);
    Step(20);
    host->World->Run([] {
        // The lobby is looked for twice, without and with inactive objects, so a lobby that is
        // merely switched off passes and a missing one does not.
        EXPECT_EQ(Engine::Object::FindObjectOfType<LobbyScreen>(), nullptr);
        EXPECT_NE(Engine::Object::FindObjectOfType<LobbyScreen>(true), nullptr);
        EXPECT_EQ(Engine::Object::FindObjectOfType<TimerOfGroundFall>(), nullptr);
        EXPECT_NE(GameSessionHud::Hud(), nullptr);
        EXPECT_NE(InfoPanel::Instance(), nullptr) << "a host runs a client";
        // The button's object stays in the scene and its first child carries the visible part, so
        // it is the child that has to be off.
        EXPECT_FALSE(Engine::GameObject::Find("ExitButton")->transform().GetChild(0)->gameObject().activeSelf());
    });
    // Switching the lobby off is not the same as closing it: no closing event may have been sent.
    EXPECT_EQ(sights[host].LobbyClosed, 0);

    // The opponent's first knock-down is news in the player's favour, called out with the count 1.
    Step(60);
    const std::uint32_t me = MyNetId(*host);
    // A duel has two players, so whoever is not the local one is the opponent.
    const std::uint32_t opponent = host->World->Run([] {
        for (const Player* player : Engine::Object::FindObjectsOfType<Player>()) {
            if (player != Player::My()) {
                return player->AsNetId();
            }
        }
        return 0U;
    });
    Kill(*host, me, opponent);
    Step(3);
    ASSERT_TRUE(host->World->Run([&] { return Player::GetPlayerByNetID(opponent)->DamageAgent->IsDuelResurrecting(); }))
        << "knocked down";
    // In a duel the knock-down already counts as news, although the opponent will get up again,
    // and it appears on the left, the side in the player's favour.
    EXPECT_EQ(Kinds(*host, true), (std::vector<int>{1}));
    EXPECT_EQ(Kinds(*host, false), (std::vector<int>{}));
    EXPECT_EQ(sights[host].KillStreaks, (std::vector<std::string>{std::to_string(me) + "x1"}));
}

TEST_F(HostedHud, TheCardsHideWhileTheLocalAvatarLiesKnockedDownAndFadeBackWhenItsDuelResurrectionStarts) {
    Play(GameModeType::Duel, 1);
    Step(60);
    // Goes from the controls canvas down to the abilities panel by the shared name constants. The
    // group found stays the same object for the whole test, so it is fetched once and then read
    // after each step.
    const auto cards = [this] {
        return host->World->Run([] {
            Engine::Transform* found =
                Engine::GameObject::Find(Hud::ControlsCanvasName)->transform().Find(Hud::AbilitiesPanelName);
            return found->gameObject().GetComponent<Engine::CanvasGroup>();
        });
    };
    Engine::CanvasGroup* group = cards();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->alpha(), 1) << "nothing hides the cards before a knock-down";
    EXPECT_TRUE(group->interactable());

    Kill(*host, Bot(), MyNetId(*host));
    Step(3);
    ASSERT_TRUE(host->World->Run([] { return Player::My()->DamageAgent->IsDuelResurrecting(); })) << "knocked down";
    // Both have to change: cards with no opacity that still took touches could be used while the
    // avatar lies down.
    EXPECT_FLOAT_EQ(group->alpha(), 0);
    EXPECT_FALSE(group->interactable());

    // The resurrection starts after the balance's delay; the cards are back half a second later.
    ASSERT_TRUE(StepUntil(
        [this] { return !host->World->Run([] { return Player::My()->DamageAgent->IsDuelResurrecting(); }); }, 100));
    // 0.6 s, just over the half second the cards need to fade back.
    Step(6);
    EXPECT_FLOAT_EQ(group->alpha(), 1);
    EXPECT_TRUE(group->interactable());
}

// A waiter on the host's HUD, counting its firings.
GameSessionStateWaiter& Waiter(GameSessionState state, bool dead, int& fired) {
    // The fields are set right after the component is added and before the next frame runs. The
    // counter is captured by reference, so the int has to live as long as frames are still
    // stepped.
    auto* waiter = Engine::CreateUIObject("TestWaiter").AddComponent<GameSessionStateWaiter>();
    waiter->startState = state;
    waiter->IsPlayerNeedsToBeDead = dead;
    waiter->OnStateArrive.Subscribe([&fired] { ++fired; });
    return *waiter;
}

TEST_F(HostedHud, WaitersFireOnceOnTheirStateWithThePlayerAliveOrDeadAndTheControlsComeBackOutsideTheTutorial) {
    int alive = 0;
    int dead = 0;
    int late = 0;
    Play(0, 2);
    host->World->Run([&] {
        // The three differ in one condition each: alive in the running state, dead in the running
        // state, and a state that has already gone by. The first may fire at once, the second has
        // to wait for a death, the third has nothing to wait for.
        Waiter(GameSessionState::InProgress, false, alive);
        Waiter(GameSessionState::InProgress, true, dead);
        Waiter(GameSessionState::PreStart, false, late);
    });
    // Past the avatars' first-appearance freeze.
    Step(60);
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(dead, 0);
    EXPECT_EQ(late, 0) << "equality: a PreStart waiter never fires in a match already in progress";
    const std::uint32_t me = MyNetId(*host);
    const std::uint32_t bot = Bot();
    Kill(*host, bot, me);
    Step(3);
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(dead, 1) << "on the first frame the player is dead and the state still holds";
    // The player stays dead and the state still holds for these 20 frames, so a waiter that looked
    // at its condition again would fire a second time.
    Step(20);
    EXPECT_EQ(dead, 1);

    host->World->Run([] {
        GameSessionHud* hud = GameSessionHud::Hud();
        Engine::GameObject& movement = Engine::CreateUIObject("Movement");
        movement.SetActive(false);
        // The HUD gets an object of the test's own as its movement control, so that its active
        // flag shows what Respawn did and nothing else.
        hud->_movement = &movement;
        hud->Respawn(0);
        EXPECT_TRUE(movement.activeSelf());
        movement.SetActive(false);
        // With the session in the local tutorial neither Respawn nor the battleground's reset may
        // bring the control back. It was switched off just before, so a true flag would come from
        // one of these two calls.
        GameSession::Instance()->LocalGameModeType = GameModeType::LocalTutorial;
        hud->Respawn(0);
        hud->OnBattlegroundReset();
        EXPECT_FALSE(movement.activeSelf()) << "not in the local tutorial";
    });
}

TEST_F(HostedHud, ASpectatorsWaiterFiresOnTheStateAlone) {
    int fired = 0;
    Play(0, 2);
    host->World->Run([&] {
        // The waiter asks for a dead player while the local one is alive. It can fire only because
        // the watching flag makes it skip that question. The flag is put back after the frames, in
        // the same world.
        PlayerController::Spectator(true);
        Waiter(GameSessionState::InProgress, true, fired);
    });
    Step(3);
    host->World->Run([] { PlayerController::Spectator(false); });
    EXPECT_EQ(fired, 1) << "no dead local player needed";
}

// Outside the duels the duel lobby switches itself off; the avatars' root of the same name is the scene's own.
// The duel's versus presentation waits for the black overlay to fade below 0.05, then 0.2 s more.
TEST_F(HostedHud, TheDuelLobbysPresentationWaitsForTheBlackOverlayToClear) {
    float alpha = 1;
    // The source of the opacity is put in place before the scene is built, so the lobby asks the
    // test from its first frame on. It reads the variable by reference, and a later assignment to
    // alpha takes effect without another call.
    Play(GameModeType::Duel, 1, [&alpha] { DuelLobby::BlackOverlayAlpha([&alpha] { return alpha; }); });
    // Also false while there is no active lobby, so the helper can be polled at any time during
    // the start.
    const auto presented = [this] {
        return host->World->Run([] {
            const auto* lobby = Engine::Object::FindObjectOfType<DuelLobby>();
            return lobby && lobby->_playersAppearAnimator->IsTriggerSet("PlayersAppear");
        });
    };
    // The last value is the limit itself, which still counts as covering: the overlay has to be
    // below it. Each value is held for 0.5 s, longer than the 0.2 s delay, so a presentation
    // started wrongly would be seen.
    for (float covering : {1.0F, 0.051F, DuelLobby::ClearOverlayAlpha}) {
        alpha = covering;
        Step(5);
        EXPECT_FALSE(presented()) << "the overlay still covers at " << covering;
    }
    alpha = 0.049F;
    // 0.2 s of frames have passed, and the presentation is not out yet; it has to come within the
    // next three frames.
    Step(2);
    EXPECT_FALSE(presented()) << "0.2 s after the overlay cleared";
    EXPECT_TRUE(StepUntil(presented, 3));
}

// The versus presentation also waits while the loading screen's first child is still shown.
TEST_F(HostedHud, TheDuelLobbysPresentationWaitsForTheLoadingScreensContentToClose) {
    Engine::GameObject* content = nullptr;
    Play(GameModeType::Duel, 1, [&content] {
        // The lobby looks for the loading screen by this name, so an object of that name takes its
        // part. It gets two children to show that only the first one counts: the second stays
        // active throughout, even when the presentation starts.
        Engine::GameObject& view = Engine::GameObject::Create(DuelLobby::LoadingViewName);
        content = &Engine::GameObject::Create("Content");
        content->transform().SetParent(&view.transform(), false);
        Engine::GameObject::Create("Second").transform().SetParent(&view.transform(), false);
    });
    const auto presented = [this] {
        return host->World->Run([] {
            const auto* lobby = Engine::Object::FindObjectOfType<DuelLobby>();
            return lobby && lobby->_playersAppearAnimator->IsTriggerSet("PlayersAppear");
        });
    };
    Step(30);
    // Makes sure that the content is really shown, so that the missing presentation has the
    // expected cause.
    EXPECT_TRUE(host->World->Run([&content] { return content->activeInHierarchy(); }));
    EXPECT_FALSE(presented()) << "the loading screen's content is still shown";
    // Hiding the first child is enough; the view itself stays active.
    host->World->Run([&content] { content->SetActive(false); });
    EXPECT_TRUE(StepUntil(presented, 10)) << "the loading screen has closed";
}

// The gem of each side shows its skin's rarity sprite; a recolour shows its base skin's; a rarity without
// a sprite hides the gem.
TEST_F(HostedHud, TheDuelLobbysGemsShowTheSkinsRaritySpritesTheBaseSkinsForARecolourAndHideWithoutOne) {
    namespace Skins = DataContainers::Customization;
    Play(GameModeType::Duel, 1);
    // The match fills the opponent's side by itself. Waiting for that keeps its own fill from
    // coming in between the fills made by the test.
    ASSERT_TRUE(StepUntil(
        [this] {
            return host->World->Run([] {
                const auto* lobby = Engine::Object::FindObjectOfType<DuelLobby>();
                return lobby && lobby->_enemyPanel->Filled();
            });
        },
        100));
    // Each sprite is an object of its own, so the pointer comparison below tells them apart.
    auto gems = std::make_shared<DataContainers::SkinCardViewResources>();
    gems->CommonGemSprite = Engine::Sprite::Create("CommonGem", {8, 8});
    gems->RareGemSprite = Engine::Sprite::Create("RareGem", {8, 8});
    gems->EpicGemSprite = Engine::Sprite::Create("EpicGem", {8, 8});
    gems->LegendaryGemSprite = Engine::Sprite::Create("LegendaryGem", {8, 8});
    struct Row {
        Skins::SkinRarity Rarity;
        std::shared_ptr<Engine::Sprite> Gem;
    };
    // Basic and Common share a gem, and Mythic has none, which is written as null and means a
    // hidden gem.
    const std::vector<Row> rows = {
        {Skins::SkinRarity::Basic, gems->CommonGemSprite},        {Skins::SkinRarity::Common, gems->CommonGemSprite},
        {Skins::SkinRarity::Rare, gems->RareGemSprite},           {Skins::SkinRarity::Epic, gems->EpicGemSprite},
        {Skins::SkinRarity::Legendary, gems->LegendaryGemSprite}, {Skins::SkinRarity::Mythic, nullptr}};
    Player* enemy = nullptr;
    DuelLobbyPlayerPanel* side = nullptr;
    std::shared_ptr<Skins::SkinServerData> body;
    std::shared_ptr<Skins::SkinServerData> weapon;
    std::shared_ptr<Skins::SkinAsset> bodies;
    // The skin and weapon records come from the customization data that the panel reads as well.
    // Changing the rarity in them is therefore enough to change the next fill, and it is also why
    // the old values are saved below and put back at the end.
    host->World->Run([&] {
        side = Engine::Object::FindObjectOfType<DuelLobby>()->_enemyPanel.Get();
        side->_skinCardViewResources = gems;
        enemy = dynamic_cast<Player*>(GameSession::Instance()->SessionPlayers().MyAliveEnemies().front());
        const auto customization = MetaRegistryData::CustomizationServerData();
        ASSERT_NE(customization, nullptr);
        bodies = customization->BodiesAsset;
        body = bodies->Get(enemy->SkinId.Get());
        weapon = customization->StuffAsset->Get(enemy->WeaponId.Get());
    });
    ASSERT_NE(body, nullptr);
    ASSERT_NE(weapon, nullptr);
    const Skins::SkinRarity bodyRarity = body->Rarity;
    const Skins::SkinRarity weaponRarity = weapon->Rarity;
    const std::string bodyBase = body->BaseSkinId;
    // A body that already had a base skin would show that skin's gem, and the table's rarities
    // would have no effect on it.
    ASSERT_TRUE(bodyBase.empty()) << "the bot's body is a base skin";
    // The gems after a fresh fill of the opponent's side.
    const auto fill = [&] {
        // Fills the side again for the same player, lets two frames pass and reads both gems. A
        // hidden gem and one without a sprite both come back as null, so the loop checks the
        // active flags separately.
        host->World->Run([&] { side->Initialize(enemy); });
        Step(2);
        return host->World->Run([&] {
            return std::pair{side->_skinGemImage->gameObject().activeSelf() ? side->_skinGemImage->sprite() : nullptr,
                             side->_weaponGemImage->gameObject().activeSelf() ? side->_weaponGemImage->sprite()
                                                                              : nullptr};
        });
    };
    for (const Row& row : rows) {
        body->Rarity = row.Rarity;
        weapon->Rarity = row.Rarity;
        const auto [skinGem, weaponGem] = fill();
        EXPECT_EQ(skinGem, row.Gem) << static_cast<int>(row.Rarity);
        EXPECT_EQ(weaponGem, row.Gem) << static_cast<int>(row.Rarity);
        host->World->Run([&] {
            EXPECT_EQ(side->_skinGemImage->gameObject().activeSelf(), row.Gem != nullptr);
            EXPECT_EQ(side->_weaponGemImage->gameObject().activeSelf(), row.Gem != nullptr);
        });
    }
    // A recolour: its own rarity is Legendary, its base skin's Epic; the base skin's gem shows.
    auto base = std::make_shared<Skins::SkinServerData>();
    base->Id = "test-base-body";
    base->Rarity = Skins::SkinRarity::Epic;
    // Added as the shared record itself, so changing base->Rarity later also changes what the
    // lookup by id finds.
    host->World->Run([&] { bodies->Add(base); });
    body->Rarity = Skins::SkinRarity::Legendary;
    body->BaseSkinId = base->Id;
    EXPECT_EQ(fill().first, gems->EpicGemSprite) << "the base skin's record";
    // A base skin whose rarity has no sprite: hidden although the recolour's own rarity has one.
    base->Rarity = Skins::SkinRarity::Mythic;
    // The recolour is still Legendary, which does have a sprite. The null shows that the base skin
    // alone decides and that there is no falling back to the skin's own rarity.
    EXPECT_EQ(fill().first, nullptr);

    // Undoes the changes to the shared records: the added skin goes, then the body and weapon get
    // their saved values.
    host->World->Run([&] { bodies->Remove(base); });
    body->BaseSkinId = bodyBase;
    body->Rarity = bodyRarity;
    weapon->Rarity = weaponRarity;
}

TEST_F(HostedHud, ATrainingMatchShowsTheExitButtonAndKeepsItsAvatarsOutOfTheSwitchedOffDuelLobby) {
    // Mode 3 without bots, so the host's own avatar is enough for the match.
    Play(3, 0);
    Step(5);
    host->World->Run([] {
        const Engine::GameObject* exit = Engine::GameObject::Find("ExitButton");
        ASSERT_NE(exit, nullptr);
        EXPECT_TRUE(exit->transform().GetChild(0)->gameObject().activeSelf());
        // The duel lobby is there but switched off. Avatars placed under it would be inactive with
        // it, which the loop below rules out for each one.
        EXPECT_EQ(Engine::Object::FindObjectOfType<DuelLobby>(), nullptr);
        ASSERT_NE(Engine::Object::FindObjectOfType<DuelLobby>(true), nullptr);
        const std::vector<Player*> players = Engine::Object::FindObjectsOfType<Player>(true);
        ASSERT_FALSE(players.empty());
        for (const Player* player : players) {
            const Engine::Transform* parent = player->transform().parent();
            ASSERT_NE(parent, nullptr);
            EXPECT_EQ(parent->gameObject().name(), "Players");
            // Several objects may bear the name "Players", so the name alone would not do; the
            // right parent is the one that has no parent itself.
            EXPECT_EQ(parent->parent(), nullptr) << "a root of the scene";
            EXPECT_TRUE(player->gameObject().activeInHierarchy());
        }
    });
}

TEST_F(HostedHud, TheHealthPackPointerHidesNearThePackPointsAtTheNearestFromFarAndKeepsStillWhileThePlayerIsDead) {
    Play(0, 2);
    Step(60);
    struct Pointer {
        bool Shown = false;
        float Angle = 0;
        float Expected = 0;
    };
    // The pointer after a frame with this margin on the distance to the nearest pack (positive: the pack is
    // nearer than the limit), with the angle towards that pack from the avatar's model.
    const auto after = [this](float margin) {
        // The limit is moved instead of the player. With the nearest pack at 12, a margin of 1
        // sets the limit to 13 and the pack lies within it; a margin of -1 sets it to 11 and the
        // pack lies beyond.
        host->World->Run([margin] {
            auto* indicator = Engine::Object::FindObjectOfType<HealthPackIndicator>();
            const Engine::Vector3 at = Player::My()->transform().position();
            float nearest = std::numeric_limits<float>::infinity();
            for (const auto& pack : indicator->_healthPacks) {
                nearest = std::min(nearest, (pack->position() - at).magnitude());
            }
            indicator->_minShowIndicatorDistance = nearest + margin;
        });
        Step(1);
        return host->World->Run([] {
            auto* indicator = Engine::Object::FindObjectOfType<HealthPackIndicator>();
            const Engine::Vector3 at = Player::My()->transform().position();
            const Engine::Transform* nearest = nullptr;
            for (const auto& pack : indicator->_healthPacks) {
                // Squared lengths give the same order as the lengths themselves and save the root.
                if (!nearest || (pack->position() - at).sqrMagnitude() < (nearest->position() - at).sqrMagnitude()) {
                    nearest = pack.Get();
                }
            }
            // The distance is taken from the avatar's own position but the angle from its model,
            // and the two can stand at different places.
            const Engine::Vector3 toPack = nearest->position() - Player::My()->PlayerModelMover->transform().position();
            Pointer pointer;
            pointer.Shown = indicator->_content->gameObject().activeSelf();
            pointer.Angle = indicator->_indicator->localEulerAngles().z;
            // The factor turns radians into degrees. The angle is taken on the ground from x and
            // z, and height plays no part.
            pointer.Expected = std::atan2(toPack.z, toPack.x) * 57.29578F;
            return pointer;
        });
    };
    ASSERT_EQ(
        host->World->Run([] { return Engine::Object::FindObjectOfType<HealthPackIndicator>()->_healthPacks.size(); }),
        4U)
        << "the arena's packs, handed over after the arena is built";
    EXPECT_FALSE(after(1).Shown) << "the nearest pack is within the limit";
    const Pointer far = after(-1);
    EXPECT_TRUE(far.Shown);
    // The two angles may differ by a whole turn, as Euler angles can run to 360 while atan2 gives
    // values from -180 to 180. The remainder folds that away: 359.8 and -0.1 differ by 359.9,
    // which becomes -0.1.
    EXPECT_NEAR(std::remainder(far.Angle - far.Expected, 360.0F), 0, 0.5F);

    Kill(*host, Bot(), MyNetId(*host));
    Step(3);
    // With this margin a living player's pointer would be hidden, as the first check showed. It
    // stays on because nothing updates it after the death.
    EXPECT_TRUE(after(1).Shown) << "a dead player's pointer keeps its last state";
    host->World->Run([] {
        EXPECT_FALSE(Engine::Object::FindObjectOfType<TutorialTimerOfGroundFall>(true)->gameObject().activeSelf())
            << "the tutorial's ring bar stays off in a free-for-all";
    });
}

TEST_F(HostedHud, TheTutorialsRingBarDrainsGreenThenShadesToRedAndShowsOnlyWithinItsLength) {
    Play(GameModeType::LocalTutorial, 0);
    // The bar comes on only when the arena's ring system exists, so the test polls for it and does
    // not assume a frame.
    ASSERT_TRUE(StepUntil(
        [&] {
            return host->World->Run([] {
                auto* timer = Engine::Object::FindObjectOfType<TutorialTimerOfGroundFall>(true);
                return timer && timer->gameObject().activeInHierarchy();
            });
        },
        300))
        << "on in the local tutorial, once the arena has its ring system";
    // The server starts a countdown of 10 s in a ring time of 13 s: the bar's length is 13 - 3 = 10 s.
    host->World->Run([] {
        auto* timer = Engine::Object::FindObjectOfType<TutorialTimerOfGroundFall>();
        RingHexSystemModel* rings = timer->_ringHexSystemModel.Get();
        ASSERT_NE(rings, nullptr);
        // The values are set on the model and then handed to the bar directly, so its full length
        // is known before the first frame is stepped.
        rings->Set(0, 10, 13, true);
        rings->SetCurrentMaxTime(13);
        timer->OnTimerGroundFallSetValue(10);
        EXPECT_FLOAT_EQ(timer->FullTimerValue(), 10);
    });
    struct Bar {
        bool Shown;
        float Fill;
        Engine::Color Color;
        std::string Text;
    };
    const auto bar = [this] {
        return host->World->Run([] {
            auto* timer = Engine::Object::FindObjectOfType<TutorialTimerOfGroundFall>();
            return Bar{timer->_timerObject->activeSelf(), timer->_fillBar->fillAmount(), timer->_fillBar->color(),
                       timer->_timerText->text()};
        });
    };
    // 1.2 s of the 10 are gone: 8.8 left gives a fill of 0.88, and the number is rounded up to 9.
    Step(12);
    const Bar early = bar();
    EXPECT_TRUE(early.Shown);
    EXPECT_NEAR(early.Fill, 0.88F, 0.02F);
    EXPECT_EQ(early.Color, (Engine::Color{0, 1, 0, 1})) << "green over its first half";
    EXPECT_EQ(early.Text, "9");
    // In all 5.5 s are gone and 4.5 are left, a fill of 0.45 and the number 5. The shading starts
    // at a half: (0.5 - 0.45) / 0.5 is 0.1, so red stands at 0.1 and green at 0.9.
    Step(43);
    const Bar late = bar();
    EXPECT_TRUE(late.Shown);
    EXPECT_NEAR(late.Fill, 0.45F, 0.02F);
    EXPECT_NEAR(late.Color.r, 0.1F, 0.03F) << "shaded from green towards red";
    EXPECT_NEAR(late.Color.g, 0.9F, 0.03F);
    EXPECT_EQ(late.Text, "5");
}

// A hosted duel against a bot, the host hearing its sounds (events by path, match sounds by id); the host's
// own avatar takes no damage, so that the bot cannot end the duel early.
struct DuelHud : HostedHud {
    // Kept per peer like the sights, although a hosted duel has just the one; the checks take the
    // peer as an argument.
    std::map<const ScenePeer*, std::vector<std::string>> matchSounds;
    std::map<const ScenePeer*, std::vector<int>> lastSeconds;
    std::map<const ScenePeer*, int> sixties;
    ScenePeer* first = nullptr;
    // The elapsed time at which sudden death begins, read once the duel runs. ClockTo counts back
    // from it.
    float suddenDeathAt = 0;

    void PlayDuel() {
        Play(GameModeType::Duel, 1);
        first = host;
        // The sounds are registered after the match has started, in the host's world, so that
        // their plays can be found in its recorder by path.
        host->World->Run([this] {
            for (const char* path :
                 {DuelGameEventsTriggerHandler::Jingle60Path, DuelGameEventsTriggerHandler::Jingle30Path,
                  DuelGameEventsTriggerHandler::SuddenDeathPath, DuelGameEventsTriggerHandler::KnockDownPath}) {
                Engine::AudioSystem::RegisterEvent({.path = path, .length = 0.5F});
            }
            // Longer than the countdown: only the clock stops it.
            Engine::AudioSystem::RegisterEvent({.path = DuelGameEventsTriggerHandler::CounterPath, .length = 60.0F});
            Hud::ControlsNotices::SetSoundHandler([this](const std::string& id) { matchSounds[host].push_back(id); });
            suddenDeathAt = DuelClock::SuddenDeathTime();
            dynamic_cast<Gameplay::Model::DamageAgent*>(Player::My()->DamageAgent.Get())->IgnoreDamage = true;
        });
    }
    static std::string Current(ScenePeer& peer) {
        // Gives an empty text when no banner is up, so the result can be compared with a name
        // without a null check.
        return peer.World->Run([] {
            const Engine::GameObject* current = Engine::Object::FindObjectOfType<TopNotifier>(true)->CurrentNotify();
            return current ? current->name() : std::string();
        });
    }
    static std::string Clock(ScenePeer& peer) {
        return peer.World->Run([] { return Engine::Object::FindObjectOfType<DuelTimer>()->_timerText->text(); });
    }
    // Each banner with a sound asks for the flash once, so the count tells how many came loudly.
    // Silent ones leave it unchanged.
    int Flashes(const ScenePeer& peer) {
        return static_cast<int>(
            std::count(matchSounds[&peer].begin(), matchSounds[&peer].end(), std::string(TopNotifier::FlashSound)));
    }
    static int Played(ScenePeer& peer, const char* path) {
        return peer.World->Run([path] { return Engine::AudioSystem::Recorder().Played(path); });
    }
    // The server's sudden-death clock set to this many seconds before T.
    void ClockTo(float secondsLeft) {
        // The session counts elapsed time upwards while the screen shows what is left, hence the
        // difference. ClockTo(60.9) leaves 60.9 s, which the clock shows as 60.
        const float value = suddenDeathAt - secondsLeft;
        host->World->Run([value] { GameSession::Instance()->_duelResurrectSuddenDeathTime = value; });
    }
    // Searches among inactive timers too, because a resurrection timer is off until its player is
    // knocked down. The name has to be that of an existing timer, since the result is
    // dereferenced.
    static ResurrectTimer& Timer(ScenePeer& peer, const std::string& name) {
        return *peer.World->Run([&name] {
            for (ResurrectTimer* timer : Engine::Object::FindObjectsOfType<ResurrectTimer>(true)) {
                if (timer->gameObject().name() == name) {
                    return timer;
                }
            }
            return static_cast<ResurrectTimer*>(nullptr);
        });
    }
};

TEST_F(DuelHud, TheDuelScreensBindBothDuellistsAndFollowTheSessionsOneSuddenDeathClock) {
    PlayDuel();
    for (ScenePeer* client : {first}) {
        client->World->Run([this, client] {
            DuelTimer* clock = Engine::Object::FindObjectOfType<DuelTimer>();
            ASSERT_NE(clock, nullptr) << "the duel screen is on";
            // Attached before the clock is moved, so that the events of the last minute and the
            // last ten seconds are counted from the first one on.
            clock->On60SecondsLeft.Subscribe([this, client] { ++sixties[client]; });
            clock->OnLess10SecondsLeft.Subscribe([this, client](int value) { lastSeconds[client].push_back(value); });
        });
    }
    Step(10);
    const std::uint32_t firstId = MyNetId(*first);
    const std::uint32_t secondId = Bot();
    for (ScenePeer* client : {first}) {
        SCOPED_TRACE(client->Name);
        client->World->Run([] {
            auto* panel = Engine::Object::FindObjectOfType<DuelPlayersPanel>();
            ASSERT_NE(panel, nullptr);
            EXPECT_NE(GameplaySounds::Instance()->DuelJingles(), nullptr) << "the match sounds run the duel's jingles";
            const std::string shown = panel->_myAvatar->_nicknameText->text();
            EXPECT_FALSE(shown.empty());
            // The panel has room for a short name, so the text shown holds 7 characters at most.
            EXPECT_LE(shown.size(), 7U);
            EXPECT_EQ(panel->_myHpBar->Player(), Player::My());
            // The bar's player is checked for null first, since the opponent is bound later than
            // the local player; after that it has to be someone else than the local one.
            ASSERT_NE(panel->_enemyBar->Player(), nullptr) << "the opponent is bound once alive";
            EXPECT_NE(panel->_enemyBar->Player(), Player::My());
            EXPECT_EQ(panel->_enemyEmojis->Shown(), panel->_enemyBar->Player());
            // The bar shows the avatar's health, full at the start, with a mark every 500 of it.
            const auto* agent = dynamic_cast<const Gameplay::Model::DamageAgent*>(Player::My()->DamageAgent.Get());
            ASSERT_NE(agent, nullptr);
            EXPECT_EQ(panel->_myHpBar->_healthText->text(), std::to_string(agent->RemainHealth.Get()));
            EXPECT_FLOAT_EQ(panel->_myHpBar->_healthFilling->fillAmount(), 1);
            const std::vector<float> marks = panel->_myHpBar->MarkPositions();
            ASSERT_FALSE(marks.empty()) << agent->FullHealth.Get();
            // The first mark lies at 500 divided by the full health: with 2000 that would be 0.25
            // of the bar.
            EXPECT_NEAR(marks.front(), 500.0F / static_cast<float>(agent->FullHealth.Get()), 1e-4F);
            EXPECT_TRUE(Engine::Object::FindObjectOfType<TopNotifier>()->enabled());
            // The team's panels are off in a duel.
            EXPECT_EQ(Engine::Object::FindObjectOfType<PlayersPanelItem>(), nullptr);
            EXPECT_EQ(Engine::Object::FindObjectOfType<SummaryTeamHealth>(), nullptr);
            EXPECT_EQ(Engine::Object::FindObjectOfType<RespawnInfo>(), nullptr);
        });
        // The same sum the clock does: sudden death's time less the elapsed time, cut to whole
        // seconds. Both are read without a frame in between, so they cannot drift apart.
        EXPECT_EQ(Clock(*client), std::to_string(static_cast<int>(std::trunc(
                                      suddenDeathAt - client->World->Run([] { return DuelClock::Elapsed(); })))));
    }

    first->World->Run([] {
        auto* lobby = Engine::Object::FindObjectOfType<DuelLobby>();
        ASSERT_NE(lobby, nullptr) << "the duel's own lobby";
        // The triggers show how far the lobby has come: it has appeared, is ready and has
        // presented the players, and its canvas is still drawing.
        EXPECT_TRUE(lobby->_lobbyAnimator->IsTriggerSet("Appear"));
        EXPECT_TRUE(lobby->_lobbyAnimator->IsTriggerSet("Ready"));
        EXPECT_TRUE(lobby->_playersAppearAnimator->IsTriggerSet("PlayersAppear"));
        EXPECT_TRUE(lobby->GetComponent<Engine::Canvas>()->enabled());
        EXPECT_FALSE(Engine::Object::FindObjectOfType<LobbyScreen>(true)->gameObject().activeSelf());
    });

    // The call to fight, 5 s after the players' first appearance, through the exclusive slot.
    Step(55);
    first->World->Run([] {
        const auto* lobby = Engine::Object::FindObjectOfType<DuelLobby>();
        EXPECT_FALSE(lobby->GetComponent<Engine::Canvas>()->enabled())
            << "stops drawing 6 s after the opponent's side is filled";
        // The opponent's side shows the rarity gems of its body and weapon skins (the host's profile has none).
        const DuelLobbyPlayerPanel* side = lobby->_enemyPanel.Get();
        ASSERT_TRUE(side->Filled());
        // Checked for both gems alike: there has to be a sprite and the object has to be active,
        // as a gem without a sprite would be hidden.
        for (const Engine::Image* gem : {side->_skinGemImage.Get(), side->_weaponGemImage.Get()}) {
            EXPECT_TRUE(gem->sprite() && gem->gameObject().activeSelf()) << gem->gameObject().name();
        }
    });
    EXPECT_EQ(Current(*first), "Fight");
    EXPECT_EQ(Flashes(*first), 1);

    // A knock-down: the opponent's timer flies one amulet into the local row; the knocked-down one counts down.
    Kill(*host, firstId, secondId);
    // The knock-down has to reach the screen within half a second. The local player's timer stays
    // off, because the one who was struck is the other.
    ASSERT_TRUE(StepUntil([&] { return Timer(*first, "EnemyResurrectTimer").gameObject().activeSelf(); }, 5));
    EXPECT_FALSE(Timer(*first, "SelfResurrectTimer").gameObject().activeSelf());
    for (ScenePeer* client : {first}) {
        EXPECT_EQ(Played(*client, DuelGameEventsTriggerHandler::KnockDownPath), 1) << client->Name;
    }
    first->World->Run([] {
        auto* lives = Engine::Object::FindObjectOfType<DuelLivesCounter>();
        // The counter gives lives in words: the struck opponent has none to spare and the local
        // player still has one.
        EXPECT_EQ(lives->_enemyText->text(), DuelLivesCounter::NoLives);
        EXPECT_EQ(lives->_myText->text(), "Lives: 1");
    });
    ResurrectTimer& down = Timer(*first, "EnemyResurrectTimer");
    // Frames to step and the number then shown. They add up to 45 frames, or 4.5 s, so the 8
    // frames after them lead past the 5 s at which the timer goes off.
    const std::vector<std::pair<int, std::string>> counts = {{17, "4"}, {10, "3"}, {9, "2"}, {9, "1"}};
    for (const auto& [frames, number] : counts) {
        Step(frames);
        EXPECT_EQ(first->World->Run([&] { return down._timeText->text(); }), number);
    }
    // The timer has been switched on just once, so it did not restart during the count.
    EXPECT_TRUE(first->World->Run([&] { return down.CountdownStarted() && down.TimesEnabled() == 1; }));
    first->World->Run([] {
        auto* panel = Engine::Object::FindObjectOfType<DuelPlayersPanel>();
        // One knock-down lights one amulet, in the row of the player who was not struck.
        EXPECT_EQ(panel->_myAmulets->Lit(), (std::vector<bool>{true, false, false}))
            << "the one who stayed up earns it";
        EXPECT_EQ(panel->_enemyAmulets->Lit(), (std::vector<bool>{false, false, false}));
    });
    Step(8);
    EXPECT_FALSE(first->World->Run([&] { return down.gameObject().activeSelf(); })) << "off 5 s after it came";

    // Sixty seconds left, then the last ten, then sudden death.
    ClockTo(60.9F);
    ASSERT_TRUE(StepUntil([&] { return Clock(*first) == "60"; }, 10));
    EXPECT_EQ(Current(*first), "60sLeft");
    EXPECT_EQ(sixties[first], 1);
    // The clock already shows 60, yet the jingle is still to come, as it uses another rounding.
    // With T at 180 and E at 119.1, the clock shows 60.9 as 60, while 180 - 119 gives 61. When E
    // passes 120 the clock shows 59 and the jingle's sum reaches 60.
    EXPECT_EQ(Played(*first, DuelGameEventsTriggerHandler::Jingle60Path), 0) << "T - E with E's fraction dropped";
    ASSERT_TRUE(StepUntil([&] { return Clock(*first) == "59"; }, 15));
    Step(1);
    EXPECT_EQ(Played(*first, DuelGameEventsTriggerHandler::Jingle60Path), 1);
    // The event does not repeat when the clock moves on to 59.
    EXPECT_EQ(sixties[first], 1);
    const int flashes = Flashes(*first);
    // Skips ahead to shortly before the last ten seconds. The flashes are counted just before, so
    // that what follows can be told from earlier banners.
    ClockTo(12.5F);
    ASSERT_TRUE(StepUntil([&] { return Current(*first) == "SuddenDeath"; }, 200));
    // Each second from 10 to 0 has to be reported once and in order; a second reported twice or
    // left out would break the comparison.
    EXPECT_EQ(lastSeconds[first], (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(Flashes(*first), flashes + 1) << "the countdown is silent; the sudden-death banner is not";
    EXPECT_EQ(Clock(*first), "0");
    EXPECT_EQ(Played(*first, DuelGameEventsTriggerHandler::SuddenDeathPath), 1);
    EXPECT_EQ(Played(*first, DuelGameEventsTriggerHandler::Jingle30Path), 1);
    first->World->Run([] {
        EXPECT_EQ(Engine::AudioSystem::Recorder().Count(Engine::AudioRecord::Kind::Started,
                                                        DuelGameEventsTriggerHandler::CounterPath),
                  1);
        auto* lives = Engine::Object::FindObjectOfType<DuelLivesCounter>();
        EXPECT_EQ(lives->_myText->text(), DuelLivesCounter::NoLives) << "sudden death takes both extra lives";
    });
    // Overtime only with both duellists alive when sudden death came.
    const bool both =
        host->World->Run([] { return GameSession::Instance()->SessionPlayers().AlivePlayers().size() >= 2; });
    // Sudden death may end the match, and the second countdown runs only while it is still in
    // progress. The state is therefore read now, before the steps.
    const bool running = StateOn(*host) == GameSessionState::InProgress;
    Step(18);
    if (running) {
        EXPECT_EQ(Clock(*first), "60") << "the second countdown once the first second is over";
    }
    // 3.5 s after sudden death, still short of the 3.683 s at which overtime is announced. The
    // next 4 frames reach 3.9 s, and the 20 after them 5.9 s, when the added time is on.
    Step(17);
    EXPECT_EQ(Current(*first), "SuddenDeath");
    Step(4);
    EXPECT_EQ(Current(*first), both ? "Overtime" : "SuddenDeath") << "overtime 3.683 s after sudden death";
    Step(20);
    EXPECT_EQ(Current(*first), both ? "90sAdded" : "SuddenDeath");
}

TEST_F(HostedHud, AFreeForAllDeathCameraFollowsTheKillerSlowlyAndTouchesPanItOnlyOnceActivated) {
    Play(0, 2);
    Step(60);
    const std::uint32_t me = MyNetId(*host);
    const std::uint32_t bot = Bot();
    host->World->Run([] { EXPECT_FALSE(Engine::Object::FindObjectOfType<Spectator>()->Active()); });
    Kill(*host, bot, me);
    ASSERT_TRUE(StepUntil(
        [&] { return host->World->Run([] { return Engine::Object::FindObjectOfType<Spectator>()->Active(); }); }, 20));
    host->World->Run([&] {
        Spectator& camera = *Engine::Object::FindObjectOfType<Spectator>();
        EXPECT_TRUE(camera.FollowsKiller());
        EXPECT_EQ(camera.ChosenPlayer(), Player::GetPlayerByNetID(bot));
        EXPECT_FALSE(camera.Interactable()) << "no touch control until the game over asks";
        // Moves the camera's point 40 units away from the killer, far enough that it cannot arrive
        // during the five frames measured next.
        camera._dummy->transform().setPosition(Player::GetPlayerByNetID(bot)->transform().position() +
                                               Engine::Vector3{40, 0, 0});
    });
    // Far from the killer: approached at 2 units a second, never jumped to.
    const auto dummy = [&] {
        return host->World->Run(
            [] { return Engine::Object::FindObjectOfType<Spectator>()->_dummy->transform().position(); });
    };
    const Engine::Vector3 start = dummy();
    Step(5);
    const float moved = Engine::Vector3::Distance(dummy(), start);
    // Five frames of 0.2 units make 1.0. The lower bound allows for the killer moving a little,
    // the upper one excludes a jump.
    EXPECT_GT(moved, 0.9F);
    EXPECT_LT(moved, 1.01F) << "0.2 units a frame";

    // Touch: a resting finger is no finger; three moving fingers are two; a drag past 4 units ends following.
    host->World->Run([] {
        Spectator& camera = *Engine::Object::FindObjectOfType<Spectator>();
        // Touch control starts here; before this call the camera was shown not to be interactable.
        camera.Activate();
        Engine::Input::BeginTouch(1, {100, 100});
    });
    // The finger rests for two frames, so it counts as none even though it is on the screen.
    Step(2);
    EXPECT_EQ(host->World->Run([] { return Engine::Object::FindObjectOfType<Spectator>()->touchCount(); }), 0);
    host->World->Run([] {
        Engine::Input::BeginTouch(2, {300, 100});
        Engine::Input::BeginTouch(3, {500, 100});
    });
    Step(1);
    host->World->Run([] {
        // The three fingers move in the same frame, since only moving ones count, and the count
        // stops at 2.
        Engine::Input::MoveTouch(1, {110, 100});
        Engine::Input::MoveTouch(2, {310, 100});
        Engine::Input::MoveTouch(3, {510, 100});
    });
    Step(1);
    EXPECT_EQ(host->World->Run([] { return Engine::Object::FindObjectOfType<Spectator>()->touchCount(); }), 2);
    host->World->Run([] {
        // Lifts two fingers and leaves the first, which rests at x = 110 and starts the drag from
        // there.
        Engine::Input::EndTouch(2);
        Engine::Input::EndTouch(3);
    });
    Step(2);
    // One finger: 30 screen points at speed 1/30 drag one unit a frame.
    float x = 110;
    // A move in each frame keeps the finger counted. Six moves of 30 points are six units, more
    // than the 4 after which the camera lets go of the killer.
    for (int frame = 0; frame < 6; ++frame) {
        x += 30;
        host->World->Run([x] { Engine::Input::MoveTouch(1, {x, 100}); });
        Step(1);
    }
    host->World->Run([] {
        Spectator& camera = *Engine::Object::FindObjectOfType<Spectator>();
        EXPECT_EQ(camera.touchCount(), 1);
        EXPECT_FALSE(camera.Following()) << "dragged past 4 units";
        EXPECT_TRUE(std::isfinite(camera._dummy->transform().position().x)) << "no markers: unclamped, finite";
        Engine::Input::EndTouch(1);
    });
}

// Out of a free-for-all: the death camera takes the living player nearest to its point on the ground (of two as
// near, the earlier), takes another when the one it follows dies, and closes in by the squared ground distance:
// below 10 half the way, above 625 at once (never onto the killer), else at its speed.
TEST_F(HostedHud, TheDeathCameraFollowsTheNearestLivingPlayerChoosesAgainWhenItDiesAndClosesInByDistance) {
    Play(0, 3);
    Step(60);
    const std::uint32_t me = MyNetId(*host);
    // The bots in the session's order of the living, their minds and bodies at rest: they stand where they are put.
    const std::vector<Player*> bots = host->World->Run([] {
        // The order of the living is kept, because it decides between two players who are equally
        // near.
        std::vector<Player*> living;
        for (SessionAvatar* avatar : GameSession::Instance()->SessionPlayers().AlivePlayers()) {
            if (auto* player = dynamic_cast<Player*>(avatar); player && player != Player::My()) {
                // Without its mind the bot does not walk, and as a kinematic body it is not
                // pushed. Otherwise the distances of a few hundredths used below would not hold
                // for a frame.
                if (Engine::GameObject* mind = player->AiController->DecisionMaker.Get()) {
                    mind->SetActive(false);
                }
                if (auto* body = player->GetComponent<Engine::Rigidbody>()) {
                    body->setIsKinematic(true);
                }
                living.push_back(player);
            }
        }
        return living;
    });
    ASSERT_EQ(bots.size(), 3U);
    // The first bot is the killer, so the camera follows it at the start; its own death further
    // down then forces a new choice.
    Kill(*host, bots[0]->AsNetId(), me);
    ASSERT_TRUE(StepUntil(
        [&] { return host->World->Run([] { return Engine::Object::FindObjectOfType<Spectator>()->Active(); }); }, 20));
    // Away from the origin and with different x and z, so that a distance measured from the
    // origin, or with the axes mixed up, would give another result.
    const Engine::Vector3 centre{1, 0, 2};
    const auto place = [&](const std::vector<Engine::Vector3>& offsets) {
        for (std::size_t i = 0; i < offsets.size(); ++i) {
            bots[i]->transform().setPosition(centre + offsets[i]);
        }
    };
    host->World->Run([&] {
        Spectator& camera = *Engine::Object::FindObjectOfType<Spectator>();
        camera._dummy->transform().setPosition(centre);
        struct Case {
            std::vector<Engine::Vector3> offsets;
            std::size_t nearest;
        };
        // In the first case the ground distances are 3, 2 and 4, though with its height of 5 the
        // second bot would be the farthest. In the second they are 2, 2 and 2.01, and the tie goes
        // to the earlier. In the third, 1.99 beats both 2s.
        for (const Case& c : {Case{{{3, 0, 0}, {0, 5, 2}, {4, 0, 0}}, 1},      // height does not count
                              Case{{{2, 0, 0}, {0, 0, 2}, {0, 0, -2.01F}}, 0}, // as near: the earlier one
                              Case{{{2, 0, 0}, {0, 0, 1.99F}, {0, 0, -2}}, 1}}) {
            place(c.offsets);
            EXPECT_EQ(camera.ChooseAlivePlayer(), bots[c.nearest]) << c.nearest;
        }
        // The second bot stands 3 units from the camera's point and the third 20, so once the
        // killer is dead the choice is clear.
        place({{3, 0, 0}, {0, 0, 3}, {20, 0, 0}});
        camera._dummy->transform().setPosition(centre);
    });
    // The killer it follows dies: the nearest of the living takes its place.
    Kill(*host, bots[2]->AsNetId(), bots[0]->AsNetId());
    Step(2);
    EXPECT_EQ(host->World->Run([] { return Engine::Object::FindObjectOfType<Spectator>()->ChosenPlayer(); }), bots[1]);

    enum class Move { Halfway, AtSpeed, Jump };
    struct Case {
        float x, z;
        bool killer;
        Move move;
    };
    // The squared distances lie around the two limits: 9.94, 10 and 10.06, then 624.52, 625 and
    // 625.48. Exactly 10 and exactly 625 both still go at speed. The last case repeats 625.48 with
    // the killer as the target, where the jump is not allowed.
    for (const Case& c :
         {Case{1, 2.99F, false, Move::Halfway}, Case{1, 3, false, Move::AtSpeed}, Case{1, 3.01F, false, Move::AtSpeed},
          Case{7, 23.99F, false, Move::AtSpeed}, Case{7, 24, false, Move::AtSpeed}, Case{7, 24.01F, false, Move::Jump},
          Case{7, 24.01F, true, Move::AtSpeed}}) {
        SCOPED_TRACE(testing::Message() << c.x * c.x + c.z * c.z << (c.killer ? " killer" : ""));
        const Engine::Vector3 start = host->World->Run([&] {
            Spectator& camera = *Engine::Object::FindObjectOfType<Spectator>();
            // The same bot is followed in two ways: as a killer through DeathCamera or as a chosen
            // player through Follow. This alone changes the speed and the permission to jump.
            if (c.killer) {
                camera.DeathCamera(nullptr, bots[1]);
            } else {
                camera.Follow(bots[1]);
            }
            const Engine::Vector3 at = bots[1]->transform().position() + Engine::Vector3{c.x, 0, c.z};
            camera._dummy->transform().setPosition(at);
            return at;
        });
        Step(1);
        host->World->Run([&] {
            const Engine::Vector3 target = bots[1]->transform().position();
            const Engine::Vector3 now = Engine::Object::FindObjectOfType<Spectator>()->_dummy->transform().position();
            // 2 units a second behind a killer, 7 behind another player: with a frame of 0.1 s
            // that is 0.2 or 0.7 units.
            const float step = (c.killer ? 2.0F : 7.0F) * Engine::Time::deltaTime();
            switch (c.move) {
            case Move::Halfway:
                EXPECT_LT(Engine::Vector3::Distance(now, (start + target) * 0.5F), 1e-3F);
                break;
            case Move::AtSpeed:
                // The length of the way alone could also fit a step to the side. The second check,
                // that the distance to the target shrank by the same step, shows that the camera
                // went straight towards it.
                EXPECT_NEAR(Engine::Vector3::Distance(now, start), step, 1e-3F);
                EXPECT_NEAR(Engine::Vector3::Distance(now, target), Engine::Vector3::Distance(start, target) - step,
                            1e-3F);
                break;
            case Move::Jump:
                EXPECT_LT(Engine::Vector3::Distance(now, target), 1e-3F);
                break;
            }
        });
    }
}

TEST(SpectatorBoundsTest, CrossedLimitsOfNoMarkersLeaveAnAxisFreeAndMarkedOnesClamp) {
    const float inf = std::numeric_limits<float>::infinity();
    // The values a search for limits starts from when it meets no marker: the lower limits at plus
    // infinity and the upper ones at minus infinity. They are crossed, and clamping to them would
    // give infinities, so such an axis is left as it is.
    const Spectator::Bounds none(inf, -inf, -inf, inf);
    EXPECT_EQ(none.Clamp({5, 1, -7}), (Engine::Vector3{5, 1, -7}));
    const Spectator::Bounds box(-10, 10, 10, -10);
    // x is cut from 15 to 10 and z from -20 to -10. The height of 3 passes through, as there are
    // no limits for it.
    EXPECT_EQ(box.Clamp({15, 3, -20}), (Engine::Vector3{10, 3, -10}));
    EXPECT_EQ(box.Clamp({-1, 3, 2}), (Engine::Vector3{-1, 3, 2}));
}

TEST_F(HostedHud, AWatchersFirstKeyOfTheFrameActsAndADigitNamingNoPlayerDoesNothing) {
    Play(0, 2);
    Step(30);
    auto* keys = host->World->Run([] {
        PlayerController::Spectator(true);
        Engine::GameObject& object = Engine::CreateUIObject("TestKeys");
        // Inactive while the references are filled in, so the watcher has its panel and camera by
        // the time it wakes.
        object.SetActive(false);
        auto* watcher = object.AddComponent<SpectratorUI>();
        watcher->_leftPanel = &Engine::CreateUIObject("TestLeft");
        watcher->_spectrator = Engine::Object::FindObjectOfType<Spectator>();
        object.SetActive(true);
        return watcher;
    });
    host->World->Run([] {
        // Both keys go down in the same frame. The digit is acted on and follows the first player;
        // the minus, which would switch the left panel off, is dropped.
        Engine::Input::PressKey(Engine::KeyCode::Alpha1);
        Engine::Input::PressKey(Engine::KeyCode::Minus);
    });
    Step(1);
    host->World->Run([&] {
        const Spectator& camera = *Engine::Object::FindObjectOfType<Spectator>();
        EXPECT_TRUE(keys->Follow);
        EXPECT_EQ(camera.ChosenPlayer(), GameSession::Instance()->SessionPlayers().AllPlayers().front());
        EXPECT_TRUE(keys->_leftPanel->activeSelf()) << "only the first key of the frame acts";
        Engine::Input::PressKey(Engine::KeyCode::Alpha6);
    });
    Step(1);
    host->World->Run([&] {
        EXPECT_EQ(Engine::Object::FindObjectOfType<Spectator>()->ChosenPlayer(),
                  GameSession::Instance()->SessionPlayers().AllPlayers().front())
            << "three players: the sixth names none";
        // Pressed alone this time, the minus does switch the panel off, which shows that it was
        // only the company of the digit that held it back.
        Engine::Input::PressKey(Engine::KeyCode::Minus);
    });
    Step(1);
    host->World->Run([&] {
        EXPECT_FALSE(keys->_leftPanel->activeSelf());
        Engine::Input::PressKey(Engine::KeyCode::Alpha0);
    });
    Step(1);
    host->World->Run([&] {
        // The 0 key ends the following on both sides, in the watcher's own flag and in the camera.
        EXPECT_FALSE(keys->Follow);
        EXPECT_FALSE(Engine::Object::FindObjectOfType<Spectator>()->Following()) << "a free camera";
        PlayerController::Spectator(false);
    });
}

// A card shown on the host's team panel: its nickname, sibling position and width, the player its bars follow,
// its death overlay's opacity and its health number.
struct ShownCard {
    // A copy of what the card shows, taken at one moment, so the checks work on plain values. The
    // player is kept as a pointer for comparing identity, as two players could bear the same
    // nickname.
    std::string Nickname;
    int Sibling = 0;
    float Width = 0;
    const Player* Bound = nullptr;
    float Death = 0;
    std::string Health;
};

// The shown cards in their sibling order.
std::vector<ShownCard> ShownCards() {
    std::vector<ShownCard> shown;
    auto* panel = Engine::Object::FindObjectOfType<PlayersPanelManager>();
    // The search sees an active panel only, so a panel that is switched off gives an empty list,
    // like one without cards.
    if (!panel) {
        return shown;
    }
    for (const auto& card : panel->_playersPanelList) {
        // The list is indexed by slot and may have a null entry, which one of the tests makes on
        // purpose; inactive cards belong to slots that are not shown.
        if (!card || !card->gameObject().activeSelf()) {
            continue;
        }
        shown.push_back({card->NicknameText->text(), card->transform().GetSiblingIndex(),
                         dynamic_cast<Engine::RectTransform&>(card->transform()).sizeDelta().x, card->hudBars->Player(),
                         card->DeathCanvasGroup->alpha(), card->HealthText->text()});
    }
    // The slots say nothing about the place on the screen, so the cards are put in their sibling
    // order before they are compared by position.
    std::sort(shown.begin(), shown.end(), [](const ShownCard& a, const ShownCard& b) { return a.Sibling < b.Sibling; });
    return shown;
}

// Team-mates of the host's player, in the session's list order.
std::vector<Player*> Mates() {
    std::vector<Player*> mates;
    // Goes through the session's list and not through a search of the scene, because the panel's
    // order is checked against the order of this list.
    for (SessionAvatar* avatar : GameSession::Instance()->SessionPlayers().AllPlayers()) {
        auto* player = dynamic_cast<Player*>(avatar);
        if (player && player != Player::My() && Team::Same(player, Player::My())) {
            mates.push_back(player);
        }
    }
    return mates;
}

// A team battle numbers its slots within each team: each of the local team's cards shows its team-mate, never
// the enemy of the same slot.
TEST_F(HostedHud, ATeamBattlesPanelShowsTheOwnCardLargeFirstThenTheTeamMatesAndADeadMatesOverlay) {
    Play(1, 5);
    Step(35);
    std::uint32_t mate = 0;
    host->World->Run([&] {
        const std::vector<Player*> mates = Mates();
        // Checked before mates[0] and mates[1] are used; with two mates the three cards below are
        // the whole own team.
        ASSERT_EQ(mates.size(), 2U);
        const std::vector<ShownCard> shown = ShownCards();
        ASSERT_EQ(shown.size(), 3U) << "the own card and two team-mates";
        EXPECT_EQ(shown[0].Bound, Player::My());
        EXPECT_EQ(shown[0].Nickname, Player::My()->Nickname());
        EXPECT_FLOAT_EQ(shown[0].Width, 120);
        // Each team-mate goes first in turn: the list's last is next to the own card.
        EXPECT_EQ(shown[1].Bound, mates[1]);
        EXPECT_EQ(shown[2].Bound, mates[0]);
        for (std::size_t i = 1; i < shown.size(); ++i) {
            EXPECT_FLOAT_EQ(shown[i].Width, 96);
            EXPECT_EQ(shown[i].Death, 0);
        }
        EXPECT_EQ(Engine::Object::FindObjectOfType<PlayersPanelManager>()->Tracked(), 3U);
        // The net id is carried out of the lambda, and the player is looked up by it again after
        // the deaths.
        mate = mates[0]->AsNetId();
    });
    ASSERT_NE(mate, 0U);
    // A team-mate's first death turns it into a spirit; the second is the death.
    const std::uint32_t enemy = host->World->Run([] {
        for (const Player* player : Engine::Object::FindObjectsOfType<Player>()) {
            if (!Team::Same(player, Player::My())) {
                return player->AsNetId();
            }
        }
        return 0U;
    });
    Kill(*host, enemy, mate);
    Step(40);
    Kill(*host, enemy, mate);
    Step(3);
    host->World->Run([&] {
        const std::vector<ShownCard> shown = ShownCards();
        ASSERT_EQ(shown.size(), 3U);
        const Player* dead = Player::GetPlayerByNetID(mate);
        // Found by the bound player and not by position, as the order of the cards is not the
        // point here.
        const auto card = std::find_if(shown.begin(), shown.end(), [&](const ShownCard& c) { return c.Bound == dead; });
        ASSERT_NE(card, shown.end());
        EXPECT_EQ(card->Death, 1) << "the death overlay";
        EXPECT_EQ(card->Health, "");
    });
    // A slot without a card is skipped with a log, in the refresh and the handlers alike.
    host->World->Run([&] {
        auto* panel = Engine::Object::FindObjectOfType<PlayersPanelManager>();
        Player* dead = Player::GetPlayerByNetID(mate);
        const auto slot = static_cast<std::size_t>(dead->ColorIndex.Get());
        // The slot is the player's colour index. Its card is taken away on purpose, so the panel
        // has a living entry for the player and no card to draw it on.
        panel->_playersPanelList[slot] = nullptr;
        Engine::LogCapture log;
        // The two calls take different paths to the same gap, and each has to log its own prefix,
        // refresh or health, and return. The other two cards stay as they are.
        panel->UpdateAvatars();
        auto* agent = dynamic_cast<Gameplay::Model::DamageAgent*>(dead->DamageAgent.Get());
        panel->OnHealthChanged(agent, 10);
        const std::string missing = "no card for the slot " + std::to_string(slot);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "refresh: " + missing));
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "health: " + missing));
        EXPECT_EQ(ShownCards().size(), 2U);
    });
}

// The local player's death in a team battle with team-mates alive offers the next player; each press moves the
// camera to the other living team-mate.
TEST_F(HostedHud, AfterTheLocalPlayersDeathTheNextPlayerButtonAlternatesBetweenTheLivingTeamMates) {
    Play(1, 5);
    Step(35);
    const std::uint32_t me = MyNetId(*host);
    const std::uint32_t enemy = host->World->Run([] {
        for (const Player* player : Engine::Object::FindObjectsOfType<Player>()) {
            if (!Team::Same(player, Player::My())) {
                return player->AsNetId();
            }
        }
        return 0U;
    });
    // Has to be called inside the host's world, which is why each use is wrapped in Run. It
    // expects the button's component to be active even when the button is not shown.
    const auto button = [] { return Engine::Object::FindObjectOfType<NextPlayerSpectatorButton>(); };
    EXPECT_FALSE(host->World->Run([&] { return button()->Shown(); }));
    Kill(*host, enemy, me);
    // 4 s in which the local player is a spirit. The button has to stay hidden meanwhile, and the
    // second blow then finds a spirit that can be hurt.
    Step(40);
    EXPECT_FALSE(host->World->Run([&] { return button()->Shown(); })) << "a spirit is not dead";
    Kill(*host, enemy, me);
    ASSERT_TRUE(StepUntil([&] { return host->World->Run([&] { return button()->Shown(); }); }, 5));
    host->World->Run([&] {
        const std::vector<Player*> mates = Mates();
        ASSERT_EQ(mates.size(), 2U);
        ACameraOperator* camera = ACameraOperator::Instance();
        ASSERT_NE(camera, nullptr);
        std::vector<const Engine::Transform*> targets;
        // With two living mates the presses alternate, so the first and third targets are the same
        // and the second is the other mate. The mate the first press lands on is left open.
        for (int press = 0; press < 3; ++press) {
            button()->OnNextPlayerClicked();
            targets.push_back(camera->target());
        }
        // The camera aims at the model's transform and not at the avatar's own, so the comparison
        // has to use the model's too.
        const Engine::Transform* first = &mates[0]->PlayerModelMover->transform();
        const Engine::Transform* second = &mates[1]->PlayerModelMover->transform();
        ASSERT_TRUE(targets[0] == first || targets[0] == second);
        EXPECT_NE(targets[1], targets[0]);
        EXPECT_TRUE(targets[1] == first || targets[1] == second);
        EXPECT_EQ(targets[2], targets[0]);
    });
}

} // namespace
} // namespace VT
