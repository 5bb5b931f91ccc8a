/*
 * Turns change notifications from the consent popup, the settings, the privacy switches and the
 * Facebook session into analytics events. Start launches Bind, which waits for its sources one
 * after another, keeps a pointer to each and subscribes; BindPrivacy follows for the privacy
 * switches once the settings window exists. The handlers turn the old and new value into text and
 * pass both to SendAnalytic, directly or through SendSwitch, and a pair with equal text is dropped
 * there. OnDestroy takes back only the subscriptions that were made, judging by the stored
 * pointers and the _privacyBound flag.
 */
#include "analytics/observers/UserPreferenceObserver.h"

#include "app/AnalyticsHub.h"
#include "core/util/KLogger.h"
#include "engine/math/ColorUtility.h"
#include "engine/text/Ascii.h"
#include "engine/tasks/WaitUntil.h"
#include "menu/profile/PrivacySettings.h"
#include "menu/profile/SettingsWindow.h"
#include "profile/login/SocialNetworks.h"

#include <exception>
#include <array>
#include <cstdio>

namespace VT::AnalyticsClasses {

namespace {

using SettingsWindow = MainMenuClasses::View::SettingsWindowClasses::SettingsWindow;
using Privacy = MainMenuClasses::View::SettingsWindowClasses::PrivacySettings;

std::string SwitchText(bool value) { return value ? "on" : "off"; }

// Subscribes or unsubscribes one handler, so binding and unbinding walk the same list.
template <class EventT, class Handler> void Hook(bool bind, EventT& event, Handler handler) {
    // Removal has to be given a handler built from the same object and method as the one added,
    // which is why callers pass one expression for both directions.
    if (bind) {
        event += handler;
    } else {
        event -= handler;
    }
}

} // namespace

std::string UserPreferenceObserver::NumberText(float percent) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.7g", static_cast<double>(percent));
    return text.data();
}

// A camera type without a case of its own is reported as "unknown", so a new enum value needs a
// case here to be told apart in the events.
std::string UserPreferenceObserver::CameraText(GlobalCameraSetting::GlobalCameraType type) {
    switch (type) {
    case GlobalCameraSetting::GlobalCameraType::FullScreen:
        return "full";
    case GlobalCameraSetting::GlobalCameraType::Wide:
        return "wide";
    case GlobalCameraSetting::GlobalCameraType::UltraWide:
        return "ultra";
    default:
        return "unknown";
    }
}

// The argument is not a frame count: 0 gives "60" and any other number gives "30". A change
// between two non-zero values therefore yields equal texts and sends nothing.
std::string UserPreferenceObserver::FpsText(int rate) { return rate == 0 ? "60" : "30"; }

void UserPreferenceObserver::Start() {
    StartCoroutine(Bind());
}

// Waits for the sources strictly in turn, so the settings are not hooked before the consent
// invoker exists, nor Facebook before the settings. No wait stands between storing a pointer and
// subscribing to it; a non-null pointer thus tells OnDestroy that there is something to
// unsubscribe.
Engine::Task<> UserPreferenceObserver::Bind() {
    Engine::WaitUntil invokerUp([] { return PPToSPopUpInvoker::Instance() != nullptr; });
    co_await invokerUp;
    _invoker = PPToSPopUpInvoker::Instance();
    _invoker->PPTOSChanged += {this, &UserPreferenceObserver::OnPPTOSChanged};

    Engine::WaitUntil settingsUp([] { return GlobalSettings::Instance() != nullptr; });
    co_await settingsUp;
    _settings = GlobalSettings::Instance();
    BindSettings(true);

    Engine::WaitUntil facebookUp([] { return Social::Facebook::Existing() != nullptr; });
    co_await facebookUp;
    _facebook = Social::Facebook::Existing();
    _facebook->LoginStatusChanged += {this, &UserPreferenceObserver::OnFacebookChanged};

    // Runs as a coroutine of its own, started last, because it has one more wait to make: for the
    // settings window.
    StartCoroutine(BindPrivacy());
}

// The window instance serves only as the signal to go on. The events themselves are reached
// through static accessors of the privacy settings, so no pointer to the window is kept.
Engine::Task<> UserPreferenceObserver::BindPrivacy() {
    Engine::WaitUntil windowUp([] { return SettingsWindow::Instance() != nullptr; });
    co_await windowUp;
    BindPrivacyHandlers(true);
}

