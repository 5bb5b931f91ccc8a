/*
 * Starts the client in process, opens its settings window from the main menu and checks when an
 * edit reaches the stored settings, the backend profile and the analytics. Each test calls Start
 * once, after putting in place what the start-up must already find, such as a screen size, a
 * permission answer or a data file. From then on the controls are found by their scene path and
 * moved, while GlobalSettings, PlayerPrefs and the profile document show what was really stored.
 * The two sides may differ until a panel is hidden by a tab change, a closed window or a pause,
 * and many checks sit on either side of that moment. PreferenceEvents records the reported changes
 * from the opened menu until TearDown.
 */
#include "analytics/observers/UserPreferenceObserver.h"
#include "app/AnalyticsHub.h"
#include "app/DialogWindowSystem.h"
#include "app/settings/GlobalSettings.h"
#include "data/localization/Localization.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "match/scene/MatchScene.h"
#include "menu/profile/CustomToggle.h"
#include "menu/profile/GraphicsSettings.h"
#include "menu/profile/MainSettings.h"
#include "menu/profile/PrivacySettings.h"
#include "menu/profile/PushNotificationsSettingsWindow.h"
#include "menu/profile/SettingsWindow.h"
#include "platform/client/ClientPlatform.h"
#include "sdk/native/NativeLibrary.h"
#include "sdk/support/SupportDesk.h"
#include "testing/client/ClientStartupFixture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace VT {
namespace {

using MainMenuClasses::View::SettingsWindowClasses::CustomToggle;
using MainMenuClasses::View::SettingsWindowClasses::GraphicsSettings;
using MainMenuClasses::View::SettingsWindowClasses::PushNotificationsSettingsWindow;
using MainMenuClasses::View::SettingsWindowClasses::SettingPanelType;
using MainMenuClasses::View::SettingsWindowClasses::SettingsWindow;

// The "user_preference" events as "type: source -> target", and the same with its setup type after " by ".
struct PreferenceEvents final : IAnalyticsHub {
    // Lines and Setups grow together, so the same index is the same event in both; clear them
    // together.
    std::vector<std::string> Lines;
    std::vector<std::string> Setups;
    // An event for another service or under another name is dropped, so a change that is also
    // logged elsewhere still counts once here.
    void LogEvent(int service, std::string_view eventName, const AnalyticsProperties& properties) override {
        if (service == KSTATS && eventName == "user_preference") {
            Lines.push_back(properties.Text("preference_type") + ": " + properties.Text("source") + " -> " +
                            properties.Text("target"));
            // Builds on the line just pushed, so it has to stay after the push to Lines. A camera
            // shake switched off by hand would give "camera_shake: on -> off" and then the same
            // text with " by manual".
            Setups.push_back(Lines.back() + " by " + properties.Text("setup_type"));
        }
    }
    // Compares the whole line, so the source, the target and the setup type must all match.
    bool HeardSetup(const std::string& line) const { return std::ranges::find(Setups, line) != Setups.end(); }
    // The ": " belongs to the compared prefix, so a type is matched in full: asking for "music"
    // does not find a line that starts with "music_volume: ".
    bool HeardAny(const std::string& type) const {
        return std::ranges::any_of(Lines, [&](const std::string& line) { return line.starts_with(type + ": "); });
    }
    bool Heard(const std::string& line) const { return std::ranges::find(Lines, line) != Lines.end(); }
};

// The client as its executable starts it, for a returning player whose privacy flags are all off; the player
// opens the settings from the hub's settings button.
struct SettingsWindowStartupTest : Testing::ClientStartupFixture {
    // The game's own data, before anything reads it: the languages, the aim colours.
    SettingsWindowStartupTest() : ClientStartupFixture("player-1") {
        Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
    }

    // Empty until Start installs it in the hub, so a test may compare the whole list without
    // filtering out events of the start-up.
    PreferenceEvents events;

