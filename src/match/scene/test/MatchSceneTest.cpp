// Whole matches through the battle scene: a dedicated server and two clients, each in its own world on the
// manual clock, over the in-process loopback.
#include "match/scene/MatchScene.h"

#include "match/scene/AutoJoin.h"

#include "testing/match/scene/SceneMatch.h"

#include "app/Application.h"
#include "app/ApplicationStageController.h"
#include "app/BattleLoadingView.h"
#include "app/ClientStartup.h"
#include "app/Matchmaking.h"
#include "app/NetworkManager.h"
#include "app/StageTransitions.h"
#include "backend/push/ServerTimeInformer.h"
#include "core/lifetime/ResetUtility.h"
#include "data/files/IOUtils.h"
#include "data/messages/MatchCompleteData.h"
#include "data/meta/SkinServerData.h"
#include "data/profile/ProfileData.h"
#include "data/records/ArenaRecords.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/ViewRecords.h"
#include "data/registry/RegistryData.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/http/HttpClient.h"
#include "engine/json/Json.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Paths.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/tls/CertificateStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "match/arena/Airdrop.h"
#include "match/arena/ArenaCreatures.h"
#include "match/arena/ArenaLayout.h"
#include "match/arena/Bushes.h"
#include "match/arena/DeadBoostBehaviour.h"
#include "match/arena/FriendlyBoost.h"
#include "match/arena/GameplayManaManager.h"
#include "match/arena/HealthPackManager.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/MagicBoxPoint.h"
#include "match/arena/ManaSphereDropManager.h"
#include "match/arena/ManasphereModel.h"
#include "match/arena/Maneken.h"
#include "match/arena/PickableObjective.h"
#include "match/arena/PrisonPlacement.h"
#include "match/arena/Prop.h"
#include "match/arena/RingHexHooks.h"
#include "match/arena/RingHexSystemModel.h"
#include "match/arena/RuneSystem.h"
#include "match/arena/SuddenDeathFireEffect.h"
#include "match/arena/SuperabilityActivator.h"
#include "match/arena/objectives/ObjectiveCrystals.h"
#include "match/bots/behaviours/WorldReferences.h"
#include "match/bots/creatures/Influence.h"
#include "match/bots/creatures/WanderNPCContext.h"
#include "match/combat/hand/SpiritHasteBehaviourModel.h"
#include "match/flow/duel/DuelAmulets.h"
#include "match/flow/spectator/ObserverControl.h"
#include "match/flow/spectator/ObserverPanels.h"
#include "match/flow/spectator/SpectatorGameOver.h"
#include "match/flow/spectator/SpectatorStatistics.h"
#include "match/flow/spectator/SpectratorUI.h"
#include "match/hud/bars/HPBarTutorial.h"
#include "match/hud/bars/PlayerBarTutorialController.h"
#include "match/hud/controls/AbilityJoystick.h"
#include "match/hud/controls/Announcer.h"
#include "match/hud/controls/ControlsHud.h"
#include "match/hud/controls/JoystickGroup.h"
#include "match/presentation/audio/GameplaySounds.h"
#include "match/presentation/avatar/RendererManager.h"
#include "match/presentation/avatar/Rig.h"
#include "match/presentation/camera/CameraOperator.h"
#include "match/results/gameover/GameOverPlaceWindow.h"
#include "match/results/gameover/GameOverWindow.h"
#include "match/results/rewards/GameOverNewRewardsWindow.h"
#include "match/session/ApplicationGameplayRegistrator.h"
#include "match/session/BattleRewardSystem.h"
#include "match/session/GameMode.h"
#include "match/session/GameSession.h"
#include "match/session/GameplayFinishReport.h"
#include "match/session/KnownPlayer.h"
#include "match/session/LoadingViewGameplayRegistrator.h"
#include "match/session/Player.h"
#include "match/session/PlayerAIController.h"
#include "match/session/PlayerController.h"
#include "match/session/PlayerProfilesHandler.h"
#include "match/session/PlayerStats.h"
#include "match/session/ScoresManager.h"
#include "match/session/Spawner.h"
#include "match/session/Team.h"
#include "match/session/damage/DamageAgent.h"
#include "match/session/damage/DamageAgentStatistics.h"
#include "match/session/damage/RecoverSpiritBehaviour.h"
#include "match/session/damage/RegenerationBehaviour.h"
#include "match/session/damage/TeamDeadBuffTimer.h"
#include "match/session/transport/Discovery.h"
#include "match/session/transport/NetworkManager.h"
#include "match/session/transport/PingMonitor.h"
#include "match/spells/AbilityModel.h"
#include "match/spells/LinkContainer.h"
#include "match/spells/PresentationStandIns.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/ServerClock.h"
#include "profile/operations/test/FakeServerClock.h"
#include "testbackend/MatchmakerRoutes.h"
#include "testbackend/ProfileRoutes.h"
#include "testbackend/TestBackend.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace VT {
namespace {

using SceneMatchTest::ScenePeer;
// What a client saw of its match.
struct Sight {
    // Events in the order they were noticed. Observe adds only "finished" and "disconnected", each
    // on a change and not once a frame, so a test can compare the whole list: an extra or a
    // swapped entry fails it.
    std::vector<std::string> Seen;
    // The session state at the last look. Comparing with it notes Finished once, however many
    // frames the session stays there; while a peer has no session the value is simply kept.
    GameSessionState Last = GameSessionState::Created;
    // The connection as of the previous look. It starts false, so the frames before a client has
    // joined are not taken for a lost connection.
    bool WasConnected = false;
};

// Adds three things to the shared harness: start-up checks on the peers, a local host with a
// profile and an application, and a record of what each peer saw. Tests step the worlds from
// outside and look into a peer only through its World->Run, since the singletons and object
// searches answer for the world that is running.
struct MatchSceneTest : ::testing::Test, SceneMatchTest::SceneMatch {
    using Peer = ScenePeer;
    // Keyed by the peer's address. operator[] makes an empty Sight for a peer on first use, and a
    // map node never moves when others are added, so Observe may hold a reference to its entry.
    std::map<const Peer*, Sight> sights;

    Engine::NetworkManager::TransportFactory Loopback(Peer& peer) { return SceneMatch::Loopback(peer); }
    // This overload hides the harness's own Server and Client, which also take a network kind. A
    // test over real UDP therefore calls SceneMatch::Server or SceneMatch::Client by its qualified
    // name and checks Started itself.
    Peer& Server(const std::vector<std::string>& args) {
        Peer& server = SceneMatch::Server(args);
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function
        // returning void. A peer that failed to start is still returned, and the test goes on with
        // the failure recorded.
        EXPECT_TRUE(server.Started);
        return server;
    }
    Peer& Client(const std::string& userId, int port) {
        Peer& client = SceneMatch::Client(userId, port);
        EXPECT_TRUE(client.Started);
        return client;
    }
    // A local host's world: the user's profile, the application object on the loopback and the battle scene.
    Application* Host(Peer& host, const std::string& userId, std::string_view scenePath,
                      const std::function<void(Application&)>& beforeScene = {}) {
        // Everything is built inside the host's world, in a fixed order: the profile, the
        // application object, its transport, the caller's hook and the scene last. The scene finds
        // the profile and the application already there when it is built. No match is started
        // here; a caller still has to call StartHost or rely on a scene that does.
        return host.World->Run([&] {
            DataContainers::ProfileData data;
            data.UserId = userId;
            auto profile = std::make_shared<ProfileModel>();
            profile->UpdateFrom(data);
            Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
            Engine::GameObject* object = Engine::Object::Instantiate(Application::TemplatePath);
            auto* application = object->GetComponent<Application>();
            // The transport is swapped before the caller can start any host, so the connection
            // runs over the in-process loopback.
            application->NetworkManager->transportFactory = Loopback(host);
            // An empty std::function tests false, so callers without a hook pass nothing. The hook
            // is the place for whatever the scene must already find when it is built, such as a
            // game mode or a matchmaking state.
            if (beforeScene) {
                beforeScene(*application);
            }
            MatchScene::BuildBattleScene(scenePath);
            return application;
        });
    }
    // A duel on a local host for "u1", against one bot, started.
    bool StartDuelHost(Peer& host) {
        // The game mode has to be set before StartHost, and bots are asked for only once the
        // host's own avatar exists. The && stops at a failed wait, so a host without an avatar
        // makes this return false without trying to start the fight. The wait allows 900 frames,
        // 90 s of match time at 0.1 s a frame.
        Application* application = Host(host, "u1", "Duel");
        Step(2);
        host.World->Run([&] {
            application->GameMode(GameModeType::Duel);
            application->StartHost(false);
        });
        return StepUntil([&] { return host.World->Run([] { return Player::My() != nullptr; }); }, 900) &&
               StartWithBots(host, 1);
    }
    // Each client notes what it saw.
    void Observe(Peer& peer) override {
        // Works by comparing with the previous look: a change of state or a connection going from
        // true to false leaves one entry, a steady value leaves none. A client that joins, sees
        // the end and is cut off ends up with exactly "finished", "disconnected".
        Sight& sight = sights[&peer];
        peer.World->Run([&] {
            GameSession* session = GameSession::Instance();
            // A peer has no session before its battle scene is loaded and may lose it afterwards;
            // both cases leave the last known state alone.
            if (session && session->State.Get() != sight.Last) {
                sight.Last = session->State.Get();
                if (sight.Last == GameSessionState::Finished) {
                    sight.Seen.push_back("finished");
                }
            }
            auto* manager = Engine::Object::FindObjectOfType<Engine::NetworkManager>();
            // A missing manager counts as not connected, so a connection that goes away together
            // with its manager is noted as a disconnect as well.
            const bool connected = manager && manager->IsClientConnected();
            if (sight.WasConnected && !connected) {
                sight.Seen.push_back("disconnected");
            }
            sight.WasConnected = connected;
        });
    }
    // What a peer holds, for failure messages.
    static std::string Describe(Peer& peer) {
        // Tolerates a half-built peer, since it is needed most when a join failed: a missing
        // session prints "-" and a missing manager prints 0. The session count is given twice,
        // with and without inactive objects, so "sessions 1 active 0" tells of a session that
        // exists but was never switched on.
        return peer.World->Run([&] {
            GameSession* session = GameSession::Instance();
            auto* manager = Engine::Object::FindObjectOfType<Engine::NetworkManager>();
            return peer.Name + ": session " + (session ? std::to_string(static_cast<int>(session->State.Get())) : "-") +
                   " known " + (session ? std::to_string(session->GetKnownPlayers().size()) : "-") + " avatars " +
                   std::to_string(Engine::Object::FindObjectsOfType<Player>().size()) + " controllers " +
                   std::to_string(Engine::Object::FindObjectsOfType<PlayerController>().size()) + " connected " +
                   std::to_string(manager && manager->IsClientConnected()) + " scene " +
                   Engine::SceneManager::GetActiveScene().name() + " sessions " +
                   std::to_string(Engine::Object::FindObjectsOfType<GameSession>(true).size()) + " active " +
                   std::to_string(Engine::Object::FindObjectsOfType<GameSession>().size()) + " client active " +
                   std::to_string(manager && manager->client().Active()) + Flags() + "\n";
        });
    }
    // Three digits follow each user id: initialized, connected, ready. "[u1 110]" is an avatar
    // that is initialized and connected but not yet ready. It searches the running world, so it
    // has to be called from inside a World->Run, as Describe does.
    static std::string Flags() {
        std::string text;
        for (const Player* player : Engine::Object::FindObjectsOfType<Player>()) {
            text += " [" + player->UserId() + " " + std::to_string(player->IsInitialized()) +
                    std::to_string(player->IsConnected()) + std::to_string(player->IsReady()) + "]";
        }
        return text;
    }
    // Streamed into assertions all over these tests. GoogleTest evaluates what is streamed only
    // when the assertion fails, so a passing run never pays for this walk through every world.
    std::string DescribeAll() {
        std::string text;
        for (const auto& peer : Peers()) {
            text += Describe(*peer);
        }
        return text;
    }
};

TEST_F(MatchSceneTest, ADedicatedServerAndTwoClientsPlayAFreeForAllWithBotsToItsEnd) {
    // The port is what ties the peers together: both clients are given the number the server is
    // started with. Tests that use the loopback choose their own fixed numbers.
    Peer& server = Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9200"});
    Peer& first = Client("u1", 9200);
    Peer& second = Client("u2", 9200);
    ASSERT_TRUE(StepUntil(
        [&] {
            // Both avatars must exist in the same frame, each looked up in its own world. The
            // limit of 600 frames is a minute of match time.
            return first.World->Run([] { return Player::My() != nullptr; }) &&
                   second.World->Run([] { return Player::My() != nullptr; });
        },
        600))
        << DescribeAll();
    ASSERT_TRUE(StartWithBots(server, 2)) << DescribeAll();
    // Two people and two bots. The count is taken on a client, so it also shows that the bots'
    // avatars have reached it.
    EXPECT_EQ(first.World->Run([] { return static_cast<int>(Engine::Object::FindObjectsOfType<Player>().size()); }), 4);
    EXPECT_TRUE(StepUntil(
        [&] {
            return server.World->Run([] {
                const RingHexSystemModel* rings = RingHexSystemModel::Instance();
                return rings && rings->_waitTime < 4;
            });
        },
        20))
        << "the ring clock saw the pre-start and counts its start wait";
    // Every avatar carries the parts of its health, spirit and connection; every team its dead boost.
    server.World->Run([] {
        // The avatars are searched by component, so bots and people go through the same checks.
        for (const Player* player : Engine::Object::FindObjectsOfType<Player>()) {
            const Engine::GameObject& avatar = player->gameObject();
            EXPECT_NE(avatar.GetComponent<Gameplay::Model::RegenerationBehaviour>(), nullptr);
            EXPECT_NE(avatar.GetComponent<Gameplay::Model::RecoverSpiritBehaviour>(), nullptr);
            EXPECT_NE(avatar.GetComponent<Gameplay::Model::DamageAgentHitCounter>(), nullptr);
            EXPECT_NE(avatar.GetComponent<Gameplay::Model::DamageAbsorptionBehaviour>(), nullptr);
            EXPECT_NE(avatar.GetComponent<Gameplay::Model::SpiritHasteBehaviourModel>(), nullptr);
            EXPECT_NE(avatar.GetComponent<DeadBoostBehaviour>(), nullptr);
            EXPECT_NE(avatar.GetComponent<Transport::PingMonitor>(), nullptr);
            const auto* statistics = avatar.GetComponent<Gameplay::Model::DamageAgentStatistics>();
            // A fatal assertion inside a lambda returns from that lambda only. Here it protects
            // the dereference that follows and skips the avatars left, while the test itself
            // continues.
            ASSERT_NE(statistics, nullptr);
            EXPECT_EQ(statistics->Agent.Get(), player->DamageAgent.Get());
        }
        for (const Team* team : Engine::Object::FindObjectsOfType<Team>()) {
            EXPECT_NE(team->GetComponent<Gameplay::Model::TeamDeadBuffTimer>(), nullptr);
        }
    });
    for (Peer* client : {&first, &second}) {
        // The instance is looked up in the client's world and only its pointer comes out, to be
        // compared with null; it is not dereferenced outside that world.
        EXPECT_NE(client->World->Run([] { return BattleRewardSystem::Instance(); }), nullptr) << client->Name;
    }
    // Every client builds the spell objects of the decks: the built-in spells are registered in its world.
    for (Peer* client : {&first, &second}) {
        // A wait and not a plain check, because a client builds these objects some frames after
        // the match starts on the server.
        EXPECT_TRUE(StepUntil(
            [&] {
                return client->World->Run(
                    [] { return !Engine::Object::FindObjectsOfType<Gameplay::Abilities::AbilityModel>().empty(); });
            },
            100))
            << client->Name;
    }
    // Each client's lobby shows the four players connected.
    for (Peer* client : {&first, &second}) {
        EXPECT_TRUE(StepUntil(
            [&] {
                return client->World->Run([] {
                    int connected = 0;
                    for (const auto* card : Engine::Object::FindObjectsOfType<BattlePlayerProfileVar1>()) {
                        // A card counts only when it has both a player and the connected flag. An
                        // unused place, which has no player, adds nothing whatever its flag says.
                        connected += card->Player() && card->IsConnected ? 1 : 0;
                    }
                    return connected == 4;
                });
            },
            100))
            << client->Name;
    }
    // Whoever fights better, the closing zone or the clock ends it.
    ASSERT_TRUE(StepUntil([&] { return StateOn(server) == GameSessionState::Ended; }, 6000));
    // The server reaching Ended says nothing yet about what the clients have noticed, so they get
    // their own wait. It asks for at least two entries; the exact comparison afterwards catches a
    // third one or a wrong order.
    ASSERT_TRUE(StepUntil([&] { return sights[&first].Seen.size() >= 2 && sights[&second].Seen.size() >= 2; }, 600));
    for (Peer* client : {&first, &second}) {
        EXPECT_EQ(sights[client].Seen, (std::vector<std::string>{"finished", "disconnected"})) << client->Name;
    }
}

// The harness's dedicated servers and local hosts announce their matches to this machine only: no test sends a
// datagram off it.
TEST_F(MatchSceneTest, TheHarnesssServersAndHostsAnnounceTheirMatchesToThisMachineOnly) {
    // Two kinds of announcing peer are covered side by side: a dedicated server, which starts from
    // its arguments, and a local host, which announces only after StartHost. The frames between
    // give each scene time to set itself up.
    Peer& server = Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9200"});
    Peer& host = Make("host");
    Application* application = Host(host, "u1", "Mode");
    Step(2);
    host.World->Run([&] { application->StartHost(false); });
    Step(2);
    for (Peer* peer : {&server, &host}) {
        peer->World->Run([&] {
            const std::vector<Discovery*> discoveries = Engine::Object::FindObjectsOfType<Discovery>();
            // Stops the lambda before front() could be called on an empty list, and also catches a
            // second announcer in the same world.
            ASSERT_EQ(discoveries.size(), 1U) << peer->Name;
            EXPECT_TRUE(discoveries.front()->IsBroadcasting()) << peer->Name;
            EXPECT_EQ(discoveries.front()->BroadcastingDestination(), "127.0.0.1") << peer->Name;
        });
    }
}

// The device whose avatar it is measures the match into the found match's statistics file, once a second,
// saved every five seconds; no other avatar of any peer writes one.
TEST_F(MatchSceneTest, TheClientsOwnAvatarSavesTheFoundMatchsStatisticsAndNoOtherAvatarWritesAFile) {
    // The data path and the match id are settings of the whole process, so every peer of the test
    // would write into this one directory. That is what makes counting its files a proof about all
    // of them. Both are set before any peer exists and cleared at the end.
    Engine::Testing::TempDir data;
    Engine::Paths::SetPersistentDataPath(data.Path().string());
    Engine::PlayerPrefs::SetString(Gameplay::Model::PlayerStats::MATCH_ID_KEY, "m-stats");
    Peer& server = Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9210"});
    Peer& client = Client("u1", 9210);
    ASSERT_TRUE(StepUntil([&] { return client.World->Run([] { return Player::My() != nullptr; }); }, 600))
        << DescribeAll();
    ASSERT_TRUE(StartWithBots(server, 3)) << DescribeAll();
    // Worked out once, from the same id that was put in the preferences, so the test reads the
    // very file the client's avatar writes.
    const auto path = *IOUtils::Provider::MatchDataPath("m-stats");
    ASSERT_TRUE(StepUntil(
        [&] { return IOUtils::Provider::Get<Gameplay::Model::GameplayFinishReport>(path).has_value(); }, 100));
    // 80 frames of 0.1 s are 8 s. With a save every 5 s at least one more save falls inside, and
    // by then it holds five or more one-second samples.
    Step(80); // past a save with several seconds measured
    const auto report = IOUtils::Provider::Get<Gameplay::Model::GameplayFinishReport>(path);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->MatchId, "m-stats");
    EXPECT_EQ(report->MatchType, "ffa");
    EXPECT_EQ(report->MapId, client.World->Run([] { return Engine::SceneManager::GetActiveScene().name(); }));
    EXPECT_EQ(report->Reconnects, 0);
    EXPECT_EQ(report->ExitType, "abandon");
    // Only a lower bound, because the exact number depends on how long the match had been running
    // when the last save fell.
    EXPECT_GE(report->NetworkTicks, 5) << "a pure client samples its connection";
    // Connection and frame rate are sampled at the same moments on a pure client, so the two
    // counts have to agree exactly whatever the total is.
    EXPECT_EQ(report->FPS.Amount(), report->NetworkTicks) << "one frame-rate median a second";
    EXPECT_NEAR(report->FPS.Calculate(0.5F), 10, 1) << "frames of 0.1 s";
    // Server, bots and client share the directory, so a second file would mean that some other
    // avatar had saved a report too.
    EXPECT_EQ(IOUtils::Provider::GetFileCount(IOUtils::Provider::MatchDataFolder), 1);
    server.World->Run([] {
        // Looked at on the server, where no avatar belongs to the device. The component is present
        // on each of them but must have stayed uninitialized.
        for (const Player* player : Engine::Object::FindObjectsOfType<Player>()) {
            EXPECT_FALSE(player->gameObject().GetComponent<Gameplay::Model::PlayerStats>()->IsInitialized())
                << player->UserId();
        }
    });

