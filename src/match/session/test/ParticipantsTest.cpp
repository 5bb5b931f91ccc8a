// Known players, acceptance and bots on the server, and the connection controllers they act on.
#include "testing/match/MatchTestSupport.h"

#include "data/profile/ProfileData.h"
#include "engine/log/Log.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkMessage.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/NetworkWriter.h"
#include "profile/model/ProfileModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::MatchTest {
namespace {

using Engine::Testing::Peer;
using Engine::Testing::WorldHarness;

// Only the id is set; team and profile are left for the session to fill in.
std::shared_ptr<KnownPlayer> Human(const std::string& userId) {
    auto player = std::make_shared<KnownPlayer>();
    player->UserId = userId;
    return player;
}

std::shared_ptr<ProfileModel> ProfileOf(const std::string& userId, std::int64_t realRating) {
    DataContainers::ProfileData data;
    data.UserId = userId;
    data.RealRating = realRating;
    auto profile = std::make_shared<ProfileModel>();
    profile->UpdateFrom(data);
    return profile;
}

// The fake backend is shared between the fixture and the server's services, so a test can read the
// recorded requests and answer them by hand. Start may be called several times in one test; the
// member is read during server set-up, so replacing it before Start gives that match an empty
// record.
struct ParticipantsTest : MatchFixture {
    std::shared_ptr<FakeBackend> backend = std::make_shared<FakeBackend>();

