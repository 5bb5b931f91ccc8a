#pragma once

// Binds an Apple identity the player signs in with to a game profile, as the Facebook linking does, and
// answers the provider's quick switch. While a Facebook session exists the Facebook linking leads: an Apple
// conflict then opens nothing and the Apple sign-in steps are not reported.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "platform/social/SocialSync.h"
#include "platform/social/SyncView.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace VT {
class ProfileModel;
}

namespace VT::Social {

class AppleSignIn;

class AppleSyncModel : public Engine::MonoBehaviour {
public:
    // True while a conflict or create dialog of this network is pending.
    static bool ConflictInProgress;

    Engine::Event<void(std::shared_ptr<ProfileModel> syncedProgress, bool quickLogin)> OnSyncConflict;
    Engine::Event<void()> OnProfileOccupied;

    // The player's own cancel of a found profile reports "decline", any other "signin_failed".
    void CancelSync(const std::shared_ptr<ProfileModel>& profile, bool canceledByPlayer, bool logOut);
    // Switches to the found profile; a quick switch also ends the Facebook session.
    void ConfirmSync(const std::shared_ptr<ProfileModel>& profile, bool quickLogin);
    // A new profile for the identity; the application restarts once the backend answered.
    void ConfirmCreate();
    void CancelCreate();

protected:
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void OnLogin(AppleSignIn* sender, bool oldValue, bool newValue);
    void OnQuickLogin(std::function<void()> fallback);
    Engine::Task<> Check(std::string token);
    void Lookup(const std::string& appleId, const std::string& token);
    void Link(const std::string& token);
    void Send(std::string_view result, const std::string& syncId) const;
    // The sign-in steps are the Facebook linking's to report while its session exists.
    void SendStep(std::string_view result) const;

    bool _subscribed = false;
    Engine::Delegate<void()> _onStarted{[this] { SendStep("signin_start"); }};
    Engine::Delegate<void()> _onError{[this] { SendStep("signin_failed"); }};
    Engine::Delegate<void()> _onLogout{[this] { SendStep("signin_out"); }};
    Engine::Delegate<void(AppleSignIn*, bool, bool)> _onLogin{this, &AppleSyncModel::OnLogin};
    Engine::Delegate<void(std::function<void()>)> _onQuickLogin{this, &AppleSyncModel::OnQuickLogin};
};

// The conflict and create dialogs of the model on the same object.
class AppleSyncView : public SyncView<AppleSyncModel> {
public:
    static constexpr std::string_view DialogType = "AppleSyncConflict";

    AppleSyncView() : SyncView("ID_TECHWIN_APPLE", DialogType) {}

protected:
    void Cancel(AppleSyncModel& model, const std::shared_ptr<ProfileModel>& profile, bool quickLogin) override;
    void Confirm(AppleSyncModel& model, const std::shared_ptr<ProfileModel>& profile, bool quickLogin) override;
};

} // namespace VT::Social
