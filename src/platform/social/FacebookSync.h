#pragma once

// Binds a Facebook identity the player signs in with to a game profile: the own profile's identity is bound
// again; another profile's opens the choice of switching to it (a restart) or signing out; a profile that
// already holds another identity of the kind offers a new profile for it. Every step is an "authentication"
// analytics event.

#include "engine/tasks/Task.h"
#include "platform/social/SocialSync.h"
#include "platform/social/SyncModel.h"
#include "platform/social/SyncView.h"

#include <memory>
#include <string>
#include <string_view>

namespace VT {
class ProfileModel;
}

namespace VT::Social {

class Facebook;

struct FacebookNetwork {
    using Provider = Facebook;
    static constexpr std::string_view SynchType = "fb";
    static constexpr std::string_view SyncIdName = "facebookId";
    static constexpr std::string_view SwitchTokenType = "Facebook";
    // A failed lookup signs out without a report.
    static constexpr bool ReportsFailedLookup = false;
    static std::string Token(const Facebook& provider);
    static std::shared_ptr<DataContainers::VendorToken> MakeToken(const std::string& token);
};

extern template class SyncModel<FacebookNetwork>;

class FacebookSyncModel : public SyncModel<FacebookNetwork> {
public:
    // The own Facebook id is waited for this long, then the sign-in counts as failed.
    static constexpr double UserDataTimeoutSeconds = 30.0;
    static constexpr std::string_view EventName = AuthenticationEvent;

    // Signs out; the player's own cancel of a found profile reports "decline", any other "signin_failed".
    void CancelSync(const std::shared_ptr<ProfileModel>& profile, bool canceledByPlayer) {
        DropSync(profile, canceledByPlayer, true);
    }
    // Switches to the found profile: the next start signs in with the identity it holds.
    void ConfirmSync(const std::shared_ptr<ProfileModel>& profile) { SwitchTo(profile, false); }

protected:
    Engine::Task<std::string> OwnId() override;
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
