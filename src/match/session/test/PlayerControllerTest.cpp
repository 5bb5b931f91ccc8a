/*
 * Runs a match server with one or more simulated clients and checks how the player controller
 * claims a user id, passes readiness on, changes role, leaves and ends the game. Each test starts
 * a match through the fixture, brings clients in with Arrive, or by hand when a service must be
 * replaced before AddPlayer, then steps the shared harness so that messages can cross. OnServer
 * and Peer::Run choose whose world the code runs in, because statics such as PlayerController::My
 * and MatchServices::Current answer for the running peer. An expectation about the far side
 * therefore needs steps first, then a read inside that peer.
 */
#include "testing/match/MatchTestSupport.h"

#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkMessage.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/NetworkWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::MatchTest {
namespace {

using Engine::Testing::Peer;
using Engine::Testing::WorldHarness;

struct PlayerControllerTest : MatchFixture {

    // The long Created time holds the match in its lobby while seats are free. A test that needs
    // the fight passes a small maximumPlayers and fills it: with 2 seats and two arrivals the
    // state reaches InProgress. The set-up callback is handed to StartMatch so that a service such
    // as AllowDeveloperCommands is replaced in the server's own MatchServices.
    void Start(std::function<void()> serverSetUp = {}, std::int32_t type = 0, std::int32_t maximumPlayers = 6) {
        StartMatch({.Modes = {.Created = 1000, .MaximumPlayers = maximumPlayers},
                    .Type = type,
                    .ServerSetUp = std::move(serverSetUp)});
    }
    // Gives null both when the user has no avatar and when the avatar is of another class, so
    // tests check the result before using it. The pointer belongs to the server's world.
    TestAvatar* ServerAvatar(const std::string& userId) {
        return OnServer([&] { return dynamic_cast<TestAvatar*>(session->SessionPlayers().GetPlayer(userId)); });
    }
    // A command frame as a client could forge it, sent on the client's connection.
    static void SendForged(Peer& client, std::uint32_t controllerNetId, std::uint32_t avatarNetId) {
        // The id is looked up in the class's registered operations instead of being written as a
        // number, so the frame keeps matching the command when operations are added or reordered.
        const Engine::NetworkOperation* operation = PlayerController::StaticNetworkClass().FindOperation(
            Engine::MemberKey::Of(&PlayerController::CmdSetReadyStatus));
        // A fatal assertion leaves only this helper: the test is marked failed and nothing is
        // sent, but the caller runs on.
        ASSERT_NE(operation, nullptr);
        Engine::NetworkWriter writer;
        writer.StartMessage(Engine::MessageTypes::Command);
        writer.WriteOperationId(operation->Id);
        // The order is the frame's layout: the operation, the controller the command addresses,
        // then the avatar it names. Passing both ids separately lets a test keep the sender's own
        // controller and still name somebody else's avatar.
        writer.WritePackedUInt32(controllerNetId);
        writer.WritePackedUInt32(avatarNetId);
        writer.FinishMessage();
        client.Run([&] { client.Client()->SendWriter(writer); });
    }
};

TEST_F(PlayerControllerTest, ASecondOrEmptyUserIdIsRefusedAndTheRegistryHoldsEachControllerOnce) {
    Start();
    Peer& client = Arrive("u1");
    Engine::LogCapture capture;
    // The client already holds "u1", so this is a second claim. The steps after it carry the claim
    // to the server, which keeps the first id and counts one Refused fault on the connection that
    // sent it.
    client.Run([] { PlayerController::My()->SetUserIdOnClient("u2"); });
    harness->Step(5);
    EXPECT_TRUE(capture.Contains("refused a second user id \"u2\""));
    EXPECT_EQ(OnServer([] { return PlayerController::PlayersControllers().size(); }), 1U);
    EXPECT_EQ(client.Run([] { return PlayerController::My()->UserId(); }), "u1");

    EXPECT_EQ(OnServer([] {
                  return PlayerController::GetByUserId("u1")->connectionToClient()->Faults(
                      Engine::NetworkFault::Refused);
              }),
              1U)
        << "a second identity is a fault of its sender";

    // A client with an empty id is refused as well and does not enter the registry, so the count
    // stays at 1 although two clients have arrived.
    Arrive("", "nameless");
    EXPECT_TRUE(capture.Contains("refused an empty user id"));
    EXPECT_EQ(OnServer([] { return PlayerController::PlayersControllers().size(); }), 1U);
}

// A developer command without the server's permission is a fault: a flood of them is logged about once a
// second and closes its sender, while the match goes on.
TEST_F(PlayerControllerTest, ARefusedDeveloperCommandIsAFaultAndItsFloodClosesTheSender) {
    Start();
    Peer& client = Arrive("u1");
    harness->Step(5);
    Engine::LogCapture capture;
    client.Run([] {
        // All 30 commands leave in one run, three times the 10 faulty messages after which the
        // connection is closed, so the closing falls inside the flood.
        for (int i = 0; i < 30; ++i) {
            PlayerController::My()->ForceEndGame();
        }
    });
    harness->Step(5);
    // Only warnings with this text are counted. At least one must appear, and no more than two for
    // the whole flood, which shows that the refusals share a throttle instead of writing a line
    // each.
    std::size_t lines = 0;
    for (const std::string& line : capture.Messages(Engine::LogLevel::Warning)) {
        lines += line.find("ignored a force end") != std::string::npos ? 1 : 0;
    }
    EXPECT_GE(lines, 1U);
    EXPECT_LE(lines, 2U) << "throttled per connection";
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "closed after 10 faulty messages"));
    EXPECT_FALSE(client.Run([&] { return client.Client()->IsConnected(); }));
    EXPECT_EQ(OnServer([&] { return session->State.Get(); }), GameSessionState::Created) << "the match did not end";
}

