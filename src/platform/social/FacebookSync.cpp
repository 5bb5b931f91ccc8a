#include "platform/social/FacebookSync.h"

#include "app/Application.h"
#include "core/util/KLogger.h"
#include "data/messages/VendorToken.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "platform/social/SocialNetworks.h"
#include "platform/social/SocialSync.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/service/ProfileService.h"

#include <optional>
#include <utility>
#include <vector>

namespace VT::Social {

bool FacebookSyncModel::ConflictInProgress = false;

namespace {

std::shared_ptr<DataContainers::FacebookVendorToken> FacebookToken(const std::string& token) {
    auto vendor = std::make_shared<DataContainers::FacebookVendorToken>();
    vendor->inputToken = token;
    return vendor;
}

} // namespace

void FacebookSyncModel::Start() {
    Facebook& provider = Facebook::Instance();
    provider.IsLoggedInObservation += _onLogin;
    provider.StartedLogin += _onStarted;
    provider.LoginError += _onError;
    provider.OnLogout += _onLogout;
    _subscribed = true;
}

void FacebookSyncModel::OnDestroy() {
    if (Facebook* provider = Facebook::Existing(); provider && _subscribed) {
        provider->IsLoggedInObservation -= _onLogin;
        provider->StartedLogin -= _onStarted;
        provider->LoginError -= _onError;
        provider->OnLogout -= _onLogout;
    }
}

void FacebookSyncModel::OnApplicationPause(bool paused) {
    // A dialog pending when the game goes away signs Facebook out at the next start.
    Facebook::Instance().MustLogoutOnStartup(paused && ConflictInProgress);
}

void FacebookSyncModel::Send(std::string_view result, const std::string& syncId) const {
    SendAuthentication("fb", result, syncId);
}

void FacebookSyncModel::Reset() const {
    ResetApplication();
}

void FacebookSyncModel::OnLogin(Facebook* sender, bool oldValue, bool newValue) {
    if (oldValue == newValue) {
        return;
    }
    if (!sender || !sender->IsInitialized()) {
        Send("signin_failed", "unknown");
        return;
    }
    if (!newValue) {
        return;
    }
    StartCoroutine(Check(sender->Token().value_or("")));
}

Engine::Task<> FacebookSyncModel::Check(std::string token) {
    Engine::WaitUntil profileHeld([] { return Profile::Current() != nullptr; });
    co_await profileHeld;
    Facebook& provider = Facebook::Instance();
    provider.GetUserData(std::nullopt, nullptr);
    // The own id may never come (a failed or cancelled request): the wait ends as a failed sign-in.
    const auto timedOut = std::make_shared<bool>(false);
    StartCoroutine([](std::shared_ptr<bool> flag) -> Engine::Task<> {
        co_await Engine::WaitForSeconds(UserDataTimeoutSeconds);
        *flag = true;
    }(timedOut));
    Engine::WaitUntil ownId([timedOut] { return *timedOut || !Facebook::Instance().OwnUser.Id.empty(); });
    co_await ownId;
    const std::string facebookId = Facebook::Instance().OwnUser.Id;
    if (facebookId.empty()) {
        CancelSync(nullptr, false);
        co_return;
    }
    Engine::WaitUntil userId([] { return !CurrentSyncUserId().empty(); });
    co_await userId;
    ProfileService* service = SyncProfiles();
    if (!service) {
        CancelSync(nullptr, false);
        co_return;
    }
    service->DescribeProgressBySyncId({{"facebookId", facebookId}}, SyncLookupFields(), {}, std::nullopt, std::nullopt,
                                      [self = Engine::Ref<FacebookSyncModel>(this),
                                       token](bool success, const std::optional<ProfileService::ModelList>& found) {
                                          FacebookSyncModel* model = self.Get();
                                          if (!model) {
                                              return;
                                          }
                                          if (!success) {
                                              model->CancelSync(nullptr, true);
                                              return;
                                          }
                                          if (found && !found->empty() && found->front() &&
                                              found->front()->UserId != CurrentSyncUserId()) {
                                              ConflictInProgress = true;
                                              model->Send("show", found->front()->UserId);
                                              model->OnSyncConflict.Invoke(found->front(), false);
                                              return;
                                          }
                                          model->Link(token);
                                      });
}

void FacebookSyncModel::Link(const std::string& token) {
    ProfileService* service = SyncProfiles();
    if (!service) {
        CancelSync(nullptr, false);
        return;
    }
    service->LinkVendorToken(FacebookToken(token), [self = Engine::Ref<FacebookSyncModel>(this)](
                                                       bool success, bool, const ProfileService::Token& linked,
                                                       ProfileService::LinkTokenServiceResponse response) {
        FacebookSyncModel* model = self.Get();
        if (!model) {
            return;
        }
        if (success) {
            if (Application* application = Application::Instance(); application && linked) {
                application->PreviousAuthTokenType = linked->type();
            }
            Facebook& provider = Facebook::Instance();
            if (std::exchange(provider.SendLoggedFromUIAnalytic, false)) {
                model->Send("signin_success", CurrentSyncUserId());
            }
            return;
        }
        if (response == ProfileService::LinkTokenServiceResponse::ProfileOccupied) {
            ConflictInProgress = true;
            model->OnProfileOccupied.Invoke();
            return;
        }
        model->CancelSync(nullptr, false);
    });
}

void FacebookSyncModel::CancelSync(const std::shared_ptr<ProfileModel>& profile, bool canceledByPlayer) {
    Facebook::Instance().Logout();
    if (canceledByPlayer) {
        if (profile) {
            Send("decline", profile->UserId);
        }
    } else {
        Send("signin_failed", "unknown");
    }
    ConflictInProgress = false;
}

void FacebookSyncModel::ConfirmSync(const std::shared_ptr<ProfileModel>& profile) {
    if (Application* application = Application::Instance()) {
        application->PreviousAuthTokenType = "Facebook";
    }
    ConflictInProgress = false;
    if (profile) {
        AcceptPptosFor(*profile);
    }
    const std::string id = profile ? profile->UserId : std::string("unknown");
    Send("accept", id);
    Send("signin_success", id);
    Reset();
}

void FacebookSyncModel::ConfirmCreate() {
    Facebook& provider = Facebook::Instance();
    ConflictInProgress = false;
    provider.MustLogoutOnStartup(false);
    RegisterProfileThenReset(
        FacebookToken(provider.Token().value_or("")), [] { Facebook::Instance().Logout(); },
        [self = Engine::Ref<FacebookSyncModel>(this)](std::string_view result, const std::string& syncId) {
            if (FacebookSyncModel* model = self.Get()) {
                model->Send(result, syncId);
            }
        });
}

void FacebookSyncModel::CancelCreate() {
    Facebook::Instance().Logout();
    Send("signin_failed", "unknown");
    ConflictInProgress = false;
}

void FacebookSyncView::Cancel(FacebookSyncModel& model, const std::shared_ptr<ProfileModel>& profile, bool) {
    model.CancelSync(profile, true);
}

void FacebookSyncView::Confirm(FacebookSyncModel& model, const std::shared_ptr<ProfileModel>& profile, bool) {
    model.ConfirmSync(profile);
}

} // namespace VT::Social
