/*
 * Checks the native bridge by reading back the calls that NativeLibrary records and by playing the
 * native side's answers with SendMessage. The tests cover the argument list of a notification, the
 * refusal of short delays, the simpler calls with the push token, and the life of a message box.
 * The recorded calls are static state, so the fixture resets them before each test, and indexes
 * into Calls() count from that reset.
 */
#include "platform/native/KLib.h"
#include "core/lifetime/ResetUtility.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "sdk/native/NativeLibrary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

using Sdk::JavaArgument;
using Sdk::NativeLibrary;

// The clock is declared before the runtime because members are built in order and the runtime is
// constructed from it. The destructor body runs before the members are destroyed, so the quit
// notice goes out while the runtime still exists.
struct KLibTest : ::testing::Test {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Engine::LogCapture log;

    KLibTest() {
        Engine::Application::Reset();
        ResetUtility::Reset();
        NativeLibrary::Reset();
    }
    ~KLibTest() override { Engine::Application::NotifyQuit(); }
    void Frames(int count) { runtime.RunFrames(count, 0.02); }
};

TEST_F(KLibTest, ANotificationPassesItsThirteenArgumentsInOrder) {
    const std::string tune = "chime";
    // 1.9 s is chosen to show the dropped fraction: the native side receives 1000 ms, not 1900.
    EXPECT_EQ(NotificationSystem::SendNotification(7, TimeSpan::FromSeconds(1.9), "Voidtide", "Chest ready", 42, true,
                                                   &tune, false, true, "", "default"),
              7);
    ASSERT_EQ(NativeLibrary::Calls().size(), 1U);
    const Sdk::JavaCall& call = NativeLibrary::Calls()[0];
    EXPECT_EQ(call.ClassName, "com.orvanta.KLib.NotificationManager");
    EXPECT_EQ(call.Method, "SetNotification");
    // Compared by position and type: the id and flags are 32-bit, the delay is 64-bit, and the
    // message text stands twice.
    const std::vector<JavaArgument> expected = {std::int32_t{7},
                                                std::int64_t{1000},
                                                std::string("Voidtide"),
                                                std::string("Chest ready"),
                                                std::string("Chest ready"),
                                                std::int32_t{1},
                                                std::string("chime"),
                                                std::int32_t{0},
                                                std::int32_t{1},
                                                std::string(),
                                                std::string("notify_icon_small"),
                                                std::string("com.orvanta.voidtide"),
                                                std::string("default")};
    EXPECT_EQ(call.Arguments, expected) << "the badge 42 never passes; flags as 1 or 0";

    // The second call turns every flag round and passes no sound name; index 6 is the sound's
    // place in the list.
    NotificationSystem::SendNotification(8, TimeSpan::FromSeconds(1), "t", "m", 0, false, nullptr, true, false, "",
                                         "default");
    EXPECT_EQ(NativeLibrary::Calls()[1].Arguments[6], JavaArgument()) << "no sound name: a null string";
}

TEST_F(KLibTest, ADelayUnderOneSecondIsRefused) {
    // 0.9 s is cut to 0 whole seconds, 0.0 is the boundary itself, and -5.0 gives -5000 ms; the
    // three share one refusal.
    for (double seconds : {0.9, 0.0, -5.0}) {
        // Cleared on each pass, or the error logged by an earlier delay would satisfy the check
        // for a later one.
        log.Clear();
        EXPECT_EQ(NotificationSystem::SendNotification(3, TimeSpan::FromSeconds(seconds), "t", "Come back", 0, true,
                                                       nullptr, false, true, "", "default"),
                  0);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Notification delay <= 0 !!! \nCome back")) << seconds;
    }
    // Checked after the loop, so it proves that none of the three delays reached the native call.
    EXPECT_TRUE(NativeLibrary::Calls().empty());
}

TEST_F(KLibTest, OtherCallsAndAnswers) {
    // With no answer set the query gives false. It is still recorded, which is why the method name
    // appears twice in the expected list.
    EXPECT_FALSE(NotificationSystem::IsNotificationsEnabled());
    NativeLibrary::SetBoolAnswer("IsNotificationsEnabled", true);
    EXPECT_TRUE(NotificationSystem::IsNotificationsEnabled());
    NotificationSystem::ClearNotifications();
    ShareSystem::ShareText("join me");
    std::vector<std::string> methods;
    for (const Sdk::JavaCall& call : NativeLibrary::Calls()) {
        methods.push_back(call.Method);
    }
    EXPECT_EQ(methods, (std::vector<std::string>{"IsNotificationsEnabled", "IsNotificationsEnabled",
                                                 "ClearShowingNotifications", "ShareText"}));
    EXPECT_EQ(NativeLibrary::Calls()[3].ClassName, "com.orvanta.KLib.ShareSystem");
    // Half green is 127.5, which rounds up to 0x80, and the alpha of 0.2 leaves no trace in the
    // result.
    EXPECT_EQ(NotificationSystem::ColorToInt(Engine::Color(1, 0.5F, 0, 0.2F)), 0xFF8000);

    // The object's name is the address the token message uses below, so the two strings must
    // match.
    Engine::GameObject::Create("KLib").AddComponent<KLibCallbacks>();
    Frames(1);
    EXPECT_TRUE(NativeLibrary::SendMessage("KLib", "SetToken", "token-1"));
    EXPECT_EQ(NotificationSystem::Token(), "token-1");
}

TEST_F(KLibTest, AMessageBoxCompletesOnItsAnswerAndGoes) {
    NativeMessageWindow* box = NativeMessageWindow::CreatePopUp("Weak device", "It may lag", "OK");
    // No frame has run yet: the native call is made inside CreatePopUp itself.
    ASSERT_EQ(NativeLibrary::Calls().size(), 1U);
    EXPECT_EQ(NativeLibrary::Calls()[0].Arguments,
              (std::vector<JavaArgument>{std::string("Weak device"), std::string("It may lag"), std::string("OK")}));
    int completed = 0;
    // Subscribing after creation is in time, because the answer comes only with the SendMessage
    // below.
    box->OnComplete += [&] { ++completed; };
    Frames(3);
    EXPECT_EQ(completed, 0) << "no answer yet";
    EXPECT_TRUE(NativeLibrary::SendMessage("NativeMessageWindow", "OnNativeMessageCallback", ""));
    // The object is looked up only after a frame has passed since its destruction was requested.
    // From the answer on, box must not be used.
    Frames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Engine::GameObject::Find("NativeMessageWindow"), nullptr);

    // The first box is gone, so the shared object name again finds just one. Only the
    // constructor's empty handler is attached here, and the text "x" has no effect.
    NativeMessageWindow::CreatePopUp("a", "b", "c");
    EXPECT_TRUE(NativeLibrary::SendMessage("NativeMessageWindow", "OnNativeMessageCallback", "x"));
    Frames(1);
    EXPECT_EQ(Engine::GameObject::Find("NativeMessageWindow"), nullptr) << "no subscriber: still removed";
}

} // namespace
} // namespace VT
