#include "engine/core/Runtime.h"
#include "engine/http/HttpClient.h"
#include "engine/resources/Paths.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/time/Clock.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "sdk/signin/SignIn.h"
#include "testbackend/MatchmakerRoutes.h"
#include "testbackend/NewPlayerRoutes.h"
#include "testing/FramePump.h"
#include "testing/TempDir.h"
#include "testing/client/ClientStartupFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace VT {
namespace {

constexpr const char* FirstPlayer = "player-1";

// Devices, each with its own data directory, starting the client as its executable starts it against one test
// backend that gives every new device a player of its own, as the backend does.
struct NewDevicesStartupTest : Testing::ClientStartupFixture {
    NewDevicesStartupTest() : ClientStartupFixture(FirstPlayer) {}
    std::unique_ptr<NewPlayerRoutes> players;
    std::map<std::string, Engine::Testing::TempDir> devices;

    void SetUp() override {
        ClientStartupFixture::SetUp();
        players = std::make_unique<NewPlayerRoutes>(backend, *accounts);
    }
    void TearDown() override {
        ClientStartupFixture::TearDown();
        players.reset();
    }

    std::size_t Registrations() const {
        std::size_t count = 0;
        for (const BackendRequest& request : backend.Requests()) {
            count += request.Method == "POST" && request.Path == "/profile/v2";
        }
        return count;
    }
    // The stored profile document of a player, whichever routes hold it.
    nlohmann::json Document(const std::string& userId) const {
        const ProfileRoutes* routes = userId == FirstPlayer ? profiles.get() : players->Profiles(userId);
        return routes ? nlohmann::json::parse(routes->Document()) : nlohmann::json();
    }

    // Whether a save of the player's drawn seeds was accepted. The registration stores the new document with
    // zero seeds and the seeds come with a later save, so a document that merely has them is not enough.
    bool SeedsSaved(const std::string& userId) const {
        const ProfileRoutes* routes = userId == FirstPlayer ? profiles.get() : players->Profiles(userId);
        if (!routes) {
            return false;
        }
        for (const ProfileRoutes::Save& save : routes->Saves()) {
            if (save.Accepted && nlohmann::json::parse(save.Body, nullptr, false).contains("RandomSeed")) {
                return true;
            }
        }
        return false;
    }

    // The Cookie header the player's client sent last with a request for that player: its session.
    std::string SessionCookieOf(const std::string& userId) const {
        const std::vector<BackendRequest> requests = backend.Requests();
        for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
            if (it->Header("X-Profile-Id") == std::optional<std::string>(userId) && it->Header("Cookie")) {
                return *it->Header("Cookie");
            }
        }
        return {};
    }
    // A save of the profile that names the player, with that Cookie header (none when empty), sent from a world of
    // the test's own; the answer's status.
    int SaveNaming(const std::string& userId, const std::string& cookie, const std::string& changes) {
        Engine::Runtime world(std::make_shared<Engine::ManualClock>());
        Engine::HttpClient http(world.MainThread(), std::make_shared<Engine::CertificateStore>(backend.CaStore()));
        Engine::HttpRequest save;
        save.Method = "PUT";
        save.Url = backend.Url("/profile/v1?commitId=" + std::to_string(Version(userId)) + "&isPart=true");
        save.Headers.push_back({"X-Profile-Id", userId});
        if (!cookie.empty()) {
            save.Headers.push_back({"Cookie", cookie});
        }
        save.Body = changes;
        std::optional<int> status;
        http.Send(save, [&status](const Engine::HttpResponse& response) { status = response.StatusCode; });
        Testing::RunFramesUntil(world, [&] { return status.has_value(); });
        return status.value_or(0);
    }
    std::int32_t Version(const std::string& userId) const {
        const ProfileRoutes* routes = userId == FirstPlayer ? profiles.get() : players->Profiles(userId);
        return routes ? routes->Version() : -1;
    }

    // One run of the client on the device, whose data holds the consent and the device's identifier, up to its
    // sign-in (and a new player's first save, the seeds after its registration); ends as by a kill. The user id
    // the client signed in as, empty when it did not.
    std::string SignIn(const std::string& device, const std::function<bool(const std::string&)>& andThen = nullptr) {
        End();
        Engine::Testing::TempDir& data = devices[device];
        data.Write(std::string(Engine::PlayerPrefs::FileName), "VoidtidePrefs 1\ni\tPPToSAccepted\t1\ns\t" +
                                                                   std::string(Sdk::DeviceIdentifier::PrefsKey) + "\t" +
                                                                   device + "\n");
        Engine::Paths::SetPersistentDataPath(data.Path().string());
        Install();
        CreateClientFirstScene();
        std::string userId;
        const bool signedIn = Until([&] {
            const std::shared_ptr<ProfileModel> profile = Profile::Current();
            userId = profile ? profile->UserId : std::string();
            return !userId.empty() && !IoPending() && SeedsSaved(userId) && (!andThen || andThen(userId));
        });
        End();
        return signedIn ? userId : std::string();
    }
};

