// The developer options' on-device panel as a developer client's application object carries it: opened from
// its corner, it shows every option under its category, and its taps change the options while the game's
// interface beneath takes none.

#include "backend/client/DefaultEndpoint.h"
#include "devtools/match/DeveloperMatch.h"
#include "devtools/options/DebugPanel.h"
#include "devtools/options/DebugPanelOptions.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/Screen.h"
#include "engine/resources/Paths.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/Input.h"
#include "testing/ManualRuntime.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace VT::DevTools {
namespace {

using Engine::GUI;
using Engine::PlayerPrefs;

// Builds the application object through the same call a developer client uses, so the panel under
// test comes with its neighbours. The two pointers are borrowed from objects made in SetUp and are
// not deleted here; panel stays null if the application object carries no such part, which the
// first test checks.
struct DeveloperOptionsPanelTest : ::testing::Test, Testing::ManualRuntime {
    Engine::Testing::TempDir dir;
    DebugPanel* panel = nullptr;
    Engine::EventSystem* input = nullptr;

    // The data path and the resolution are set before any object is made, so a part that reads
    // them as it starts sees the test's own folder and a 1280 by 720 screen. The two frames at the
    // end let the panel draw once: without a finished pass, Shown and Tap would have nothing to
    // read.
    void SetUp() override {
        Engine::Paths::SetPersistentDataPath(dir.Path().string());
        Engine::Screen::SetResolution(1280, 720);
        input = Engine::GameObject::Create("EventSystem").AddComponent<Engine::EventSystem>();
        DefaultEndpoint::SetEndpoint("backend-a");
        Engine::GameObject& application = Engine::GameObject::Create(DebugPanelOptions::ApplicationObject);
        DeveloperMatch::AddApplicationParts(application);
        panel = application.GetComponent<DebugPanel>();
        runtime.RunFrames(2, 0.05);
    }
    // The log switch, the endpoint and the data path are static state that outlives the fixture,
    // so each is put back here. A test that stopped halfway, with the log switched off for
    // example, would otherwise change the tests that run after it.
    void TearDown() override {
        Engine::Log::SetEnabled(true);
        DefaultEndpoint::SetEndpoint(DefaultEndpoint::DefaultHost);
        Engine::Paths::SetPersistentDataPath({});
    }