    // The returning player has chosen a camera view (FullScreen 0, Wide 1, UltraWide 2).
    void Start(int cameraView = 0) {
        // Written before the first scene is created, so the client starts with this view as a
        // choice stored earlier.
        Engine::PlayerPrefs::SetInt("FullScreen", cameraView);
        // The three privacy flags are present and off, which lets the privacy test see each of
        // them turn on. AllowsSendInvite is left out, and the invite test relies on that.
        profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3,
                                  "AllowsAddThroughProfile": false, "AllowsFindProfileInSearch": false,
                                  "AllowsFriendsSeeActivity": false})",
                              3);
        Install(MatchScene::AddApplicationComponents);
        Consent();
        CreateClientFirstScene();
        ASSERT_TRUE(Until(InTheMainMenu)) << "the start-up did not reach the main menu";
        // Installed after the menu is reached but before the settings are opened, so a correction
        // made by the opening window is still heard.
        AnalyticsHub::Install(events);
        ASSERT_TRUE(Testing::Tap("SettingsButton"));
        Play(0.5);
    }
    void TearDown() override {
        // Undoes what the constructor and Start put behind static calls, since those outlive the
        // fixture object and the next test in the process would meet them. The base fixture goes
        // last, in reverse of the set-up.
        AnalyticsHub::Uninstall(events);
        Engine::Resources::UnloadAll();
        Engine::Resources::SetRoot({});
        ClientStartupFixture::TearDown();
    }
    // Dereferences the instance unchecked, so call it after Start has brought up the window.
    static SettingsWindow& Window() { return *SettingsWindow::Instance(); }
    // A tab button and its panel carry the same name under Tabs and Panels, so one string serves
    // both this and Alpha. The button is pressed directly, without going through Testing::Tap.
    static void TapTab(const std::string& panel) {
        Engine::GameObject::Find("SettingsWindow/Window/Tabs/" + panel)->GetComponent<Engine::Button>()->Press();
    }
    // Visibility is read from the canvas group: 1 for the panel that shows, 0 for one that is
    // hidden.
    static float Alpha(const std::string& panel) {
        return Engine::GameObject::Find("SettingsWindow/Window/Panels/" + panel)
            ->GetComponent<Engine::CanvasGroup>()
            ->alpha();
    }
    // The path is the panel and the row: "ControlSettings/HealthNumbers" leads to the Toggle
    // object below that row. This is the control's side; what is stored has to be read from
    // GlobalSettings.
    static CustomToggle& Toggle(const std::string& path) {
        return *Engine::GameObject::Find("SettingsWindow/Window/Panels/" + path + "/Toggle")
                    ->GetComponent<CustomToggle>();
    }
    // The stored side, which a moved slider or toggle may not have reached yet.
    static GlobalAudioSettings& Audio() { return GlobalSettings::Instance()->AudioSettings(); }
    static GlobalGraphicsSettings& Graphics() { return GlobalSettings::Instance()->GraphicsSettings(); }
    static Engine::Slider& SliderAt(const std::string& path) {
        return *Engine::GameObject::Find("SettingsWindow/Window/Panels/" + path + "/Slider")
                    ->GetComponent<Engine::Slider>();
    }
    static bool TapIn(const std::string& path) { return Testing::Tap("SettingsWindow/Window/Panels/" + path); }
    // Returns null when there is no dialog system, no dialog of the type, or one that is listed
    // but not open.
    static DialogWindow* OpenDialog(const std::string& type) {
        DialogWindowSystem* dialogs = DialogWindowSystem::Instance();
        // Without a dialog system the loop runs over an empty list and the function falls through
        // to null.
        for (DialogWindow* dialog : dialogs ? dialogs->Dialogs() : std::vector<DialogWindow*>()) {
            if (dialog->Type == type && dialog->Opened()) {
                return dialog;
            }
        }
        return nullptr;
    }
    // Tells whether the backend's document holds the flag with exactly this value. A document that
    // does not parse is discarded without an exception and counts as not saved, so Until can keep
    // asking.
    bool SavedFlag(const std::string& name, bool value) const {
        const nlohmann::json saved = nlohmann::json::parse(profiles->Document(), nullptr, false);
        // The fallback is the opposite of the wanted value, so a missing flag never passes: asked
        // for false, an absent name reads as true and the comparison fails.
        return saved.is_object() && saved.value(name, !value) == value;
    }
};

