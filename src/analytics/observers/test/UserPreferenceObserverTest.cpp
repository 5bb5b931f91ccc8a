/*
 * Checks that changes of settings, consent, privacy switches and the Facebook session are sent as
 * "user_preference" events with old and new value as text. Most tests invoke a change signal
 * directly and compare the complete list of events in the hub, so an extra event fails as surely
 * as a missing one. The observer is created before the things it listens to and binds to them over
 * the following frames, which is why frames are run after creating an owner and before using its
 * signals.
 */
#include "analytics/observers/UserPreferenceObserver.h"

#include "app/AnalyticsHub.h"
#include "app/settings/test/SettingsFixture.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "menu/profile/PrivacySettings.h"
#include "menu/profile/SettingsWindow.h"
#include "profile/login/SocialNetworks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace VT::AnalyticsClasses {
namespace {

using Camera = GlobalCameraSetting::GlobalCameraType;
using Consent = PPToSPopUp::PPToSPopUpResult;
using Privacy = MainMenuClasses::View::SettingsWindowClasses::PrivacySettings;

// One event in comparable form. The defaulted equality covers every field, including the service
// and whether the source was null.
struct Preference {
    int service = 0;
    std::string type, source, target, setupType;
    // Tells a source that is null or absent from one that is an empty text, since both read as ""
    // in `source`.
    bool nullSource = false;
    bool operator==(const Preference&) const = default;
};

struct PreferenceHub final : IAnalyticsHub {
    std::vector<Preference> events;
    void LogEvent(int service, std::string_view eventName, const AnalyticsProperties& values) override {
        // A failed assertion leaves LogEvent alone and not the test, so an event with another name
        // is reported as a failure and is not added to the list.
        ASSERT_EQ(eventName, "user_preference");
        const Engine::Any* source = values.Find("source");
        events.push_back({service, values.Text("preference_type"), values.Text("source"), values.Text("target"),
                          values.Text("setup_type"), source == nullptr || !source->HasValue()});
    }
};

// The observer on its own object with the consent gate, the settings and the Facebook provider it waits for.
struct UserPreferenceObserverTest : Testing::SettingsFixture {
    PreferenceHub hub;
    PPToSPopUpInvoker* gate = nullptr;
    GlobalSettings* settings = nullptr;
    Engine::GameObject* observer = nullptr;

    // The observer comes first and its sources after it, so each test also relies on the observer
    // waiting for them. The hub is installed before all of these objects.
    UserPreferenceObserverTest() {
        AnalyticsHub::Install(hub);
        observer = &Engine::GameObject::Create("AnalyticObservers");
        observer->AddComponent<UserPreferenceObserver>();
        gate = Engine::GameObject::Create("Gate").AddComponent<PPToSPopUpInvoker>();
        settings = Engine::GameObject::Create("GlobalSettings").AddComponent<GlobalSettings>();
        Social::Facebook::Instance();
        Frames(3);
    }
    // Runs before the hub member and the base fixture are destroyed, so an event sent during the
    // rest of the teardown cannot reach a dead hub.
    ~UserPreferenceObserverTest() override { AnalyticsHub::Uninstall(hub); }