TEST_F(PlayerControllerTest, LookupsIgnoreLetterCaseAndUnknownAvatarsFindNothing) {
    Start();
    Arrive("AbC");
    harness->Step(5);
    OnServer([&] {
        // The id was registered as "AbC", so a hit for "abc" shows that case is ignored, while
        // "abd", one letter off, shows that the whole id still has to match.
        ASSERT_NE(PlayerController::GetByUserId("abc"), nullptr);
        EXPECT_EQ(PlayerController::GetByUserId("abd"), nullptr);
        EXPECT_EQ(PlayerController::GetByNetId(9999), nullptr);
        SessionAvatar* avatar = session->SessionPlayers().GetPlayer("AbC");
        ASSERT_NE(avatar, nullptr);
        // GetByNetId takes the net id of an avatar and answers with the controller that plays it.
        // Both lookups must reach the same object, and the first assertion has already ruled out
        // that both are null.
        EXPECT_EQ(PlayerController::GetByNetId(avatar->AsNetId()), PlayerController::GetByUserId("ABC"));
    });
}

TEST_F(PlayerControllerTest, EachFinishedStageTransitionSendsReadinessAgainAndTheServerMarksOnce) {
    Start();
    // A slot shared between the test and the factory below. The controller's side owns the watch
    // through the unique_ptr, so the factory leaves the raw address here for the test to end
    // transitions by hand.
    auto watch = std::make_shared<ManualStageWatch*>(nullptr);
    Peer& client = harness->AddClient("u1");
    // The client is set up by hand because the factory has to be in place before AddPlayer brings
    // the controller to life. The watch starts with a transition in progress, which holds the
    // readiness back until the test finishes it.
    client.Run([&] {
        MatchServices::Current().LocalUserId = [] { return std::string("u1"); };
        MatchServices::Current().MakeStageWatch = [watch] {
            auto made = std::make_unique<ManualStageWatch>();
            made->InProgress = true;
            *watch = made.get();
            return std::unique_ptr<IStageWatch>(std::move(made));
        };
        client.Client()->AddPlayer();
    });
    harness->Step(20);
    ASSERT_NE(ServerAvatar("u1"), nullptr);
    EXPECT_FALSE(OnServer([&] { return ServerAvatar("u1")->IsReady(); })) << "mid-transition: not yet";

    for (int transition = 0; transition < 2; ++transition) {
        client.Run([&] {
            // The list of one reads the slot afresh in each round. InProgress is cleared before
            // the event is raised, so a listener that asks the watch during the event already sees
            // the transition as over.
            for (ManualStageWatch* own : {*watch}) {
                own->InProgress = false;
                own->TransitionFinished.Invoke();
            }
        });
        harness->Step(5);
    }
    OnServer([&] {
        TestAvatar* avatar = ServerAvatar("u1");
        EXPECT_TRUE(avatar->IsConnected());
        EXPECT_TRUE(avatar->IsReady());
        // Two finished transitions send readiness twice, but the second reaches an avatar that is
        // already ready and adds no mark.
        EXPECT_EQ(avatar->ReadyMarks, 1);
    });
}

