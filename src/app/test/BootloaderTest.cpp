/*
 * Checks that the bootloader asks for the Ready stage only after the consent gate and then the
 * storage check are through. The test adds the two components one after the other and runs frames
 * between them, while a hook on the stage transition records what was already true when it began.
 */
#include "app/Bootloader.h"
#include "app/ClientAudio.h"
#include "app/SessionStores.h"
#include "app/StartupGates.h"
#include "app/test/StageFixture.h"

#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/resources/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <locale>
#include <string>

namespace VT {
namespace {

using S = ApplicationStage;

struct BootloaderTest : Testing::StageFixture {
    Engine::GameObject& scene = Engine::GameObject::Create("FirstScene");
    Bootloader* bootloader = scene.AddComponent<Bootloader>();
    // What the start-up transition saw when it began.
    bool sawChecked = false;
    // Both flags start at the value the test rejects, so they pass only if the transition's step
    // really ran.
    bool sawFirstRun = true;

    BootloaderTest() {
        // What the storage check looks for.
        RegisterClientAudioGroups();
        ApplicationStageControllerSingleton::Initialize();
        Transition(S::Initialization, S::Ready).onStep = [this](int) {
            sawChecked = PermissionAsker::Instance() && PermissionAsker::Instance()->IsChecked;
            sawFirstRun = AppSession::GetInstance().IsFirstRun();
        };
    }
};

TEST_F(BootloaderTest, ReadyIsAskedOnceTheGateIsReleasedAndStorageCheckedWithTheFirstRunOver) {
    // Each wait is shown by frames that pass without a stage change.
    Frames(3);
    EXPECT_EQ(controller->Stage(), S::Initialization) << "waiting for the consent gate";
    auto* gate = scene.AddComponent<PPToSPopUpInvoker>();
    Frames(3);
    EXPECT_FALSE(gate->Wait);
    EXPECT_EQ(controller->Stage(), S::Initialization) << "waiting for the storage check";
    EXPECT_TRUE(AppSession::GetInstance().IsFirstRun());

    scene.AddComponent<PermissionAsker>();
    Frames(4);
    // The exact trace rules out a second request for Ready.
    EXPECT_EQ(trace, (std::vector<std::string>{"InitializationToReady.0", "stage Ready"}));
    EXPECT_TRUE(sawChecked);
    EXPECT_FALSE(sawFirstRun);
    EXPECT_NE(SavedPreferences().find("i\tis_first_run\t0\n"), std::string::npos);
    EXPECT_EQ(scene.GetComponent<Bootloader>(), nullptr) << "the bootloader removes itself";
    EXPECT_TRUE(DontDestroyOnLoadRegistry::Contains(scene));
    EXPECT_EQ(std::locale().name(), "C");
}

} // namespace
} // namespace VT