    // Frame by frame, on frames of a quarter second (exact in binary): a sample on the fourth frame after the
    // last, never the third (1 s less a frame); a save on the twentieth after the last, never the nineteenth.
    SetFrame(0.25);
    const auto sampledSeconds = [&] {
        return client.World->Run([] {
            const auto* stats = Player::My()->gameObject().GetComponent<Gameplay::Model::PlayerStats>();
            // -1 stands for no report at all, which keeps it apart from a report with no samples
            // yet.
            return stats->Report() ? stats->Report()->FPS.Amount() : -1;
        });
    };
    // Reads the count back from the file, while sampledSeconds reads the live report. The
    // difference between the two is what has been measured since the last save.
    const auto savedSeconds = [&] {
        const auto saved = IOUtils::Provider::Get<Gameplay::Model::GameplayFinishReport>(path);
        return saved ? saved->FPS.Amount() : -1;
    };
    std::vector<int> samples;
    std::vector<int> saves;
    // Both baselines are read before the loop, so that only a change made by one of the loop's own
    // frames is recorded as an event.
    std::int64_t sampled = sampledSeconds();
    std::int64_t saved = savedSeconds();
    // 70 frames of 0.25 s are 17.5 s. A save every 20 frames then falls at least three times,
    // whichever frame the first one lands on: at worst on 20, 40 and 60.
    for (int frame = 1; frame <= 70; ++frame) {
        Step(1);
        // The frame number is kept, not a time. Gaps between events are then whole numbers and can
        // be compared exactly.
        if (const std::int64_t now = sampledSeconds(); now != sampled) {
            EXPECT_EQ(now, sampled + 1) << "one sample a frame at most, frame " << frame;
            samples.push_back(frame);
            sampled = now;
        }
        if (const std::int64_t now = savedSeconds(); now != saved) {
            saves.push_back(frame);
            saved = now;
        }
    }
    ASSERT_GE(samples.size(), 4U);
    // Three saves leave one gap to check, the third less the second. With fewer, the loop below
    // would run zero times and pass without having tested anything.
    ASSERT_GE(saves.size(), 3U);
    // The first of each follows the change of frame, so the periods are read from the second on.
    for (std::size_t i = 2; i < samples.size(); ++i) {
        EXPECT_EQ(samples[i] - samples[i - 1], 4) << "sample " << i;
    }
    for (std::size_t i = 2; i < saves.size(); ++i) {
        EXPECT_EQ(saves[i] - saves[i - 1], 20) << "save " << i;
    }
    // Samples taken after the last save are not in the file yet. If the last save was on frame 60
    // and samples came on 64 and 68, the file must be exactly two behind the live report. A sample
    // on the saving frame itself counts as written, hence the strict comparison.
    const auto sinceSave =
        std::count_if(samples.begin(), samples.end(), [&](int frame) { return frame > saves.back(); });
    EXPECT_EQ(savedSeconds(), sampledSeconds() - sinceSave) << "a save writes every sample so far";
    // The next test in this process would otherwise take up this match id and this path, whose
    // directory is removed with the TempDir.
    Engine::PlayerPrefs::DeleteKey(Gameplay::Model::PlayerStats::MATCH_ID_KEY);
    Engine::Paths::SetPersistentDataPath({});
}

// An avatar's captures are recorded in capture order, those past the room made at the start as well, the same id
// twice kept twice.
TEST_F(MatchSceneTest, AnAvatarsCapturedRunesAreKeptInCaptureOrderPastTheRoomMadeAtTheStart) {
    // The captures are made by calling the component directly on the server, so the test depends
    // neither on runes lying in the arena nor on who happens to walk over them.
    Peer& server = Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9211"});
    Peer& client = Client("u1", 9211);
    ASSERT_TRUE(StepUntil([&] { return client.World->Run([] { return Player::My() != nullptr; }); }, 600))
        << DescribeAll();
    ASSERT_TRUE(StartWithBots(server, 3)) << DescribeAll();
    Step(2);
    server.World->Run([] {
        const std::vector<Player*> players = Engine::Object::FindObjectsOfType<Player>();
        ASSERT_FALSE(players.empty());
        // Any avatar will do, a bot's included: the list of captures is kept without the
        // statistics being initialized for a device.
        auto* stats = players.front()->gameObject().GetComponent<Gameplay::Model::PlayerStats>();
        ASSERT_NE(stats, nullptr);
        std::vector<std::string> expected;
        // 40 captures over 25 names: from i = 25 on the names of 0 to 14 come round again. The
        // seventh is the exception. At i = 7 the name gets 100 more letters, 129 in all, so the
        // plain name at i = 32 is no repeat of it. Repeats and the long name are both kept as they
        // come.
        for (int i = 0; i < 40; ++i) {
            // Longer than a string keeps in place, one of them longer than the room kept for each.
            std::string id = "rune_of_the_long_named_kind_" + std::to_string(i % 25);
            if (i == 7) {
                id.append(100, 'x');
            }
            stats->CollectRune(id);
            expected.push_back(id);
        }
        // Comparing whole vectors checks the length, the order and each name at once. A list that
        // dropped repeats, stopped at its first room or cut the long name would differ.
        EXPECT_EQ(stats->CollectedRunes, expected);
    });
}

// A restart into the match whose statistics file is there continues that file and counts one reconnect; a duel
// on a local host (the server in the same process) records its frame rates but samples no connection.
TEST_F(MatchSceneTest, AReenteredMatchContinuesItsStatisticsAndALocalHostRecordsFrameRatesOnly) {
    Engine::Testing::TempDir data;
    Engine::Paths::SetPersistentDataPath(data.Path().string());
    Engine::PlayerPrefs::SetString(Gameplay::Model::PlayerStats::MATCH_ID_KEY, "m-again");
    const auto again = *IOUtils::Provider::MatchDataPath("m-again");
    // A report as an earlier run would have left it. The three frame-rate samples match the three
    // network ticks, so the rule that both counts are equal still holds once this run's seconds
    // are added to them.
    Gameplay::Model::GameplayFinishReport before;
    before.MatchId = "m-again";
    before.MatchType = "ffa";
    before.MapId = "hex_castle_ready";
    before.NetworkTicks = 3;
    before.PacketLossMax = 40;
    before.FPS = {{20, 3}};
    // Saved before any peer is created, so that the client's avatar finds the file when it starts
    // to measure.
    ASSERT_TRUE(IOUtils::Provider::Save(again, before));
    Peer& server = Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9211"});
    Peer& client = Client("u1", 9211);
    ASSERT_TRUE(StepUntil([&] { return client.World->Run([] { return Player::My() != nullptr; }); }, 600))
        << DescribeAll();
    ASSERT_TRUE(StartWithBots(server, 3)) << DescribeAll();
    ASSERT_TRUE(StepUntil(
        [&] {
            // The file exists from the start here, so waiting for its existence would prove
            // nothing. The reconnect count turning from 0 to 1 is the first sign that the client
            // has taken the file over and saved it again.
            const auto report = IOUtils::Provider::Get<Gameplay::Model::GameplayFinishReport>(again);
            return report && report->Reconnects == 1;
        },
        100));
    Step(80); // past a save with several seconds measured
    const auto continued = IOUtils::Provider::Get<Gameplay::Model::GameplayFinishReport>(again);
    ASSERT_TRUE(continued);
    EXPECT_EQ(continued->Reconnects, 1);
    // Written as a sum on purpose: 3 seconds come from the seeded file and at least 5 from the 8 s
    // just played. A report begun afresh could reach 5 but would fail on the other checks.
    EXPECT_GE(continued->NetworkTicks, 3 + 5) << "the file's seconds and this run's";
    // A maximum only grows, and the loopback run measures no loss above it. The value 40 can
    // therefore only have come from the file.
    EXPECT_EQ(continued->PacketLossMax, 40) << "kept from the first run";
    EXPECT_EQ(continued->FPS.Amount(), continued->NetworkTicks);
    EXPECT_EQ(IOUtils::Provider::GetFileCount(IOUtils::Provider::MatchDataFolder), 1);

    // A different id sends the host's report to another file, so its reconnect count must be 0
    // although the earlier match left a file in the same directory.
    Engine::PlayerPrefs::SetString(Gameplay::Model::PlayerStats::MATCH_ID_KEY, "m-host");
    Peer& host = Make("host");
    ASSERT_TRUE(StartDuelHost(host)) << DescribeAll();
    const auto hosted = *IOUtils::Provider::MatchDataPath("m-host");
    ASSERT_TRUE(StepUntil(
        [&] {
            const auto report = IOUtils::Provider::Get<Gameplay::Model::GameplayFinishReport>(hosted);
            // Waits on the frame-rate samples, the one thing a local host does record. Waiting on
            // network ticks would never end, since they have to stay at 0.
            return report && report->FPS.Amount() >= 5;
        },
        200));
    const auto local = IOUtils::Provider::Get<Gameplay::Model::GameplayFinishReport>(hosted);
    ASSERT_TRUE(local);
    EXPECT_EQ(local->MatchType, "duel");
    EXPECT_EQ(local->Reconnects, 0) << "a new match id starts a new report";
    // Five or more seconds have been recorded by now, so these zeros mean that nothing was sampled
    // and not that the first sample was still to come.
    EXPECT_EQ(local->NetworkTicks, 0) << "no connection of its own to sample";
    EXPECT_EQ(local->LinkRTT.Amount(), 0);
    EXPECT_EQ(local->EchoRTT.Amount(), 0);
    Engine::PlayerPrefs::DeleteKey(Gameplay::Model::PlayerStats::MATCH_ID_KEY);
    Engine::Paths::SetPersistentDataPath({});
}

