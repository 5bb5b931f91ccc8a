/*
 * Supplies the Apple-specific steps of profile linking: the token, the player's own id, and the
 * reply to a quick login. The model listens to the provider between `Start` and `OnDestroy`; a
 * quick login looks up a profile bound to the Apple id and either offers a switch or runs the
 * caller's fallback. The view passes the dialog's answers back to the model.
 */
#include "platform/social/AppleSync.h"

#include "core/util/KLogger.h"
#include "data/messages/VendorToken.h"
#include "engine/core/Ref.h"
#include "engine/tasks/WaitUntil.h"
#include "profile/login/SocialNetworks.h"
#include "platform/social/SocialSync.h"
#include "profile/model/ProfileModel.h"
#include "profile/service/ProfileService.h"

#include <optional>
#include <utility>

namespace VT::Social {

std::string AppleNetwork::Token(const AppleSignIn& provider) {
    return provider.Token();
}

std::shared_ptr<DataContainers::VendorToken> AppleNetwork::MakeToken(const std::string& token) {
    auto vendor = std::make_shared<DataContainers::AppleVendorToken>();
    vendor->jwt = token;
    return vendor;
}

void AppleSyncModel::Start() {
    SyncModel::Start();
    AppleSignIn::Instance().OnQuickLogin += _onQuickLogin;
}

// The delegate is bound to this object, so it must be detached before the object goes. Without an
// existing provider there is nothing to detach from.
void AppleSyncModel::OnDestroy() {
    SyncModel::OnDestroy();
    if (AppleSignIn* provider = AppleSignIn::Existing()) {
        provider->OnQuickLogin -= _onQuickLogin;
    }
}

bool AppleSyncModel::Defers() const {
    return Facebook::Instance().IsLoggedInEnvironment();
}

Engine::Task<std::string> AppleSyncModel::OwnId() {
    struct Answer {
        bool done = false;
        bool success = false;
        UserData user;
    };
    // Shared between the callback and the wait, so a late answer still has a valid place to write.
    // A failed request yields an empty id.
    const auto answer = std::make_shared<Answer>();
    AppleSignIn::Instance().GetUserData(AppleSignIn::AppleUserId(), [answer](bool success, const UserData& user) {
        *answer = {true, success, user};
    });
    Engine::WaitUntil answered([answer] { return answer->done; });
    co_await answered;
    co_return answer->success ? answer->user.Id : std::string();
}

void AppleSyncModel::OnQuickLogin(std::function<void()> fallback) {
    ProfileService* service = SyncProfiles();
    if (!service) {
        return;
    }
    // Neither a missing service nor a failed lookup runs the fallback; it needs a successful
    // lookup that finds no other profile. The answer may arrive after this object is destroyed,
    // hence the `Ref` that is checked first.
    service->DescribeProgressBySyncId(
        {{std::string(AppleNetwork::SyncIdName), AppleSignIn::AppleUserId()}}, SyncLookupFields(), {}, std::nullopt,
        std::nullopt,
        [self = Engine::Ref<AppleSyncModel>(this), fallback = std::move(fallback)](
            bool success, const std::optional<ProfileService::ModelList>& found) {
            AppleSyncModel* model = self.Get();
            if (!model || !success) {
                return;
            }
            if (const std::shared_ptr<ProfileModel> other = OtherSyncedProfile(found)) {
                model->OfferSwitch(other, true);
                return;
            }
            if (fallback) {
                fallback();
            }
        });
}

void AppleSyncModel::CancelCreate() {
    SyncModel::CancelCreate();
    KLogger::LogError("Cans CancelCreate");
}

void AppleSyncView::Cancel(AppleSyncModel& model, const std::shared_ptr<ProfileModel>& profile, bool quickLogin) {
    // Declining after a normal sign-in also asks for a log-out; declining a quick login keeps the
    // session.
    model.CancelSync(profile, true, !quickLogin);
}

void AppleSyncView::Confirm(AppleSyncModel& model, const std::shared_ptr<ProfileModel>& profile, bool quickLogin) {
    model.ConfirmSync(profile, quickLogin);
}

} // namespace VT::Social
