// What the developer client's layers add to its first scene: the options' weak-device windows, reached by name
// on the bootloader object, and the on-screen loggers the options switch before any battle.

#include "devtools/loggers/Loggers.h"
#include "devtools/menu/DeveloperMenu.h"
#include "devtools/options/DebugPanelOptions.h"
#include "devtools/options/WeakDevicesWindowCheats.h"

#include "app/Bootloader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/QualitySettings.h"
#include "engine/log/Log.h"
#include "engine/resources/Paths.h"
#include "engine/resources/PlayerPrefs.h"
#include "platform/device/WeakDevicesAndroid.h"
#include "platform/native/KLib.h"
#include "testing/ManualRuntime.h"
#include "testing/MetaFixture.h"

#include <gtest/gtest.h>

namespace VT::DevTools {
namespace {

using Engine::PlayerPrefs;

// `options` refers to the shared current instance and not to a copy, so the tests work the same
// object the developer client uses.
struct DeveloperFirstSceneTest : MetaTest::MetaFixture, Testing::ManualRuntime {
    DebugPanelOptions& options = DebugPanelOptions::Current();

    // The asset sets the memory limit to 2048, the value that the cases in the first test lie
    // around.
    DeveloperFirstSceneTest() {
        Engine::Paths::SetPersistentDataPath(root.Path().string());
        Asset("DataContainers/Server/WeakDevicesServerData", "VT.DataContainers.WeakDevicesServerData",
              R"("AndroidWeakDeviceSystemMemorySize": 2048)");
    }
    // The memory size and the data path are static settings that would otherwise carry over into
    // later tests, so both are put back.
    ~DeveloperFirstSceneTest() override {
        Engine::SystemInfo::setSystemMemorySize(-1);
        Engine::Paths::SetPersistentDataPath({});
    }

    static std::size_t Boxes() { return Engine::Object::FindObjectsOfType<NativeMessageWindow>().size(); }
};

TEST_F(DeveloperFirstSceneTest, TheBootloadersReceiverTriesAsTheDeviceQualifiesAndCreatesRegardless) {
    // Memory has to be strictly below the limit: 2047 qualifies and 2048 does not. The last case
    // has 2047 again, but the stored confirmation alone stops the window.
    const struct {
        int Memory;
        int Confirmed;
        bool Tried;
    } cases[] = {{2047, 0, true}, {2048, 0, false}, {2047, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Memory << " MB, confirmed " << c.Confirmed);
        Engine::SystemInfo::setSystemMemorySize(c.Memory);
        PlayerPrefs::SetInt(DebugPanelOptions::WEAK_DEVICE_CONFIRMED, c.Confirmed);
        // The object must carry exactly this name and exist before the developer parts are added,
        // as the options find their receiver by it.
        Engine::GameObject::Create(WeakDevicesWindowCheats::ObjectName).AddComponent<Bootloader>();
        DeveloperMenu::Wrap({}).AddToFirstScene();
        Engine::GameObject::Create("SDKs").AddComponent<WeakDevicesAndroid>()->title = "WEAK_DEVICE_TITLE";
        Until(now + 0.1);
        options.TryCreateWeakDevicesWindow();
        EXPECT_EQ(Boxes(), c.Tried ? 1U : 0U);
        // A second try must not add to the count, whether or not the first one showed a window.
        options.TryCreateWeakDevicesWindow();
        EXPECT_EQ(Boxes(), c.Tried ? 1U : 0U) << "once a run";
        options.CreateWeakDevicesWindow();
        // The forced call adds one window to what the tries left: 1 becomes 2, and 0 becomes 1.
        EXPECT_EQ(Boxes(), c.Tried ? 2U : 1U) << "shown whatever the device";
        // Everything the case made is destroyed at once and not at the end of a frame, so the next
        // case counts windows from zero and its lookups by name cannot find the old objects.
        for (auto* box : Engine::Object::FindObjectsOfType<NativeMessageWindow>()) {
            Engine::Object::DestroyImmediate(&box->gameObject());
        }
        Engine::Object::DestroyImmediate(Engine::GameObject::Find("SDKs"));
        Engine::Object::DestroyImmediate(Engine::GameObject::Find(WeakDevicesWindowCheats::ObjectName));
    }
}

TEST_F(DeveloperFirstSceneTest, WithoutAWarningInTheSceneTheReceiverSaysSo) {
    // The capture has to exist before the call whose warning it is to catch.
    Engine::LogCapture log;
    // The receiver's object is here but no `WeakDevicesAndroid` is, so the request arrives and
    // finds nothing to show.
    Engine::GameObject::Create(WeakDevicesWindowCheats::ObjectName);
    DeveloperMenu::Wrap({}).AddToFirstScene();
    options.CreateWeakDevicesWindow();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "no weak-device warning"));
    EXPECT_EQ(Boxes(), 0U);
}

TEST_F(DeveloperFirstSceneTest, TheSoundsLoggerIsThereForTheOptionsSwitchFromTheFirstScene) {
    DeveloperMenu::Wrap({}).AddToFirstScene();
    // The second call stands for entering the first scene again and must not make another logger.
    DeveloperMenu::Wrap({}).AddToFirstScene();
    ASSERT_NE(SoundsLogger::Instance(), nullptr);
    EXPECT_EQ(Engine::Object::FindObjectsOfType<SoundsLogger>().size(), 1U) << "made once, kept across scenes";
    // The switch has to act on the instance that already exists, with no battle started.
    options.SoundsLoggerEnabled(true);
    EXPECT_TRUE(SoundsLogger::Instance()->IsActive);
    options.SoundsLoggerEnabled(false);
    EXPECT_FALSE(SoundsLogger::Instance()->IsActive);
}

} // namespace
} // namespace VT::DevTools