// Follows one slider through the life of a panel: moved, kept through a second tap on the same
// tab, and stored when another tab takes over. The chat switch then shows that closing the window
// stores the panel still visible.
TEST_F(SettingsWindowStartupTest, TabsShowOnePanelAndAHiddenPanelStoresItsEdits) {
    Start();
    ASSERT_TRUE(Window().IsOpen());
    EXPECT_EQ(Window().SelectedType(), SettingPanelType::Main);
    EXPECT_FLOAT_EQ(Alpha("MainSettings"), 1.0F);

    TapTab("SoundSettings");
    EXPECT_EQ(Window().SelectedType(), SettingPanelType::Sound);
    EXPECT_FLOAT_EQ(Alpha("MainSettings"), 0.0F);
    EXPECT_FLOAT_EQ(Alpha("SoundSettings"), 1.0F);
    // Read before the slider moves; it is the expected value until the hide and the source of the
    // event checked later.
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
    // The volume is stored from 0 to 1 but reported times 100, so 0.25 appears as 25.
    EXPECT_TRUE(events.Heard("music: " + AnalyticsClasses::UserPreferenceObserver::NumberText(stored * 100) + " -> 25"));

    Window().Open();
    EXPECT_EQ(Window().SelectedType(), SettingPanelType::Main) << "each opening starts on the first panel";
}

// Privacy switches do not wait for the hide: a change goes to the backend at once, and the other
// switches stay locked until it has been applied.
TEST_F(SettingsWindowStartupTest, APrivacyChangeSendsTheThreeFlagsAndLocksTheSwitchesUntilApplied) {
    Start();
    TapTab("PrivacySettings");
    CustomToggle& requests = Toggle("PrivacySettings/FriendRequests");
    CustomToggle& search = Toggle("PrivacySettings/Search");
    Play(0.2);
    ASSERT_FALSE(requests.Value());
    requests.Value(true);
    EXPECT_FALSE(search.gameObject().GetComponent<Engine::Button>()->interactable()) << "locked while sending";
    // Comparing the whole list also proves that opening the tab reported nothing and that the two
    // unchanged flags are not reported.
    EXPECT_EQ(events.Lines, std::vector<std::string>{"friend_request: off -> on"});
    ASSERT_TRUE(Until([this] { return SavedFlag("AllowsAddThroughProfile", true); }, 20));
    // The request for one flag must leave the other two as they were in the starting document.
    EXPECT_TRUE(SavedFlag("AllowsFindProfileInSearch", false));
    EXPECT_TRUE(SavedFlag("AllowsFriendsSeeActivity", false));
    Play(0.2);
    EXPECT_TRUE(search.gameObject().GetComponent<Engine::Button>()->interactable());

    // The defaults allow all three: one operation for the two still off.
    Engine::GameObject::Find("SettingsWindow/Window/Panels/PrivacySettings")
        ->GetComponent<MainMenuClasses::View::SettingsWindowClasses::PrivacySettings>()
        ->SetDefaultValues();
    ASSERT_TRUE(Until([this] { return SavedFlag("AllowsFriendsSeeActivity", true); }, 20));
    // Needs no wait of its own, because both flags travel in the one operation whose result was
    // just awaited.
    EXPECT_TRUE(SavedFlag("AllowsFindProfileInSearch", true));
    // No second friend_request line appears: that flag was already on, so the defaults did not
    // change it.
    EXPECT_EQ(events.Lines, (std::vector<std::string>{"friend_request: off -> on", "show_profile: off -> on",
                                                       "activity_feed: off -> on"}));
}

