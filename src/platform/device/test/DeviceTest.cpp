/*
 * Tests the resolution scaling, the log file, the quieting of audio and tween logs, and the name
 * resolver against a real engine runtime. The fixture gives each test a temporary data directory,
 * a manual clock and a 1920x1080 screen, and resets the global state before and after. Tests
 * advance the engine by running frames, because coroutines, stage changes and resolver results are
 * handled there. Real time matters only for the resolver, whose workers are true threads.
 */
#include "app/ApplicationStage.h"
#include "app/ApplicationStageController.h"
#include "app/StageTransitions.h"
#include "app/StartupGates.h"
#include "core/lifetime/ResetUtility.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/render/Screen.h"
#include "engine/resources/Paths.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"
#include "engine/tween/Tweens.h"
#include "platform/device/DnsResolver.h"
#include "platform/device/Logging.h"
#include "platform/device/ScreenScaleController.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace VT {
namespace {

struct DeviceTest : ::testing::Test {
    Engine::Testing::TempDir data;
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    // Declared after the clock it is built from; members are constructed in order of declaration.
    Engine::Runtime runtime{clock};

    DeviceTest() {
        Engine::Application::Reset();
        Engine::Paths::SetPersistentDataPath(data.Path().string());
        Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
        ResetUtility::Reset();
        // Comes after the reset, so each test starts from the size that the expected numbers are
        // worked out from.
        Engine::Screen::SetResolution(1920, 1080);
    }
    // This body runs before the members are destroyed, so the runtime and the temporary directory
    // still exist during the reset.
    ~DeviceTest() override {
        Engine::Application::NotifyQuit();
        ResetUtility::Reset();
        Engine::Resources::UnloadAll();
        Engine::Resources::SetRoot({});
        Engine::Paths::SetPersistentDataPath({});
        Engine::Screen::SetResolution(1920, 1080);
    }
    void Frames(int count) { runtime.RunFrames(count, 0.02); }
    // Runs frames until the condition holds, for work finished by other threads. The limit is 20
    // seconds of real time, since the manual clock says nothing about their progress; false means
    // it ran out.
    bool Until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            Frames(1);
            // Gives the worker threads a chance to run between frames.
            std::this_thread::yield();
        }
        return true;
    }
};

// The stage machine's holder with a controller whose stage the test sets, and the storage check.
struct ScalingTest : DeviceTest {
    ApplicationStageController* stages = nullptr;
    PermissionAsker* asker = nullptr;

    // Builds the scene in dependency order: memory size first, as it decides whether the device
    // counts as weak, then the stage holder and the permission asker, and the scaler last. Stored
    // preferences must be set before the call, because with checked true the scaler may read them
    // during the frames below.
    ScreenScaleController& Scaler(bool weak, bool checked) {
        Engine::SystemInfo::setSystemMemorySize(weak ? 1024 : 4096);
        ApplicationStageControllerSingleton::Initialize();
        stages = ApplicationStageControllerSingleton::Instance()->ApplicationStageController();
        asker = Engine::GameObject::Create("PermissionAsker").AddComponent<PermissionAsker>();
        asker->IsChecked = checked;
        auto* scaler = Engine::GameObject::Create("ScreenScale").AddComponent<ScreenScaleController>();
        // Lets Start run and the coroutine get past its wait when the check is already done.
        Frames(2);
        return *scaler;
    }
    void Stage(ApplicationStage stage) {
        stages->StageObservation().Value(stage);
        Frames(1);
    }
    static ScreenSize Screen() { return {Engine::Screen::width(), Engine::Screen::height()}; }
};

TEST_F(ScalingTest, BattlesUseTheStoredScaleAndTheMenuTheFullBase) {
    Engine::PlayerPrefs::SetFloat("ScalingCoeff", 75);
    ScreenScaleController& scaler = Scaler(false, true);
    Stage(ApplicationStage::RemoteBattle);
    // 75 % of 1920x1080.
    EXPECT_EQ(Screen(), (ScreenSize{1440, 810}));
    Stage(ApplicationStage::MainMenu);
    EXPECT_EQ(Screen(), (ScreenSize{1920, 1080}));

    // ChangeScale only stores the value, so the menu's full size must still be on the screen.
    scaler.ChangeScale(50);
    EXPECT_EQ(Screen(), (ScreenSize{1920, 1080})) << "waits for the next battle";
    Stage(ApplicationStage::LocalBattle);
    EXPECT_EQ(Screen(), (ScreenSize{960, 540}));

    struct Case {
        float coefficient;
        ScreenSize size;
    };
    // Values outside 50 to 100 are clamped: 30 acts as 50 and gives half the base, 120 acts as 100
    // and gives all of it.
    for (Case c : {Case{30, {960, 540}}, Case{120, {1920, 1080}}}) {
        scaler.Scaling(c.coefficient);
        EXPECT_EQ(scaler.CurrentSize(), c.size) << c.coefficient;
    }
}