    // Builds an expected event with a non-null source. An event that carries no setup type is
    // expected to read as an empty text.
    static Preference Sent(std::string type, std::string source, std::string target, std::string setupType = "") {
        return {IAnalyticsHub::KSTATS, std::move(type), std::move(source), std::move(target), std::move(setupType)};
    }
    static void OpenSettingsWindow() {
        Engine::GameObject::Create("SettingsWindow")
            .AddComponent<MainMenuClasses::View::SettingsWindowClasses::SettingsWindow>();
    }
};

TEST_F(UserPreferenceObserverTest, EachSettingChangeIsSentWithItsValuesAsText) {
    struct Case {
        const char* name;
        std::function<void(GlobalSettings&)> change;
        std::vector<Preference> sent;
    };
    // Fractions are sent as percentages: 0.125 becomes "12.5". Seven significant digits hide float
    // noise, since 0.333F times 100 is about 33.2999992 as a float yet has to read "33.3". A
    // change whose two texts are equal sends nothing, even if the values differ.
    const std::vector<Case> cases = {
        {"sound as a percentage", [](GlobalSettings& s) { s.AudioSettings().OnSoundVolumeChange.Invoke(0.5F, 1.0F); },
         {Sent("sound", "50", "100")}},
        {"music to seven digits", [](GlobalSettings& s) { s.AudioSettings().OnMusicVolumeChange.Invoke(0.333F, 0.0F); },
         {Sent("music", "33.3", "0")}},
        {"aim opacity", [](GlobalSettings& s) { s.AimSettings().AimAlphaChanged.Invoke(0.25F, 0.125F); },
         {Sent("aim_opacity", "25", "12.5")}},
        {"sensitivity", [](GlobalSettings& s) { s.ControlSettings().AimSensitivityChanged.Invoke(1.5F, 0.75F); },
         {Sent("aiming_sensitivity", "150", "75")}},
        {"aim colour without alpha",
         [](GlobalSettings& s) {
             // Each channel becomes two hex digits. Half of 255 is 127.5 and is expected as 80,
             // which is 128, so it is rounded and not cut to 7F. The alpha of 0.2 leaves no trace.
             s.AimSettings().AimColorChanged.Invoke(Engine::Color(1, 0, 0.5F, 0.2F), Engine::Color(0, 1, 1, 1));
         },
         {Sent("aim_color", "FF0080", "00FFFF")}},
        {"camera views",
         [](GlobalSettings& s) {
             s.CameraSetting().CameraViewTypeChanged.Invoke(Camera::FullScreen, Camera::Wide);
             s.CameraSetting().CameraViewTypeChanged.Invoke(Camera::Wide, Camera::UltraWide);
             // A view without a text of its own is sent as "unknown". That is why a change from
             // MAX to Unknown, in the next case, has equal texts and stays silent.
             s.CameraSetting().CameraViewTypeChanged.Invoke(Camera::UltraWide, Camera::MAX);
         },
         {Sent("camera_frame", "full", "wide"), Sent("camera_frame", "wide", "ultra"),
          Sent("camera_frame", "ultra", "unknown")}},
        {"two unknown camera views are equal texts",
         [](GlobalSettings& s) { s.CameraSetting().CameraViewTypeChanged.Invoke(Camera::MAX, Camera::Unknown); },
         {}},
        {"frame rate: 0 is 60, any other 30",
         [](GlobalSettings& s) {
             // The arguments are option numbers, not rates. 0 to 1 reads as 60 to 30 and is sent;
             // 1 to 2 is 30 on both sides, so two signals give one event.
             s.GraphicsSettings().FPSRateChanged.Invoke(0, 1);
             s.GraphicsSettings().FPSRateChanged.Invoke(1, 2);
         },
         {Sent("fps_rate", "60", "30")}},
        {"control switches",
         [](GlobalSettings& s) {
             s.ControlSettings().AimAssistChanged.Invoke(true, false);
             s.ControlSettings().MovementStickFixationChanged.Invoke(false, true);
             s.ControlSettings().StickAlphaChanged.Invoke(true, false);
         },
         {Sent("auto_aim", "on", "off"), Sent("joystick_fix", "off", "on"), Sent("joystix_opacity", "on", "off")}},
        {"game switches",
         [](GlobalSettings& s) {
             // The two tome signals are easy to mix up: AmuletTome is sent as
             // relict_tome_notification and ReadyTome as tome_notification. Opposite directions,
             // on to off and off to on, would expose a swap.
             GlobalGameSettings& game = s.GameSettings();
             game.CameraShakeChanged.Invoke(true, false);
             game.AmuletTomeNotificationChanged.Invoke(true, false);
             game.FreeGiftNotificationChanged.Invoke(true, false);
             game.ReadyTomeNotificationChanged.Invoke(false, true);
             game.NewOfferNotificationChanged.Invoke(false, true);
             game.NewMessageNotificationChanged.Invoke(false, true);
         },
         {Sent("camera_shake", "on", "off"), Sent("relict_tome_notification", "on", "off"),
          Sent("free_gift_notification", "on", "off"), Sent("tome_notification", "off", "on"),
          Sent("offer_notification", "off", "on"), Sent("inbox_notification", "off", "on")}},
    };
    for (const Case& c : cases) {
        // All cases share one observer and one hub, so the list is emptied before each change.
        hub.events.clear();
        c.change(*settings);
        EXPECT_EQ(hub.events, c.sent) << c.name;
    }
}

TEST_F(UserPreferenceObserverTest, StoringASettingReportsItOnce) {
    const bool shake = settings->GameSettings().CameraShufl();
    // Goes through the setter instead of invoking the signal, which covers the way from a stored
    // value to the event. The starting value is read first, so the test holds for either default.
    settings->GameSettings().CameraShufl(!shake);
    settings->GameSettings().CameraShufl(!shake);
    EXPECT_EQ(hub.events, (std::vector<Preference>{Sent("camera_shake", shake ? "on" : "off", shake ? "off" : "on")}))
        << "the second store changes nothing";
}

TEST_F(UserPreferenceObserverTest, ConsentResultsAreSentAgainstTheLastOneReported) {
    // Five results give three events. The repeated Accept is dropped, and so is ToS after PP,
    // because both read as "read". The flag picks the setup type: false gives "pptos", true gives
    // "pptos_renewal".
    gate->PPTOSChanged.Invoke(Consent::Accept, false);
    gate->PPTOSChanged.Invoke(Consent::Accept, false);
    gate->PPTOSChanged.Invoke(Consent::PP, true);
    gate->PPTOSChanged.Invoke(Consent::ToS, false);
    gate->PPTOSChanged.Invoke(Consent::Accept, true);
    Preference first = Sent("pptos", "", "accept", "pptos");
    // Nothing was reported before the first result, so its source is null and not merely an empty
    // text.
    first.nullSource = true;
    EXPECT_EQ(hub.events, (std::vector<Preference>{first, Sent("pptos", "accept", "read", "pptos_renewal"),
                                                   Sent("pptos", "read", "accept", "pptos_renewal")}));
}

TEST_F(UserPreferenceObserverTest, PrivacySwitchesAreHeardOnlyOnceASettingsWindowExisted) {
    Privacy::AllowFriendsSeeActivity().Invoke(true, false);
    // The frames show that the early change is lost for good and not delivered late.
    Frames(2);
    EXPECT_TRUE(hub.events.empty());
    OpenSettingsWindow();
    Frames(2);
    // These signals are reached statically and exist without a window; what the window changes is
    // that the observer now listens.
    Privacy::AllowFriendsSeeActivity().Invoke(true, false);
    Privacy::AllowAddThroughProfile().Invoke(false, true);
    Privacy::AllowFindThroughSearch().Invoke(true, false);
    EXPECT_EQ(hub.events, (std::vector<Preference>{Sent("activity_feed", "on", "off"),
                                                   Sent("friend_request", "off", "on"),
                                                   Sent("show_profile", "on", "off")}));
}

TEST_F(UserPreferenceObserverTest, TheFacebookSessionIsSentAsASwitch) {
    // The arguments are the old and the new state, so false to true reads as "off" to "on".
    Social::Facebook::Instance().LoginStatusChanged.Invoke(false, true);
    Social::Facebook::Instance().LoginStatusChanged.Invoke(true, false);
    EXPECT_EQ(hub.events, (std::vector<Preference>{Sent("facebook", "off", "on"), Sent("facebook", "on", "off")}));
}

TEST_F(UserPreferenceObserverTest, NothingIsHeardBeforeItsOwnerExistsOrAfterTheObserverIsGone) {
    // A second observer that finds no settings yet has bound only the consent.
    Engine::Object::DestroyImmediate(&settings->gameObject());
    // With the first observer gone, a later event can come only from the waiting one. If both were
    // listening, the consent below would be counted twice.
    Engine::Object::DestroyImmediate(observer);
    auto& waiting = Engine::GameObject::Create("Waiting");
    waiting.AddComponent<UserPreferenceObserver>();
    Frames(3);
    // The gate is still alive from the fixture, so the new observer could bind to it although
    // there are no settings.
    gate->PPTOSChanged.Invoke(Consent::Accept, false);
    ASSERT_EQ(hub.events.size(), 1U) << "only the new observer hears the consent";
    Social::Facebook::Instance().LoginStatusChanged.Invoke(false, true);
    EXPECT_EQ(hub.events.size(), 1U) << "the provider is bound after the settings";

    OpenSettingsWindow();
    // Also replaces the pointer to the settings destroyed above, which the signals below go
    // through. With the window open and frames run, the waiting observer can bind to everything
    // before it is destroyed, so the silence afterwards shows that it let go of every source.
    settings = Engine::GameObject::Create("GlobalSettings").AddComponent<GlobalSettings>();
    Frames(3);
    Engine::Object::DestroyImmediate(&waiting);
    hub.events.clear();
    settings->AudioSettings().OnSoundVolumeChange.Invoke(0.5F, 1.0F);
    // PP differs from the Accept reported earlier, so the silence cannot be put down to the
    // dropping of repeated results.
    gate->PPTOSChanged.Invoke(Consent::PP, false);
    Social::Facebook::Instance().LoginStatusChanged.Invoke(true, false);
    Privacy::AllowFriendsSeeActivity().Invoke(true, false);
    EXPECT_TRUE(hub.events.empty());
}

} // namespace
} // namespace VT::AnalyticsClasses