// A preset has two halves. Its index and screen scale are stored as the slider moves, while
// switches such as shadows change on screen and are stored at the hide.
TEST_F(SettingsWindowStartupTest, APresetStoresQualityAndScaleAtOnceTheSwitchesAtTheHideAndReportsEachChange) {
    Start();
    TapTab("GraphicsSettings");
    const std::vector<GraphicsSettings::GraphicPreset> presets = GraphicsSettings::BuiltInPresets();
    const bool shadows = Graphics().ShadowQualityValue();
    // The first preset has no shadows, the last has them: the one whose shadows differ.
    const int chosen = shadows ? 0 : static_cast<int>(presets.size()) - 1;
    // The old index and scale must be read before the slider moves, because it overwrites both at
    // once.
    const int before = Graphics().CurrentPreset();
    const float scale = Graphics().ScalingCoeff();
    // Choosing the current preset again would be no change, and the event checks below would have
    // nothing to find.
    ASSERT_NE(before, chosen);
    // The slider's value is the preset's index in the list.
    SliderAt("GraphicsSettings/Preset").setValue(static_cast<float>(chosen));
    EXPECT_EQ(Graphics().CurrentPreset(), chosen);
    EXPECT_FLOAT_EQ(Graphics().ScalingCoeff(), presets[static_cast<std::size_t>(chosen)].ScreenScale);
    EXPECT_EQ(Graphics().ShadowQualityValue(), shadows) << "the switches wait for the hide";
    EXPECT_EQ(Toggle("GraphicsSettings/Shadows").Value(), !shadows);

    Window().HideWindow();
    EXPECT_EQ(Graphics().ShadowQualityValue(), !shadows) << "closing stores the preset's switches";
    const auto onOff = [](bool value) { return std::string(value ? "on" : "off"); };
    EXPECT_TRUE(events.Heard("shadows: " + onOff(shadows) + " -> " + onOff(!shadows)));
    EXPECT_TRUE(events.HeardSetup("shadows: " + onOff(shadows) + " -> " + onOff(!shadows) + " by preset"));
    EXPECT_TRUE(events.HeardSetup("graphic_presets: " + std::to_string(before) + " -> " + std::to_string(chosen) +
                                  " by preset"));
    // A preset with the same scale as before makes no scale change, so the event is expected only
    // when the two differ.
    if (scale != presets[static_cast<std::size_t>(chosen)].ScreenScale) {
        EXPECT_TRUE(std::ranges::any_of(events.Setups, [](const std::string& line) {
            return line.starts_with("screen_scale: ") && line.ends_with(" by preset");
        }));
    }

    // The frame rate pressed twice changes nothing; the scale applied is stored at once, by hand.
    events.Lines.clear();
    // With the first half's lines gone, the checks below hear nothing but this second opening.
    events.Setups.clear();
    Window().Open();
    TapTab("GraphicsSettings");
    ASSERT_TRUE(TapIn("GraphicsSettings/FrameRate"));
    ASSERT_TRUE(TapIn("GraphicsSettings/FrameRate"));
    // Picks whichever of 75 and 100 is not stored now, so applying it is a real change.
    const float target = Graphics().ScalingCoeff() == 75.0F ? 100.0F : 75.0F;
    // The slider runs from 0 to 1 over scales from 50 to 100: a target of 75 gives (75 - 50) / 50
    // = 0.5, and 100 gives 1.
    SliderAt("GraphicsSettings/ScreenScale").setValue((target - 50.0F) / 50.0F);
    EXPECT_NE(Graphics().ScalingCoeff(), target) << "the slider alone stores nothing";
    ASSERT_TRUE(TapIn("GraphicsSettings/ApplyScale"));
    EXPECT_FLOAT_EQ(Graphics().ScalingCoeff(), target);
    Window().HideWindow();
    EXPECT_FALSE(events.HeardAny("vsync"));
    EXPECT_TRUE(std::ranges::any_of(events.Setups, [&](const std::string& line) {
        return line.starts_with("screen_scale: ") &&
               line.ends_with(" -> " + AnalyticsClasses::UserPreferenceObserver::NumberText(target) + " by manual");
    }));
}

// Reports compare the value at the hide with the stored one, so a switch flipped twice is silent
// and a flipped one is reported once, however often the panel is hidden afterwards.
TEST_F(SettingsWindowStartupTest, TheHealthNumbersAreReportedOncePerRealChange) {
    Start();
    TapTab("ControlSettings");
    CustomToggle& health = Toggle("ControlSettings/HealthNumbers");
    const bool stored = health.Value();
    ASSERT_TRUE(TapIn("ControlSettings/HealthNumbers/Toggle"));
    Play(0.2);
    ASSERT_TRUE(TapIn("ControlSettings/HealthNumbers/Toggle"));
    Play(0.2);
    // Moving to another tab is the hide at which the switch would be compared and reported.
    TapTab("AimSettings");
    EXPECT_FALSE(events.HeardAny("health_values")) << "on and off again before the hide";

    Window().HideWindow();
    Window().Open();
    TapTab("ControlSettings");
    ASSERT_TRUE(TapIn("ControlSettings/HealthNumbers/Toggle"));
    Play(0.2);
    TapTab("AimSettings");
    // Showing and hiding the panel again without a touch must not repeat the report; the count of
    // 1 below checks this.
    TapTab("ControlSettings");
    TapTab("AimSettings");
    const auto onOff = [](bool value) { return std::string(value ? "on" : "off"); };
    EXPECT_EQ(std::ranges::count(events.Setups, "health_values: " + onOff(stored) + " -> " + onOff(!stored) +
                                                    " by manual"),
              1);
    EXPECT_EQ(GlobalSettings::Instance()->ControlSettings().IsHealthNumbersEnabled(), !stored);

}