    // Texts come back in the order the controls were drawn, so comparing the result with a list
    // checks the order of the rows as well as their wording.
    static std::vector<std::string> Shown() {
        std::vector<std::string> texts;
        for (const GUI::Control& control : GUI::LastPass()) {
            texts.push_back(control.text);
        }
        return texts;
    }
    // A tap at the middle of the control drawn with that text, seen by the panel's next pass.
    bool Tap(std::string_view text) {
        // Only buttons match, and the first with exactly this text wins. As a switch carries its
        // state in its text, tapping "UseReconnect: On" also proves that the switch was on; with
        // any other state the call returns false and nothing is touched.
        const auto& pass = GUI::LastPass();
        const auto control = std::find_if(pass.begin(), pass.end(), [text](const GUI::Control& c) {
            return c.kind == GUI::Kind::Button && c.text == text;
        });
        if (control == pass.end()) {
            return false;
        }
        const float x = control->position.x + control->position.width / 2;
        const float y = control->position.y + control->position.height / 2;
        // Controls measure y from the top of the screen and touches from the bottom, so y is
        // turned over: a control whose middle is at 700 on a screen 720 high is touched at 20.
        Engine::Input::BeginTouch(1, {x, static_cast<float>(Engine::Screen::height()) - y});
        Engine::Input::EndTouch(1);
        // The frames must run before the next look at the panel, since the last pass still holds
        // the controls as they were before the tap.
        runtime.RunFrames(3, 0.05);
        return true;
    }
};

TEST_F(DeveloperOptionsPanelTest, ItOpensFromItsCornerWithEveryOptionUnderItsCategoryAndHoldsTheInterfacesTouches) {
    ASSERT_NE(panel, nullptr) << "made with the application object";
    EXPECT_EQ(Shown(), std::vector<std::string>{std::string(DebugPanel::OpenText)});
    const GUI::Control& corner = GUI::LastPass().front();
    EXPECT_EQ(corner.position.x, 0.0F);
    EXPECT_EQ(corner.position.y + corner.position.height, 720.0F) << "the bottom-left corner";

    ASSERT_TRUE(Tap(DebugPanel::OpenText));
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_FALSE(input->enabled()) << "a tap on the panel presses nothing beneath";
    // A switch takes one button with its state in the text, while a number takes three controls:
    // its text, "-" and "+". The values are those of a fresh data folder, so changing an option's
    // default means changing this list.
    const std::vector<std::string> listed = {
        "Developer options", "Close",
        // Those of no category first, then each category where its first option stands.
        "WrongEndpointEnabled: Off", "IgnoreBuildOutdated: Off", "Debug", "ShowLogs: On", "ShowAnnoyingLogs: Off",
        "Matchmaking", "UseClanForge: Off", "UseReconnect: On", "Region", "PreferredRegion: 0", "-", "+",
        "Show Request Queue Content", "DebugRequestQueue: Off", "Sounds", "SoundsLoggerEnabled: Off", "Analytics",
        "KStatsEventQuickSend: Off", "Tech windows", "ResetWeakDevicesCheck", "TryCreateWeakDevicesWindow",
        "CreateWeakDevicesWindow", "LaunchPpToS", "Application", "Restart", "CrashServer", "Meta",
        "ResetCardRequestTimer", "Profile Progress", "ResetProfileProgress"};
    EXPECT_EQ(Shown(), listed);
    // Rows run downwards, so the control drawn last gives the lowest edge of the panel.
    const float bottom = GUI::LastPass().back().position.y + GUI::LastPass().back().position.height;
    EXPECT_LE(bottom, 720.0F) << "every row fits the screen";

    ASSERT_TRUE(Tap(DebugPanel::CloseText));
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_TRUE(input->enabled());
    EXPECT_EQ(Shown(), std::vector<std::string>{std::string(DebugPanel::OpenText)});

    // An interface the game had switched off stays off after the panel closes.
    input->setEnabled(false);
    ASSERT_TRUE(Tap(DebugPanel::OpenText));
    ASSERT_TRUE(Tap(DebugPanel::CloseText));
    EXPECT_FALSE(input->enabled());
}

TEST_F(DeveloperOptionsPanelTest, ItsButtonsFlipSwitchesStepNumbersAndRunActions) {
    ASSERT_TRUE(Tap(DebugPanel::OpenText));
    ASSERT_TRUE(Tap("UseReconnect: On"));
    // The fallback is the opposite of the expected value, here and two lines below, so a key that
    // was never written fails the check instead of passing by its default.
    EXPECT_EQ(PlayerPrefs::GetInt(DebugPanelOptions::MATCHMAKING_RECONNECT_KEY, 1), 0);
    EXPECT_TRUE(Tap("UseReconnect: Off")) << "the row reads the stored value again";
    EXPECT_EQ(PlayerPrefs::GetInt(DebugPanelOptions::MATCHMAKING_RECONNECT_KEY, 0), 1);

    ASSERT_TRUE(Tap("+"));
    ASSERT_TRUE(Tap("+"));
    // Starting from 0, two steps up and one down leave 1, which shows that both buttons act and
    // that each moves the number by one.
    ASSERT_TRUE(Tap("-"));
    EXPECT_EQ(DebugPanelOptions::Current().PreferredRegion(), 1);
    const std::vector<std::string> stepped = Shown();
    EXPECT_NE(std::find(stepped.begin(), stepped.end(), "PreferredRegion: 1"), stepped.end());

    // The wrong endpoint reaches the helper beside the panel on the application object.
    ASSERT_TRUE(Tap("WrongEndpointEnabled: Off"));
    EXPECT_EQ(DefaultEndpoint::Endpoint(), DebugPanelCheatsHelper::WrongHost());
    ASSERT_TRUE(Tap("WrongEndpointEnabled: On"));
    // Switching off brings back the endpoint chosen in SetUp, not the default host.
    EXPECT_EQ(DefaultEndpoint::Endpoint(), "backend-a");

    // Set to 1 first so that the action has something to clear. The later read falls back to 1, so
    // the action has to store a 0; a key that was merely deleted would fail.
    PlayerPrefs::SetInt(DebugPanelOptions::WEAK_DEVICE_CONFIRMED, 1);
    ASSERT_TRUE(Tap("ResetWeakDevicesCheck"));
    EXPECT_EQ(PlayerPrefs::GetInt(DebugPanelOptions::WEAK_DEVICE_CONFIRMED, 1), 0);

    // The engine's whole log goes quiet until switched on again.
    {
        Engine::LogCapture log;
        ASSERT_TRUE(Tap("ShowLogs: On"));
        EXPECT_FALSE(Engine::Log::Enabled());
        Engine::Log::Error("unheard");
        EXPECT_TRUE(Tap("ShowLogs: Off")) << "the switch reads the log's state";
        EXPECT_TRUE(Engine::Log::Enabled());
        Engine::Log::Error("heard");
        // "heard" is also part of "unheard", so this check is needed for the next one to prove
        // that the second message was the one logged.
        EXPECT_FALSE(log.Contains("unheard"));
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "heard"));
    }
    EXPECT_TRUE(panel->IsOpen()) << "open until closed";
}

} // namespace
} // namespace VT::DevTools