TEST_F(NewDevicesStartupTest, EachNewDeviceRegistersAPlayerOfItsOwnAndAReturningDeviceStaysItself) {
    // The first device to register is the first player, as on a backend with that player alone.
    EXPECT_EQ(SignIn("device-a"), FirstPlayer);
    const std::string second = SignIn("device-b");
    const std::string third = SignIn("device-c");
    EXPECT_EQ(second, "player-2");
    EXPECT_EQ(third, "player-3");
    EXPECT_EQ(players->UserIds(), (std::vector<std::string>{"player-2", "player-3"}));
    std::map<std::string, std::set<std::int64_t>> seeds;
    for (const std::string& id : {std::string(FirstPlayer), second, third}) {
        SCOPED_TRACE(id);
        // Each player's own document, as its device registered and saved it.
        EXPECT_EQ(Document(id).value("UserId", ""), id);
        EXPECT_EQ(Document(id).value("Nickname", ""), "Newcomer");
        for (const char* name : {"RandomSeed", "RandomSeedFreeTome", "QuestChestRandomSeed"}) {
            seeds[name].insert(Document(id).value(name, std::int64_t{-1}));
        }
    }
    // Each registration draws seeds of its own, although every run starts its world from the same seed.
    for (const auto& [name, drawn] : seeds) {
        EXPECT_EQ(drawn.size(), 3u) << name << " repeats between players";
    }
    EXPECT_EQ(Registrations(), 3u);

    // Returning devices sign in as their own players, registering nobody.
    profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Back", "RandomSeed": 7})", 4);
    EXPECT_EQ(SignIn("device-a"), FirstPlayer);
    EXPECT_EQ(SignIn("device-c"), third);
    EXPECT_EQ(Document(FirstPlayer).value("Nickname", ""), "Back");
    EXPECT_EQ(Registrations(), 3u);
    EXPECT_EQ(players->UserIds().size(), 2u);
}

TEST_F(NewDevicesStartupTest, ADeviceGivenAPlayerUpFrontSignsInAsThatPlayer) {
    accounts->AddKnownToken("Device", "device-first");
    ProfileRoutes& given = players->AddReturningDevice("device-given");
    given.SetDocument(R"({"UserId": "player-2", "Nickname": "Given", "RandomSeed": 5})", 2);
    EXPECT_EQ(SignIn("device-given"), "player-2");
    EXPECT_EQ(Registrations(), 0u);
    // A new device beside them is neither.
    EXPECT_EQ(SignIn("device-new"), "player-3");
    EXPECT_EQ(Document("player-2").value("Nickname", ""), "Given");
    EXPECT_EQ(Registrations(), 1u);
}

// A session acts for its own player only, as the backend checks: naming another player with it, or naming a player
// with a session never opened, is refused before any route sees it, and the named player's profile stays as it was.
TEST_F(NewDevicesStartupTest, ASessionActsForItsOwnPlayerOnly) {
    ASSERT_EQ(SignIn("device-a"), FirstPlayer);
    ASSERT_EQ(SignIn("device-b"), "player-2");
    const std::string first = SessionCookieOf(FirstPlayer);
    const std::string second = SessionCookieOf("player-2");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    ASSERT_NE(first, second);
    const std::int32_t version = profiles->Version();

    EXPECT_EQ(SaveNaming(FirstPlayer, second, R"({"Nickname": "Forged"})"), 403);
    EXPECT_EQ(SaveNaming(FirstPlayer, std::string(TestBackend::SessionCookie) + "=forged", R"({"Nickname": "Forged"})"),
              401);
    EXPECT_EQ(Document(FirstPlayer).value("Nickname", ""), "Newcomer");
    EXPECT_EQ(profiles->Version(), version);
    EXPECT_EQ(Document("player-2").value("Nickname", ""), "Newcomer");

    // The same save with the player's own session is taken.
    EXPECT_EQ(SaveNaming(FirstPlayer, first, R"({"Nickname": "Renamed"})"), 200);
    EXPECT_EQ(Document(FirstPlayer).value("Nickname", ""), "Renamed");
}

// A report of a match two players played together is each one's to process: the first to process it leaves it for
// the other, who gets its rewards at its own next start.
TEST_F(NewDevicesStartupTest, AReportOfTwoPlayersStaysTheOthersUntilEachHasProcessedIt) {
    MatchmakerRoutes matchmaker(backend);
    accounts->AddKnownToken("Device", "device-a");
    profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "One", "Tutorial_Big_State": 3, "RandomSeed": 1})", 2);
    players->AddReturningDevice("device-b")
        .SetDocument(R"({"UserId": "player-2", "Nickname": "Two", "Tutorial_Big_State": 3, "RandomSeed": 2})", 2);
    matchmaker.AddReport("r-1", R"({"id":"r-1","matchId":"m-1","type":"FFA","map":"map_01","succeeded":true,)"
                                R"("processedPlayers":[],"players":[)"
                                R"({"playerId":"player-1","place":0,"stat":{"isAlive":true,"gold":40}},)"
                                R"({"playerId":"player-2","place":4,"stat":{"isAlive":false,"gold":10}},)"
                                R"({"playerId":"bot-1","bot":true,"place":5,"stat":{"isAlive":false}}]})");
    const auto processed = [&](const std::string& userId) {
        return Document(userId).value("LastProcessedMatchReportId", nlohmann::json()) == "r-1";
    };

    ASSERT_EQ(SignIn("device-a", processed), FirstPlayer);
    EXPECT_EQ(matchmaker.UnprocessedReports().size(), 1U) << "still player-2's";
    ASSERT_EQ(SignIn("device-b", processed), "player-2");
    EXPECT_TRUE(matchmaker.UnprocessedReports().empty());
    EXPECT_EQ(matchmaker.ProcessedReports(), std::vector<std::string>{"r-1"});
}

} // namespace
} // namespace VT