    void Start(ModeSettings modes = {.Created = 1000, .MaximumPlayers = 6}, std::int32_t type = 0,
               std::function<void()> serverSetUp = {}) {
        // The backend is installed before the test's own set-up runs, so that set-up can still add
        // or replace services.
        StartMatch({.Modes = modes, .Type = type, .ServerSetUp = [this, serverSetUp] {
                        MatchServices::Current().Backend = backend;
                        if (serverSetUp) {
                            serverSetUp();
                        }
                    }});
    }
    PlayerController* ServerController(const std::string& userId) {
        return OnServer([&] { return PlayerController::GetByUserId(userId); });
    }
    // Guest stands for a client without a controller, so the role checks fail cleanly instead of
    // following a null pointer.
    PlayerControllerRole RoleOn(Peer& client) {
        return client.Run(
            [] { return PlayerController::My() ? PlayerController::My()->Role() : PlayerControllerRole::Guest; });
    }
};

TEST_F(ParticipantsTest, ConnectingPlayersTakePlacesWhileThereIsRoomAndTheRestWatch) {
    Start({.Created = 1000, .MaximumPlayers = 2});
    Peer& spectator = harness->AddClient("s1");
    // Set up by hand instead of through Arrive, because the spectator wish has to be made before
    // AddPlayer sends the client in.
    spectator.Run([&] {
        PlayerController::Spectator(true);
        MatchServices::Current().LocalUserId = [] { return std::string("s1"); };
        spectator.Client()->AddPlayer();
    });
    Peer& first = Arrive("u1");
    Peer& second = Arrive("u2");
    Peer& third = Arrive("u3");
    EXPECT_EQ(RoleOn(spectator), PlayerControllerRole::Viewer) << "the spectator wish came before the user id";
    EXPECT_EQ(RoleOn(first), PlayerControllerRole::Participant);
    EXPECT_EQ(RoleOn(second), PlayerControllerRole::Participant);
    EXPECT_EQ(RoleOn(third), PlayerControllerRole::Viewer) << "full";
    // Four clients have controllers but only the two participants count as known players: neither
    // the spectator nor the late u3 takes a place.
    EXPECT_EQ(OnServer([&] { return session->GetKnownPlayers().size(); }), 2U);
    EXPECT_EQ(OnServer([] { return PlayerController::PlayersControllers().size(); }), 4U);
}

TEST_F(ParticipantsTest, OnlyListedPlayersTakePartOnceTheListIsGiven) {
    Start();
    // The second argument is false, so no bots fill the four free places and the count of 2 below
    // covers just the listed players.
    OnServer([&] { session->SetKnownPlayersOnServer({Human("u1"), Human("u2")}, false); });
    Peer& listed = Arrive("u1");
    Peer& stranger = Arrive("x9");
    EXPECT_EQ(RoleOn(listed), PlayerControllerRole::Participant);
    EXPECT_EQ(RoleOn(stranger), PlayerControllerRole::Viewer);
    EXPECT_EQ(OnServer([&] { return session->GetKnownPlayers().size(); }), 2U) << "a stranger takes no place";
    EXPECT_EQ(OnServer([&] { return session->ParticipantsAcceptanceMode(); }), PlayerAcceptanceMode::OnlyListed);
}

TEST_F(ParticipantsTest, FillingFourHumansToSixAddsTwoBotsBeforeTheTeamsAreAssigned) {
    Start();
    OnServer([&] {
        session->SetKnownPlayersOnServer({Human("a"), Human("b"), Human("c"), Human("d")}, true);
        auto* mode = dynamic_cast<TestGameMode*>(session->GetGameMode());
        EXPECT_EQ(mode->AssignedCount, 6U);
        EXPECT_EQ(session->GetBotsCount(), 2);
        for (const auto& known : session->GetKnownPlayers()) {
            // The test mode names each team after its player's id. Finding this on the bots as
            // well shows they were in the list before teams were assigned.
            EXPECT_EQ(known->TeamId, known->UserId);
            if (known->IsBot) {
                ASSERT_EQ(known->UserId.size(), 7U);
                EXPECT_EQ(known->UserId.substr(0, 3), "bot");
            }
        }
        EXPECT_FALSE(session->SpawnBot(true, Engine::Vector3::zero, Engine::Quaternion::identity, false))
            << "full: none even for an idle bot";
    });
    // The single request names the four humans alone; bots are never asked for.
    ASSERT_EQ(backend->BattleProfileRequests.size(), 1U);
    EXPECT_EQ(backend->BattleProfileRequests[0].Ids, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(ParticipantsTest, BattleProfilesAreAskedForAtMostFiveTimesAndLandOnTheirPlayers) {
    Start();
    OnServer([&] { session->SetKnownPlayersOnServer({Human("a"), Human("b")}, false); });
    // Each failure leads to a new request within two steps: pass 0 finds one request, pass 1 finds
    // two, and the third is left open for the successful answer below.
    for (int failure = 0; failure < 2; ++failure) {
        ASSERT_EQ(backend->BattleProfileRequests.size(), static_cast<std::size_t>(failure + 1));
        OnServer([&] { backend->BattleProfileRequests.back().Callback(false, {}); });
        harness->Step(2);
    }
    OnServer([&] {
        // The answer lists b before a, the reverse of the known players, so profiles must be
        // matched by user id and not by position.
        backend->BattleProfileRequests.back().Callback(true, {ProfileOf("b", 1501), ProfileOf("a", 1000)});
    });
    harness->Step(5);
    EXPECT_EQ(backend->BattleProfileRequests.size(), 3U) << "a success ends the asking";
    OnServer([&] {
        EXPECT_TRUE(session->PlayerProfilesReceived);
        EXPECT_EQ(session->GetKnownPlayers()[0]->Profile()->UserId, "a");
        // (1501 + 1000) / 2 is 1250.5; the fraction is dropped.
        EXPECT_EQ(session->GetAverageRating(), 1250);
    });

    // A second match on the same backend, whose record still holds the three requests from the
    // first; hence 3 + 5 below.
    Start();
    OnServer([&] { session->SetKnownPlayersOnServer({Human("a")}, false); });
    // Eight rounds are more than the five requests allowed. Once the limit is reached the last
    // callback is simply called again, and that must not cause another request.
    for (int i = 0; i < 8; ++i) {
        if (!backend->BattleProfileRequests.empty()) {
            OnServer([&] { backend->BattleProfileRequests.back().Callback(false, {}); });
        }
        harness->Step(2);
    }
    EXPECT_EQ(backend->BattleProfileRequests.size(), 3U + 5U) << "then it gives up";
    EXPECT_FALSE(OnServer([&] { return session->PlayerProfilesReceived; }));
    // Without profiles the average falls back to some value from 0 to 50, so only the range is
    // checked.
    const std::int32_t fallback = OnServer([&] { return session->GetAverageRating(); });
    EXPECT_GE(fallback, 0);
    EXPECT_LE(fallback, 50);
}

TEST_F(ParticipantsTest, AProfileSetTwiceRaisesTheChangeTwice) {
    KnownPlayer player;
    int changes = 0;
    // The comparison adds 1 only when the event passes this very player, so a wrong argument would
    // leave the count short.
    player.OnProfileChanged.Subscribe([&](KnownPlayer* changed) { changes += changed == &player; });
    auto profile = ProfileOf("a", 1);
    player.Profile(profile);
    // Setting the same pointer again still raises the event; listeners cannot take it as proof of
    // a different profile.
    player.Profile(profile);
    EXPECT_EQ(changes, 2);
}

TEST_F(ParticipantsTest, ALeavingPlayerStillOnlineIsPutBackByTheMode) {
    struct Case {
        std::int32_t type;
        bool success;
        PlayerStatus reported;
        std::vector<std::pair<std::string, PlayerStatus>> expected;
    };
    // The mode decides what the player is put back to: Online for type 0, InSquad for type 1. If
    // the backend reports Offline, or the query fails, nothing is set, as the player is gone or
    // the state unknown.
    const std::vector<Case> cases = {
        {0, true, PlayerStatus::PlayingFFA, {{"u1", PlayerStatus::Online}}},
        {1, true, PlayerStatus::PlayingTeam, {{"u1", PlayerStatus::InSquad}}},
        {0, true, PlayerStatus::Offline, {}},
        {0, false, PlayerStatus::PlayingFFA, {}},
    };
    for (const Case& c : cases) {
        // A fresh backend for each case keeps the count of status queries at exactly one.
        backend = std::make_shared<FakeBackend>();
        Start({.Created = 1000, .MaximumPlayers = 6}, c.type);
        Peer& client = Arrive("u1");
        client.Run([&] { client.Client()->Disconnect(); });
        // Gives the server time to notice the disconnect and send its status query, which is then
        // answered by hand.
        harness->Step(10);
        ASSERT_EQ(backend->StatusQueries.size(), 1U);
        EXPECT_EQ(backend->StatusQueries[0], std::vector<std::string>{"u1"});
        OnServer([&] { backend->PendingStatuses(c.success, {{"u1", c.reported}}); });
        EXPECT_EQ(backend->StatusesSet, c.expected)
            << "mode " << c.type << " reported " << static_cast<int>(c.reported);
    }
}

TEST_F(ParticipantsTest, TheNewestConnectionOfAUserReplacesTheOlder) {
    Start();
    Peer& older = Arrive("u1", "old");
    std::vector<std::string> events;
    // Subscribed after the older connection has arrived, so the list holds just what the newer one
    // causes.
    OnServer([&] {
        PlayerController::OnPlayerControllerWillBeDestroyedOnServer().Subscribe(
            [&](PlayerController* c) { events.push_back("will be destroyed " + std::to_string(c->netId())); });
        PlayerController::OnPlayerControllerEnters().Subscribe([&](PlayerController*) { events.push_back("enters"); });
        PlayerController::OnPlayerReconnected().Subscribe([&](PlayerController*) { events.push_back("reconnected"); });
    });
    // The id is kept instead of the pointer, because the older controller is destroyed when the
    // newer connection takes over.
    const std::uint32_t olderId = ServerController("u1")->netId();
    Peer& newer = Arrive("u1", "new");
    const std::vector<std::string> expected = {"will be destroyed " + std::to_string(olderId), "reconnected"};
    EXPECT_EQ(events, expected) << "no second entry: the known player has entered";
    EXPECT_EQ(OnServer([] { return PlayerController::PlayersControllers().size(); }), 1U);
    EXPECT_NE(ServerController("u1")->netId(), olderId);
    // The older object is gone from the server altogether, not merely taken off the list of
    // controllers.
    EXPECT_EQ(OnServer([&] { return server->Server()->FindLocalObject(olderId); }), nullptr);
    EXPECT_EQ(RoleOn(newer), PlayerControllerRole::Participant);
    EXPECT_EQ(older.Run([] { return PlayerController::My(); }), nullptr) << "its controller went";
}

} // namespace
} // namespace VT::MatchTest

namespace VT::MatchTest {
namespace {

TEST_F(ParticipantsTest, AStartUpListMakesTheSessionTakeOnlyThoseListedOtherwiseAllStays) {
    for (bool listed : {false, true}) {
        Start({.Created = 1000, .MaximumPlayers = 4}, 0, [listed] {
            if (listed) {
                // Supplied during server set-up so that it is in place when the session looks for
                // a start-up list. The true asks for free places to be filled with bots.
                MatchServices::Current().ExpectedParticipants = [] {
                    return std::optional<ParticipantList>(ParticipantList{{Human("u1")}, true});
                };
            }
        });
        harness->Step(1);
        Peer& stranger = Arrive("x9");
        EXPECT_EQ(OnServer([&] { return session->ParticipantsAcceptanceMode(); }),
                  listed ? PlayerAcceptanceMode::OnlyListed : PlayerAcceptanceMode::All);
        EXPECT_EQ(RoleOn(stranger), listed ? PlayerControllerRole::Viewer : PlayerControllerRole::Participant);
        // One listed human in a match for four leaves 4 - 1 = 3 bots; the stranger only watches
        // and takes no place. Without a list no bots are added.
        EXPECT_EQ(OnServer([&] { return session->GetBotsCount(); }), listed ? 3 : 0);
    }
}

} // namespace
} // namespace VT::MatchTest
