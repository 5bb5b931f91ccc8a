#include "platform/social/AppleSync.h"

#include "app/Application.h"
#include "core/util/KLogger.h"
#include "data/messages/VendorToken.h"
#include "engine/tasks/WaitUntil.h"
#include "platform/social/SocialNetworks.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/service/ProfileService.h"

#include <optional>
#include <utility>

namespace VT::Social {

bool AppleSyncModel::ConflictInProgress = false;

namespace {

std::shared_ptr<DataContainers::AppleVendorToken> AppleToken(const std::string& token) {
    auto vendor = std::make_shared<DataContainers::AppleVendorToken>();
    vendor->jwt = token;
    return vendor;
}

bool FacebookSession() {
    return Facebook::Instance().IsLoggedInEnvironment();
}

// The first found profile when it is not the current one.
std::shared_ptr<ProfileModel> OtherProfile(const std::optional<ProfileService::ModelList>& found) {
    if (found && !found->empty() && found->front() && found->front()->UserId != CurrentSyncUserId()) {
        return found->front();
    }
    return nullptr;
}

} // namespace

void AppleSyncModel::Start() {
    AppleSignIn& provider = AppleSignIn::Instance();
    provider.IsLoggedInObservation += _onLogin;
    provider.StartedLogin += _onStarted;
    provider.LoginError += _onError;
    provider.OnLogout += _onLogout;
    provider.OnQuickLogin += _onQuickLogin;
    _subscribed = true;
}

void AppleSyncModel::OnDestroy() {
    if (AppleSignIn* provider = AppleSignIn::Existing(); provider && _subscribed) {
        provider->IsLoggedInObservation -= _onLogin;
        provider->StartedLogin -= _onStarted;
        provider->LoginError -= _onError;
        provider->OnLogout -= _onLogout;
        provider->OnQuickLogin -= _onQuickLogin;
    }
}

void AppleSyncModel::OnApplicationPause(bool paused) {
    AppleSignIn::Instance().MustLogoutOnStartup(paused && ConflictInProgress);
}

void AppleSyncModel::Send(std::string_view result, const std::string& syncId) const {
    SendAuthentication("apple", result, syncId);
}

void AppleSyncModel::SendStep(std::string_view result) const {
    if (!FacebookSession()) {
        Send(result, "unknown");
    }
}

void AppleSyncModel::OnLogin(AppleSignIn* sender, bool oldValue, bool newValue) {
    if (oldValue == newValue) {
        return;
    }
    if (!sender || !sender->IsInitialized()) {
        Send("signin_failed", "unknown");
        return;
    }
    // A sign-out leaves nothing to bind, and its token is no longer valid.
    if (!newValue) {
        return;
    }
    StartCoroutine(Check(sender->Token()));
}

Engine::Task<> AppleSyncModel::Check(std::string token) {
    Engine::WaitUntil profileHeld([] { return Profile::Current() != nullptr; });
    co_await profileHeld;
    struct Answer {
        bool done = false;
        bool success = false;
        UserData user;
    };
    const auto answer = std::make_shared<Answer>();
    AppleSignIn::Instance().GetUserData(AppleSignIn::AppleUserId(), [answer](bool success, const UserData& user) {
        *answer = {true, success, user};
    });
    Engine::WaitUntil answered([answer] { return answer->done; });
    co_await answered;
    if (!answer->success) {
        CancelSync(nullptr, false, true);
        co_return;
    }
    Engine::WaitUntil userId([] { return !CurrentSyncUserId().empty(); });
    co_await userId;
    Lookup(answer->user.Id, token);
}

void AppleSyncModel::Lookup(const std::string& appleId, const std::string& token) {
    ProfileService* service = SyncProfiles();
    if (!service) {
        CancelSync(nullptr, false, true);
        return;
    }
    service->DescribeProgressBySyncId(
        {{"appleId", appleId}}, SyncLookupFields(), {}, std::nullopt, std::nullopt,
        [self = Engine::Ref<AppleSyncModel>(this), token](bool success,
                                                          const std::optional<ProfileService::ModelList>& found) {
            AppleSyncModel* model = self.Get();
            if (!model) {
                return;
            }
            if (!success) {
                model->CancelSync(nullptr, false, true);
                return;
            }
            if (const std::shared_ptr<ProfileModel> other = OtherProfile(found)) {
                // The Facebook linking decides while its session exists.
                if (FacebookSession()) {
                    return;
                }
                ConflictInProgress = true;
                model->Send("show", other->UserId);
                model->OnSyncConflict.Invoke(other, false);
                return;
            }
            model->Link(token);
        });
}

void AppleSyncModel::Link(const std::string& token) {
    ProfileService* service = SyncProfiles();
    if (!service) {
        CancelSync(nullptr, false, true);
        return;
    }
    service->LinkVendorToken(AppleToken(token), [self = Engine::Ref<AppleSyncModel>(this)](
                                                    bool success, bool, const ProfileService::Token& linked,
                                                    ProfileService::LinkTokenServiceResponse response) {
        AppleSyncModel* model = self.Get();
        if (!model) {
            return;
        }
        if (success) {
            if (std::exchange(AppleSignIn::Instance().SendLoggedFromUIAnalytic, false)) {
                model->Send("signin_success", CurrentSyncUserId());
            }
            if (Application* application = Application::Instance(); application && linked) {
                application->PreviousAuthTokenType = linked->type();
            }
            return;
        }
        if (response == ProfileService::LinkTokenServiceResponse::ProfileOccupied) {
            ConflictInProgress = true;
            model->OnProfileOccupied.Invoke();
            return;
        }
        model->CancelSync(nullptr, false, true);
    });
}

void AppleSyncModel::OnQuickLogin(std::function<void()> fallback) {
    ProfileService* service = SyncProfiles();
    if (!service) {
        return;
    }
    service->DescribeProgressBySyncId(
        {{"appleId", AppleSignIn::AppleUserId()}}, SyncLookupFields(), {}, std::nullopt, std::nullopt,
        [self = Engine::Ref<AppleSyncModel>(this), fallback = std::move(fallback)](
            bool success, const std::optional<ProfileService::ModelList>& found) {
            AppleSyncModel* model = self.Get();
            if (!model || !success) {
                return;
            }
            if (const std::shared_ptr<ProfileModel> other = OtherProfile(found)) {
                ConflictInProgress = true;
                model->Send("show", other->UserId);
                model->OnSyncConflict.Invoke(other, true);
                return;
            }
            if (fallback) {
                fallback();
            }
        });
}

void AppleSyncModel::CancelSync(const std::shared_ptr<ProfileModel>& profile, bool canceledByPlayer, bool logOut) {
    if (logOut) {
        AppleSignIn::Instance().Logout();
    }
    if (canceledByPlayer) {
        if (profile) {
            Send("decline", profile->UserId);
        }
    } else {
        Send("signin_failed", "unknown");
    }
    ConflictInProgress = false;
}

void AppleSyncModel::ConfirmSync(const std::shared_ptr<ProfileModel>& profile, bool quickLogin) {
    if (Application* application = Application::Instance()) {
        application->PreviousAuthTokenType = "Apple";
    }
    ConflictInProgress = false;
    if (profile) {
        AcceptPptosFor(*profile);
    }
    const std::string id = profile ? profile->UserId : std::string("unknown");
    Send("accept", id);
    Send("signin_success", id);
    if (quickLogin) {
        Facebook::Instance().Logout();
    }
    ResetApplication();
}

void AppleSyncModel::ConfirmCreate() {
    AppleSignIn& provider = AppleSignIn::Instance();
    ConflictInProgress = false;
    provider.MustLogoutOnStartup(false);
    RegisterProfileThenReset(
        AppleToken(provider.Token()), [] { AppleSignIn::Instance().Logout(); },
        [self = Engine::Ref<AppleSyncModel>(this)](std::string_view result, const std::string& syncId) {
            if (AppleSyncModel* model = self.Get()) {
                model->Send(result, syncId);
            }
        });
}

void AppleSyncModel::CancelCreate() {
    AppleSignIn::Instance().Logout();
    Send("signin_failed", "unknown");
    KLogger::LogError("Cans CancelCreate");
    ConflictInProgress = false;
}

void AppleSyncView::Cancel(AppleSyncModel& model, const std::shared_ptr<ProfileModel>& profile, bool quickLogin) {
    model.CancelSync(profile, true, !quickLogin);
}

void AppleSyncView::Confirm(AppleSyncModel& model, const std::shared_ptr<ProfileModel>& profile, bool quickLogin) {
    model.ConfirmSync(profile, quickLogin);
}

} // namespace VT::Social
