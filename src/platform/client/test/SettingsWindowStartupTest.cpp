#include "analytics/observers/UserPreferenceObserver.h"
#include "app/AnalyticsHub.h"
#include "app/settings/GlobalSettings.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "match/scene/MatchScene.h"
#include "menu/profile/CustomToggle.h"
#include "menu/profile/PrivacySettings.h"
#include "menu/profile/SettingsWindow.h"
#include "testing/client/ClientStartupFixture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace VT {
namespace {

using MainMenuClasses::View::SettingsWindowClasses::CustomToggle;
using MainMenuClasses::View::SettingsWindowClasses::SettingPanelType;
using MainMenuClasses::View::SettingsWindowClasses::SettingsWindow;

// The "user_preference" events as "type: source -> target".
struct PreferenceEvents final : IAnalyticsHub {
    std::vector<std::string> Lines;
    void LogEvent(int service, std::string_view eventName, const AnalyticsProperties& properties) override {
        if (service == KSTATS && eventName == "user_preference") {
            Lines.push_back(properties.Text("preference_type") + ": " + properties.Text("source") + " -> " +
                            properties.Text("target"));
        }
    }
    bool Heard(const std::string& line) const { return std::ranges::find(Lines, line) != Lines.end(); }
};

// The client as its executable starts it, for a returning player whose privacy flags are all off; the player
// opens the settings from the hub's settings button.
struct SettingsWindowStartupTest : Testing::ClientStartupFixture {
    SettingsWindowStartupTest() : ClientStartupFixture("player-1") {}

    PreferenceEvents events;

    void Start() {
        profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3,
                                  "AllowsAddThroughProfile": false, "AllowsFindProfileInSearch": false,
                                  "AllowsFriendsSeeActivity": false})",
                              3);
        Install(MatchScene::AddApplicationComponents);
        Consent();
        CreateClientFirstScene();
        ASSERT_TRUE(Until(InTheMainMenu)) << "the start-up did not reach the main menu";
        AnalyticsHub::Install(events);
        ASSERT_TRUE(Testing::Tap("SettingsButton"));
        Play(0.5);
    }
    void TearDown() override {
        AnalyticsHub::Uninstall(events);
        ClientStartupFixture::TearDown();
    }
    static SettingsWindow& Window() { return *SettingsWindow::Instance(); }
    static void TapTab(const std::string& panel) {
        Engine::GameObject::Find("SettingsWindow/Window/Tabs/" + panel)->GetComponent<Engine::Button>()->Press();
    }
    static float Alpha(const std::string& panel) {
        return Engine::GameObject::Find("SettingsWindow/Window/Panels/" + panel)
            ->GetComponent<Engine::CanvasGroup>()
            ->alpha();
    }
    static CustomToggle& Toggle(const std::string& path) {
        return *Engine::GameObject::Find("SettingsWindow/Window/Panels/" + path + "/Toggle")
                    ->GetComponent<CustomToggle>();
    }
    static GlobalAudioSettings& Audio() { return GlobalSettings::Instance()->AudioSettings(); }
    bool SavedFlag(const std::string& name, bool value) const {
        const nlohmann::json saved = nlohmann::json::parse(profiles->Document(), nullptr, false);
        return saved.is_object() && saved.value(name, !value) == value;
    }
};

TEST_F(SettingsWindowStartupTest, TabsShowOnePanelAndAHiddenPanelStoresItsEdits) {
    Start();
    ASSERT_TRUE(Window().IsOpen());
    EXPECT_EQ(Window().SelectedType(), SettingPanelType::Main);
    EXPECT_FLOAT_EQ(Alpha("MainSettings"), 1.0F);

    TapTab("SoundSettings");
    EXPECT_EQ(Window().SelectedType(), SettingPanelType::Sound);
    EXPECT_FLOAT_EQ(Alpha("MainSettings"), 0.0F);
    EXPECT_FLOAT_EQ(Alpha("SoundSettings"), 1.0F);
    const float stored = Audio().MusicVolume();
    auto* music = Engine::GameObject::Find("SettingsWindow/Window/Panels/SoundSettings/Music/Slider")
                      ->GetComponent<Engine::Slider>();
    music->setValue(0.25F);
    EXPECT_FLOAT_EQ(Audio().MusicVolume(), stored) << "heard at once, stored at the hide";
    TapTab("SoundSettings");
    EXPECT_FLOAT_EQ(Audio().MusicVolume(), stored) << "a second tap on the visible tab does nothing";

    TapTab("InterfaceSettings");
    EXPECT_FLOAT_EQ(Audio().MusicVolume(), 0.25F) << "leaving the tab hides the panel";
    const bool mute = GlobalSettings::Instance()->InterfaceSettings().ChatMute();
    Toggle("InterfaceSettings/ChatMute").Value(!mute);
    Window().HideWindow();
    EXPECT_EQ(GlobalSettings::Instance()->InterfaceSettings().ChatMute(), !mute) << "closing stores the visible one";
    EXPECT_TRUE(events.Heard("music: " + AnalyticsClasses::UserPreferenceObserver::NumberText(stored * 100) + " -> 25"));

    Window().Open();
    EXPECT_EQ(Window().SelectedType(), SettingPanelType::Main) << "each opening starts on the first panel";
}

TEST_F(SettingsWindowStartupTest, APrivacyChangeSendsTheThreeFlagsAndLocksTheSwitchesUntilApplied) {
    Start();
    TapTab("PrivacySettings");
    CustomToggle& requests = Toggle("PrivacySettings/FriendRequests");
    CustomToggle& search = Toggle("PrivacySettings/Search");
    Play(0.2);
    ASSERT_FALSE(requests.Value());
    requests.Value(true);
    EXPECT_FALSE(search.gameObject().GetComponent<Engine::Button>()->interactable()) << "locked while sending";
    EXPECT_EQ(events.Lines, std::vector<std::string>{"friend_request: off -> on"});
    ASSERT_TRUE(Until([this] { return SavedFlag("AllowsAddThroughProfile", true); }, 20));
    EXPECT_TRUE(SavedFlag("AllowsFindProfileInSearch", false));
    EXPECT_TRUE(SavedFlag("AllowsFriendsSeeActivity", false));
    Play(0.2);
    EXPECT_TRUE(search.gameObject().GetComponent<Engine::Button>()->interactable());

    // The defaults allow all three: one operation for the two still off.
    Engine::GameObject::Find("SettingsWindow/Window/Panels/PrivacySettings")
        ->GetComponent<MainMenuClasses::View::SettingsWindowClasses::PrivacySettings>()
        ->SetDefaultValues();
    ASSERT_TRUE(Until([this] { return SavedFlag("AllowsFriendsSeeActivity", true); }, 20));
    EXPECT_TRUE(SavedFlag("AllowsFindProfileInSearch", true));
    EXPECT_EQ(events.Lines, (std::vector<std::string>{"friend_request: off -> on", "show_profile: off -> on",
                                                       "activity_feed: off -> on"}));
}

} // namespace
} // namespace VT