TEST_F(SettingsWindowStartupTest, ALanguageIsSwitchedOnlyAfterTheConfirmationAndStoredAtOnce) {
    Start();
    const std::string before = Localization::SelectedLanguage();
    auto* list = Engine::GameObject::Find("SettingsWindow/Window/Panels/MainSettings/Language/DropDown")
                     ->GetComponent<MainMenuClasses::View::LanguageDropDown>();
    ASSERT_NE(list, nullptr);
    // The list keeps the order of the available languages, so its value is an index into them and
    // can be stored as one.
    ASSERT_EQ(list->Options, Localization::AvaibleLanguages());
    const auto current = static_cast<std::size_t>(list->Value());
    ASSERT_LT(current, list->Options.size());
    EXPECT_EQ(before, list->Options[current]);
    // Any language but the selected one: 1 when the first is selected, otherwise 0. With a single
    // language the bounds check in tapItem would fail.
    const std::size_t other = current == 0 ? 1 : 0;
    const auto tapItem = [&](std::size_t index) {
        ASSERT_LT(index, list->Items().size());
        // Invokes the click directly, so an item answers while the list is closed; the later calls
        // do not reopen it.
        list->Items()[index]->gameObject().GetComponent<Engine::Button>()->onClick().Invoke();
        Play(0.5);
    };

    ASSERT_TRUE(TapIn("MainSettings/Language/DropDown"));
    EXPECT_TRUE(list->Opened());
    tapItem(current);
    EXPECT_FALSE(list->Opened());
    EXPECT_EQ(OpenDialog("LanguageChange"), nullptr) << "the selected language asks nothing";

    tapItem(other);
    DialogWindow* dialog = OpenDialog("LanguageChange");
    ASSERT_NE(dialog, nullptr);
    // Button 0 cancels and button 1 confirms. After a cancel the list must also go back to the old
    // entry.
    dialog->Press(0);
    Play(0.5);
    EXPECT_EQ(Localization::SelectedLanguage(), before) << "cancelled";
    EXPECT_EQ(list->Value(), static_cast<int>(current));

    tapItem(other);
    dialog = OpenDialog("LanguageChange");
    ASSERT_NE(dialog, nullptr);
    dialog->Press(1);
    Play(0.5);
    const std::string after = list->Options[other];
    EXPECT_EQ(Localization::SelectedLanguage(), after);
    // The index is stored, not the name. The default of -1 is no valid index, so a missing entry
    // cannot pass.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("language", -1), static_cast<int>(other)) << "stored at once";
    EXPECT_TRUE(events.Heard("language: " + before + " -> " + after));
    // The text key ends in the language's name in capitals: "English" gives
    // UI_SETTINGS_LANGUAGE_ENGLISH. The text is looked up after the switch, so it is expected in
    // the new language.
    const std::string shown = Localization::GetText("UI_SETTINGS_LANGUAGE_" + [&] {
        std::string upper = after;
        for (char& letter : upper) {
            // toupper is undefined for negative values, which a plain char may hold, hence the
            // cast to unsigned char first.
            letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
        }
        return upper;
    }());
    EXPECT_EQ(Engine::GameObject::Find("SettingsWindow/Window/Panels/MainSettings/Language/DropDown/Selected")
                  ->GetComponent<Engine::Text>()
                  ->text(),
              shown);
    EXPECT_EQ(Engine::GameObject::Find("SettingsWindow/Window/Panels/MainSettings/Language/Label")
                  ->GetComponent<Engine::Text>()
                  ->text(),
              Localization::GetText("UI_SETTINGS_MAIN_TXT_LANGUAGE"))
        << "the panel's own texts follow the language";
}