TEST_F(PlayerControllerTest, AClientMayReadyOnlyItsOwnAvatar) {
    Start();
    Arrive("u1");
    Peer& cheat = harness->AddClient("u2", nullptr, true);
    cheat.Run([&] {
        MatchServices::Current().LocalUserId = [] { return std::string("u2"); };
        MatchServices::Current().MakeStageWatch = [] {
            auto made = std::make_unique<ManualStageWatch>();
            made->InProgress = true; // never sends its own readiness
            return std::unique_ptr<IStageWatch>(std::move(made));
        };
        cheat.Client()->AddPlayer();
    });
    harness->Step(20);
    TestAvatar* other = ServerAvatar("u1");
    TestAvatar* own = ServerAvatar("u2");
    ASSERT_NE(other, nullptr);
    ASSERT_NE(own, nullptr);
    // The first player has readied its avatar on arrival. Clearing the flag on the server makes a
    // wrongly accepted command visible, since the avatar would otherwise read as ready either way.
    OnServer([&] { other->_isReady = false; });
    const std::uint32_t controller = OnServer([] { return PlayerController::GetByUserId("u2")->netId(); });
    SendForged(cheat, controller, other->AsNetId());
    harness->Step(5);
    EXPECT_FALSE(OnServer([&] { return other->IsReady(); }));
    // The same frame with the sender's own avatar is accepted. This shows that the first one was
    // refused for the avatar it named and not because the frame was malformed.
    SendForged(cheat, controller, own->AsNetId());
    harness->Step(5);
    EXPECT_TRUE(OnServer([&] { return own->IsReady(); }));
}

TEST_F(PlayerControllerTest, AClientsForceEndIsHonouredOnlyWithTheServersDeveloperCheats) {
    for (bool cheats : {false, true}) {
        Start([cheats] { MatchServices::Current().AllowDeveloperCommands = cheats; }, 0, 2);
        Peer& client = Arrive("u1");
        Arrive("u2");
        // The fight has to be running first, because the outcomes compared are InProgress, when
        // the command is ignored, and PreFinished, when it is honoured. Two seats and two arrivals
        // bring that about.
        ASSERT_TRUE(harness->StepUntil(
            [&] { return OnServer([&] { return session->State.Get() == GameSessionState::InProgress; }); }, 400));
        client.Run([] { PlayerController::My()->ForceEndGame(); });
        harness->Step(5);
        EXPECT_EQ(OnServer([&] { return session->State.Get(); }),
                  cheats ? GameSessionState::PreFinished : GameSessionState::InProgress)
            << "cheats " << cheats;
    }
}

TEST_F(PlayerControllerTest, SettingTheSameRoleAgainRaisesNothingAndSendsNoCall) {
    Start();
    Peer& client = Arrive("u1");
    int serverChanges = 0;
    int clientChanges = 0;
    OnServer([&] {
        PlayerController::GetByUserId("u1")->RoleChanged.Subscribe([&](PlayerControllerRole) { ++serverChanges; });
    });
    client.Run([&] { PlayerController::My()->RoleChanged.Subscribe([&](PlayerControllerRole) { ++clientChanges; }); });
    // The player is a Participant after arriving, so confirming true changes nothing, the first
    // false makes it a Viewer and the second false changes nothing again. Three calls give one
    // event on each side.
    OnServer([] {
        PlayerController::GetByUserId("u1")->ConfirmRoleOnServer(true);
        PlayerController::GetByUserId("u1")->ConfirmRoleOnServer(false);
        PlayerController::GetByUserId("u1")->ConfirmRoleOnServer(false);
    });
    harness->Step(5);
    EXPECT_EQ(serverChanges, 1);
    EXPECT_EQ(clientChanges, 1);
    EXPECT_EQ(client.Run([] { return PlayerController::My()->Role(); }), PlayerControllerRole::Viewer);
}

TEST_F(PlayerControllerTest, AKnownPlayerEntersOnceAndLeavesOnceExceptInTheLocalTutorial) {
    for (std::int32_t type : {0, 2}) {
        Start({}, type);
        // The user is listed before its client arrives, so the arrival is that of a known player
        // and raises the entering event.
        OnServer([&] {
            auto known = std::make_shared<KnownPlayer>();
            known->UserId = "u1";
            session->SetKnownPlayersOnServer({known}, false);
        });
        int enters = 0;
        int leaves = 0;
        OnServer([&] {
            PlayerController::OnPlayerControllerEnters().Subscribe([&](PlayerController*) { ++enters; });
            PlayerController::OnPlayerControllerLeaves().Subscribe([&](PlayerController*) { ++leaves; });
        });
        Peer& client = Arrive("u1");
        // The second leaving finds the player already marked as left and raises nothing. In type
        // 2, the tutorial, neither call raises the event, yet HasLeft is still set.
        for (int i = 0; i < 2; ++i) {
            client.Run([] { PlayerController::My()->LeavingGameOnClient(); });
            harness->Step(3);
        }
        EXPECT_EQ(enters, 1) << "type " << type;
        EXPECT_EQ(leaves, type == 2 ? 0 : 1) << "leaving twice changes nothing; the tutorial raises no leaving";
        EXPECT_TRUE(OnServer([&] { return session->GetKnownPlayers()[0]->HasLeft; }));
    }
}