// Needs _settings to be set, as it is dereferenced without a check; Bind assigns it just before
// the call and OnDestroy tests it first. A handler added to this list is both attached and
// detached by it, with no second list to keep in step.
void UserPreferenceObserver::BindSettings(bool bind) {
    GlobalSettings& settings = *_settings;
    using Self = UserPreferenceObserver;
    Hook(bind, settings.CameraSetting().CameraViewTypeChanged, Engine::Delegate(this, &Self::OnCameraChanged));
    Hook(bind, settings.AimSettings().AimColorChanged, Engine::Delegate(this, &Self::OnAimColorChanged));
    Hook(bind, settings.AimSettings().AimAlphaChanged, Engine::Delegate(this, &Self::OnAimAlphaChanged));
    Hook(bind, settings.AudioSettings().OnMusicVolumeChange, Engine::Delegate(this, &Self::OnMusicChanged));
    Hook(bind, settings.AudioSettings().OnSoundVolumeChange, Engine::Delegate(this, &Self::OnSoundChanged));
    Hook(bind, settings.GraphicsSettings().FPSRateChanged, Engine::Delegate(this, &Self::OnFpsChanged));
    GlobalControlSettings& control = settings.ControlSettings();
    Hook(bind, control.AimAssistChanged, Engine::Delegate(this, &Self::OnAimAssistChanged));
    Hook(bind, control.AimSensitivityChanged, Engine::Delegate(this, &Self::OnSensitivityChanged));
    Hook(bind, control.MovementStickFixationChanged, Engine::Delegate(this, &Self::OnStickFixationChanged));
    Hook(bind, control.StickAlphaChanged, Engine::Delegate(this, &Self::OnStickAlphaChanged));
    GlobalGameSettings& game = settings.GameSettings();
    Hook(bind, game.CameraShakeChanged, Engine::Delegate(this, &Self::OnCameraShakeChanged));
    Hook(bind, game.AmuletTomeNotificationChanged, Engine::Delegate(this, &Self::OnAmuletTomeChanged));
    Hook(bind, game.FreeGiftNotificationChanged, Engine::Delegate(this, &Self::OnFreeGiftChanged));
    Hook(bind, game.ReadyTomeNotificationChanged, Engine::Delegate(this, &Self::OnReadyTomeChanged));
    Hook(bind, game.NewOfferNotificationChanged, Engine::Delegate(this, &Self::OnNewOfferChanged));
    Hook(bind, game.NewMessageNotificationChanged, Engine::Delegate(this, &Self::OnNewMessageChanged));
}

void UserPreferenceObserver::BindPrivacyHandlers(bool bind) {
    using Self = UserPreferenceObserver;
    Hook(bind, Privacy::AllowFriendsSeeActivity(), Engine::Delegate(this, &Self::OnActivityFeedChanged));
    Hook(bind, Privacy::AllowAddThroughProfile(), Engine::Delegate(this, &Self::OnFriendRequestChanged));
    Hook(bind, Privacy::AllowFindThroughSearch(), Engine::Delegate(this, &Self::OnShowProfileChanged));
    // The privacy events leave no pointer behind that could be tested, so this flag alone tells
    // OnDestroy whether they were hooked.
    _privacyBound = bind;
}

// May run while Bind is still waiting, when only some of the sources are known, so each one is
// checked separately before it is unhooked.
void UserPreferenceObserver::OnDestroy() {
    if (_settings) {
        BindSettings(false);
    }
    if (_invoker) {
        _invoker->PPTOSChanged -= {this, &UserPreferenceObserver::OnPPTOSChanged};
    }
    // A soft reset may have dropped the provider bound to; a fresh one never heard of this observer.
    if (_facebook && Social::Facebook::Existing() == _facebook) {
        _facebook->LoginStatusChanged -= {this, &UserPreferenceObserver::OnFacebookChanged};
    }
    if (_privacyBound) {
        BindPrivacyHandlers(false);
    }
    // Ends the waits of Bind and BindPrivacy that are still pending; one that resumed later would
    // hook handlers of an observer already being destroyed.
    StopAllCoroutines();
}

// Common exit of the handlers. Texts are compared without regard to case, so "on" to "on" sends
// nothing while "on" to "off" does. An empty oldText means no earlier value is known: the
// comparison is skipped and the event goes out with an empty source. Without an analytics hub the
// change is dropped, not queued.
void UserPreferenceObserver::SendAnalytic(std::string_view preferenceType, const std::optional<std::string>& oldText,
                                          const std::string& newText, std::string_view setupType) {
    if (oldText && Engine::EqualsIgnoreCase(*oldText, newText)) {
        return;
    }
    IAnalyticsHub* hub = AnalyticsHub::Instance();
    if (!hub) {
        return;
    }
    // A standard exception raised while building or logging the event ends here as a log line, so
    // it does not travel back into the code that changed the preference.
    try {
        AnalyticsProperties properties;
        properties.Set("preference_type", std::string(preferenceType));
        properties.Set("source", oldText ? Engine::Any(*oldText) : Engine::Any());
        properties.Set("target", newText);
        properties.Set("setup_type", std::string(setupType));
        hub->LogEvent(IAnalyticsHub::KSTATS, EventName, properties);
    } catch (const std::exception& exception) {
        // C++ exceptions carry no stack trace; the line break stays where it would begin.
        KLogger::LogError(std::string(exception.what()) + "\n");
    }
}

