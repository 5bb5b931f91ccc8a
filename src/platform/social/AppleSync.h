#pragma once

// Binds an Apple identity the player signs in with to a game profile, as the Facebook linking does, and
// answers the provider's quick switch. While a Facebook session exists the Facebook linking leads: an Apple
// conflict then opens nothing and the Apple sign-in steps are not reported.

#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "platform/social/SyncModel.h"
#include "platform/social/SyncView.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace VT {
class ProfileModel;
}

namespace VT::DataContainers {
class VendorToken;
}

namespace VT::Social {

class AppleSignIn;

struct AppleNetwork {
    using Provider = AppleSignIn;
    static constexpr std::string_view SynchType = "apple";
    static constexpr std::string_view SyncIdName = "appleId";
    static constexpr std::string_view SwitchTokenType = "Apple";
    static constexpr bool ReportsFailedLookup = true;
    static std::string Token(const AppleSignIn& provider);
    static std::shared_ptr<DataContainers::VendorToken> MakeToken(const std::string& token);
};

extern template class SyncModel<AppleNetwork>;

class AppleSyncModel : public SyncModel<AppleNetwork> {
public:
    // The player's own cancel of a found profile reports "decline", any other "signin_failed".
    void CancelSync(const std::shared_ptr<ProfileModel>& profile, bool canceledByPlayer, bool logOut) {
        DropSync(profile, canceledByPlayer, logOut);
    }
    // Switches to the found profile; a quick switch also ends the Facebook session.
    void ConfirmSync(const std::shared_ptr<ProfileModel>& profile, bool quickLogin) { SwitchTo(profile, quickLogin); }
    void CancelCreate();

protected:
    void Start() override;
    void OnDestroy() override;
    Engine::Task<std::string> OwnId() override;
    // The Facebook linking decides while its session exists.
    bool Defers() const override;

private:
    void OnQuickLogin(std::function<void()> fallback);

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