TEST_F(PlayerControllerTest, AClientArrivingWhileItsAvatarIsDeadHearsItsRoleOnceMore) {
    for (bool dead : {false, true}) {
        StartMatch({.RealAvatars = true});
        OnServer([&] {
            // The hook sets the agent's state before the avatar is spawned, so the client finds it
            // dead from the start instead of seeing it die later.
            Engine::Object::FindObjectOfType<AvatarMaker>()->BeforeSpawn = [dead](Player& avatar) {
                static_cast<TestDamageAgent*>(avatar.DamageAgent.Get())->Alive = !dead;
            };
        });
        Peer& client = harness->AddClient("u1");
        std::vector<PlayerControllerRole> heard;
        client.Run([&] {
            MatchServices::Current().LocalUserId = [] { return std::string("u1"); };
            client.Client()->AddPlayer();
        });
        // The listener can be added only once the controller exists on the client, and it must be
        // there before the role arrives, so the test stops stepping as soon as My is set.
        ASSERT_TRUE(harness->StepUntil([&] { return client.Run([] { return PlayerController::My() != nullptr; }); }));
        client.Run([&] {
            PlayerController::My()->RoleChanged.Subscribe([&](PlayerControllerRole r) { heard.push_back(r); });
        });
        harness->Step(60);
        // The dead case expects the same value twice. A repeated confirmation of an unchanged role
        // raises nothing, so the second entry is an extra notice given for the dead avatar.
        const std::vector<PlayerControllerRole> expected =
            dead ? std::vector<PlayerControllerRole>{PlayerControllerRole::Participant,
                                                     PlayerControllerRole::Participant}
                 : std::vector<PlayerControllerRole>{PlayerControllerRole::Participant};
        EXPECT_EQ(heard, expected) << (dead ? "dead" : "alive");
    }
}

TEST_F(PlayerControllerTest, SideGuardsNameTheOperationCalledOnTheWrongSide) {
    Start();
    Peer& client = Arrive("u1");
    // No steps are needed here: each guard writes its line on the side where the call was made.
    // The expected text holds the full signature, so a changed parameter list changes these
    // strings too.
    Engine::LogCapture capture;
    OnServer([] { PlayerController::GetByUserId("u1")->SetUserIdOnClient("x"); });
    client.Run([] { PlayerController::My()->ConfirmRoleOnServer(true); });
    EXPECT_TRUE(capture.Contains(
        "[Client] function 'void VT::PlayerController::SetUserIdOnClient(std::string)' called on server"));
    EXPECT_TRUE(
        capture.Contains("[Server] function 'void VT::PlayerController::ConfirmRoleOnServer(bool)' called on client"));
    EXPECT_EQ(client.Run([] { return PlayerController::My()->Role(); }), PlayerControllerRole::Participant);
}

TEST_F(PlayerControllerTest, UnderTheHostingServiceOnlyAnAcceptedPlayerSessionIdentifies) {
    auto sessions = std::make_shared<FakePlayerSessions>();
    // The one issued session belongs to "u1". Both clients present "psess-1": for the first the
    // claimed user matches the session's, for the second "u2" does not, so it is disconnected and
    // the known players stay at one.
    sessions->Issued = {{"psess-1", "u1"}};
    Start([sessions] { MatchServices::Current().PlayerSessions = sessions; });
    Peer& accepted = harness->AddClient("u1");
    Peer& forged = harness->AddClient("u2");
    for (Peer* client : {&accepted, &forged}) {
        client->Run([client] {
            const std::string user = client->Name();
            MatchServices::Current().LocalUserId = [user] { return user; };
            // The session id is stored before AddPlayer, so it is there when the controller
            // identifies itself.
            PlayerController::LastGameLiftPlayerSessionId("psess-1");
            client->Client()->AddPlayer();
        });
    }
    harness->Step(20);
    EXPECT_NE(OnServer([] { return PlayerController::GetByUserId("u1"); }), nullptr);
    EXPECT_EQ(OnServer([] { return PlayerController::GetByUserId("u2"); }), nullptr);
    EXPECT_TRUE(accepted.Client()->IsConnected());
    EXPECT_FALSE(forged.Client()->IsConnected()) << "its session was issued to another user";
    EXPECT_EQ(OnServer([&] { return session->GetKnownPlayers().size(); }), 1U);
}

} // namespace
} // namespace VT::MatchTest