// The popup reports only its new result, so the old one is remembered here. A first "read" goes
// out with no source, a following "accept" with source "read", and a second "accept" in a row is
// dropped as unchanged, even when it is a renewal.
void UserPreferenceObserver::OnPPTOSChanged(PPToSPopUp::PPToSPopUpResult result, bool isRenewal) {
    std::string target = result == PPToSPopUp::PPToSPopUpResult::Accept ? "accept" : "read";
    SendAnalytic("pptos", _oldPPTOS, target, isRenewal ? "pptos_renewal" : "pptos");
    // Has to come after the call above, which still needs both the previous result and target.
    _oldPPTOS = std::move(target);
}

void UserPreferenceObserver::OnCameraChanged(GlobalCameraSetting::GlobalCameraType oldValue,
                                             GlobalCameraSetting::GlobalCameraType newValue) {
    SendAnalytic("camera_frame", CameraText(oldValue), CameraText(newValue));
}

// Opacity is reported apart from the colour, by OnAimAlphaChanged.
void UserPreferenceObserver::OnAimColorChanged(Engine::Color oldValue, Engine::Color newValue) {
    SendAnalytic("aim_color", Engine::ColorUtility::ToHtmlStringRGB(oldValue),
                 Engine::ColorUtility::ToHtmlStringRGB(newValue));
}

// Scales a fraction to percent before formatting: a move from 0.5 to 0.75 is sent as "50" to "75".
// The volume and sensitivity handlers do the same.
void UserPreferenceObserver::OnAimAlphaChanged(float oldValue, float newValue) {
    SendAnalytic("aim_opacity", NumberText(oldValue * 100), NumberText(newValue * 100));
}

void UserPreferenceObserver::OnMusicChanged(float oldValue, float newValue) {
    SendAnalytic("music", NumberText(oldValue * 100), NumberText(newValue * 100));
}

void UserPreferenceObserver::OnSoundChanged(float oldValue, float newValue) {
    SendAnalytic("sound", NumberText(oldValue * 100), NumberText(newValue * 100));
}

void UserPreferenceObserver::OnFpsChanged(int oldValue, int newValue) {
    SendAnalytic("fps_rate", FpsText(oldValue), FpsText(newValue));
}

void UserPreferenceObserver::OnSensitivityChanged(float oldValue, float newValue) {
    SendAnalytic("aiming_sensitivity", NumberText(oldValue * 100), NumberText(newValue * 100));
}

// Shared by the two-state preferences; only the preference_type key differs between them, and
// setup_type keeps its empty default.
void UserPreferenceObserver::SendSwitch(std::string_view preferenceType, bool oldValue, bool newValue) {
    SendAnalytic(preferenceType, SwitchText(oldValue), SwitchText(newValue));
}

void UserPreferenceObserver::OnAimAssistChanged(bool o, bool n) { SendSwitch("auto_aim", o, n); }
void UserPreferenceObserver::OnStickFixationChanged(bool o, bool n) { SendSwitch("joystick_fix", o, n); }
// The value is a bool, so this key carries "on" or "off" and not a percentage as aim_opacity does.
void UserPreferenceObserver::OnStickAlphaChanged(bool o, bool n) { SendSwitch("joystix_opacity", o, n); }
void UserPreferenceObserver::OnCameraShakeChanged(bool o, bool n) { SendSwitch("camera_shake", o, n); }
// Several keys differ from the handler names, as here, so search for the key string when tracing
// an event back to its handler.
void UserPreferenceObserver::OnAmuletTomeChanged(bool o, bool n) { SendSwitch("relict_tome_notification", o, n); }
void UserPreferenceObserver::OnFreeGiftChanged(bool o, bool n) { SendSwitch("free_gift_notification", o, n); }
void UserPreferenceObserver::OnReadyTomeChanged(bool o, bool n) { SendSwitch("tome_notification", o, n); }
void UserPreferenceObserver::OnNewOfferChanged(bool o, bool n) { SendSwitch("offer_notification", o, n); }
void UserPreferenceObserver::OnNewMessageChanged(bool o, bool n) { SendSwitch("inbox_notification", o, n); }
void UserPreferenceObserver::OnActivityFeedChanged(bool o, bool n) { SendSwitch("activity_feed", o, n); }
void UserPreferenceObserver::OnFriendRequestChanged(bool o, bool n) { SendSwitch("friend_request", o, n); }
void UserPreferenceObserver::OnShowProfileChanged(bool o, bool n) { SendSwitch("show_profile", o, n); }
void UserPreferenceObserver::OnFacebookChanged(bool o, bool n) { SendSwitch("facebook", o, n); }

} // namespace VT::AnalyticsClasses