// A dedicated server with a backend configured plays its players' stored profiles and hands its final results to
// the backend, which builds the report of the match it placed on that server's port and pushes it to the match's
// human player.
TEST_F(MatchSceneTest, ADedicatedServersFinalResultsBecomeTheReportOfTheMatchTheBackendPlacedOnIt) {
    TestBackend backend;
    ASSERT_TRUE(backend.Start());
    MatchmakerRoutes matchmaker(backend);
    // The key must equal the one the server finds in VT_SERVER_KEY below. Results that arrive
    // without it are refused, which the end of the test checks.
    matchmaker.AcceptServerResults("server-key");
    // The player as the backend stores the profile: the server plays that profile, not a default one. A saved
    // profile carries dates, which only the game's converters read.
    ProfileRoutes profile(backend, "u1");
    // Nickname and level are values a default profile would not have by chance; they turn up again
    // as "Ace 7" on the server's avatar.
    profile.SetDocument(
        R"({"UserId":"u1","Nickname":"Ace","Level":7,"LastCriticalNewsPublicationDateTime":"2026-03-05T07:08:09Z"})",
        1);
    MatchmakerRoutes::RunningMatch placed;
    placed.Players = {"u1"};
    placed.Session = MatchmakerRoutes::Placement{};
    // The port is the link between a placed match and the results that come in. It must be the
    // same 9220 that the server is started on, or the backend has no match to build a report for.
    placed.Session->Port = 9220;
    placed.Session->Map = "hex_castle_ready";
    // The backend gives the match its id, so it is kept here to be compared with the report's.
    const std::string matchId = matchmaker.AddRunningMatch(placed);
    Engine::Testing::TempDir roots;
    // The test backend signs with its own authority, so its root certificate is written to a file
    // that the server is then told to use. Without it the server's TLS connection would not be
    // accepted.
    ASSERT_TRUE(backend.WriteCaStore((roots.Path() / "roots.pem").string()));
    const std::string host = backend.Host();
    const std::string store = (roots.Path() / "roots.pem").string();
    // The server's settings, as its environment gives them; they last while its scene is built.
    struct Settings {
        // A guard object, so that the three variables are removed on every way out of the test, a
        // failed assertion included. A local class cannot capture the test's variables, which is
        // why host and store come in as parameters. The last argument of setenv, 1, replaces a
        // value already present.
        Settings(const std::string& host, const std::string& store) {
            ::setenv("VT_BACKEND_HOST", host.c_str(), 1);
            ::setenv("VT_SERVER_KEY", "server-key", 1);
            ::setenv("VT_ROOT_STORE", store.c_str(), 1);
        }
        ~Settings() {
            ::unsetenv("VT_BACKEND_HOST");
            ::unsetenv("VT_SERVER_KEY");
            ::unsetenv("VT_ROOT_STORE");
        }
    } settings(host, store);
    // Created only after the settings are in place: the server reads them while its scene is
    // built, and setting them later would have no effect on it.
    Peer& server = Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9220"});
    Peer& client = Client("u1", 9220);
    ASSERT_TRUE(StepUntil([&] { return client.World->Run([] { return Player::My() != nullptr; }); }, 600))
        << DescribeAll();
    ASSERT_TRUE(StartWithBots(server, 2)) << DescribeAll();
    // The server's avatar is asked, not the client's, because it is the server that fetches the
    // stored profile. If no avatar has the id "u1" the result is "-", which reads clearly in the
    // failure.
    EXPECT_EQ(server.World->Run([] {
        for (const Player* player : Engine::Object::FindObjectsOfType<Player>()) {
            if (player->UserId() == "u1") {
                return player->Nickname() + " " + std::to_string(player->Level());
            }
        }
        return std::string("-");
    }),
              "Ace 7");
    // Runs the match clock out, so the test does not have to wait for somebody to win.
    server.World->Run([] { GameSession::Instance()->RemainGameDuration = 0.0F; });
    // The report travels over real HTTP to the backend while the worlds are stepped, so it is
    // waited for and not expected at a fixed frame.
    ASSERT_TRUE(StepUntil([&] { return !matchmaker.UnprocessedReports().empty(); }, 600)) << DescribeAll();

    const auto reports = matchmaker.UnprocessedReports();
    // Exactly one: a result handed in twice must not make a second report, and reports[0] below
    // needs at least one.
    ASSERT_EQ(reports.size(), 1U);
    const auto report = Engine::Json::Deserialize<DataContainers::MatchCompleteData>(reports[0]);
    ASSERT_TRUE(report) << reports[0];
    EXPECT_EQ(report->MatchId, matchId);
    EXPECT_EQ(report->Type, "FFA");
    EXPECT_EQ(report->Map, "hex_castle_ready");
    EXPECT_TRUE(report->Succeeded);
    EXPECT_TRUE(report->ProcessedPlayers.empty());
    // Every counted avatar with the server's own figures: place, rating change, gold, kills.
    const auto figures = [](const std::string& id, bool bot, int place, int rating, int gold, int kills) {
        // One line per avatar, such as "u1 0 12 30 2" for a person, with "bot" after the id for a
        // bot. Putting both sides through the same function makes any differing figure show up as
        // a readable line.
        return id + (bot ? " bot " : " ") + std::to_string(place) + " " + std::to_string(rating) + " " +
               std::to_string(gold) + " " + std::to_string(kills);
    };
    // A set, since the report and the score table need not list the players in the same order.
    // Equal lines would melt into one, which is why the size is checked as well: three avatars,
    // three lines.
    std::set<std::string> reported;
    for (const auto& player : report->PlayersData) {
        reported.insert(figures(player.PlayerId, player.IsBot, player.Place, player.RatingChange,
                                player.StatisticsData.Gold, player.StatisticsData.Kills));
    }
    const std::set<std::string> onServer = server.World->Run([&] {
        std::set<std::string> scores;
        for (const auto& [avatar, score] : ScoresManager::Instance()->Scores()) {
            // An entry whose avatar is gone has no id or place to compare and is left out.
            if (avatar) {
                // The place is read from the avatar and the rest from its score. The report's kill
                // figure is the score's Amulets.
                scores.insert(figures(avatar->UserId(), score.IsBot, avatar->Place.Get(), score.RatingDelta, score.Gold,
                                      score.Amulets));
            }
        }
        return scores;
    });
    EXPECT_EQ(reported, onServer);
    EXPECT_EQ(reported.size(), 3U);
    // Results from anyone but a server with the backend's key are refused and build nothing.
    auto forgedRoots = std::make_shared<Engine::CertificateStore>();
    ASSERT_TRUE(forgedRoots->LoadFromPath(store));
    // Uses the server world's main thread for its answers, so they arrive while the worlds are
    // being stepped. It has its own certificate store, read from the file the server was given.
    Engine::HttpClient http(server.World->MainThread(), forgedRoots);
    std::vector<int> refusals;
    // Two ways to be wrong: the empty key sends no header at all, "guess" sends a header with a
    // wrong value. Both must be answered the same way.
    for (const std::string key : {"", "guess"}) {
        Engine::HttpRequest forged;
        forged.Method = "POST";
        forged.Url = "https://" + host + "/match/v1/results";
        if (!key.empty()) {
            forged.Headers.push_back({"X-Server-Key", key});
        }
        // The port is that of the real match and the body is well formed, so the key is the only
        // thing left to refuse the request for.
        forged.Body = R"({"port":9220,"results":{"players":[{"playerId":"u1","place":0}]}})";
        // The callback keeps a reference to refusals, which lives to the end of the test. Send
        // returns at once; the answers come in during the steps that follow.
        http.Send(forged,
                  [&refusals](const Engine::HttpResponse& response) { refusals.push_back(response.StatusCode); });
    }
    ASSERT_TRUE(StepUntil([&] { return refusals.size() == 2; }, 200));
    EXPECT_EQ(refusals, (std::vector<int>{403, 403}));
    // Still the one genuine report, after both refusals have been received.
    EXPECT_EQ(matchmaker.UnprocessedReports().size(), 1U);
    // Compared as a whole list, so a second push of the same kind to the player would fail as
    // well.
    EXPECT_EQ(matchmaker.PushTypes("u1"), std::vector<std::string>{"matchComplete"});
    for (const auto& player : report->PlayersData) {
        if (player.IsBot) {
            EXPECT_TRUE(matchmaker.PushTypes(player.PlayerId).empty()) << "bots get no push";
        }
    }
}

// The stress scenarios without their preparation (fresh preferences, the push socket, 25 s).
class UnpreparedStress final : public ApplicationGameplayRegistrator {
protected:
    // A bare co_return makes this a coroutine with nothing to wait for, so the scenario that
    // awaits it can go straight on to its main part.
    Engine::Task<> SetUp() override { co_return; }
};

// Over real UDP, the server's connection watch judges a client that falls silent: its avatar shows not
// connected to everyone while the transport still holds the connection, and connected again once the
// client speaks. The watch's silence bound is cut to 1 s so that the transport's own time-out (seconds of
// real time) cannot come first.
TEST_F(MatchSceneTest, OverUdpTheConnectionWatchMarksASilentClientsAvatarNotConnectedUntilItSpeaksAgain) {
    // A free port is asked for here because the sockets are real; a fixed number could be taken by
    // another process.
    const int port = FreeUdpPort();
    ASSERT_NE(port, 0);
    Peer& server =
        SceneMatch::Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", std::to_string(port)}, Network::Udp);
    ASSERT_TRUE(server.Started);
    // Shortened before any client exists, so the bound holds for both connections from their first
    // packet.
    server.World->Run(
        [] { Engine::Object::FindObjectOfType<Transport::NetworkManager>()->PotentialDisconnectTimeout = 1.0F; });
    Peer& first = SceneMatch::Client("u1", port, Network::Udp);
    Peer& second = SceneMatch::Client("u2", port, Network::Udp);
    ASSERT_TRUE(first.Started && second.Started);
    // Asks one peer how it sees one user's avatar. An avatar that is not there at all also gives
    // false, so a false means something only after a true has been seen first; the test waits for
    // those trues before it silences anyone.
    const auto connected = [](Peer& peer, const char* userId) {
        return peer.World->Run([userId] {
            for (const Player* player : Engine::Object::FindObjectsOfType<Player>()) {
                if (player->UserId() == userId) {
                    return player->IsConnected();
                }
            }
            return false;
        });
    };
    // Real sockets: frames go on until the packets of real time have come.
    const auto until = [&](const std::function<bool()>& done) {
        // Bounded by real time and not by a number of frames, since how many frames pass before a
        // packet arrives depends on the machine. The condition is asked once more after the loop,
        // so a success in the last frame still counts.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            Step(1);
        }
        return done();
    };
    ASSERT_TRUE(until([&] { return connected(first, "u2") && connected(server, "u2") && connected(second, "u1"); }))
        << DescribeAll();

    // The client is frozen and not stopped: nobody says goodbye to the server, so silence is all
    // the watch has to go by.
    second.Frozen = true;
    ASSERT_TRUE(until([&] { return !connected(server, "u2"); }));
    // The counterpart: with a watch bound of 1 s a fault in the watch itself would soon mark the
    // speaking client too.
    EXPECT_TRUE(connected(server, "u1")) << "the client that speaks stays connected";
    EXPECT_TRUE(until([&] { return !connected(first, "u2"); })) << "the others are told";
    // Both connections must still be there and open. Had the transport timed out first, the avatar
    // would also show not connected, but for the wrong reason.
    EXPECT_TRUE(server.World->Run([] {
        const auto connections = Engine::Object::FindObjectOfType<Engine::NetworkManager>()->server().Connections();
        return connections.size() == 2 && std::all_of(connections.begin(), connections.end(),
                                                      [](const auto& connection) { return connection->IsConnected(); });
    })) << "judged by the watch, not closed by the transport";

    // The same connection goes on from here: there is no second join, only packets again.
    second.Frozen = false;
    EXPECT_TRUE(until([&] { return connected(server, "u2") && connected(first, "u2"); }));
}

TEST_F(MatchSceneTest, AnAutoJoinSceneHostsAFreeForAllWithBotsThatReachesItsEnd) {
    Peer& host = Make("host");
    Host(host, "dev", "AutoJoin");
    host.World->Run([&] {
        // The scene's own switch is off in the built-in data and leaves; a developer's scene data sets its own.
        ASSERT_EQ(Engine::Object::FindObjectsOfType<MatchScene::AutoJoin>().size(), 1U);
        // The switch is read before the two further joins are added, while the scene's own is the
        // only one in the world.
        EXPECT_FALSE(Engine::Object::FindObjectsOfType<MatchScene::AutoJoin>().front()->_autoHostAndJoinFfaMatch);
        // Values of the wrong kind leave the switch off, all of it.
        MatchScene::AddAutoJoin(R"({"AutoJoin": {"AutoHostAndJoinFfaMatch": true, "Bots": "two"}})");
        // There are now three joins in the world: the scene's own and the one above, both switched
        // off, and this one. The next frame lets the switched-off ones remove themselves.
        MatchScene::AddAutoJoin(R"({"AutoJoin": {"AutoHostAndJoinFfaMatch": true, "Bots": 2, "IdleBots": 0}})");
    });
    Step(1);
    host.World->Run([&] {
        const auto joins = Engine::Object::FindObjectsOfType<MatchScene::AutoJoin>();
        ASSERT_EQ(joins.size(), 1U) << "the switched-off ones removed themselves";
        EXPECT_TRUE(joins.front()->_autoHostAndJoinFfaMatch);
        EXPECT_EQ(joins.front()->_bots, 2);
    });
    ASSERT_TRUE(StepUntil([&] { return StateOn(host) == GameSessionState::InProgress; }, 900)) << DescribeAll();
    // The host's own player and the two bots asked for by the data.
    EXPECT_EQ(host.World->Run([] { return static_cast<int>(Engine::Object::FindObjectsOfType<Player>().size()); }), 3);
    // The fifth stress scenario wanders the host's avatar, attacking every frame with m = 0, and quits the
    // application in the first frame that sees the match Finished.
    host.World->Run([] {
        // The registrator is placed by hand, so it is also handed the application that it is to
        // quit. Its scenario then runs as a coroutine of this world, advanced by the steps below.
        auto* stress = Engine::GameObject::Create("Stress").AddComponent<UnpreparedStress>();
        stress->application = Application::Instance();
        stress->StartCoroutine(stress->StressTestingScenario(5, 5, 0, 5));
    });
    ASSERT_TRUE(StepUntil(
        [&] {
            // Read once and used both for the check and for the answer. The expectation runs on
            // every frame: a quit request is accepted from the first frame that shows Finished and
            // counts as a failure on any frame before it.
            const bool finished = StateOn(host) == GameSessionState::Finished;
            EXPECT_TRUE(finished || !Engine::Application::IsQuitRequested()) << "quit while the match runs";
            return finished;
        },
        6000));
    EXPECT_TRUE(Engine::Application::IsQuitRequested());
    // The quit request is engine state that outlasts this check, so it is reset before the match
    // is stepped on to its end.
    Engine::Application::Reset();
    ASSERT_TRUE(StepUntil([&] { return StateOn(host) == GameSessionState::Ended; }, 6000));
}

// The client's loading view shows the arena that matchmaking found and hands it to the lobby as the scene id
// being loaded, from the moment the scene is built.
TEST_F(MatchSceneTest, TheClientsLoadingViewHandsTheLobbyTheArenaItShows) {
    Peer& host = Make("host");
    // Matchmaking is filled in through the hook, before the scene is built, because the loading
    // view has to find the arena at its very first moment.
    Application* application = Host(host, "dev", "AutoJoin", [](Application& app) {
        Matchmaking* matchmaking = app.GetComponent<Matchmaking>();
        // The map comes before the state, here and below, so that the arena is already the right
        // one when the state changes.
        matchmaking->Map = "Hex_Castle_ready";
        matchmaking->State(MatchmakingState::Placing);
    });
    host.World->Run([&] {
        // No frame is stepped between building the scene and this line. A view that handed the
        // arena over only in its first update would fail here.
        EXPECT_EQ(Lobby::LoadingSceneId(), "Hex_Castle_ready");
        const Engine::GameObject* view = Engine::GameObject::Find(MatchScene::BattleLoadingViewName);
        ASSERT_NE(view, nullptr);
        EXPECT_NE(view->GetComponent<LoadingViewGameplayRegistrator>(), nullptr);
        EXPECT_NE(view->GetComponent<BattleLoadingView>(), nullptr);
        Matchmaking* matchmaking = application->GetComponent<Matchmaking>();
        matchmaking->Map = "Hex_Castle_3x3_ready";
        matchmaking->State(MatchmakingState::Complete);
        // Again without a frame in between: a new arena has to reach the lobby as soon as the
        // matchmaking state changes.
        EXPECT_EQ(Lobby::LoadingSceneId(), "Hex_Castle_3x3_ready");
    });
}

