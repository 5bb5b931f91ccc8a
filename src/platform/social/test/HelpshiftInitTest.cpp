/*
 * Drives the component through simulated frames against a support desk reached by static calls,
 * checking when the desk is installed, when the player is logged in and how a push token kept in
 * PlayerPrefs is handed over. A test first puts stored values in place, then calls Start to create
 * the component and Frames to let it work. LoadProfile swaps the profile in the holder between
 * frames, which is how a test decides when a user id becomes visible. The fixture's constructor
 * resets the shared static state, so one test's install count or token does not reach the next.
 */
#include "platform/social/HelpshiftInit.h"

#include "app/StartupGates.h"
#include "core/lifetime/ResetUtility.h"
#include "data/registry/RegistryData.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/resources/Paths.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/time/Clock.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "sdk/support/SupportDesk.h"
#include "testing/MetaFixture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace VT {
namespace {

// The component on its own object, with a profile holder that the test fills.
struct HelpshiftInitTest : MetaTest::MetaFixture {
    Engine::Testing::TempDir data;
    // Members are built before the constructor body runs, so the runtime exists by the time the
    // body creates game objects.
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    Profile* holder = nullptr;

    HelpshiftInitTest() {
        Engine::Application::Reset();
        // The path is cleared again in the destructor body, which runs before the member directory
        // is destroyed.
        Engine::Paths::SetPersistentDataPath(data.Path().string());
        ResetUtility::Reset();
        Sdk::SupportDesk::Reset();
        holder = Engine::GameObject::Create("Profile").AddComponent<Profile>();
        // The first test expects exactly these three values back from InstalledWith.
        Asset("DataContainers/Application/ServicesData", "VT.DataContainers.ServicesData",
              R"("ApiKey": "desk-key", "Domain": "desk.example", "AppIdAndroid": "app-android")");
    }
    ~HelpshiftInitTest() override {
        Engine::Application::NotifyQuit();
        Engine::Paths::SetPersistentDataPath({});
    }
    void Start() { Engine::GameObject::Create("SDKs").AddComponent<HelpshiftInit>(); }
    void Frames(int count) { runtime.RunFrames(count, 1.0 / 60); }
    void LoadProfile(const std::string& userId) {
        auto profile = std::make_shared<ProfileModel>();
        // The user id is set before the model goes into the holder, so the component does not meet
        // a half-filled profile.
        profile->UserId = userId;
        holder->CurrentProfile(profile);
    }
    static std::optional<std::string> StoredToken() {
        // Keeps a missing key apart from a key that holds an empty string, which GetString alone
        // might not show.
        if (!Engine::PlayerPrefs::HasKey(PushNotificationRequest::TokenKey)) {
            return std::nullopt;
        }
        return Engine::PlayerPrefs::GetString(PushNotificationRequest::TokenKey);
    }
};

TEST_F(HelpshiftInitTest, TheDeskIsInstalledAtOnceAndLoggedInOnceTheProfileHasAUserId) {
    Start();
    Frames(1);
    EXPECT_EQ(Sdk::SupportDesk::InstallCount(), 1);
    EXPECT_TRUE(Sdk::SupportDesk::InstalledWith("desk-key", "desk.example", "app-android"));
    // Half a second of frames with an empty holder: the login has to wait, while the install above
    // did not.
    Frames(30);
    EXPECT_FALSE(Sdk::SupportDesk::LoggedInUser().has_value());
    LoadProfile("");
    Frames(30);
    EXPECT_FALSE(Sdk::SupportDesk::LoggedInUser().has_value()) << "a profile without a user id";
    LoadProfile("player-7");
    Frames(2);
    ASSERT_TRUE(Sdk::SupportDesk::LoggedInUser().has_value());
    EXPECT_EQ(Sdk::SupportDesk::LoggedInUser()->Identifier, "player-7");
    EXPECT_FALSE(Sdk::SupportDesk::LoggedInUser()->Email.has_value());
    // A later profile is not told to the desk.
    LoadProfile("player-8");
    Frames(2);
    EXPECT_EQ(Sdk::SupportDesk::LoggedInUser()->Identifier, "player-7");
    EXPECT_EQ(Sdk::SupportDesk::InstallCount(), 1);
}

TEST_F(HelpshiftInitTest, AStoredPushTokenIsRegisteredOnceAndDeleted) {
    // Stored before Start, so the token is already there on the component's first frame.
    Engine::PlayerPrefs::SetString(PushNotificationRequest::TokenKey, "device-token-1");
    Start();
    Frames(1);
    EXPECT_EQ(Sdk::SupportDesk::DeviceToken(), std::optional<std::string>("device-token-1"));
    EXPECT_EQ(StoredToken(), std::nullopt);
    // A token refreshed after the first registration is no longer watched.
    Engine::PlayerPrefs::SetString(PushNotificationRequest::TokenKey, "device-token-2");
    Frames(10);
    EXPECT_EQ(Sdk::SupportDesk::DeviceToken(), std::optional<std::string>("device-token-1"));
    EXPECT_EQ(StoredToken(), std::optional<std::string>("device-token-2"));
}

TEST_F(HelpshiftInitTest, ATokenThatArrivesLaterIsRegisteredWhileTheTaskWaits) {
    // The key exists here but its value is empty, so the wait must depend on the value and not on
    // HasKey alone.
    Engine::PlayerPrefs::SetString(PushNotificationRequest::TokenKey, "");
    Start();
    Frames(20);
    EXPECT_FALSE(Sdk::SupportDesk::DeviceToken().has_value()) << "an empty token is no token";
    Engine::PlayerPrefs::SetString(PushNotificationRequest::TokenKey, "late-token");
    Frames(2);
    EXPECT_EQ(Sdk::SupportDesk::DeviceToken(), std::optional<std::string>("late-token"));
    EXPECT_EQ(StoredToken(), std::nullopt);
}

} // namespace
} // namespace VT