// Sets two kinds of switch on one panel side by side: vibration and camera shake are stored by the
// hide, while the invite switch goes to the backend with the window still open.
TEST_F(SettingsWindowStartupTest, VibrationAndCameraShakeWaitForTheHideAndTheInviteSwitchSendsAtOnce) {
    Start();
    // A reference to the live settings, so the same calls show the old values before the hide and
    // the new ones after it.
    GlobalGameSettings& game = GlobalSettings::Instance()->GameSettings();
    const bool vibration = game.PushNotificationsVibro();
    const bool shake = game.CameraShufl();
    Toggle("MainSettings/Vibration").Value(!vibration);
    Toggle("MainSettings/CameraShake").Value(!shake);
    EXPECT_EQ(game.PushNotificationsVibro(), vibration);
    Play(0.2);
    CustomToggle& invite = Toggle("MainSettings/TeamInvites");
    const bool allowed = invite.Value();
    invite.Value(!allowed);
    // The starting document has no such flag, and SavedFlag rejects a missing one, so this passes
    // only after the client has written it.
    ASSERT_TRUE(Until([&] { return SavedFlag("AllowsSendInvite", !allowed); }, 20)) << "sent at once";
    Window().HideWindow();
    EXPECT_EQ(game.PushNotificationsVibro(), !vibration);
    EXPECT_EQ(game.CameraShufl(), !shake);
    EXPECT_TRUE(events.Heard(std::string("camera_shake: ") + (shake ? "on -> off" : "off -> on")));

    // Help and support carries the player's identity.
    Window().HelpAndSupport();
    // Stops the test before back() is called on an empty list.
    ASSERT_FALSE(Sdk::SupportDesk::ShownFAQs().empty());
    const std::optional<Sdk::SupportDesk::Config>& config = Sdk::SupportDesk::ShownFAQs().back();
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(std::get<std::string>(config->at("hs-custom-metadata").at("support_id")), "player-1");
    EXPECT_EQ(Sdk::SupportDesk::Language(), std::optional<std::string>("en"));
    EXPECT_TRUE(events.HeardAny("support"));
}

// The main panel's two document links open the selected language's address in the system browser.
TEST_F(SettingsWindowStartupTest, TheTermsAndPrivacyLinksOpenTheirDocumentsInTheBrowser) {
    std::vector<std::string> opened;
    // Collects the addresses in the order of the taps and opens no browser.
    Platform::PlatformUrlOpener = [&](const std::string& url) { opened.push_back(url); };
    // The game's own links, in the data the client starts on.
    std::ifstream social(std::string(VT_SOURCE_DIR) + "/resources/DataContainers/Server/Social/SocialNetworksData.json");
    ASSERT_TRUE(social.good());
    // Has to be written before Start, which runs the start-up that loads the data.
    resources.Write("DataContainers/Server/Social/SocialNetworksData.json",
                    std::string(std::istreambuf_iterator<char>(social), {}));
    Start();
    // The expected addresses contain "/en/", so they hold only while English is selected.
    ASSERT_EQ(Localization::SelectedLanguage(), "English");
    ASSERT_TRUE(TapIn("MainSettings/TermsOfService"));
    ASSERT_TRUE(TapIn("MainSettings/PrivacyPolicy"));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://voidtide.example/en/terms", "https://voidtide.example/en/privacy"}));
    Platform::PlatformUrlOpener = nullptr;
}