// The lobby's loading cards: each shows its player's avatar, nickname and level counted from 1, the local
// player's nickname in its colour and the connected content once the player is ready; a card still waiting
// shows its spinner turning.
TEST_F(MatchSceneTest, TheLobbysCardsShowTheirPlayersAvatarNameAndLevelAndAWaitingCardsSpinnerTurns) {
    Peer& server = Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9205"});
    Peer& client = Client("u1", 9205);
    ASSERT_TRUE(StepUntil([&] { return client.World->Run([] { return Player::My() != nullptr; }); }, 600))
        << DescribeAll();
    ASSERT_TRUE(StartWithBots(server, 3)) << DescribeAll();
    ASSERT_TRUE(StepUntil(
        [&] {
            // The cards can be checked only after all four players have connected on them; until
            // then the nicknames and levels may still be on their way.
            return client.World->Run([] {
                int connected = 0;
                for (const auto* card : Engine::Object::FindObjectsOfType<BattlePlayerProfileVar1>()) {
                    connected += card->Player() && card->IsConnected ? 1 : 0;
                }
                return connected == 4;
            });
        },
        200))
        << DescribeAll();
    // One more frame lets every card's update run with the last connection already in place.
    Step(1);
    // Goes through all cards once and gives back one that is still waiting, whose spinner is
    // watched afterwards. The pointer is used again only inside the client's world.
    const BattlePlayerProfileVar1* waiting = client.World->Run([] {
        const auto avatars = RecordsRegistryData::AvatarList();
        EXPECT_NE(avatars, nullptr);
        const BattlePlayerProfileVar1* empty = nullptr;
        int shown = 0;
        for (const auto* card : Engine::Object::FindObjectsOfType<BattlePlayerProfileVar1>()) {
            EXPECT_TRUE(card->_avatarImage && card->_nicknameLabel && card->_levelText && card->_emblem &&
                        card->_connectedContent && card->_notConnectedContent && card->_loadingImage)
                << "every card has its parts";
            // EXPECT does not stop on failure, so a card with a part missing is reported above and
            // then skipped, or the next lines would dereference null.
            if (!card->_connectedContent || !card->_notConnectedContent) {
                continue;
            }
            EXPECT_EQ(card->_connectedContent->activeSelf(), card->IsConnected);
            EXPECT_EQ(card->_notConnectedContent->activeSelf(), !card->IsConnected);
            const Player* player = card->Player();
            if (!player) {
                // Takes a card that has no player and is not connected. If several qualify the
                // last one stays; any of them would do.
                empty = card->IsConnected ? empty : card;
                continue;
            }
            ++shown;
            // The one card that belongs to this client's own player. Both checks on it compare
            // with this flag, so the three others are tested as well: they must be neither local
            // nor in the local colour.
            const bool mine = player == Player::My();
            SCOPED_TRACE(player->Nickname());
            EXPECT_EQ(card->_nicknameLabel->text(), player->Nickname());
            // The stored level counts from 0 and the card from 1, so a stored 6 reads "7".
            EXPECT_EQ(card->_levelText->text(), std::to_string(player->Level() + 1));
            if (avatars) {
                EXPECT_EQ(card->_avatarImage->sprite(), avatars->GetAvatar(player->AvatarId.Get()));
            }
            EXPECT_EQ(card->Local(), mine);
            EXPECT_EQ(card->_nicknameLabel->color() == card->_localPlayerTextColor, mine);
        }
        // The stored level counts from 0: a player at 0 shows level 1.
        for (auto* card : Engine::Object::FindObjectsOfType<BattlePlayerProfileVar1>()) {
            // An empty card gives null, which never equals the client's own player here. After the
            // level is changed, the player is handed to the card again to make it write its texts
            // anew, with no frame in between.
            if (Player* player = card->Player(); player == Player::My()) {
                player->Level(0);
                card->Player(player);
                EXPECT_EQ(card->_levelText->text(), "1");
            }
        }
        // Without this count, four cards lacking a player would pass: the loop would skip them
        // all.
        EXPECT_EQ(shown, 4);
        return empty;
    });
    // Guards the dereference in spin and makes sure that a free place exists to be looked at.
    ASSERT_NE(waiting, nullptr) << "six free-for-all cards for four players";
    const auto spin = [&] {
        return client.World->Run([&] { return waiting->_loadingImage->transform().localEulerAngles().z; });
    };
    const float before = spin();
    Step(1);
    // An angle starts again at 360, so a plain difference can be a turn off: from 358 to 4 it
    // gives -354. std::remainder brings it into -180 to 180, here to 6, and keeps the sign, so a
    // spinner turning the wrong way still fails. It needs a frame's turn to stay below half a
    // circle.
    const float turned = std::remainder(spin() - before, 360.0F);
    EXPECT_NEAR(turned, BattlePlayerProfileVar1::SpinnerSpeed * static_cast<float>(Frame()), 0.01F);
}

// The card controls stay transparent while the start-up's loading screen is up and show once it has gone, 1.5 s
// after the transition into the battle ends; a scene opened without the start-up's screens shows them at once.
TEST_F(MatchSceneTest, TheCardControlsShowOnceTheLoadingScreenHasGone) {
    // -1 means that the canvas or its group was not found. It differs from both 0 and 1, so a
    // missing object can never be taken for a hidden or a shown one.
    const auto controlsAlpha = [] {
        const Engine::GameObject* controls = Engine::GameObject::Find(Hud::ControlsCanvasName);
        const auto* group = controls ? controls->GetComponent<Engine::CanvasGroup>() : nullptr;
        return group ? group->alpha() : -1.0F;
    };
    // The application object is one per process: the bare scene is a client's, without it.
    Peer& bare = Make("bare");
    bare.World->Run([] { MatchScene::BuildBattleScene("Mode"); });
    Step(1);
    // Nothing here ever created the start-up's screens, so there is no screen to wait for and one
    // frame is enough.
    EXPECT_EQ(bare.World->Run(controlsAlpha), 1.0F);

    Peer& host = Make("host");
    ApplicationStageController* stages = host.World->Run([] {
        Engine::GameObject& holder = Engine::GameObject::Create("Stages");
        // The stage controller must outlive the change into the battle scene, since it is the one
        // that later ends the transition.
        Engine::Object::DontDestroyOnLoad(&holder);
        auto* controller = holder.AddComponent<ApplicationStageController>();
        holder.AddComponent<ApplicationStageControllerSingleton>();
        CreateLoadingScreens();
        // The transition is under way before the battle scene is built. The controls therefore
        // meet a loading screen that is already up.
        controller->TransitionState(std::make_shared<const ApplicationStageTransitionState>(
            ApplicationStageTransitionState{ApplicationStage::MainMenu, ApplicationStage::LocalBattle, 0, 10}));
        return controller;
    });
    Step(16);
    Host(host, "u1", "Mode");
    Step(2);
    EXPECT_EQ(host.World->Run(controlsAlpha), 0.0F) << "the loading screen is up";
    // A null transition means that the change of stage is over; the delay of the loading screen is
    // counted from here.
    host.World->Run([stages] { stages->TransitionState(nullptr); });
    // 13 frames are 1.3 s, still short of the 1.5 s. The 3 that follow bring it to 1.6 s, just
    // past it. The two checks enclose the moment without depending on the exact frame.
    Step(13);
    EXPECT_EQ(host.World->Run(controlsAlpha), 0.0F) << "the screen hides 1.5 s after the transition ends";
    Step(3);
    EXPECT_EQ(host.World->Run(controlsAlpha), 1.0F);
}

// A soft reset leaves no match control, sound registry, one-shot player or cost-spell listener of the old scene
// behind.
TEST_F(MatchSceneTest, ASoftResetForgetsTheScenesJoystickGroupSoundsAndCostSpellListeners) {
    Peer& bare = Make("bare");
    bare.World->Run([] { MatchScene::BuildBattleScene("Mode"); });
    Step(1);
    bare.World->Run([] {
        // The three instances must exist first. Otherwise finding them null after the reset would
        // say nothing about the reset.
        ASSERT_NE(Hud::JoystickGroup::Instance(), nullptr);
        ASSERT_NE(GameplaySounds::Instance(), nullptr);
        ASSERT_NE(AOneShotPlayer::Instance(), nullptr);
        // Empty handlers, added only so that each event has a listener to forget; whether they are
        // called does not matter.
        Hud::AbilityJoystick::ShowCostSpell().Subscribe([](int) {});
        Hud::AbilityJoystick::HideCostSpell().Subscribe([] {});
        // The checks follow without a frame in between, so the reset has to clear these itself and
        // cannot leave it to a later update.
        ResetUtility::Reset();
        EXPECT_EQ(Hud::JoystickGroup::Instance(), nullptr);
        EXPECT_EQ(GameplaySounds::Instance(), nullptr);
        EXPECT_EQ(AOneShotPlayer::Instance(), nullptr);
        EXPECT_TRUE(Hud::AbilityJoystick::ShowCostSpell().Empty());
        EXPECT_TRUE(Hud::AbilityJoystick::HideCostSpell().Empty());
    });
}

// The local tutorial battle's host builds the tutorial's bars: no disconnected mark, the second flush gives the
// avatar the tutorial's health, and the script hides the players' bars apart from the bots'.
TEST_F(MatchSceneTest, TheTutorialBattlesHostBuildsTheTutorialsBars) {
    Peer& host = Make("host");
    // The mode is set in the hook and not after the scene is built, because it decides which kind
    // of bars the scene builds.
    Application* application =
        Host(host, "u1", "Mode", [](Application& app) { app.GameMode(GameModeType::LocalTutorial); });
    Step(2);
    host.World->Run([&] { application->StartTutorialHost(false); });
    // Looks the controller up afresh at every call. It has to be called from inside the host's
    // world, as all its uses are.
    const auto controller = [] { return Engine::Object::FindObjectOfType<Hud::PlayerBarTutorialController>(); };
    ASSERT_TRUE(host.World->Run(controller)) << "built with the tutorial's controller";
    ASSERT_TRUE(StepUntil([&] { return host.World->Run([&] { return !controller()->HpBars().empty(); }); }, 900))
        << DescribeAll();
    host.World->Run([&] {
        // The cast is itself a check: an ordinary player's bar would give null and stop the lambda
        // here.
        auto* bar = dynamic_cast<Hud::HPBarTutorial*>(controller()->HpBars().front().Get());
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(bar->Player(), nullptr);
        EXPECT_FALSE(bar->_stateImage->activeSelf());
        auto* agent = dynamic_cast<Gameplay::Model::DamageAgent*>(bar->Player()->DamageAgent.Get());
        ASSERT_NE(agent, nullptr);
        const std::int32_t health = agent->FullHealth;
        // If the avatar already had the tutorial's health, the second flush could not be told from
        // one that does nothing.
        ASSERT_NE(health, Hud::HPBarTutorial::TutorialHealth);
        EXPECT_EQ(Hud::HPBarTutorial::BarCount(), 0);
        // The test flushes by hand, three times: the first leaves the health alone, the second
        // replaces both the full and the remaining health, and the count reads 3 after the last.
        bar->Flush();
        EXPECT_EQ(agent->FullHealth.Get(), health) << "the first flush only refreshes";
        bar->Flush();
        EXPECT_EQ(agent->FullHealth.Get(), Hud::HPBarTutorial::TutorialHealth);
        EXPECT_EQ(agent->RemainHealth.Get(), Hud::HPBarTutorial::TutorialHealth);
        // Written out as a literal, so this checks what the player reads and not merely that the
        // text agrees with the constant.
        EXPECT_EQ(bar->_healthText->text(), "60");
        bar->Flush();
        EXPECT_EQ(Hud::HPBarTutorial::BarCount(), 3);

        // The first argument is for the players' bars and the second for the bots'. The two calls
        // pass opposite values, so swapped arguments would fail both times. The bar's main group
        // and its text group have to change together.
        controller()->TutorialChangeVisibility(false, true);
        EXPECT_EQ(bar->_mainGroup->alpha(), 0.0F) << "the player's bar";
        EXPECT_EQ(bar->TextGroup->alpha(), 0.0F);
        controller()->TutorialChangeVisibility(true, false);
        EXPECT_EQ(bar->_mainGroup->alpha(), 1.0F);
        EXPECT_EQ(bar->TextGroup->alpha(), 1.0F);
    });
}

