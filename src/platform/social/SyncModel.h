#pragma once

// The linking model every network shares: it watches the provider's signed-in state and, when a sign-in
// turns it on, binds the identity to the current profile, offers another owner's profile as a switch (a
// restart), or a new profile when the current one holds another identity of the kind. The network's traits
// name its provider, its event and lookup names, and make its vendor token.

#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"

#include <memory>
#include <string>
#include <string_view>

namespace VT {
class ProfileModel;
}

namespace VT::Social {

template <class Network> class SyncModel : public Engine::MonoBehaviour {
public:
    using Provider = typename Network::Provider;

    // True while a conflict or create dialog of this network is pending.
    static inline bool ConflictInProgress = false;

    Engine::Event<void(std::shared_ptr<ProfileModel> syncedProgress, bool quickLogin)> OnSyncConflict;
    Engine::Event<void()> OnProfileOccupied;

    // A new profile for the identity; the application restarts once the backend answered.
    void ConfirmCreate();
    // Signs out and reports "signin_failed".
    void CancelCreate();

protected:
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // The identity's own id on its network; empty when it does not come, which fails the sign-in.
    virtual Engine::Task<std::string> OwnId() = 0;
    // Another network's linking leads now: no switch is offered and the sign-in steps are not reported.
    virtual bool Defers() const { return false; }

    // The player's own cancel of a found profile reports "decline", any other "signin_failed".
    void DropSync(const std::shared_ptr<ProfileModel>& profile, bool canceledByPlayer, bool logOut);
    // Switches to the found profile: the next start signs in with the identity it holds. A quick switch
    // also ends the Facebook session.
    void SwitchTo(const std::shared_ptr<ProfileModel>& profile, bool quickLogin);
    // Marks the dialog pending, reports "show" and asks the view to offer the switch.
    void OfferSwitch(const std::shared_ptr<ProfileModel>& profile, bool quickLogin);
    void Send(std::string_view result, const std::string& syncId) const;

private:
    void OnLogin(Provider* sender, bool oldValue, bool newValue);
    Engine::Task<> Check(std::string token);
    void Lookup(const std::string& ownId, const std::string& token);
    void Link(const std::string& token);
    void SendStep(std::string_view result) const;

    bool _subscribed = false;
    Engine::Delegate<void()> _onStarted{[this] { SendStep("signin_start"); }};
    Engine::Delegate<void()> _onError{[this] { SendStep("signin_failed"); }};
    Engine::Delegate<void()> _onLogout{[this] { SendStep("signin_out"); }};
    Engine::Delegate<void(Provider*, bool, bool)> _onLogin{this, &SyncModel::OnLogin};
};

} // namespace VT::Social
