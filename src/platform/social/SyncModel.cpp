/*
 * Takes a sign-in from the provider's event to a bound, switched or newly registered profile.
 * OnLogin starts Check, which waits for the ids; Lookup then asks who holds the identity. Another
 * owner leads to OfferSwitch, otherwise Link tries to bind it, and an occupied profile raises
 * OnProfileOccupied. The answers come back through SwitchTo, DropSync, ConfirmCreate or
 * CancelCreate. ConflictInProgress is shared by all models of one network: it is set before either
 * event and cleared by each of these answers.
 */
#include "platform/social/SyncModel.h"

#include "app/Application.h"
#include "data/messages/VendorToken.h"
#include "engine/core/Ref.h"
#include "engine/tasks/WaitUntil.h"
#include "platform/social/AppleSync.h"
#include "platform/social/FacebookSync.h"
#include "profile/login/SocialNetworks.h"
#include "platform/social/SocialSync.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/service/ProfileService.h"

#include <optional>
#include <utility>

namespace VT::Social {

template <class Network> void SyncModel<Network>::Start() {
    Provider& provider = Provider::Instance();
    provider.IsLoggedInObservation += _onLogin;
    provider.StartedLogin += _onStarted;
    provider.LoginError += _onError;
    provider.OnLogout += _onLogout;
    _subscribed = true;
}

template <class Network> void SyncModel<Network>::OnDestroy() {
    // Existing() is used because Instance() would make a fresh provider after a reset just to
    // unsubscribe from it. The flag stays false when Start never ran.
    if (Provider* provider = Provider::Existing(); provider && _subscribed) {
        provider->IsLoggedInObservation -= _onLogin;
        provider->StartedLogin -= _onStarted;
        provider->LoginError -= _onError;
        provider->OnLogout -= _onLogout;
    }
}

// Coming back passes false and takes the mark away again, so it lasts only when the game is killed
// while paused with a dialog pending.
template <class Network> void SyncModel<Network>::OnApplicationPause(bool paused) {
    // A dialog pending when the game goes away signs the identity out at the next start.
    Provider::Instance().MustLogoutOnStartup(paused && ConflictInProgress);
}

template <class Network> void SyncModel<Network>::Send(std::string_view result, const std::string& syncId) const {
    SendAuthentication(Network::SynchType, result, syncId);
}

template <class Network> void SyncModel<Network>::SendStep(std::string_view result) const {
    // Deferring mutes only the provider's start, error and logout steps; the outcomes of the
    // linking itself go through Send directly.
    if (!Defers()) {
        Send(result, "unknown");
    }
}

template <class Network> void SyncModel<Network>::OnLogin(Provider* sender, bool oldValue, bool newValue) {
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
    StartCoroutine(Check(Network::Token(*sender)));
}

// The token is taken by value because the coroutine outlives the call that started it, and a
// reference could dangle across the waits.
template <class Network> Engine::Task<> SyncModel<Network>::Check(std::string token) {
    Engine::WaitUntil profileHeld([] { return Profile::Current() != nullptr; });
    co_await profileHeld;
    const std::string ownId = co_await OwnId();
    if (ownId.empty()) {
        DropSync(nullptr, false, true);
        co_return;
    }
    // Lookup must not run with an empty current id: OtherSyncedProfile would see the player's own
    // profile as somebody else's and offer a switch to it.
    Engine::WaitUntil userId([] { return !CurrentSyncUserId().empty(); });
    co_await userId;
    Lookup(ownId, token);
}

template <class Network> void SyncModel<Network>::Lookup(const std::string& ownId, const std::string& token) {
    ProfileService* service = SyncProfiles();
    if (!service) {
        DropSync(nullptr, false, true);
        return;
    }
    service->DescribeProgressBySyncId(
        {{std::string(Network::SyncIdName), ownId}}, SyncLookupFields(), {}, std::nullopt, std::nullopt,
        [self = Engine::Ref<SyncModel>(this), token](bool success,
                                                     const std::optional<ProfileService::ModelList>& found) {
            // The answer may come after this component is gone, so the model is reached through
            // the Ref and not through `this`.
            SyncModel* model = self.Get();
            if (!model) {
                return;
            }
            if (!success) {
                // The canceledByPlayer argument serves to mute the report here. A network whose
                // ReportsFailedLookup is false passes true with a null profile, so DropSync signs
                // out but sends neither "decline" nor "signin_failed".
                model->DropSync(nullptr, !Network::ReportsFailedLookup, true);
                return;
            }
            if (const std::shared_ptr<ProfileModel> other = OtherSyncedProfile(found)) {
                // When another network leads, the found owner is neither offered nor linked, and
                // the session stays as it is.
                if (!model->Defers()) {
                    model->OfferSwitch(other, false);
                }
                return;
            }
            // Reached when nobody holds the identity and also when the current profile already
            // does.
            model->Link(token);
        });
}

template <class Network> void SyncModel<Network>::Link(const std::string& token) {
    ProfileService* service = SyncProfiles();
    if (!service) {
        DropSync(nullptr, false, true);
        return;
    }
    service->LinkVendorToken(Network::MakeToken(token), [self = Engine::Ref<SyncModel>(this)](
                                                            bool success, bool, const ProfileService::Token& linked,
                                                            ProfileService::LinkTokenServiceResponse response) {
        SyncModel* model = self.Get();
        if (!model) {
            return;
        }
        if (success) {
            if (Application* application = Application::Instance(); application && linked) {
                application->PreviousAuthTokenType = linked->type();
            }
            // Reads and clears the flag in one step, so one login from the buttons gives one
            // "signin_success". A session restored by Initialize does not set the flag and links
            // without a report.
            if (std::exchange(Provider::Instance().SendLoggedFromUIAnalytic, false)) {
                model->Send("signin_success", CurrentSyncUserId());
            }
            return;
        }
        if (response == ProfileService::LinkTokenServiceResponse::ProfileOccupied) {
            // Must precede the event: a view that cannot show its dialog calls CancelCreate inside
            // Invoke, and setting the flag afterwards would leave it stuck on true.
            ConflictInProgress = true;
            model->OnProfileOccupied.Invoke();
            return;
        }
        model->DropSync(nullptr, false, true);
    });
}

template <class Network>
void SyncModel<Network>::OfferSwitch(const std::shared_ptr<ProfileModel>& profile, bool quickLogin) {
    // Set before the event, since a handler may answer inside Invoke and clear it again.
    ConflictInProgress = true;
    Send("show", profile->UserId);
    OnSyncConflict.Invoke(profile, quickLogin);
}

template <class Network>
void SyncModel<Network>::DropSync(const std::shared_ptr<ProfileModel>& profile, bool canceledByPlayer, bool logOut) {
    if (logOut) {
        // Runs before the report, so with Facebook "signin_out" is sent ahead of "decline" or
        // "signin_failed" unless this model defers.
        Provider::Instance().Logout();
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

template <class Network> void SyncModel<Network>::SwitchTo(const std::shared_ptr<ProfileModel>& profile, bool quickLogin) {
    if (Application* application = Application::Instance()) {
        application->PreviousAuthTokenType = std::string(Network::SwitchTokenType);
    }
    ConflictInProgress = false;
    // Without a profile there are no terms to record, and both events below carry "unknown" as the
    // id.
    if (profile) {
        AcceptPptosFor(*profile);
    }
    const std::string id = profile ? profile->UserId : std::string("unknown");
    Send("accept", id);
    Send("signin_success", id);
    if (quickLogin) {
        Facebook::Instance().Logout();
    }
    // Comes last, because the token type, the accepted terms, the reports and the quick logout all
    // have to be done before the restart.
    ResetApplication();
}

template <class Network> void SyncModel<Network>::ConfirmCreate() {
    Provider& provider = Provider::Instance();
    // Both pending marks are cleared before the request goes out, so a pause or kill during the
    // wait does not sign the identity out at the next start.
    ConflictInProgress = false;
    provider.MustLogoutOnStartup(false);
    RegisterProfileThenReset(
        Network::MakeToken(Network::Token(provider)), [] { Provider::Instance().Logout(); },
        [self = Engine::Ref<SyncModel>(this)](std::string_view result, const std::string& syncId) {
            // If the model is gone only the report is lost; the sign-out after a refusal and the
            // restart do not depend on it.
            if (SyncModel* model = self.Get()) {
                model->Send(result, syncId);
            }
        });
}

template <class Network> void SyncModel<Network>::CancelCreate() {
    Provider::Instance().Logout();
    Send("signin_failed", "unknown");
    ConflictInProgress = false;
}

// The member bodies are in this file and not in the header, so every network needs its own
// instantiation here, or its users fail to link.
template class SyncModel<FacebookNetwork>;
template class SyncModel<AppleNetwork>;

} // namespace VT::Social
