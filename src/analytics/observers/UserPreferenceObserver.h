/*
 * Declares a component that keeps no preference values of its own apart from the last consent
 * result, since the other notifications bring their old value along. The pointers kept after Bind,
 * together with _privacyBound, record which sources are hooked and so what OnDestroy has to undo.
 */
#pragma once

#include "app/PPToSPopUpInvoker.h"
#include "app/settings/GlobalSettings.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/tasks/Task.h"

#include <optional>
#include <string>
#include <string_view>

namespace VT::Social {
class Facebook;
}

namespace VT::AnalyticsClasses {

// Reports each change of a player preference (the settings, the privacy switches, the consent and the Facebook
// session) as one "user_preference" event with the old and new values as text. It only listens.
class UserPreferenceObserver : public Engine::MonoBehaviour {
public:
    // Shared by every event sent from here; the preference_type property tells the preferences
    // apart.
    static constexpr std::string_view EventName = "user_preference";

    // The texts the event carries for a value.
    static std::string NumberText(float percent);
    // Like its two neighbours it depends on its argument alone, so it can be called without an
    // observer.
    static std::string CameraText(GlobalCameraSetting::GlobalCameraType type);
    static std::string FpsText(int rate);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> Bind();
    Engine::Task<> BindPrivacy();
    // An empty oldText means the earlier value is unknown, and such a change is sent without the
    // equal-text check.
    void SendAnalytic(std::string_view preferenceType, const std::optional<std::string>& oldText,
                      const std::string& newText, std::string_view setupType = {});

    void OnPPTOSChanged(PPToSPopUp::PPToSPopUpResult result, bool isRenewal);
    void OnCameraChanged(GlobalCameraSetting::GlobalCameraType oldValue, GlobalCameraSetting::GlobalCameraType newValue);
    void OnAimColorChanged(Engine::Color oldValue, Engine::Color newValue);
    void OnAimAlphaChanged(float oldValue, float newValue);
    void OnMusicChanged(float oldValue, float newValue);
    void OnSoundChanged(float oldValue, float newValue);
    void OnFpsChanged(int oldValue, int newValue);
    void OnAimAssistChanged(bool oldValue, bool newValue);
    void OnSensitivityChanged(float oldValue, float newValue);
    void OnStickFixationChanged(bool oldValue, bool newValue);
    void OnStickAlphaChanged(bool oldValue, bool newValue);
    void OnCameraShakeChanged(bool oldValue, bool newValue);
    void OnAmuletTomeChanged(bool oldValue, bool newValue);
    void OnFreeGiftChanged(bool oldValue, bool newValue);
    void OnReadyTomeChanged(bool oldValue, bool newValue);
    void OnNewOfferChanged(bool oldValue, bool newValue);
    void OnNewMessageChanged(bool oldValue, bool newValue);
    void OnActivityFeedChanged(bool oldValue, bool newValue);
    void OnFriendRequestChanged(bool oldValue, bool newValue);
    void OnShowProfileChanged(bool oldValue, bool newValue);
    void OnFacebookChanged(bool oldValue, bool newValue);
    void SendSwitch(std::string_view preferenceType, bool oldValue, bool newValue);

    // True subscribes and false unsubscribes; _settings must already be set in both cases.
    void BindSettings(bool bind);
    void BindPrivacyHandlers(bool bind);

    // The last consent result reported; none before the first.
    std::optional<std::string> _oldPPTOS;
    // Stays null until Bind has found the invoker and subscribed to it.
    Engine::Ref<PPToSPopUpInvoker> _invoker;
    Engine::Ref<GlobalSettings> _settings;
    // Not owned, and it can outlive the object it points to. OnDestroy compares it with the
    // existing provider and dereferences it only when the two match.
    Social::Facebook* _facebook = nullptr;
    // Follows the last call of BindPrivacyHandlers.
    bool _privacyBound = false;
};

} // namespace VT::AnalyticsClasses