TEST_F(MatchSceneTest, AHostedFreeForAllEndsThroughItsPlaceAndRewardsWindowsAndLeavesForTheMenu) {
    // The backend's clock, which the client's start-up has running before any match: the reward waits for it.
    Requests::Testing::FakeServerClock clock;
    Peer& host = Make("host");
    Application* application = Host(host, "dev", "AutoJoin");
    host.World->Run([&] {
        // A player past the tutorial: the hard tutorial's chain has no rewards window.
        DataContainers::ProfileData data;
        // The profile is updated in place under the same user id; the host made it with nothing
        // but that id.
        data.UserId = "dev";
        data.Tutorial_Big_State = 4;
        Profile::Instance()->CurrentProfile()->UpdateFrom(data);
        // Set up directly in code instead of through scene data. The join acts on its first
        // update, so the fields set right after AddComponent are in time.
        auto* join = Engine::GameObject::Create("AutoJoin").AddComponent<MatchScene::AutoJoin>();
        join->_autoHostAndJoinFfaMatch = true;
        join->_bots = 2;
        join->_idleBots = 0;
    });
    ASSERT_TRUE(StepUntil([&] { return StateOn(host) == GameSessionState::InProgress; }, 900)) << DescribeAll();
    std::vector<bool> leaves;
    int exits = 0;
    host.World->Run([&] {
        // A value left by an earlier run would look like one the window wrote. With the key gone,
        // the later read can use -1 for "never written" and tell it from the 0 it expects.
        Engine::PlayerPrefs::DeleteKey(GameOverPlaceWindow::QuickLeaveKey);
        // Stores what the flag was when the event was raised, one entry per event. The list thus
        // shows both how often the host left and whether the flag was set in time.
        application->OnLeaveGame.Subscribe([&] { leaves.push_back(application->IsLeavingGame); });
        EXPECT_EQ(GameOverWindow::Instance(), nullptr) << "the window wakes with the first game-over event";
        GameSession::Instance()->RemainGameDuration = 0.0F;
    });
    const auto placeShown = [&] {
        return host.World->Run([] {
            const GameOverWindow* window = GameOverWindow::Instance();
            const GameOverPlaceWindow* place = window ? window->PlaceWindow() : nullptr;
            // Active is not enough, because the window fades in; the alpha must be nearly 1 before
            // its contents are checked.
            return place && place->gameObject().activeInHierarchy() && place->_canvasGroup->alpha() > 0.99F;
        });
    };
    ASSERT_TRUE(StepUntil(placeShown, 60)) << "1 s, the HUD's fade and the window's fade in";
    host.World->Run([&] {
        GameOverWindow* window = GameOverWindow::Instance();
        // Can only be subscribed now, since the window did not exist before the game was over. No
        // exit is missed, as the first comes with the rewards.
        window->OnExitMenu.Subscribe([&] { ++exits; });
        EXPECT_FALSE(window->Closed);
        EXPECT_EQ(window->CurrentWindow(), static_cast<IGameOverWindow*>(window->PlaceWindow()));
        // The place is kept counting from 0 and displayed counting from 1, so the winner's 0 reads
        // as first place.
        EXPECT_EQ(window->PlaceWindow()->_placeText->text(),
                  GameOverPlaceWindow::PlaceLine(Player::My()->Place.Get() + 1, "<size=150%>{0}</size>"));
        EXPECT_TRUE(window->transform().root().gameObject().GetComponent<Engine::Canvas>()->enabled());
        // The match is over: the window is final and hides by itself.
        EXPECT_TRUE(window->PlaceWindow()->HideTimerRunning());
    });
    const auto rewardsShown = [&] {
        return host.World->Run([] {
            const GameOverWindow* window = GameOverWindow::Instance();
            return window && window->RewardsWindow() && window->RewardsWindow()->gameObject().activeInHierarchy();
        });
    };
    // 120 frames are 12 s, enough for the window's own 10 s to pass with no press from the test.
    ASSERT_TRUE(StepUntil(rewardsShown, 120)) << "the final place window hides by itself after 10 s";
    host.World->Run([] {
        GameOverWindow* window = GameOverWindow::Instance();
        EXPECT_FALSE(window->PlaceWindow()->gameObject().activeSelf());
        // The chain has one current window at a time: the place window must be off and the rewards
        // window must have taken over.
        EXPECT_EQ(window->CurrentWindow(), static_cast<IGameOverWindow*>(window->RewardsWindow()));
        EXPECT_EQ(Engine::PlayerPrefs::GetInt(GameOverPlaceWindow::QuickLeaveKey, -1), 0);
    });
    ASSERT_TRUE(StepUntil([&] { return !leaves.empty(); }, 200)) << DescribeAll();
    // Exactly one entry, and the flag already true when the event was raised.
    EXPECT_EQ(leaves, std::vector<bool>{true}) << "the leave follows the rewards window's ready signal";
    EXPECT_NE(StateOn(host), GameSessionState::Ended) << "the host leaves before the server ends the match";
    host.World->Run([] { EXPECT_TRUE(GameSession::NormalLeavingGame()); });
    // The first of two exits: this one comes with the rewards window's ready signal, the second
    // when the player presses the button in the menu.
    EXPECT_EQ(exits, 1);
    // The stage machine's menu load: the windows stay over it, the teleport text goes and the next button
    // comes; its press closes the chain.
    int buttons = 0;
    host.World->Run([&] {
        // An empty builder is enough. Only the change of scene matters here, not what the menu
        // contains.
        Engine::SceneManager::RegisterScene("GameOverMenu", -1, [](const Engine::Scene&) {});
        GameOverWindow::Instance()->RewardsWindow()->OnButtonShown.Subscribe([&] { ++buttons; });
        // The subscription above comes before this load, because the button's event follows from
        // the scene change and would be missed otherwise.
        Engine::SceneManager::LoadScene("GameOverMenu");
    });
    ASSERT_TRUE(StepUntil([&] { return buttons == 1; }, 20));
    host.World->Run([&] {
        GameOverWindow* window = GameOverWindow::Instance();
        // Surviving the load is the point: an object that belonged to the battle scene would be
        // gone by now.
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->SceneChanged());
        EXPECT_TRUE(window->RewardsWindow()->gameObject().activeInHierarchy());
        EXPECT_EQ(window->RewardsWindow()->_teleportingToBackCanvas->alpha(), 0.0F);
        // Raises the button's own click event, so the window reacts as it does to a real press.
        window->RewardsWindow()->_nextButtonControl->onClick().Invoke();
    });
    EXPECT_EQ(exits, 2) << "raised again once the menu is up";
    // The reward pop-up leaves first; the window and the chain go once it has.
    ASSERT_TRUE(StepUntil([&] { return host.World->Run([] { return GameOverWindow::Instance() == nullptr; }); }, 20));
    host.World->Run(
        [] { EXPECT_EQ(GameOverNewRewardsWindow::Instance(), nullptr) << "the rewards window goes with the chain"; });
    // Closing the chain raises the exit a second time but must not make the host leave again.
    EXPECT_EQ(leaves.size(), 1U) << "the chain leaves once";
}

// The arena's start place of the slot, or null.
const ArenaPlace* SpawnPointOfSlot(std::int32_t slot) {
    // The pointer leads into the arena's own list, so it is good only while that layout is the
    // current one. Null covers two cases, no arena in this world and no place with that slot, and
    // callers assert on it before use.
    const ArenaLayout* layout = ArenaLayout::Current();
    if (!layout) {
        return nullptr;
    }
    const auto found = std::find_if(layout->SpawnPoints.begin(), layout->SpawnPoints.end(),
                                    [slot](const ArenaPlace& place) { return place.Slot == slot; });
    return found == layout->SpawnPoints.end() ? nullptr : &*found;
}

// Compares positions on the ground only. An avatar's height may differ from its place's, so (0, 5,
// 0) and (3, 9, 4) are 5 apart and not 6.4.
float FlatDistance(const Engine::Vector3& a, const Engine::Vector3& b) {
    return Engine::Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z});
}

TEST_F(MatchSceneTest, TheSceneStartsItsAvatarsOnTheArenasSpawnPointsAndItsBotsKnowTheArenasWaypoints) {
    Peer& server = Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9201"});
    Peer& client = Client("u1", 9201);
    ASSERT_TRUE(StepUntil([&] { return client.World->Run([] { return Player::My() != nullptr; }); }, 600))
        << DescribeAll();
    ASSERT_TRUE(StartWithBots(server, 3)) << DescribeAll();
    server.World->Run([] {
        const ArenaLayout* layout = ArenaLayout::Current();
        ASSERT_NE(layout, nullptr);
        ASSERT_NE(Spawner::Instance(), nullptr);
        // Every place in the data must have become a spawn point, no more and no fewer.
        EXPECT_EQ(Spawner::Instance()->Spawns().size(), layout->SpawnPoints.size())
            << "each of the arena's places is a free-for-all point";
        std::vector<Engine::Vector3> waypoints;
        for (const Engine::GameObject* waypoint : Engine::GameObject::FindGameObjectsWithTag("Waypoint")) {
            waypoints.push_back(waypoint->transform().position());
        }
        // With no waypoints in the arena the comparison further down would hold for two empty
        // lists.
        ASSERT_FALSE(waypoints.empty());
        const std::vector<Player*> players = Engine::Object::FindObjectsOfType<Player>();
        ASSERT_EQ(players.size(), 4U);
        for (const Player* player : players) {
            SCOPED_TRACE(player->UserId());
            // Goes through the slot the server gave the avatar, so the test does not care which
            // player got which place.
            const ArenaPlace* place = SpawnPointOfSlot(player->PlayerSlot);
            ASSERT_NE(place, nullptr) << "slot " << player->PlayerSlot;
            EXPECT_LT(FlatDistance(player->transform().position(), place->Position), 1.0F);
            // Waypoints are for the bots only; the person's avatar has passed its check by now.
            if (!player->AiController->IsBot.Get()) {
                continue;
            }
            std::vector<Engine::Vector3> known;
            for (const auto& waypoint : player->AiController->WayPoints) {
                // Stops at a waypoint that is gone before it is dereferenced.
                ASSERT_TRUE(waypoint);
                known.push_back(waypoint->transform().position());
            }
            // The order in which a bot keeps its waypoints does not matter, only that they are the
            // same ones. Given both ends, is_permutation also returns false when the lengths
            // differ.
            EXPECT_TRUE(std::is_permutation(known.begin(), known.end(), waypoints.begin(), waypoints.end()));
        }
    });
}

TEST_F(MatchSceneTest, ATrainingHostStandsARespawnableIdleBotOnEachOfTheArenasTrainingPlaces) {
    Peer& host = Make("host");
    Application* application = Host(host, "trainee", "Training");
    Step(2);
    host.World->Run([&] {
        application->GameMode(GameModeType::Training);
        application->StartHost(false);
    });
    const auto avatars = [&] {
        return host.World->Run([] {
            int initialized = 0;
            // Only initialized avatars count, since one that has just been created has no slot or
            // bot flags to rely on yet.
            for (const Player* player : Engine::Object::FindObjectsOfType<Player>()) {
                initialized += player->IsInitialized() ? 1 : 0;
            }
            return initialized;
        });
    };
    // The number comes from the arena's data, so the test keeps working when places are added or
    // removed there.
    const std::size_t places = host.World->Run([] { return ArenaLayout::Current()->TrainingPlaces.size(); });
    ASSERT_GT(places, 0U);
    ASSERT_TRUE(StepUntil(
        [&] {
            // One bot for each place plus the trainee.
            return avatars() == static_cast<int>(places) + 1 && host.World->Run([] { return Player::My() != nullptr; });
        },
        900))
        << DescribeAll();
    host.World->Run([&] {
        GameSession* session = GameSession::Instance();
        ASSERT_EQ(session->GetGameMode()->Type(), GameModeType::Training);
        int bots = 0;
        for (const auto& known : session->GetKnownPlayers()) {
            if (known->IsBot) {
                ++bots;
                // Checked for each bot on its own; a bot that could not come back, or came back
                // elsewhere, would leave its place empty.
                EXPECT_TRUE(known->IsRespawnable && known->HasFixedSpawn) << known->UserId;
            }
        }
        EXPECT_EQ(bots, static_cast<int>(places));
        const ArenaLayout* layout = ArenaLayout::Current();
        for (const ArenaPlace& place : layout->TrainingPlaces) {
            const std::vector<Player*> players = Engine::Object::FindObjectsOfType<Player>();
            // Searches the other way round, from the place to a bot, so two bots on one place
            // cannot hide an empty one. The 0.01 means standing exactly there, whereas the trainee
            // below is allowed a metre.
            const bool taken = std::any_of(players.begin(), players.end(), [&](const Player* player) {
                return player->AiController->IsIdle.Get() &&
                       FlatDistance(player->transform().position(), place.Position) < 0.01F;
            });
            EXPECT_TRUE(taken) << "an idle bot at " << place.Position.x << ", " << place.Position.z;
        }
        Player* trainee = Player::My();
        ASSERT_NE(trainee, nullptr);
        // The trainee is no bot, so it must stand on an ordinary spawn point and not on a training
        // place.
        const ArenaPlace* start = SpawnPointOfSlot(trainee->PlayerSlot);
        ASSERT_NE(start, nullptr) << "the trainee starts on a spawn point";
        EXPECT_LT(FlatDistance(trainee->transform().position(), start->Position), 1.0F);
    });
}

// The arena's content on the real scene, for the dedicated server's two modes: what the arena's data places
// is there on the server and on a client, and the game-mode data decides which objectives play.
struct ArenaContentTest : MatchSceneTest, ::testing::WithParamInterface<const char*> {};

TEST_P(ArenaContentTest, TheArenasDataPlacesItsContentOnEveryPeerAndTheModeDecidesItsObjectives) {
    // Made a std::string first: comparing the const char* parameter with "TEAM" would compare
    // addresses and not letters.
    const std::string mode = GetParam();
    const bool team = mode == "TEAM";
    // Each mode plays on its own arena, so the expected counts below are always read from the
    // arena in use.
    Peer& server =
        Server({"local", "-g", mode, "-m", team ? "hex_castle_3x3_ready" : "hex_castle_ready", "-p", "9202"});
    Peer& client = Client("u1", 9202);
    ASSERT_TRUE(StepUntil([&] { return client.World->Run([] { return Player::My() != nullptr; }); }, 600))
        << DescribeAll();
    // Five bots and the client make two sides of three; three bots and the client make the four of
    // the free-for-all.
    ASSERT_TRUE(StartWithBots(server, team ? 5 : 3)) << DescribeAll();
    // Returned by value, so the copy can be used for both peers and outside the server's world.
    const ArenaContent content = server.World->Run([] { return ArenaLayout::Current()->Content; });
    // Equal counts prove little when both are zero, so at least the health packs must be there.
    ASSERT_FALSE(content.HealthPacks.empty());
    for (Peer* peer : {&server, &client}) {
        SCOPED_TRACE(peer->Name);
        peer->World->Run([&] {
            ASSERT_NE(HealthPackManager::Instance(), nullptr);
            EXPECT_EQ(HealthPackManager::Instance()->_points.size(), content.HealthPacks.size());
            EXPECT_EQ(Bushes::AllBushes().size(), content.Bushes.size());
            EXPECT_EQ(Engine::Object::FindObjectsOfType<Prop>().size(), content.Props.size());
            EXPECT_NE(GameplayManaManager::Instance(), nullptr);
            EXPECT_NE(RuneSystem::Instance(), nullptr);
            ASSERT_NE(Influence::Instance(), nullptr);
            // Each count is compared with the arena's data and not with a fixed number, the same
            // on the server and on the client.
            EXPECT_EQ(Influence::Instance()->Probes().size(), content.InfluenceProbes.size());
            const auto* links = Gameplay::LinkContainer::Instance();
            ASSERT_NE(links, nullptr);
            // The links must point at this world's own instances. Both peers live in one process,
            // so a link to the other peer's object would be a real mix-up.
            EXPECT_EQ(links->RuneSystem.Get(), RuneSystem::Instance());
            EXPECT_EQ(links->ScoresManager.Get(), ScoresManager::Instance());
            for (const Player* player : Engine::Object::FindObjectsOfType<Player>()) {
                const Engine::GameObject& avatar = player->gameObject();
                EXPECT_TRUE(avatar.CompareTag("Player"));
                EXPECT_NE(avatar.GetComponent<Engine::CapsuleCollider>(), nullptr);
                EXPECT_NE(avatar.GetComponent<ObjectiveCrystals>(), nullptr);
                EXPECT_NE(avatar.GetComponent<SuperabilityActivator>(), nullptr);
                EXPECT_NE(avatar.GetComponent<FriendlyBoostManager>(), nullptr);
                EXPECT_NE(avatar.GetComponent<PickableObjectivesManager>(), nullptr);
                EXPECT_NE(avatar.GetComponent<Commander>(), nullptr);
            }
        });
    }
    server.World->Run([] {
        // Asked on the server only, which is the peer that drops spheres and watches the prison.
        EXPECT_NE(ManasphereSystem::Instance(), nullptr);
        EXPECT_NE(ManaSphereDropManager::Instance(), nullptr);
        EXPECT_NE(PrisonCollisionDetector::Instance(), nullptr);
    });
    // A zone holds a number of spheres, not one: zones of 3, 4 and 5 make 12 spheres to wait for.
    std::size_t spheres = 0;
    for (const ArenaSphereZone& zone : content.ManaSphereZones) {
        spheres += static_cast<std::size_t>(zone.Count);
    }
    for (Peer* peer : {&server, &client}) {
        EXPECT_TRUE(StepUntil(
            [&] {
                return peer->World->Run([] { return ManasphereModel::ManaSpheres().size(); }) == spheres &&
                       peer->World->Run([] {
                           // Two separate holders have to know the closing zone, and both are
                           // compared with the world's instance. Spheres and links are asked in
                           // the same frame, so one wait covers both.
                           const auto* links = Gameplay::LinkContainer::Instance();
                           return links && links->RingHexSystemModel.Get() == RingHexSystemModel::Instance() &&
                                  WorldReferences::Instance()->RingHexSystemModel.Get() ==
                                      RingHexSystemModel::Instance();
                       });
            },
            100))
            << peer->Name << ": every sphere of the zones, and the closing zone among the links";
    }
    // Airdrops fall in the free-for-all, magic boxes stand in the team battle (the game-mode data).
    EXPECT_TRUE(StepUntil(
        [&] {
            return server.World->Run([&] {
                // Each mode must have its own objective in full and none of the other. The air
                // drops are counted with the inactive ones, since the pool keeps them switched off
                // until they fall.
                const std::size_t boxes = Engine::Object::FindObjectsOfType<MagicBoxPoint>().size();
                const std::size_t drops = Engine::Object::FindObjectsOfType<Airdrop>(true).size();
                return team ? boxes == MagicBoxPointSpawner::POOL_COUNT && drops == 0
                            : boxes == 0 && drops == AirdropSpawner::POOL_COUNT;
            });
        },
        100))
        << mode;
    // The pool has its full size in either mode, unlike the two objectives above, so no case is
    // made here.
    EXPECT_EQ(server.World->Run([] { return RuneSystem::Instance()->Pool().size(); }),
              static_cast<std::size_t>(RuneSystem::PoolCount))
        << "runes play in both modes";
}

