#include "platform/social/FacebookSync.h"

#include "app/AnalyticsHub.h"
#include "app/Application.h"
#include "app/DialogWindowSystem.h"
#include "app/PPToSPopUpInvoker.h"
#include "app/Telemetry.h"
#include "app/UniversalPPToS.h"
#include "backend/client/ServiceManager.h"
#include "core/util/KLogger.h"
#include "data/localization/Localization.h"
#include "data/messages/VendorToken.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "platform/social/SocialNetworks.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/model/ShortProfileModel.h"
#include "profile/service/ProfileService.h"

#include <chrono>
#include <optional>
#include <utility>
#include <vector>

namespace VT::Social {

bool FacebookSyncModel::ConflictInProgress = false;

namespace {

ProfileService* SyncProfiles() {
    return ServiceManager::Instance() ? ServiceManager::GetService<ProfileService>().Get() : nullptr;
}

std::string CurrentUserId() {
    const std::shared_ptr<ProfileModel> profile = Profile::Current();
    return profile ? profile->UserId : std::string();
}

std::shared_ptr<DataContainers::FacebookVendorToken> FacebookToken(const std::string& token) {
    auto vendor = std::make_shared<DataContainers::FacebookVendorToken>();
    vendor->inputToken = token;
    return vendor;
}

const std::vector<std::string>& LookupFields() {
    static const std::vector<std::string> fields = {"UserId", "Nickname",   "AvatarId",           "Level",
                                                    "Rating", "RealRating", "PptosAcceptanceDate"};
    return fields;
}

std::int32_t CurrentPptosVersion() {
    const EnvironmentSingleton* environment = EnvironmentSingleton::Instance();
    Telemetry* telemetry = environment ? environment->Telemetry() : nullptr;
    return telemetry ? telemetry->PptosVersion().Value() : -1;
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
    IAnalyticsHub* hub = AnalyticsHub::Instance();
    if (!hub) {
        return;
    }
    const UniversalPPToS* consent = UniversalPPToS::Instance();
    hub->LogEvent(IAnalyticsHub::KSTATS, EventName,
                  {{"synch_type", "fb"},
                   {"synch_id", syncId},
                   {"result", std::string(result)},
                   {"window", consent && consent->IsOpen() ? "LoadingWindow" : "WelcomeScreen"}});
}

void FacebookSyncModel::Reset() const {
    if (Application* application = Application::Instance()) {
        application->ResetAll();
    }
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
    Engine::WaitUntil userId([] { return !CurrentUserId().empty(); });
    co_await userId;
    ProfileService* service = SyncProfiles();
    if (!service) {
        CancelSync(nullptr, false);
        co_return;
    }
    service->DescribeProgressBySyncId({{"facebookId", facebookId}}, LookupFields(), {}, std::nullopt, std::nullopt,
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
                                              found->front()->UserId != CurrentUserId()) {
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
                model->Send("signin_success", CurrentUserId());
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
    if (profile && CurrentPptosVersion() > profile->LatestAcceptedPptosVersion().Value()) {
        if (PPToSPopUpInvoker* consent = PPToSPopUpInvoker::Instance()) {
            consent->ForcePptosAcceptance();
        }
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
    ProfileService* service = SyncProfiles();
    auto answered = [self = Engine::Ref<FacebookSyncModel>(this)](bool success, const std::string& userId) {
        FacebookSyncModel* model = self.Get();
        if (success) {
            if (model) {
                model->Send("signin_success", userId);
            }
        } else {
            // No profile carries the identity: signed out, as a cancel leaves it.
            Facebook::Instance().Logout();
            if (model) {
                model->Send("signin_failed", "unknown");
            }
        }
        if (Application* application = Application::Instance()) {
            application->ResetAll();
        }
    };
    if (!service) {
        answered(false, {});
        return;
    }
    // The reset waits for the answer: one at once would cancel the registration with everything else.
    service->RegisterProfile(FacebookToken(provider.Token().value_or("")), std::move(answered));
}

void FacebookSyncModel::CancelCreate() {
    Facebook::Instance().Logout();
    Send("signin_failed", "unknown");
    ConflictInProgress = false;
}

void FacebookSyncView::Start() {
    _model = gameObject().GetComponent<FacebookSyncModel>();
    if (FacebookSyncModel* model = _model.Get()) {
        model->OnSyncConflict += _onConflict;
        model->OnProfileOccupied += _onOccupied;
    }
}

void FacebookSyncView::OnDestroy() {
    if (FacebookSyncModel* model = _model.Get()) {
        model->OnSyncConflict -= _onConflict;
        model->OnProfileOccupied -= _onOccupied;
    }
}

void FacebookSyncView::ShowConflict(std::shared_ptr<ProfileModel> profile, bool) {
    DialogWindowSystem* dialogs = DialogWindowSystem::Instance();
    FacebookSyncModel* model = _model.Get();
    if (!dialogs || !model) {
        KLogger::LogError("[FacebookSyncView] There is no dialog system to offer the profile switch");
        if (model) {
            model->CancelSync(profile, true);
        }
        return;
    }
    const std::string network = Localization::GetText(_facebookTextKey);
    std::string caption = Localization::GetText(_conflictWindowHeaderTextKey);
    if (const std::size_t at = caption.find("{0}"); at != std::string::npos) {
        caption.replace(at, 3, network);
    }
    auto card = profile ? std::make_shared<const ShortProfileModel>(ShortProfileModel::FromProfileModel(*profile))
                        : std::shared_ptr<const ShortProfileModel>();
    DialogWindowBuilder builder = dialogs->Builder();
    builder.SetType(std::string(DialogType))
        .SetCaption(caption)
        .SetContent(Localization::GetText(_conflictWindowTextkey))
        .SetContent(ShortProfileViewWithoutRating{card})
        .SetHasClose(false);
    const std::int32_t current = CurrentPptosVersion();
    if (profile && current >= 0 && current > profile->LatestAcceptedPptosVersion().Value()) {
        builder.SetContent(BasementText{"\n" + Localization::GetText(_pptosNoteTextKey)});
    }
    const Engine::Ref<FacebookSyncModel> target(model);
    builder
        .SetButton(Localization::GetText(_windowCancelTextKey), DialogWindowButtonType::Red,
                   [target, profile](DialogWindow&) {
                       if (FacebookSyncModel* live = target.Get()) {
                           live->CancelSync(profile, true);
                       }
                   })
        .SetButton(
            Localization::GetText(_windowConfirmTextKey), DialogWindowButtonType::Yellow,
            [target, profile](DialogWindow&) {
                if (FacebookSyncModel* live = target.Get()) {
                    live->ConfirmSync(profile);
                }
            },
            false)
        .Show();
}

void FacebookSyncView::ShowCreate() {
    DialogWindowSystem* dialogs = DialogWindowSystem::Instance();
    FacebookSyncModel* model = _model.Get();
    if (!dialogs || !model) {
        KLogger::LogError("[FacebookSyncView] There is no dialog system to offer a new profile");
        if (model) {
            model->CancelCreate();
        }
        return;
    }
    std::string text = Localization::GetText(_createWindowTextKey);
    if (const std::size_t at = text.find("{0}"); at != std::string::npos) {
        text.replace(at, 3, Localization::GetText(_facebookTextKey));
    }
    const Engine::Ref<FacebookSyncModel> target(model);
    dialogs->Builder()
        .SetType(std::string(DialogType))
        .SetCaption(Localization::GetText(_createWindowHeaderTextKey))
        .SetContent(text)
        .SetHasClose(false)
        .SetButton(Localization::GetText(_windowCancelTextKey), DialogWindowButtonType::Red,
                   [target](DialogWindow&) {
                       if (FacebookSyncModel* live = target.Get()) {
                           live->CancelCreate();
                       }
                   })
        .SetButton(
            Localization::GetText(_windowConfirmTextKey), DialogWindowButtonType::Green,
            [target](DialogWindow&) {
                if (FacebookSyncModel* live = target.Get()) {
                    live->ConfirmCreate();
                }
            },
            false)
        .Show();
}

} // namespace VT::Social
