#pragma once

// Binds a Facebook identity the player signs in with to a game profile: the own profile's identity is bound
// again; another profile's opens the choice of switching to it (a restart) or signing out; a profile that
// already holds another identity of the kind offers a new profile for it. Every step is an "authentication"
// analytics event.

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

class Facebook;

class FacebookSyncModel : public Engine::MonoBehaviour {
public:
    // The own Facebook id is waited for this long, then the sign-in counts as failed.
    static constexpr double UserDataTimeoutSeconds = 30.0;
    static constexpr std::string_view EventName = "authentication";

    // True while a conflict or create dialog of this network is pending.
    static bool ConflictInProgress;

    Engine::Event<void(std::shared_ptr<ProfileModel> syncedProgress, bool quickLogin)> OnSyncConflict;
    Engine::Event<void()> OnProfileOccupied;

    // Signs out; the player's own cancel of a found profile reports "decline", any other "signin_failed".
    void CancelSync(const std::shared_ptr<ProfileModel>& profile, bool canceledByPlayer);
    // Switches to the found profile: the next start signs in with the identity it holds.
    void ConfirmSync(const std::shared_ptr<ProfileModel>& profile);
    // A new profile for the identity; the application restarts once the backend answered.
    void ConfirmCreate();
    void CancelCreate();

protected:
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void OnLogin(Facebook* sender, bool oldValue, bool newValue);
    Engine::Task<> Check(std::string token);
    void Link(const std::string& token);
    void Send(std::string_view result, const std::string& syncId) const;
    void Reset() const;

    bool _subscribed = false;
    Engine::Delegate<void()> _onStarted{this, &FacebookSyncModel::SendStarted};
    Engine::Delegate<void()> _onError{this, &FacebookSyncModel::SendFailed};
    Engine::Delegate<void()> _onLogout{this, &FacebookSyncModel::SendOut};
    Engine::Delegate<void(Facebook*, bool, bool)> _onLogin{this, &FacebookSyncModel::OnLogin};
    void SendStarted() { Send("signin_start", "unknown"); }
    void SendFailed() { Send("signin_failed", "unknown"); }
    void SendOut() { Send("signin_out", "unknown"); }
};

// The conflict and create dialogs of the model on the same object.
class FacebookSyncView : public SyncView<FacebookSyncModel> {
public:
    static constexpr std::string_view DialogType = "FacebookSyncConflict";

    FacebookSyncView() : SyncView("ID_TECHWIN_FACEBOOK", DialogType) {}

protected:
    void Cancel(FacebookSyncModel& model, const std::shared_ptr<ProfileModel>& profile, bool quickLogin) override;
    void Confirm(FacebookSyncModel& model, const std::shared_ptr<ProfileModel>& profile, bool quickLogin) override;
};

} // namespace VT::Social