INSTANTIATE_TEST_SUITE_P(FreeForAllAndTeam, ArenaContentTest, ::testing::Values("FFA", "TEAM"));

// The arena's creatures, which each peer runs on its own: all three on the server and on a client, and there
// the beast and the lizard walk off from where the data starts them, answering the graph's triggers.
TEST_F(MatchSceneTest, EveryPeerRunsTheArenasCreaturesAndItsBeastAndLizardWalkAwayFromTheirStart) {
    Peer& server = Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9203"});
    Peer& client = Client("u1", 9203);
    ASSERT_TRUE(StepUntil([&] { return client.World->Run([] { return Player::My() != nullptr; }); }, 600))
        << DescribeAll();
    // Copied out of the server's world, as the start positions are needed for both peers
    // throughout the walk.
    const std::vector<ArenaCreaturePlace> places =
        server.World->Run([] { return ArenaLayout::Current()->Content.Creatures; });
    ASSERT_EQ(places.size(), 3U);
    const auto startOf = [&](ArenaCreaturePlace::Kinds kind) {
        const auto place =
            std::find_if(places.begin(), places.end(), [kind](const ArenaCreaturePlace& p) { return p.Kind == kind; });
        // The zero vector is only a way out for a kind that is missing; the three creatures are
        // asserted on each peer.
        return place == places.end() ? Engine::Vector3::zero : place->Position;
    };
    struct Walkers {
        IndrickController* Beast = nullptr;
        SalamanderController* Lizard = nullptr;
        Engine::Animator* BeastLegs = nullptr;
        Engine::Animator* LizardLegs = nullptr;
    };
    // Filled per peer, because each world has creatures of its own that walk independently of the
    // others'.
    std::map<Peer*, Walkers> walkers;
    for (Peer* peer : {&server, &client}) {
        SCOPED_TRACE(peer->Name);
        peer->World->Run([&] {
            const auto griffins = Engine::Object::FindObjectsOfType<GriffinController>();
            const auto beasts = Engine::Object::FindObjectsOfType<IndrickController>();
            const auto lizards = Engine::Object::FindObjectsOfType<SalamanderController>();
            // These assertions leave the lambda before an entry is made in walkers. A peer lacking
            // a creature is therefore noticed by the size check after the loop.
            ASSERT_EQ(griffins.size(), 1U);
            ASSERT_EQ(beasts.size(), 1U);
            ASSERT_EQ(lizards.size(), 1U);
            EXPECT_EQ(Engine::Object::FindObjectsOfType<FollowPosition>().size(), 1U) << "the griffin's shadow";
            // The beast and the lizard wander; the griffin is not among them.
            EXPECT_EQ(WanderNPCContext::Wanderers->size(), 2U);
            // What the creatures' walking sets, to see the graph's triggers reach them.
            const auto legs = [](Engine::GameObject& object) {
                // A stand-alone controller with the parameters that walking sets, and no clips. It
                // exists only so that the values can be written by the creatures and read back by
                // the test.
                auto controller = std::make_shared<Engine::AnimatorController>();
                controller->AddParameter("IsWalking", Engine::AnimatorControllerParameterType::Bool);
                controller->AddParameter("WalkIndex", Engine::AnimatorControllerParameterType::Int);
                controller->AddParameter("Speed", Engine::AnimatorControllerParameterType::Float);
                controller->AddParameter("IdleIndex", Engine::AnimatorControllerParameterType::Int);
                controller->AddParameter("IdleAdditive", Engine::AnimatorControllerParameterType::Float);
                auto* animator = object.AddComponent<Engine::Animator>();
                animator->setRuntimeAnimatorController(controller);
                return animator;
            };
            Walkers& mine = walkers[peer];
            mine.Beast = beasts.front();
            mine.Lizard = lizards.front();
            mine.BeastLegs = legs(mine.Beast->gameObject());
            mine.LizardLegs = legs(mine.Lizard->gameObject());
            // Replaces whatever animator the creature had with the one under observation, before
            // the first of the steps counted below.
            mine.Beast->_animator = mine.BeastLegs;
            mine.Lizard->_animator = mine.LizardLegs;
        });
    }
    // Without both entries the loop below would call through null pointers, since operator[] makes
    // an empty one.
    ASSERT_EQ(walkers.size(), 2U);
    // Half a minute of the match's clock: a walk ends in a rest of up to ten seconds, so what counts is how far
    // each got, and any frame of walking.
    struct Walked {
        bool Beast = false;
        bool Lizard = false;
        float BeastFarthest = 0;
        float LizardFarthest = 0;
    };
    std::map<Peer*, Walked> walked;
    // 30 s at 0.1 s a frame are 300 frames, stepped one at a time because a short walk could begin
    // and end between two looks.
    for (int frame = 0; frame < static_cast<int>(30.0 / Frame()); ++frame) {
        Step(1);
        for (Peer* peer : {&server, &client}) {
            const Walkers& mine = walkers[peer];
            Walked& seen = walked[peer];
            peer->World->Run([&] {
                // |= remembers a single walking frame for good, so a rest at the end of the half
                // minute does not undo it.
                seen.Beast |= mine.BeastLegs->GetBool("IsWalking");
                seen.Lizard |= mine.LizardLegs->GetFloat("Speed") > 0.0F;
                // The greatest distance so far and not the last one: a creature may well have
                // wandered back towards its start.
                seen.BeastFarthest =
                    std::max(seen.BeastFarthest, Engine::Vector3::Distance(mine.Beast->transform().position(),
                                                                           startOf(ArenaCreaturePlace::Kinds::Beast)));
                seen.LizardFarthest = std::max(seen.LizardFarthest,
                                               Engine::Vector3::Distance(mine.Lizard->transform().position(),
                                                                         startOf(ArenaCreaturePlace::Kinds::Lizard)));
            });
        }
    }
    for (Peer* peer : {&server, &client}) {
        SCOPED_TRACE(peer->Name);
        const Walked& seen = walked[peer];
        EXPECT_TRUE(seen.Beast) << "the beast heard \"Move\"";
        EXPECT_TRUE(seen.Lizard) << "the lizard heard \"Move\"";
        // More than 3 units rules out a creature that plays its walk on the spot.
        EXPECT_GT(seen.BeastFarthest, 3.0F);
        EXPECT_GT(seen.LizardFarthest, 3.0F);
    }
}

// The arena's quieter parts on every peer: a training dummy parked 100 m off each training place, not alive and
// so out of everyone's way, for the tutorial to show; the glows of the rings' falls, which light on the server
// when their ring starts to fall (the only peer the fall is told on); and the griffin's turning shadow.
TEST_F(MatchSceneTest, TheArenasDummiesWaitParkedItsGlowsLightWithTheirRingsFallAndTheGriffinsShadowTurns) {
    Peer& server = Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9204"});
    Peer& client = Client("u1", 9204);
    ASSERT_TRUE(StepUntil([&] { return client.World->Run([] { return Player::My() != nullptr; }); }, 600))
        << DescribeAll();
    ASSERT_TRUE(StartWithBots(server, 1)) << DescribeAll();
    const std::vector<ArenaPlace> places = server.World->Run([] { return ArenaLayout::Current()->TrainingPlaces; });
    ASSERT_FALSE(places.empty());
    // Fixes the expected rings; the map of dark glows below is written for these three.
    ASSERT_EQ(server.World->Run([] { return ArenaLayout::Current()->Content.RingGlows; }), (std::vector<int>{0, 1, 2}));
    // The glow of each ring on a peer: its emission now.
    const auto glows = [](Peer& peer) {
        return peer.World->Run([] {
            std::map<int, float> emission;
            for (const EventOnHexSystem* hook : Engine::Object::FindObjectsOfType<EventOnHexSystem>()) {
                auto* renderer = hook->GetComponent<Engine::MeshRenderer>();
                // A hook without a renderer gives -1, which equals neither dark nor lit, so the
                // comparison fails and names the ring.
                emission[hook->_hexIndex] =
                    renderer ? renderer->material()->GetFloat(EmissionSetter::EmissionProperty) : -1.0F;
            }
            return emission;
        });
    };
    // Compared as a whole map, which also catches a missing ring or one too many.
    const std::map<int, float> dark{{0, 0.0F}, {1, 0.0F}, {2, 0.0F}};
    std::map<const Peer*, float> shadowTurn;
    for (Peer* peer : {&server, &client}) {
        SCOPED_TRACE(peer->Name);
        EXPECT_EQ(glows(*peer), dark);
        peer->World->Run([&] {
            const std::vector<Maneken*> dummies = Engine::Object::FindObjectsOfType<Maneken>();
            // One dummy for each place, so none of them can stand for two.
            ASSERT_EQ(dummies.size(), places.size());
            for (const Maneken* dummy : dummies) {
                const Engine::Vector3 at = dummy->transform().position();
                // Parking moves a dummy towards smaller x and leaves z as it is: a place at x = 10
                // has its dummy at x = -90. The 0.01 allows for rounding.
                const bool parked = std::any_of(places.begin(), places.end(), [&](const ArenaPlace& place) {
                    return place.Position.x - at.x >= Maneken::ParkingOffset - 0.01F &&
                           std::abs(place.Position.z - at.z) < 0.01F;
                });
                EXPECT_TRUE(parked) << at.x << ", " << at.z;
                const auto* agent = dummy->GetComponent<Gameplay::Model::DamageAgent>();
                ASSERT_NE(agent, nullptr);
                EXPECT_FALSE(agent->IsAlive());
                // The dummy's full health comes from its own hp although it is not alive, so it is
                // ready to be shown without more set-up.
                EXPECT_EQ(agent->FullHealth.Get(), dummy->hp);
            }
            // Nothing is listed as a target as long as every dummy is parked.
            EXPECT_TRUE(Maneken::manekenTransforms().empty());
            const auto turning = Engine::Object::FindObjectsOfType<RotateOverTimeByVector>();
            ASSERT_EQ(turning.size(), 1U) << "the griffin's shadow";
            // The angle at the start, kept per peer, to be compared after the fall when plenty of
            // frames have passed.
            shadowTurn[peer] = turning.front()->transform().eulerAngles().y;
        });
    }
    // The first ring's fall, brought forward.
    // The built-in arena names no ring data for its modes: the test gives the clock the free-for-all's.
    server.World->Run([] {
        // Loaded inside the server's world, and only there, as the server alone runs the fall that
        // is tested.
        RingHexSystemModel::Instance()->RingHexSystemData = Engine::Resources::Load<DataContainers::RingHexSystemData>(
            "DataContainers/Server/Arena/RingHex/RingHexFFA");
        ASSERT_NE(RingHexSystemModel::Instance()->RingHexSystemData, nullptr);
    });
    ASSERT_TRUE(StepUntil(
        [&] {
            return server.World->Run([] {
                RingHexSystemModel* rings = RingHexSystemModel::Instance();
                // Cuts the wait to 0.05 s, less than one frame, whenever more than that is left.
                // It is asked on each frame because the clock may set a new wait when it moves to
                // its next stage; once the first ring has gone nothing is touched any more.
                if (rings->GetCurrentGround() == 0 && rings->RemainTime() > 0.05F) {
                    rings->SetRemainTime(0.05F);
                }
                return rings->GetCurrentGround() > 0;
            });
        },
        200));
    // One second, twice the half second the glow needs to rise.
    Step(static_cast<int>(1.0 / Frame()));
    const std::map<int, float> lit = glows(server);
    // A range and not exactly 1, because the glow approaches its value. The two other rings must
    // still read exactly 0, so the fall lit its own ring only.
    EXPECT_GT(lit.at(0), 0.7F) << "the first ring's glow rose towards 1 over half a second";
    EXPECT_LE(lit.at(0), 1.0F);
    EXPECT_EQ(lit.at(1), 0.0F);
    EXPECT_EQ(lit.at(2), 0.0F);
    EXPECT_EQ(glows(client), dark) << "a client is not told of the fall";
    for (Peer* peer : {&server, &client}) {
        const float now = peer->World->Run([] {
            return Engine::Object::FindObjectsOfType<RotateOverTimeByVector>().front()->transform().eulerAngles().y;
        });
        // Any change will do: the test wants movement, not a certain speed.
        EXPECT_NE(now, shadowTurn[peer]) << peer->Name << ": the shadow turns";
    }
}

// The duel screen's flourish: the sudden-death banner's showing switches on a fire for each side, which after
// its delay and flight puts that side's amulets in their sudden-death look and is gone 2 s later.
TEST_F(MatchSceneTest, TheSuddenDeathBannerSendsAFireToEachSidesAmuletsThatSwitchesThemToTheirSuddenDeathLook) {
    Peer& host = Make("host");
    // The duel's screen with its banner exists only on a peer that has a player, so a local host
    // is used.
    ASSERT_TRUE(StartDuelHost(host)) << DescribeAll();
    struct Flourish {
        Engine::GameObject* Fire = nullptr;
        // The row of amulets the fire flies to. It stays null if the fire's indicator is of
        // another kind, and looks then counts it as unchanged.
        DuelAmuletsIndicator* Row = nullptr;
    };
    std::vector<Flourish> flourishes;
    Engine::GameObject* banner = host.World->Run([&]() -> Engine::GameObject* {
        // The inactive ones are included, since the fires hang below a banner that is still
        // switched off.
        for (SuddenDeathFireEffect* fire : Engine::Object::FindObjectsOfType<SuddenDeathFireEffect>(true)) {
            flourishes.push_back(
                {&fire->gameObject(), dynamic_cast<DuelAmuletsIndicator*>(fire->_amuletsIndicator.Get())});
        }
        // The banner is found through its child: both fires are asserted afterwards, and the first
        // one's parent is the object to switch on.
        return flourishes.empty() ? nullptr : &flourishes.front().Fire->transform().parent()->gameObject();
    });
    ASSERT_EQ(flourishes.size(), 2U);
    ASSERT_NE(banner, nullptr);
    const auto looks = [&] {
        return host.World->Run([&] {
            int sudden = 0;
            for (const Flourish& flourish : flourishes) {
                sudden += flourish.Row && flourish.Row->_suddenDeathBackground->activeSelf() ? 1 : 0;
            }
            return sudden;
        });
    };
    const auto fires = [&] {
        return host.World->Run([&] {
            int on = 0;
            for (const Flourish& flourish : flourishes) {
                // Asks for the hierarchy, not only the fire's own switch: a fire is on only while
                // its banner is on too.
                on += flourish.Fire->activeInHierarchy() ? 1 : 0;
            }
            return on;
        });
    };
    ASSERT_EQ(looks(), 0);
    // Two different rows, so each side gets a fire and neither gets both.
    ASSERT_NE(flourishes[0].Row, flourishes[1].Row);
    host.World->Run([&] { banner->SetActive(true); });
    // Checked before any frame: switching the banner on must switch on both fires with it.
    EXPECT_EQ(fires(), 2);
    Step(static_cast<int>(1.5 / Frame()));
    EXPECT_EQ(looks(), 0) << "still in flight";
    // Half a second after the last look, 2.0 s after the banner: the arrival at about 1.8 s lies
    // between the two checks.
    Step(static_cast<int>(0.5 / Frame()));
    EXPECT_EQ(looks(), 2) << "about 1.8 s after the banner";
    EXPECT_EQ(fires(), 2);
    // Brings the total to about 4.2 s. The fires were to be gone 2 s after arriving, at about 3.8
    // s, so a few frames are left over.
    Step(static_cast<int>(2.2 / Frame()));
    EXPECT_EQ(fires(), 0) << "each fire swells, fades and switches itself off";
}

// A local host serves its avatars from the one copy its client draws: outside a duel the skins are chosen at
// pre-start, after the avatars' models were first built, and each model must still come to wear them; the
// host player's own are those of the profile it plays with.
struct HostedSkinTest : MatchSceneTest, ::testing::WithParamInterface<std::int32_t> {};