// Without the system's permission every switch is held off; a grant while the sub-window is open turns
// all five on once, and the player's choices after it stay.
TEST_F(SettingsWindowStartupTest, PushSwitchesFollowTheNotificationPermission) {
    // Refused before the start-up, so the client never sees a granted permission until the test
    // grants it.
    Sdk::NativeLibrary::SetBoolAnswer("IsNotificationsEnabled", false);
    Start();
    GlobalGameSettings& game = GlobalSettings::Instance()->GameSettings();
    ASSERT_TRUE(TapIn("MainSettings/PushNotificationsButton"));
    Play(1.0);
    auto* push = Engine::GameObject::Find("SettingsWindow/Window/Panels/MainSettings/PushNotifications")
                     ->GetComponent<PushNotificationsSettingsWindow>();
    ASSERT_NE(push, nullptr);
    ASSERT_TRUE(push->gameObject().activeSelf());
    EXPECT_FALSE(game.PN_AmuletTome() || game.PN_FreeGift() || game.PN_ReadyTome() || game.PN_NewOffer() ||
                 game.PN_NewMessage());
    auto* offer = push->_newOfferlToggle.Get();
    offer->setIsOn(true);
    EXPECT_FALSE(offer->isOn()) << "no switch turns on without permission";
    EXPECT_EQ(Sdk::SupportDesk::ShownArticles().back(), "488");

    Sdk::NativeLibrary::SetBoolAnswer("IsNotificationsEnabled", true);
    // Nothing announces the grant; the open window notices it while frames pass, then turns the
    // switches on and stores all five.
    Play(0.2);
    EXPECT_TRUE(game.PN_AmuletTome() && game.PN_FreeGift() && game.PN_ReadyTome() && game.PN_NewOffer() &&
                game.PN_NewMessage());
    EXPECT_TRUE(offer->isOn());
    offer->setIsOn(false);
    // The permission is still granted during these frames, so a window that reacted to the state
    // and not to the change would turn the switch back on.
    Play(0.2);
    EXPECT_FALSE(offer->isOn()) << "the grant turns them on once";
    ASSERT_TRUE(Testing::Tap("SettingsWindow/Window/Panels/MainSettings/PushNotifications/Window/All"));
    EXPECT_TRUE(offer->isOn()) << "one off: the button turns all on";
    ASSERT_TRUE(Testing::Tap("SettingsWindow/Window/Panels/MainSettings/PushNotifications/Window/All"));
    EXPECT_FALSE(push->_amuletTomeToggle->isOn()) << "all on: the button turns all off";
    // A resume without a pause before it; the close and the store belong to the pause.
    Engine::Application::NotifyPause(false);
    EXPECT_TRUE(push->gameObject().activeSelf()) << "a resume closes nothing";
    // Still the value stored by the grant, although the switch on screen is already off.
    EXPECT_TRUE(game.PN_AmuletTome()) << "switches alone store nothing";
    Engine::Application::NotifyPause(true);
    Engine::Application::NotifyPause(false);
    EXPECT_FALSE(push->gameObject().activeSelf()) << "a pause closes it";
    EXPECT_FALSE(game.PN_AmuletTome() || game.PN_NewOffer()) << "and stores the switches";
    EXPECT_TRUE(game.PN_NewMessage()) << "the fifth has no switch";
}

// The test screen is 16:9, phone-like: full screen and ultra wide only, a stored wide view shown as ultra wide.
TEST_F(SettingsWindowStartupTest, APhoneLikeScreenOffersFullScreenAndUltraWide) {
    // Starts on a view this screen does not offer, to see it replaced by ultra wide.
    Start(static_cast<int>(GlobalCameraSetting::GlobalCameraType::Wide));
    TapTab("CameraSettings");
    const auto caption = [] {
        return Engine::GameObject::Find("SettingsWindow/Window/Panels/CameraSettings/View/Label")
            ->GetComponent<Engine::Text>()
            ->text();
    };
    EXPECT_EQ(caption(), Localization::GetText("UI_SETTINGS_CAMERA_BTN_ULTRA"));
    ASSERT_TRUE(TapIn("CameraSettings/View"));
    EXPECT_EQ(caption(), Localization::GetText("UI_SETTINGS_CAMERA_BTN_FULL"));
    ASSERT_TRUE(TapIn("CameraSettings/View"));
    EXPECT_EQ(caption(), Localization::GetText("UI_SETTINGS_CAMERA_BTN_ULTRA")) << "wide is skipped";
    Window().HideWindow();
    // Two presses led back to ultra wide, and the hide stores that in place of the wide view the
    // player came with.
    EXPECT_EQ(GlobalSettings::Instance()->CameraSetting().CameraViewType(),
              GlobalCameraSetting::GlobalCameraType::UltraWide);
}

// A 4:3 screen is tablet-like: the view button walks all three views and wraps after ultra wide.
TEST_F(SettingsWindowStartupTest, ATabletLikeScreenOffersAllThreeViews) {
    const int width = Engine::Screen::width();
    const int height = Engine::Screen::height();
    // Set before Start, so the client starts on this shape: 1600 / 1200 is 4:3.
    Engine::Screen::SetResolution(1600, 1200);
    Start(static_cast<int>(GlobalCameraSetting::GlobalCameraType::FullScreen));
    TapTab("CameraSettings");
    std::vector<std::string> captions;
    // From full screen the three presses give wide, ultra wide and full screen again, so the last
    // one proves the wrap.
    for (int press = 0; press < 3; ++press) {
        Testing::Tap("SettingsWindow/Window/Panels/CameraSettings/View");
        captions.push_back(Engine::GameObject::Find("SettingsWindow/Window/Panels/CameraSettings/View/Label")
                               ->GetComponent<Engine::Text>()
                               ->text());
    }
    Engine::Screen::SetResolution(width, height);
    EXPECT_EQ(captions, (std::vector<std::string>{Localization::GetText("UI_SETTINGS_CAMERA_BTN_WIDE"),
                                                  Localization::GetText("UI_SETTINGS_CAMERA_BTN_ULTRA"),
                                                  Localization::GetText("UI_SETTINGS_CAMERA_BTN_FULL")}));
}