TEST_F(ScalingTest, AWeakDeviceLowersTheBaseAndAnEarlyBattleUsesThreeQuarters) {
    Engine::PlayerPrefs::SetFloat("ScalingCoeff", 100);
    // The storage check is left open, so the stored 100 is not read yet and the default 75
    // applies.
    ScreenScaleController& scaler = Scaler(true, false);
    int scaled = 0;
    scaler.OnScaling += [&] { ++scaled; };
    Stage(ApplicationStage::RemoteBattle);
    // The weak base is 65 % of 1920, which is 1248, with the height following at 702.
    EXPECT_EQ(scaler.InitialSize(), (ScreenSize{1248, 702}));
    // 1248 x 0.75 is 936; 702 x 0.75 is 526.5, cut to 526.
    EXPECT_EQ(Screen(), (ScreenSize{936, 526})) << "75 % until the storage check is done";
    EXPECT_EQ(scaled, 1);
    asker->IsChecked = true;
    // The coroutine sees the finished check and reads the stored 100; the screen changes only with
    // the stages that follow.
    Frames(2);
    Stage(ApplicationStage::MainMenu);
    Stage(ApplicationStage::RemoteBattle);
    EXPECT_EQ(Screen(), (ScreenSize{1248, 702}));
    // One call for the first battle, one for the menu and one for the second battle.
    EXPECT_EQ(scaled, 3);
    // Destroying the registered scaler applies 100 % once more, hence the fourth call.
    Engine::Object::DestroyImmediate(&scaler.gameObject());
    EXPECT_EQ(scaled, 4) << "scaled back as it goes";
    EXPECT_EQ(ScreenScaleController::Instance(), nullptr);
}

TEST_F(DeviceTest, TheLogFileHoldsOneEntryPerMessage) {
    Logging* logging = Logging::GetOrCreate();
    EXPECT_EQ(Logging::GetOrCreate(), logging);
    // No file is open, so this message is dropped and must not turn up in the first file either.
    logging->DirectLog("before any file");
    const auto first = data / "first.log";
    const auto second = data / "second.log";
    logging->Putin(first.string());
    Engine::Log::Warning("low memory");
    logging->DirectLog("direct");
    // Switching writes out and closes the first file, which is why it can be read in full below
    // without a Flush of its own.
    logging->Putin(second.string());
    Engine::Log::Error("after the switch");
    // The single short entry is below the buffer's size and would otherwise still be in memory
    // when the file is read.
    logging->Flush();

    const std::string firstText = Engine::Testing::ReadFile(first).value_or("");
    // The time stamp varies, so the search starts at the bracket that closes it.
    EXPECT_NE(firstText.find("] Warning - low memory\n"), std::string::npos) << firstText;
    EXPECT_NE(firstText.find("] Log - direct\n"), std::string::npos);
    EXPECT_EQ(firstText.find("before any file"), std::string::npos);
    EXPECT_EQ(firstText.find("after the switch"), std::string::npos);
    // On an empty string index 0 yields the terminating null, so a missing file fails the check
    // instead of reading out of range.
    EXPECT_EQ(firstText[0], '[');
    const std::string secondText = Engine::Testing::ReadFile(second).value_or("");
    EXPECT_NE(secondText.find("] Error - after the switch\n"), std::string::npos);
    EXPECT_EQ(Logging::Path(), second.string());

    EXPECT_EQ(Logging::FormatEntry("01.02.2026 3:04:05", "Error", "boom", "at Main()\nat Run()"),
              "[01.02.2026 3:04:05] Error - boom\nat Main()\nat Run()\n");
    Engine::Object::DestroyImmediate(&logging->gameObject());
    EXPECT_EQ(Logging::Path(), "");
}

