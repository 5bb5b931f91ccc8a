#include "engine/resources/Paths.h"
#include "engine/resources/PlayerPrefs.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "sdk/signin/SignIn.h"
#include "testbackend/NewPlayerRoutes.h"
#include "testing/TempDir.h"
#include "testing/client/ClientStartupFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstddef>
#include <map>
#include <memory>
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

    // One run of the client on the device, whose data holds the consent and the device's identifier, up to its
    // sign-in (and a new player's first save, the seeds after its registration); ends as by a kill. The user id
    // the client signed in as, empty when it did not.
    std::string SignIn(const std::string& device) {
        End();
        Engine::Testing::TempDir& data = devices[device];
        data.Write(std::string(Engine::PlayerPrefs::FileName),
                   "VoidtidePrefs 1\ni\tPPToSAccepted\t1\ns\t" + std::string(Sdk::DeviceIdentifier::PrefsKey) + "\t" +
                       device + "\n");
        Engine::Paths::SetPersistentDataPath(data.Path().string());
        Install();
        CreateClientFirstScene();
        std::string userId;
        const bool signedIn = Until([&] {
            const std::shared_ptr<ProfileModel> profile = Profile::Current();
            userId = profile ? profile->UserId : std::string();
            return !userId.empty() && !IoPending() && !Document(userId).value("RandomSeed", nlohmann::json()).is_null();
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
    for (const std::string& id : {std::string(FirstPlayer), second, third}) {
        SCOPED_TRACE(id);
        // Each player's own document, as its device registered and saved it.
        EXPECT_EQ(Document(id).value("UserId", ""), id);
        EXPECT_EQ(Document(id).value("Nickname", ""), "Newcomer");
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

} // namespace
} // namespace VT