// At 2400 by 1080, about 2.22 to 1, there is no view to choose: the button is hidden and a stored
// ultra wide view is replaced.
TEST_F(SettingsWindowStartupTest, AnExtraWideScreenHidesTheViewButtonAndStoresFullScreen) {
    const int width = Engine::Screen::width();
    const int height = Engine::Screen::height();
    Engine::Screen::SetResolution(2400, 1080);
    Start(static_cast<int>(GlobalCameraSetting::GlobalCameraType::UltraWide));
    const bool buttonShown = Engine::GameObject::Find("SettingsWindow/Window/Panels/CameraSettings")
                                 ->GetComponent<MainMenuClasses::View::SettingsWindowClasses::CameraSetting>()
                                 ->_cameraButtonObject->activeSelf();
    // Read before the old screen size returns, so both values belong to the extra wide screen.
    const GlobalCameraSetting::GlobalCameraType stored = GlobalSettings::Instance()->CameraSetting().CameraViewType();
    Engine::Screen::SetResolution(width, height);
    EXPECT_FALSE(buttonShown);
    EXPECT_EQ(stored, GlobalCameraSetting::GlobalCameraType::FullScreen);
    // The window was never hidden here, and the events start at the menu, so the correction is
    // made and reported as the settings open.
    EXPECT_TRUE(events.Heard("camera_frame: ultra -> full"));
}

// One press of the frame-rate button flips the caption at once and the stored rate at the hide, reported under
// the shadows' setup type; a preset index outside the list applies nothing, both list ends apply.
TEST_F(SettingsWindowStartupTest, TheFrameRateWaitsForTheHideAndOnlyListedPresetsApply) {
    Start();
    // A pause before the graphics panel was ever shown stores its controls but reports nothing.
    Engine::Application::NotifyPause(true);
    Engine::Application::NotifyPause(false);
    EXPECT_FALSE(events.HeardAny("graphic_presets") || events.HeardAny("vsync") || events.HeardAny("screen_scale"));

    TapTab("GraphicsSettings");
    const auto caption = [] {
        return Engine::GameObject::Find("SettingsWindow/Window/Panels/GraphicsSettings/FrameRate/Label")
            ->GetComponent<Engine::Text>()
            ->text();
    };
    // A stored value of 0 goes with the 60 FPS caption, and the analytics call that state "on", so
    // the event below reads the other way round from the number.
    const bool everyFrame = Graphics().VerticalSynchronization() == 0;
    EXPECT_EQ(caption(), Localization::GetText(everyFrame ? "UI_SETTINGS_BTN_60FPS" : "UI_SETTINGS_BTN_30FPS"));
    ASSERT_TRUE(TapIn("GraphicsSettings/FrameRate"));
    EXPECT_EQ(caption(), Localization::GetText(everyFrame ? "UI_SETTINGS_BTN_30FPS" : "UI_SETTINGS_BTN_60FPS"));
    EXPECT_EQ(Graphics().VerticalSynchronization() == 0, everyFrame) << "stored only at the hide";
    Window().HideWindow();
    EXPECT_EQ(Graphics().VerticalSynchronization() == 0, !everyFrame);
    EXPECT_TRUE(events.HeardSetup(std::string("vsync: ") + (everyFrame ? "on -> off" : "off -> on") + " by manual"));

    GraphicsSettings* graphics = Window()._graphicsSettings.Get();
    const int last = static_cast<int>(graphics->_presets.size()) - 1;
    // An index given to SetPresets and the preset that must be stored afterwards.
    struct Case {
        int Index;
        int Stored;
    };
    const int before = Graphics().CurrentPreset();
    // The two indices outside the list come first, while the stored preset is still the one read
    // above; after the valid ones it would no longer be. With four presets the cases would be -1,
    // 4, 0 and 3.
    for (const Case& c : {Case{-1, before}, Case{last + 1, before}, Case{0, 0}, Case{last, last}}) {
        graphics->SetPresets(c.Index);
        EXPECT_EQ(Graphics().CurrentPreset(), c.Stored) << "preset " << c.Index;
    }
}

} // namespace
} // namespace VT
