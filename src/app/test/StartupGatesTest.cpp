/*
 * Checks two gates of the start-up: a storage check that repeats its probe until the audio group,
 * the preferences and a built-in template can be reached, and a push registration that stores the
 * device token. The check runs as a task on the fixture's runtime, and its waits pass only as a
 * case steps frames or seconds. Audio groups, templates and push messaging are shared by the whole
 * process, so the fixtures and cases set them up and put them back.
 */
#include "app/StartupGates.h"
#include "app/ClientAudio.h"
#include "app/StageTransitions.h"
#include "app/test/AppFixture.h"

#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/log/Log.h"
#include "engine/resources/PlayerPrefs.h"
#include "sdk/push/PushMessaging.h"

#include <gtest/gtest.h>

#include <string>

namespace VT {
namespace {

using Engine::PlayerPrefs;

struct StorageCheckTest : Testing::AppFixture {
    Engine::GameObject& scene = Engine::GameObject::Create("FirstScene");
    // Initialized from the scene, so it must stay declared after it.
    PermissionAsker* asker = scene.AddComponent<PermissionAsker>();
    bool done = false;

    StorageCheckTest() {
        Engine::AudioSystem::Reset();
        ApplicationStageControllerSingleton::Initialize();
    }
    ~StorageCheckTest() override { Engine::AudioSystem::Reset(); }

    void Check() {
        // The fixture is passed as a parameter and not captured: the coroutine keeps its
        // parameters, while the captures would go with the temporary lambda at the end of this
        // statement.
        runtime.Tasks().Start([](StorageCheckTest& self) -> Engine::Task<> {
            co_await self.asker->CheckStorageAccess();
            self.done = true;
        }(*this));
    }
};

TEST_F(StorageCheckTest, AccessibleStorageIsConfirmedAtOnceWritingOnlyTheProbeKey) {
    RegisterClientAudioGroups();
    auto* waiter = scene.AddComponent<WaitPermissionsBeforeLoading>();
    int started = 0;
    waiter->OnStart += [&] { ++started; };
    PlayerPrefs::SetInt("Before", 1);
    PlayerPrefs::Save();
    const std::string before = SavedPreferences();
    Check();
    // No frame has run since the check began: a first probe that succeeds finishes without
    // waiting.
    EXPECT_TRUE(done);
    EXPECT_TRUE(asker->IsChecked);
    std::string after = SavedPreferences();
    const std::string probe = "i\tJustCheckingPermissions\t42\n";
    // Must stop the case when the probe's line is absent, since erasing at npos below would throw.
    ASSERT_NE(after.find(probe), std::string::npos);
    EXPECT_EQ(after.erase(after.find(probe), probe.size()), before) << "no other preference";
    Frames(2);
    EXPECT_EQ(started, 1);
}

TEST_F(StorageCheckTest, ARefusedProbeIsRepeatedFiveSecondsLaterThenEveryThreeUntilItSucceeds) {
    auto* waiter = scene.AddComponent<WaitPermissionsBeforeLoading>();
    int started = 0;
    waiter->OnStart += [&] { ++started; };
    Engine::LogCapture log;
    // The probes so far: each refused one logs what it could not reach.
    auto probes = [&log] {
        std::size_t count = 0;
        for (const std::string& message : log.Messages(Engine::LogLevel::Error)) {
            count += message.starts_with("[PermissionAsker] The audio mixing group vca:/music") ? 1 : 0;
        }
        return count;
    };
    // The probes fall at 0, 5 and 8 s. The steps below stop on either side of them, at 4.9, 5.1,
    // 7.8 and 8.2 s, and the last step to 11.2 s takes in the probe at 11 s, the first to find the
    // audio group.
    Check();
    EXPECT_EQ(probes(), 1U);
    Seconds(4.9);
    EXPECT_EQ(probes(), 1U);
    Seconds(0.2);
    EXPECT_EQ(probes(), 2U);
    Seconds(2.7);
    EXPECT_EQ(probes(), 2U);
    Seconds(0.4);
    EXPECT_EQ(probes(), 3U);
    EXPECT_FALSE(asker->IsChecked);
    EXPECT_EQ(started, 0);

    RegisterClientAudioGroups();
    Seconds(3);
    EXPECT_TRUE(done);
    EXPECT_TRUE(asker->IsChecked);
    Frames(1);
    EXPECT_EQ(started, 1);
}

TEST_F(StorageCheckTest, AMissingBuiltInResourceFailsTheProbe) {
    RegisterClientAudioGroups();
    // The audio group is registered, so the template is all the probe lacks. It is put back at the
    // end because the removal would outlast this case.
    Engine::ObjectTemplates::Unregister(ApplicationStageControllerSingleton::TemplatePath);
    Engine::LogCapture log;
    Check();
    EXPECT_FALSE(done);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Prefabs/Model/ApplicationStageController"));
    ApplicationStageControllerSingleton::Initialize();
}

struct PushNotificationRequestTest : Testing::AppFixture {
    PushNotificationRequestTest() { Sdk::PushMessaging::Reset(); }
    ~PushNotificationRequestTest() override { Sdk::PushMessaging::Reset(); }
};

TEST_F(PushNotificationRequestTest, TheRequestSwitchesRegistrationOnAFrameLaterAndKeepsTheLatestToken) {
    Engine::GameObject& object = Engine::GameObject::Create("Push");
    auto* request = object.AddComponent<PushNotificationRequest>();
    EXPECT_TRUE(DontDestroyOnLoadRegistry::Contains(object));
    Sdk::PushMessaging::SetDeviceToken("first");
    EXPECT_FALSE(PlayerPrefs::HasKey(PushNotificationRequest::TokenKey)) << "not registered yet";

    request->ShowNotificationRequest();
    EXPECT_FALSE(Sdk::PushMessaging::AutoInitEnabled());
    Frames(2);
    EXPECT_TRUE(Sdk::PushMessaging::AutoInitEnabled());
    // The token that came before the registration is not lost: it is stored once registration is
    // on, and a later one replaces it.
    EXPECT_EQ(PlayerPrefs::GetString(PushNotificationRequest::TokenKey), "first");
    Sdk::PushMessaging::SetDeviceToken("second");
    EXPECT_EQ(PlayerPrefs::GetString(PushNotificationRequest::TokenKey), "second");
}

} // namespace
} // namespace VT