TEST_P(HostedSkinTest, EveryAvatarWearsTheSkinsChosenForItAndIsShownOnceItAppears) {
    Peer& host = Make("host");
    std::string body;
    std::string weapon;
    // The skins are picked in the hook because the registry is read in the host's world and the
    // profile has to carry them before the scene is built.
    Application* application = Host(host, "u1", "Mode", [&](Application&) {
        for (const auto& skin : RegistryData::GetDataList<DataContainers::Customization::SkinServerData>()) {
            // Anything that is not a body falls to the weapon here, emotes too; the condition
            // below keeps emotes from being taken.
            std::string& pick = skin->Slot == DataContainers::Customization::SlotType::Body ? body : weapon;
            // Takes the first visible skin of each slot and passes over the fallback ones. An
            // avatar wearing a fallback would otherwise look right even if the profile's choice
            // had been lost.
            if (skin->Slot != DataContainers::Customization::SlotType::Emote && !skin->Hide && pick.empty() &&
                skin->Id != RendererManager::FallbackBody && skin->Id != RendererManager::FallbackStuff) {
                pick = skin->Id;
            }
        }
        DataContainers::ProfileData data;
        data.UserId = "u1";
        data.Customization.SkinId = body;
        data.Customization.WeaponId = weapon;
        auto profile = std::make_shared<ProfileModel>();
        profile->UpdateFrom(data);
        // Replaces the plain profile that Host had just made with one that carries the chosen
        // skins.
        Engine::Object::FindObjectOfType<Profile>()->CurrentProfile(profile);
    });
    // If the registry offered no such skin, the comparisons below would be between empty strings.
    ASSERT_FALSE(body.empty() || weapon.empty());
    Step(2);
    host.World->Run([&] {
        application->GameMode(GetParam());
        application->StartHost(false);
    });
    ASSERT_TRUE(StepUntil([&] { return host.World->Run([] { return Player::My() != nullptr; }); }, 900))
        << DescribeAll();
    // Six avatars in the team mode and three in the free-for-all, the host's own included.
    ASSERT_TRUE(StartWithBots(host, GetParam() == GameModeType::Team ? 5 : 2)) << DescribeAll();
    // Five seconds give the late skin choice time to reach models that were built before it.
    Step(static_cast<int>(5.0 / Frame()));
    host.World->Run([&] {
        // The host player's own avatar wears what its profile chose.
        ASSERT_NE(Player::My(), nullptr);
        EXPECT_EQ(Player::My()->SkinId.Get(), body);
        EXPECT_EQ(Player::My()->WeaponId.Get(), weapon);
        for (const Player* player : Engine::Object::FindObjectsOfType<Player>()) {
            SCOPED_TRACE(player->Nickname());
            const auto* manager = dynamic_cast<const RendererManager*>(player->RendererManager.Get());
            ASSERT_NE(manager, nullptr);
            EXPECT_FALSE(player->SkinId.Get().empty()) << "the resolver chose a body";
            // Compares what the model wears with what the avatar was told to wear, for bots as
            // well, so a model left in its first skin is found out.
            EXPECT_EQ(manager->CurrentBody(), player->SkinId.Get());
            EXPECT_EQ(manager->CurrentStuff(), player->WeaponId.Get());
            // Both slots are followed to the renderer that draws them. The right name alone would
            // not show that the part is visible.
            for (std::string_view slot : {RendererManager::BodySlot, RendererManager::StuffSlot}) {
                const RendererObject* part = manager->Part(slot);
                ASSERT_TRUE(part && part->Link() && part->Link()->Renderer()) << slot;
                EXPECT_TRUE(part->Link()->Renderer()->enabled()) << slot << " shown after the avatar appeared";
            }
        }
    });
}

INSTANTIATE_TEST_SUITE_P(FreeForAllAndTeam, HostedSkinTest,
                         ::testing::Values(GameModeType::Deathmatch, GameModeType::Team));

// Every mode the match data names: a host and a bot get the fight going under the mode's own rules.
struct EveryModeTest : MatchSceneTest, ::testing::WithParamInterface<std::int32_t> {};

// The waits and StartWithBots are the real test here: a mode whose rules never let the fight begin
// fails there, one instance per mode.
TEST_P(EveryModeTest, AHostedMatchOfTheModeLeavesCreated) {
    const std::int32_t type = GetParam();
    Peer& host = Make("host");
    Application* application = Host(host, "u1", "Mode");
    Step(2);
    host.World->Run([&] {
        application->GameMode(type);
        application->StartHost(false);
    });
    ASSERT_TRUE(StepUntil([&] { return host.World->Run([] { return Player::My() != nullptr; }); }, 900))
        << DescribeAll();
    ASSERT_TRUE(StartWithBots(host, 1)) << DescribeAll();
    host.World->Run([&] {
        const GameMode* mode = GameSession::Instance()->GetGameMode();
        ASSERT_NE(mode, nullptr);
        // Makes sure that the host did not fall back to another mode that would have started just
        // as well.
        EXPECT_EQ(mode->Type(), type);
    });
}

INSTANTIATE_TEST_SUITE_P(RemoteTutorialsAndDuels, EveryModeTest,
                         ::testing::Values(GameModeType::RemoteTutorial_Tier1, GameModeType::RemoteTutorial_Tier2,
                                           GameModeType::RemoteTutorial_Tier3, GameModeType::DuelPvE,
                                           GameModeType::DuelPvEFast, GameModeType::DuelMaster));

// A client that only watches: the server's match with a player and bots, and a watcher joined to it.
struct WatchedMatch {
    // Neither pointer owns its peer; the fixture keeps the peers, so both are good to the end of
    // the test.
    ScenePeer* Server = nullptr;
    ScenePeer* Watcher = nullptr;
};

// Distance on the ground, height left out, so a camera target and an avatar at different heights
// can still be at the same spot.
float FlatGap(const Engine::Vector3& a, const Engine::Vector3& b) {
    return Engine::Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z});
}

struct ObserverModeTest : MatchSceneTest {
    // Sets up a match with one player and the given number of bots, watched by a second client.
    // Its checks are EXPECTs because it returns a value; after a failure the match is handed over
    // all the same.
    WatchedMatch Watch(const std::string& mode, const std::string& map, int port, int bots) {
        WatchedMatch match;
        match.Server = &Server({"local", "-g", mode, "-m", map, "-p", std::to_string(port)});
        Peer& player = Client("u1", port);
        match.Watcher = &Client("s1", port);
        // Before the battle scene loads: the spectate window's join sets the flag the same way.
        match.Watcher->World->Run([] { PlayerController::Spectator(true); });
        // Only the player's avatar is waited for. The watcher never gets one, so a wait for it
        // would run to its limit.
        EXPECT_TRUE(StepUntil([&] { return player.World->Run([] { return Player::My() != nullptr; }); }, 600))
            << DescribeAll();
        EXPECT_TRUE(StartWithBots(*match.Server, bots)) << DescribeAll();
        EXPECT_TRUE(StepUntil(
            [&] {
                return match.Watcher->World->Run([] {
                    const auto* ui = Engine::Object::FindObjectOfType<SpectatorUI>();
                    // An interface that exists is not yet complete; Built says that its panels
                    // have been made from the session's players.
                    return ui && ui->Built();
                });
            },
            300))
            << "the observer panels are built once the match runs";
        return match;
    }
    // All keys go down before the one step, so the panels see them in the same frame. Two keys in
    // one call test how they act together, two calls test them one after the other.
    void Press(Peer& peer, std::initializer_list<Engine::KeyCode> keys) {
        peer.World->Run([&] {
            for (const Engine::KeyCode key : keys) {
                Engine::Input::PressKey(key);
            }
        });
        Step(1);
    }
};

// Indices count from 0 in the session's order, so the digit key 2 belongs to index 1. Past the end
// the answer is null. It needs a session in the running world.
Player* PlayerAtIndex(std::size_t index) {
    const auto& all = GameSession::Instance()->SessionPlayers().AllPlayers();
    return index < all.size() ? dynamic_cast<Player*>(all[index]) : nullptr;
}

TEST_F(ObserverModeTest, AWatchersFreeForAllLayoutFollowsThePlayersByDigitsAndItsCameraGlidesThenKeepsOnTheChosen) {
    const WatchedMatch match = Watch("FFA", "hex_castle_ready", 9230, 3);
    Peer& watcher = *match.Watcher;
    EXPECT_EQ(match.Server->World->Run([] { return Engine::Object::FindObjectOfType<SpectatorUI>(true); }), nullptr)
        << "only a watcher's client builds the observer";
    watcher.World->Run([] {
        // Four and not five: the watcher is no player of the session.
        ASSERT_EQ(GameSession::Instance()->SessionPlayers().AllPlayers().size(), 4U);
        EXPECT_FALSE(Engine::Object::FindObjectOfType<SpectratorUI>(true)->gameObject().activeSelf())
            << "one keyboard interface: the older watcher panel is switched off";
        const auto* players = Engine::Object::FindObjectOfType<SpectatorAllPlayersInfo>();
        ASSERT_EQ(players->_ffaPlayersContent.size(), 4U) << "six slots, four players: two dropped";
        for (std::size_t i = 0; i < 4; ++i) {
            // Slot and player share an index, which is what lets a digit key choose both.
            EXPECT_EQ(players->_ffaPlayersContent[i]->GetPlayerStatus()->Shown(), PlayerAtIndex(i)) << i;
        }
        EXPECT_TRUE(players->_leftFFaPanel->activeSelf());
        for (const auto& team : players->_teamPanel) {
            EXPECT_FALSE(team->activeSelf());
        }
        EXPECT_FALSE(Engine::Object::FindObjectOfType<SpectatorTopPanel>(true)->Initialized())
            << "no top panel in the free-for-all";
        const auto* info = Engine::Object::FindObjectOfType<SpectatorPlayerInfo>();
        ASSERT_EQ(info->_playersContentInfo.size(), 4U);
        EXPECT_EQ(info->LastIndex(), 0);
        // Every block exists from the start and only the chosen one can be seen, so a change of
        // player is a change of alpha.
        EXPECT_EQ(info->_playersContentInfo[0]->Canvas()->alpha(), 1.0F);
        EXPECT_EQ(info->_playersContentInfo[1]->Canvas()->alpha(), 0.0F);
    });
    // A block's rows follow its player: identity, and the health row driven by the agent's health.
    watcher.World->Run([] {
        const auto* info = Engine::Object::FindObjectOfType<SpectatorPlayerInfo>();
        const SpectatorContentInfo& block = *info->_playersContentInfo[1];
        const Player* player = PlayerAtIndex(1);
        EXPECT_EQ(block._avatarsStatus->_nickNameText->text(), player->Nickname());
        EXPECT_EQ(block._avatarsStatus->_levelText->text(), std::to_string(player->Level() + 1));
        EXPECT_FALSE(block._avatarsStatus->_disconnectIcon->enabled());
        SpectatorPlayerStatus& status = *block.GetPlayerStatus();
        Gameplay::Model::DamageAgent& agent = *status.GetDamageAgent();
        const std::int32_t health = agent.RemainHealth.Get();
        const float before = status._barFillImage->fillAmount();
        // The bar has to be well above the half it is sent to. Otherwise one step of 0.1 could
        // reach the goal and hide the limit.
        ASSERT_GT(before, 0.5F);
        // Set here only: the server's next update puts the health back.
        agent.RemainHealth = health / 2;
        status.UpdateBars();
        // From a full bar this gives 0.9 and not 0.5: the bar runs after the health in steps.
        EXPECT_NEAR(status._barFillImage->fillAmount(), before - 0.1F, 1e-4F) << "at most 0.1 per update";
        // Only the beginning of the text is compared, as more may follow the number.
        EXPECT_EQ(status._healthText->text().substr(0, std::to_string(health / 2).size()), std::to_string(health / 2));
        // Zero is the exception to the limit: the bar empties in a single update, its damage bar
        // with it, and the death sign appears.
        agent.RemainHealth = 0;
        status.UpdateBars();
        EXPECT_EQ(status._healthText->text(), "0");
        EXPECT_EQ(status._barFillImage->fillAmount(), 0.0F);
        EXPECT_EQ(status._damageBarFillImage->fillAmount(), 0.0F);
        EXPECT_EQ(status._deathCanvasGroup->alpha(), 1.0F);
        // The old value is put back so that the checks further down see a living player again.
        agent.RemainHealth = health;
        status.UpdateBars();
        EXPECT_EQ(status._deathCanvasGroup->alpha(), 0.0F) << "cleared by the first update with health";
    });
    // 12 frames are 1.2 s, one past the 1.1 s after which the canvases are shown.
    Step(12);
    watcher.World->Run([] {
        const auto* canvases = Engine::Object::FindObjectOfType<SpectatorCanvasesController>();
        EXPECT_EQ(canvases->_ffaCanvas->alpha(), 1.0F) << "shown 1.1 s after the start";
        EXPECT_EQ(canvases->_leftCanvas->alpha(), 0.0F) << "an inactive canvas is never changed";
        EXPECT_EQ(canvases->_bottomCanvas->alpha(), 1.0F);
    });
    // The first press hides the free-for-all canvas, the second shows it again.
    Press(watcher, {Engine::KeyCode::Equals});
    EXPECT_EQ(watcher.World->Run(
                  [] { return Engine::Object::FindObjectOfType<SpectatorCanvasesController>()->_ffaCanvas->alpha(); }),
              0.0F);
    // Two keys in one frame, each acting on its own canvas, so neither may swallow the other.
    Press(watcher, {Engine::KeyCode::Equals, Engine::KeyCode::Minus});
    watcher.World->Run([] {
        const auto* canvases = Engine::Object::FindObjectOfType<SpectatorCanvasesController>();
        EXPECT_EQ(canvases->_ffaCanvas->alpha(), 1.0F) << "equals twice restores it";
        EXPECT_EQ(canvases->_leftCanvas->alpha(), 0.0F);
        EXPECT_EQ(canvases->_bottomCanvas->alpha(), 0.0F) << "minus toggles the bottom canvas";
    });

    ASSERT_TRUE(StepUntil(
        [&] {
            return watcher.World->Run([] {
                // No one is followed during the glide; a player here means that the camera has
                // arrived.
                return Engine::Object::FindObjectOfType<SpectatorCameraController>()->FollowPlayer() != nullptr;
            });
        },
        60))
        << "the glide ends on the first player";
    watcher.World->Run([] {
        const auto* control = Engine::Object::FindObjectOfType<SpectatorCameraController>();
        EXPECT_EQ(control->FollowPlayer(), GameSession::Instance()->SessionPlayers().FirstPlayer());
        const CameraOperator* camera = CameraOperator::Instance();
        EXPECT_EQ(control->_dummy.Get(), camera->SpectatorDummy());
        EXPECT_EQ(camera->TargetTransform(), camera->SpectatorDummy()) << "the watcher's camera follows the dummy";
    });
    // Six asks for index 5, which four players do not have. The choice is announced, but neither
    // the blocks nor the camera follow it.
    Press(watcher, {Engine::KeyCode::Alpha6});
    watcher.World->Run([] {
        EXPECT_EQ(Engine::Object::FindObjectOfType<SpectatorUI>()->PlayerIndex(), 5) << "announced all the same";
        EXPECT_EQ(Engine::Object::FindObjectOfType<SpectatorPlayerInfo>()->LastIndex(), 0) << "no block for it";
        EXPECT_EQ(Engine::Object::FindObjectOfType<SpectatorCameraController>()->FollowPlayer(),
                  GameSession::Instance()->SessionPlayers().FirstPlayer())
            << "the camera keeps its target";
    });
    // A valid digit, by contrast, changes the block and the camera within the same frame, without
    // a second glide.
    Press(watcher, {Engine::KeyCode::Alpha2});
    watcher.World->Run([] {
        const auto* info = Engine::Object::FindObjectOfType<SpectatorPlayerInfo>();
        EXPECT_EQ(info->LastIndex(), 1);
        EXPECT_EQ(info->_playersContentInfo[1]->Canvas()->alpha(), 1.0F);
        EXPECT_EQ(info->_playersContentInfo[0]->Canvas()->alpha(), 0.0F);
        const auto* control = Engine::Object::FindObjectOfType<SpectatorCameraController>();
        EXPECT_EQ(control->FollowPlayer(), PlayerAtIndex(1));
        EXPECT_LT(FlatGap(control->_dummy->position(), PlayerAtIndex(1)->transform().position()), 0.01F);
    });
    // The followed player dies (here only): the camera moves on to the alive player nearest on the ground.
    const Player* nearest = watcher.World->Run([] {
        Gameplay::Model::AgentOf(PlayerAtIndex(1))->Alive = false;
        const Engine::Vector3 at = PlayerAtIndex(1)->transform().position();
        const Player* best = nullptr;
        for (std::size_t i = 0; i < 4; ++i) {
            if (i != 1 && (!best || FlatGap(PlayerAtIndex(i)->transform().position(), at) <
                                        FlatGap(best->transform().position(), at))) {
                best = PlayerAtIndex(i);
            }
        }
        return best;
    });
    Step(1);
    watcher.World->Run([&] {
        EXPECT_EQ(Engine::Object::FindObjectOfType<SpectatorCameraController>()->FollowPlayer(), nearest);
        // Revived in this world only, as it was killed in this world only, so the key tests that
        // follow start with everyone alive.
        Gameplay::Model::AgentOf(PlayerAtIndex(1))->Alive = true;
    });
    // C lets go of the player altogether, so the followed player is null and the dummy sits at the
    // level's own offset.
    Press(watcher, {Engine::KeyCode::C});
    watcher.World->Run([] {
        const auto* control = Engine::Object::FindObjectOfType<SpectatorCameraController>();
        EXPECT_EQ(control->FollowPlayer(), nullptr);
        EXPECT_LT(FlatGap(control->_dummy->position(), LevelConfigurator::Instance()->LevelOffset), 0.01F)
            << "the arena centre";
    });
    // Three means index 2. In a free-for-all V has no effect, so pressing both must act like the
    // digit alone.
    Press(watcher, {Engine::KeyCode::V, Engine::KeyCode::Alpha3});
    EXPECT_EQ(watcher.World->Run(
                  [] { return Engine::Object::FindObjectOfType<SpectatorCameraController>()->FollowPlayer(); }),
              watcher.World->Run([] { return PlayerAtIndex(2); }))
        << "outside the team mode V is ignored and the digit acts";
}