// While a scene carries the settings, the audio runtime logs errors only and the tweens no warnings; the audio
// level comes back when it goes.
TEST_F(DeviceTest, LogSettingsQuietTheAudioAndTweensForItsSceneAndRestoreTheAudioLevel) {
    // A level other than the field's default of Warning, so a remembered Log proves that it was
    // really read.
    Engine::AudioSystem::SetLoggingLevel(Engine::AudioLoggingLevel::Log);
    Engine::LogCapture log;
    const auto warnAboutATween = [] {
        // An endless loop on a tween of zero length draws a warning, which the count below
        // confirms before it is used as a probe.
        Engine::Tweens::To([] { return 0.0F; }, [](float) {}, 1.0F, 0.0F)->SetLoops(-1);
    };
    warnAboutATween();
    const std::size_t warnings = log.Count(Engine::LogLevel::Warning);
    EXPECT_GT(warnings, 0U);
    Engine::GameObject& scene = Engine::GameObject::Create("LogSettings");
    auto* settings = scene.AddComponent<LogSettings>();
    Frames(1);
    EXPECT_EQ(settings->RememberedLevel(), Engine::AudioLoggingLevel::Log);
    EXPECT_EQ(Engine::AudioSystem::LoggingLevel(), Engine::AudioLoggingLevel::Error);
    EXPECT_EQ(Engine::Tweens::GetLogBehaviour(), Engine::LogBehaviour::ErrorsOnly);
    EXPECT_FALSE(Engine::Tweens::RecycleAllByDefault());
    EXPECT_TRUE(Engine::Tweens::UseSafeMode());
    warnAboutATween();
    // The same tween adds no warning now, so the count stays where it was.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), warnings);
    Engine::Object::DestroyImmediate(&scene);
    EXPECT_EQ(Engine::AudioSystem::LoggingLevel(), Engine::AudioLoggingLevel::Log);
    // LogSettings restores only the audio level, so the test puts the tween library's log
    // behaviour back itself.
    Engine::Tweens::Init(false, true, Engine::LogBehaviour::Default);
}

// One worker takes four names in turn. The second blocks past the 50 ms time-out, so its slot must
// carry the time-out text while the names behind it still resolve in order.
TEST_F(DeviceTest, NamesResolveInQueueOrderAndASlowOneTimesOut) {
    auto release = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = release->get_future().share();
    // Shared ownership, because the lookup runs on a thread of its own and may outlast the wait
    // for it.
    auto slowRunning = std::make_shared<std::atomic<bool>>(false);
    DnsResolver* resolver = DnsResolver::Instance();
    resolver->SetLookup(
        [released, slowRunning](const std::string& name) -> DnsResolver::Answer {
            if (name == "slow.test") {
                *slowRunning = true;
                released.wait();
                // Long enough past the release that a lookup nobody waits for is still here when the
                // resolver goes.
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                *slowRunning = false;
                return {true, "10.0.0.9"};
            }
            if (name == "empty.test") {
                return {true, ""};
            }
            return {true, "10.0.0." + std::to_string(name.size())};
        },
        std::chrono::milliseconds(50));
    std::vector<std::pair<std::string, std::string>> results;
    resolver->OnDnsResolved() += [&](std::string host, std::string address) { results.emplace_back(host, address); };
    for (const char* name : {"a.test", "slow.test", "abc.test", "empty.test"}) {
        // All names are queued before the worker starts, so the order does not depend on timing.
        resolver->AddTask(name);
    }
    // A single call means a single worker; with more, the results could arrive in another order.
    resolver->StartThread();
    ASSERT_TRUE(Until([&] { return results.size() == 4; }));
    // Released only after all four results are in, so the slow name's entry can have come from
    // nothing but the time-out.
    release->set_value();
    EXPECT_EQ(results, (std::vector<std::pair<std::string, std::string>>{{"a.test", "10.0.0.6"},
                                                                         {"slow.test", "The operation has timed out."},
                                                                         {"abc.test", "10.0.0.8"},
                                                                         {"empty.test", ""}}));
    // The slow lookup still sleeps for 200 ms after its release. If destruction did not join it,
    // the flag would still be true in the next check.
    Engine::Object::DestroyImmediate(&resolver->gameObject());
    EXPECT_FALSE(*slowRunning) << "the timed-out lookup is joined with the resolver";
    EXPECT_EQ(DnsResolver::Instance() == resolver, false);
}

TEST_F(DeviceTest, ThePlatformLookupAnswersLoopback) {
    // A numeric address should come back as the same text, so the expected answer is fixed without
    // choosing a real host name.
    const DnsResolver::Answer answer = DnsResolver::PlatformLookup("127.0.0.1");
    EXPECT_TRUE(answer.Ok);
    EXPECT_EQ(answer.Text, "127.0.0.1");
}

} // namespace
} // namespace VT
