/*
 * Checks how the profile holder replaces its current model and when it starts up. Replacing is
 * synchronous: the change event fires while the old model is still held, then the new one is
 * stored. Start-up is driven by frames: the holder waits until a service manager exists and then
 * builds the default profile from the client game data.
 */
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/model/test/ProfileFixture.h"

#include "backend/client/ServiceManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::ProfileTest {
namespace {

struct ProfileHolderTest : ProfileFixture {
    // The runtime is declared before the holder because members are initialised in this order, and
    // the game object is created with the runtime already in place. The manual clock keeps the
    // frames independent of real time.
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    Profile* holder = Engine::GameObject::Create("Profile").AddComponent<Profile>();
};

TEST_F(ProfileHolderTest, InstallingAnotherModelIsAnnouncedBeforeItIsStored) {
    std::vector<std::string> events;
    holder->OnCurrentProfileChanged +=
        [&](std::shared_ptr<ProfileModel> oldProfile, std::shared_ptr<ProfileModel> newProfile) {
            // Asking the holder from inside the handler shows which model it returns during the
            // event, which the arguments alone cannot tell.
            events.push_back(std::string(oldProfile ? "model" : "none") + "->" + (newProfile ? "model" : "none") +
                             (holder->CurrentProfile() == oldProfile ? " (old still held)" : ""));
        };
    auto first = std::make_shared<ProfileModel>();
    holder->CurrentProfileReceived(first, DateTime(2024, 1, 1));
    EXPECT_EQ(holder->CurrentProfile(), first);
    EXPECT_EQ(holder->CreatedAt, DateTime(2024, 1, 1));
    // Setting the model already held must not raise a second event, so the list still has its
    // single entry.
    holder->CurrentProfile(first);
    EXPECT_EQ(events, (std::vector<std::string>{"none->model (old still held)"})) << "the held model changes nothing";

    holder->ProgressResetHandler(false, std::make_shared<ProfileModel>(), DateTime(2025, 1, 1));
    EXPECT_EQ(holder->CurrentProfile(), first) << "a failed reset changes nothing";
    EXPECT_EQ(holder->CreatedAt, DateTime(2024, 1, 1));

    auto reset = std::make_shared<ProfileModel>();
    holder->ProgressResetHandler(true, reset, DateTime(2025, 1, 1));
    EXPECT_EQ(holder->CurrentProfile(), reset);
    EXPECT_EQ(holder->CreatedAt, DateTime(2025, 1, 1));
    // One event came from the first install and one from the successful reset; the repeated set
    // and the failed reset added none.
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(ProfileHolderTest, StartsOnceTheBackendServicesAreReady) {
    Asset("DataContainers/Client/DefaultPlayerClientData", "VT.DataContainers.DefaultPlayerProfile",
          R"("_profile": {"Nickname": "Player", "Monet": 250})");
    // No service manager exists yet, so these frames must pass without initialising the holder.
    runtime.RunFrames(3, 0.02);
    EXPECT_FALSE(holder->Initialized()) << "waits for the service registry";
    EXPECT_EQ(holder->DefaultProfile(), nullptr);

    Engine::GameObject::Create("Services").AddComponent<ServiceManager>();
    runtime.RunFrames(2, 0.02);
    // Asserted rather than expected, together with the next line, because the checks after them
    // dereference the default profile.
    ASSERT_TRUE(holder->Initialized());
    ASSERT_NE(holder->DefaultProfile(), nullptr);
    EXPECT_EQ(holder->DefaultProfile()->Nickname().Value(), "Player");
    EXPECT_EQ(holder->DefaultProfile()->Monet().Value(), 250);
    EXPECT_EQ(holder->CurrentProfile(), nullptr);
}

} // namespace
} // namespace VT::ProfileTest