TEST_F(ObserverModeTest,
       AWatchersTeamLayoutSortsTheSidesByPlayerZerosTeamAndTheGaugesShowTheirShareOfTheStartingHealth) {
    const WatchedMatch match = Watch("TEAM", "hex_castle_3x3_ready", 9231, 5);
    Peer& watcher = *match.Watcher;
    watcher.World->Run([] {
        const auto* players = Engine::Object::FindObjectOfType<SpectatorAllPlayersInfo>();
        ASSERT_EQ(players->GetBlueTeamContent().size(), 3U);
        ASSERT_EQ(players->GetRedTeamContent().size(), 3U);
        // Blue is whichever side holds the first player; the colours are the watcher's and say
        // nothing about the team's number.
        const Player* first = PlayerAtIndex(0);
        for (const auto& slot : players->GetBlueTeamContent()) {
            EXPECT_TRUE(Team::Same(slot->GetPlayerStatus()->Shown(), first));
        }
        for (const auto& slot : players->GetRedTeamContent()) {
            EXPECT_FALSE(Team::Same(slot->GetPlayerStatus()->Shown(), first));
        }
        EXPECT_FALSE(players->_leftFFaPanel->activeSelf());
        const auto* top = Engine::Object::FindObjectOfType<SpectatorTopPanel>();
        ASSERT_TRUE(top->Initialized());
        // The starting health is taken when the panel is set up, although the text stays empty
        // until the health first changes.
        EXPECT_GT(top->_blueTeamHP->MaxTeamHP(), 0);
        EXPECT_EQ(top->_blueTeamHP->_healthPercentText->text(), "") << "not drawn before the first change";
    });
    // Keys in a team match: V before any air drop does nothing, even with a digit in the same frame.
    ASSERT_TRUE(StepUntil(
        [&] {
            return watcher.World->Run([] {
                return Engine::Object::FindObjectOfType<SpectatorCameraController>()->FollowPlayer() != nullptr;
            });
        },
        60));
    // In a team match V takes the frame for itself: with no air drop to go to, the digit pressed
    // along with it is lost too, and the camera stays on player 0.
    Press(watcher, {Engine::KeyCode::V, Engine::KeyCode::Alpha2});
    EXPECT_EQ(watcher.World->Run(
                  [] { return Engine::Object::FindObjectOfType<SpectatorCameraController>()->FollowPlayer(); }),
              watcher.World->Run([] { return PlayerAtIndex(0); }));
    // The bots fight: a side's gauge is its remaining health over its health at the start, truncated.
    ASSERT_TRUE(StepUntil(
        [&] {
            return watcher.World->Run([] {
                const auto* top = Engine::Object::FindObjectOfType<SpectatorTopPanel>();
                // Both sides must have been hit at least once, as an untouched gauge still has no
                // text to compare.
                return !top->_blueTeamHP->_healthPercentText->text().empty() &&
                       !top->_redTeamHP->_healthPercentText->text().empty();
            });
        },
        600));
    watcher.World->Run([] {
        const auto* top = Engine::Object::FindObjectOfType<SpectatorTopPanel>();
        for (const SpectatorTeamHP* side : {top->_blueTeamHP.Get(), top->_redTeamHP.Get()}) {
            // The share is worked out from the panel's own numbers. For 700 left of 800 it is
            // 0.875, which reads "87%" and fills the bar to 0.875: the text drops the fraction and
            // the bar keeps it.
            const float share = static_cast<float>(side->CurrentTeamHP()) / static_cast<float>(side->MaxTeamHP());
            EXPECT_EQ(side->_healthPercentText->text(), std::to_string(static_cast<int>(share * 100.0F)) + "%");
            EXPECT_FLOAT_EQ(side->_currentTeamHPImage->fillAmount(), share);
        }
        // A side without health to measure against is empty and reads 0 per cent, never a division by zero.
        Engine::GameObject& object = Engine::CreateUIObject("EmptySide");
        auto* empty = object.AddComponent<SpectatorTeamHP>();
        empty->_currentTeamHPImage = object.AddComponent<Engine::Image>();
        empty->_healthPercentText = Engine::CreateUIObject("Label").AddComponent<Engine::Text>();
        // An empty side has a starting health of 0, the one case in which the share has no
        // meaning.
        empty->Init({});
        empty->Redraw();
        EXPECT_EQ(empty->MaxTeamHP(), 0);
        EXPECT_EQ(empty->_currentTeamHPImage->fillAmount(), 0.0F);
        EXPECT_EQ(empty->_healthPercentText->text(), "0%");
    });
}

TEST_F(ObserverModeTest, WhenTheServerNamesTheWinnerTheWatcherSeesTheBannerThenTheStatisticsWindowAndLeavesForTheMenu) {
    const WatchedMatch match = Watch("FFA", "hex_castle_ready", 9232, 3);
    Peer& watcher = *match.Watcher;
    Peer& server = *match.Server;
    // Three seconds of play, so the watcher's panels are shown before the end begins.
    Step(30);
    int leaves = 0;
    watcher.World->Run([&] {
        // The watcher's device leaves through its own application, which carries its connection manager.
        Engine::GameObject* connections = Engine::GameObject::Find("Connections");
        // The manager's object already exists on the watcher. The application is added to that
        // very object so that leaving finds its connection there.
        ASSERT_NE(connections, nullptr);
        // Counts the leaves as a number, so that a second one would be noticed at the end.
        connections->AddComponent<Application>()->OnLeaveGame.Subscribe([&] { ++leaves; });
        EXPECT_FALSE(Engine::Object::FindObjectOfType<SpectatorPlaceWindow>(true)->gameObject().activeSelf());
    });
    // Everybody but the first player falls for good: the server names it the winner.
    const std::string winner = server.World->Run([] {
        const auto& all = GameSession::Instance()->SessionPlayers().AllPlayers();
        // Starts at 1: index 0 is left standing and its nickname is returned as the winner's. All
        // fall in the same server call, with no frame for anyone to win earlier.
        for (std::size_t i = 1; i < all.size(); ++i) {
            Gameplay::Model::AgentOf(dynamic_cast<Player*>(all[i]))->Loose();
        }
        return dynamic_cast<Player*>(all[0])->Nickname();
    });
    const auto bannerShown = [&] {
        return watcher.World->Run([] {
            const auto* banner = Engine::Object::FindObjectOfType<SpectatorPlaceWindow>();
            // The banner fades in, so it counts as shown only when its alpha is nearly 1.
            return banner && banner->Group()->alpha() > 0.99F;
        });
    };
    ASSERT_TRUE(StepUntil(bannerShown, 120)) << DescribeAll();
    watcher.World->Run([&] {
        const auto* banner = Engine::Object::FindObjectOfType<SpectatorPlaceWindow>();
        // Searched for and not compared, because the nickname stands inside markup that is checked
        // on its own.
        EXPECT_NE(banner->_winnerText->text().find(winner), std::string::npos) << banner->_winnerText->text();
        EXPECT_NE(banner->_winnerText->text().find("<size=90%>"), std::string::npos) << "inside the wrapper";
        EXPECT_TRUE(banner->HideTimerRunning());
        EXPECT_EQ(Engine::Object::FindObjectOfType<SpectatorCanvasesController>()->_ffaCanvas->alpha(), 0.0F)
            << "the observer canvases fade for the banner";
        // The record is made 0.3 s after the banner: the survivor ranks first.
        const SpectatorStatisticWindow* window =
            Engine::Object::FindObjectOfType<SpectatorGameOver>()->StatisticWindow();
        ASSERT_NE(window, nullptr);
        // The window is already filled but still closed: its bars can be read before anyone can
        // see them.
        EXPECT_FALSE(window->gameObject().activeSelf()) << "opened when the banner hides";
        ASSERT_EQ(window->Bars().size(), 4U);
        for (const auto& bar : window->Bars()) {
            EXPECT_TRUE(bar->_content->activeSelf()) << "every order has its bar";
            EXPECT_NE(bar->_placeStatistic.Get(), nullptr) << "free-for-all bars carry a place line";
        }
        EXPECT_EQ(window->Bars()[0]->_nicknameStatistic->_nicknameText->text(), winner);
        // Assembled after the match left InProgress the survivor is first, else still without a place.
        const bool finished = GameSession::Instance()->IsGameFinished();
        EXPECT_EQ(window->Bars()[0]->_placeStatistic->_placeText->text(), finished ? "1" : "-");
        EXPECT_EQ(leaves, 0);
    });
    // 20 s at most; the leave must happen by itself, as nothing is pressed.
    ASSERT_TRUE(StepUntil([&] { return leaves > 0; }, 200)) << "8 s after the winner is named";
    watcher.World->Run([] {
        const SpectatorStatisticWindow* window = Engine::Object::FindObjectOfType<SpectatorStatisticWindow>();
        // The search passes over inactive objects, so finding the window already shows that it has
        // opened.
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->gameObject().activeSelf());
        EXPECT_TRUE(window->_freeForAllContent->activeSelf());
        EXPECT_FALSE(window->_teamBattleContent->activeSelf());
        EXPECT_TRUE(window->AutoHideRunning());
        EXPECT_EQ(Engine::Object::FindObjectOfType<SpectatorPlaceWindow>()->Group()->alpha(), 0.0F);
    });
    // Still one, although waiting ended at the first: the check would catch two leaves raised in
    // the same frame.
    EXPECT_EQ(leaves, 1);
    // The window stays over the menu's load and closes by itself 15 s after it opened.
    watcher.World->Run([] {
        Engine::SceneManager::RegisterScene("WatcherMenu", -1, [](const Engine::Scene&) {});
        Engine::SceneManager::LoadScene("WatcherMenu");
    });
    // Half a second after the load the window must still be there, well before its own 15 s are
    // over.
    Step(5);
    EXPECT_NE(watcher.World->Run([] { return Engine::Object::FindObjectOfType<SpectatorStatisticWindow>(); }), nullptr);
    ASSERT_TRUE(StepUntil(
        [&] {
            // Inactive objects are searched as well, so a window that was only hidden would not
            // pass for a closed one.
            return watcher.World->Run(
                       [] { return Engine::Object::FindObjectOfType<SpectatorStatisticWindow>(true); }) == nullptr;
        },
        200));
}

TEST_F(ObserverModeTest, AWatchedTeamMatchNamesTheWinningSideByTheFirstPlayersColourAndItsThreeShareTheFirstPlace) {
    const WatchedMatch match = Watch("TEAM", "hex_castle_3x3_ready", 9233, 5);
    Peer& watcher = *match.Watcher;
    Step(30);
    // The side without the first player falls for good, once its start protection is over: blue wins.
    const auto redFalls = [&] {
        // Looks for the living on the other side at every call and makes them fall. Those who are
        // already down are passed over, so calling it again and again is harmless.
        match.Server->World->Run([] {
            const auto& all = GameSession::Instance()->SessionPlayers().AllPlayers();
            for (SessionAvatar* avatar : all) {
                if (!Team::Same(avatar, all[0]) && avatar->IsAlive()) {
                    Gameplay::Model::AgentOf(dynamic_cast<Player*>(avatar))->Loose();
                }
            }
        });
    };
    ASSERT_TRUE(StepUntil(
        [&] {
            // The condition acts before it looks: an avatar still protected by its start is tried
            // again on each frame until its fall holds.
            redFalls();
            return watcher.World->Run([] {
                const auto* sequence = Engine::Object::FindObjectOfType<SpectatorGameOver>();
                return sequence && sequence->StatisticWindow();
            });
        },
        600))
        << DescribeAll();
    watcher.World->Run([] {
        // Only the side is named here, not a player, and with the first player's side standing it
        // has to be blue.
        EXPECT_EQ(Engine::Object::FindObjectOfType<SpectatorPlaceWindow>()->_winnerText->text(), "Blue Team Win");
        const SpectatorStatisticWindow& window =
            *Engine::Object::FindObjectOfType<SpectatorGameOver>()->StatisticWindow();
        ASSERT_EQ(window.Bars().size(), 6U);
        for (const auto& bar : window.Bars()) {
            EXPECT_EQ(bar->_placeStatistic.Get(), nullptr) << "no place lines in a team match";
            // The parent shows that the bars were put into the team layout's holder and not into
            // the free-for-all's.
            EXPECT_EQ(bar->transform().parent(), window._teamPlayerBarsHolder.Get());
        }
        EXPECT_EQ(window._placeStatistic->_placeText->text(), "BLUE TEAM WIN");
        // The three blue bars lead: the alive first.
        const Player* first = PlayerAtIndex(0);
        // The order among the three is left open; only their side counts, as three survivors share
        // the place.
        for (std::size_t order = 0; order < 3; ++order) {
            const std::string shown = window.Bars()[order]->_nicknameStatistic->_nicknameText->text();
            bool blue = false;
            for (std::size_t i = 0; i < 6; ++i) {
                // A bar holds nothing but text, so it is led back to an avatar by nickname, and
                // that avatar's side is then compared with the first player's.
                blue = blue || (PlayerAtIndex(i)->Nickname() == shown && Team::Same(PlayerAtIndex(i), first));
            }
            EXPECT_TRUE(blue) << shown;
        }
    });
}

} // namespace
} // namespace VT
