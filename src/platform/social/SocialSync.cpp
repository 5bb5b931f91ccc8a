/*
 * Carries the steps that linking models and dialog views have in common: reading the current
 * profile, reporting events, registering a new profile and building the two dialogs. The functions
 * keep no changing state and reach the application, analytics, dialogs and services through
 * singletons. Each of those may be absent, which gives null, an empty string, -1, false or no
 * action. The dialog functions only wire up the buttons; the work is done by the caller's cancel
 * and confirm callbacks.
 */
#include "platform/social/SocialSync.h"

#include "app/AnalyticsHub.h"
#include "app/Application.h"
#include "app/DialogWindowSystem.h"
#include "app/PPToSPopUpInvoker.h"
#include "app/Telemetry.h"
#include "app/UniversalPPToS.h"
#include "backend/client/ServiceManager.h"
#include "data/localization/Localization.h"
#include "data/messages/VendorToken.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/model/ShortProfileModel.h"
#include "profile/service/ProfileService.h"

#include <utility>

namespace VT::Social {
namespace {

// Replaces only the first "{0}" and returns a text without one unchanged: "Join {0}?" with
// "Facebook" becomes "Join Facebook?".
std::string WithArgument(std::string text, const std::string& argument) {
    if (const std::size_t at = text.find("{0}"); at != std::string::npos) {
        text.replace(at, 3, argument);
    }
    return text;
}

} // namespace

// Null until the service manager exists, so callers check the result before each use.
ProfileService* SyncProfiles() {
    return ServiceManager::Instance() ? ServiceManager::GetService<ProfileService>().Get() : nullptr;
}

// Empty both without a profile and while the profile has no id yet. Comparing against it is
// meaningful only once it is filled, which the linking model waits for.
std::string CurrentSyncUserId() {
    const std::shared_ptr<ProfileModel> profile = Profile::Current();
    return profile ? profile->UserId : std::string();
}

const std::vector<std::string>& SyncLookupFields() {
    // "UserId" has to stay in the list, because OtherSyncedProfile compares profiles by it.
    static const std::vector<std::string> fields = {"UserId", "Nickname",   "AvatarId",           "Level",
                                                    "Rating", "RealRating", "PptosAcceptanceDate"};
    return fields;
}

std::shared_ptr<ProfileModel> OtherSyncedProfile(const std::optional<ProfileService::ModelList>& found) {
    // Only the first entry counts. No answer, an empty list, a null entry or the player's own
    // profile all give null, meaning there is nobody to switch to. With current id "A", a found
    // "B" is returned and a found "A" is not.
    if (found && !found->empty() && found->front() && found->front()->UserId != CurrentSyncUserId()) {
        return found->front();
    }
    return nullptr;
}

std::int32_t CurrentPptosVersion() {
    const EnvironmentSingleton* environment = EnvironmentSingleton::Instance();
    Telemetry* telemetry = environment ? environment->Telemetry() : nullptr;
    return telemetry ? telemetry->PptosVersion().Value() : -1;
}

void SendAuthentication(std::string_view synchType, std::string_view result, const std::string& syncId) {
    IAnalyticsHub* hub = AnalyticsHub::Instance();
    if (!hub) {
        return;
    }
    // The event's window depends on whether UniversalPPToS is open at this moment; closed or
    // absent both report "WelcomeScreen".
    const UniversalPPToS* consent = UniversalPPToS::Instance();
    hub->LogEvent(IAnalyticsHub::KSTATS, AuthenticationEvent,
                  {{"synch_type", std::string(synchType)},
                   {"synch_id", syncId},
                   {"result", std::string(result)},
                   {"window", consent && consent->IsOpen() ? "LoadingWindow" : "WelcomeScreen"}});
}

void ResetApplication() {
    if (Application* application = Application::Instance()) {
        application->ResetAll();
    }
}

void AcceptPptosFor(const ProfileModel& profile) {
    // With version 5 current and 3 accepted, acceptance is forced; with 5 and 5 nothing happens.
    // An unknown current version is -1, which does not exceed an accepted version of 0 or more.
    if (CurrentPptosVersion() > profile.LatestAcceptedPptosVersion().Value()) {
        if (PPToSPopUpInvoker* consent = PPToSPopUpInvoker::Instance()) {
            consent->ForcePptosAcceptance();
        }
    }
}

void RegisterProfileThenReset(std::shared_ptr<DataContainers::VendorToken> token, std::function<void()> signOut,
                              std::function<void(std::string_view result, const std::string& syncId)> send) {
    // The one ending for every outcome. The report goes out before the restart, and a refusal
    // signs out before it reports.
    auto answered = [signOut = std::move(signOut), send = std::move(send)](bool success, const std::string& userId) {
        if (success) {
            send("signin_success", userId);
        } else {
            signOut();
            send("signin_failed", "unknown");
        }
        ResetApplication();
    };
    ProfileService* service = SyncProfiles();
    if (!service) {
        // Without a service the same handler runs at once as a refusal, so the identity is still
        // signed out and the application still restarts.
        answered(false, {});
        return;
    }
    service->RegisterProfile(std::move(token), std::move(answered));
}

bool ShowSyncConflictDialog(const SyncDialogTexts& texts, std::string_view type,
                            const std::shared_ptr<ProfileModel>& profile, std::function<void()> cancel,
                            std::function<void()> confirm) {
    DialogWindowSystem* dialogs = DialogWindowSystem::Instance();
    if (!dialogs) {
        // Neither callback has been called or kept at this point, so the caller has to run its own
        // cancel path.
        return false;
    }
    // The dialog gets a short copy made from the profile; a null profile gives a null card.
    auto card = profile ? std::make_shared<const ShortProfileModel>(ShortProfileModel::FromProfileModel(*profile))
                        : std::shared_ptr<const ShortProfileModel>();
    DialogWindowBuilder builder = dialogs->Builder();
    builder.SetType(std::string(type))
        .SetCaption(WithArgument(Localization::GetText(texts.ConflictHeader), Localization::GetText(texts.Network)))
        .SetContent(Localization::GetText(texts.ConflictText))
        .SetContent(ShortProfileViewWithoutRating{card})
        .SetHasClose(false);
    const std::int32_t current = CurrentPptosVersion();
    // Tells the player about the terms that AcceptPptosFor records on a switch. With version 4
    // current and 3 accepted the note appears, with 4 accepted it does not, and the test for 0 or
    // more leaves it out while the version is unknown.
    if (profile && current >= 0 && current > profile->LatestAcceptedPptosVersion().Value()) {
        builder.SetContent(BasementText{"\n" + Localization::GetText(texts.PptosNote)});
    }
    builder
        .SetButton(Localization::GetText(texts.Cancel), DialogWindowButtonType::Red,
                   [cancel = std::move(cancel)](DialogWindow&) { cancel(); })
        .SetButton(
            Localization::GetText(texts.Confirm), DialogWindowButtonType::Yellow,
            [confirm = std::move(confirm)](DialogWindow&) { confirm(); }, false)
        .Show();
    return true;
}

bool ShowSyncCreateDialog(const SyncDialogTexts& texts, std::string_view type, std::function<void()> cancel,
                          std::function<void()> confirm) {
    DialogWindowSystem* dialogs = DialogWindowSystem::Instance();
    if (!dialogs) {
        return false;
    }
    // Here the network's name goes into the body text, where the conflict dialog puts it into the
    // caption, and there is no profile card because no other profile is on offer.
    dialogs->Builder()
        .SetType(std::string(type))
        .SetCaption(Localization::GetText(texts.CreateHeader))
        .SetContent(WithArgument(Localization::GetText(texts.CreateText), Localization::GetText(texts.Network)))
        .SetHasClose(false)
        .SetButton(Localization::GetText(texts.Cancel), DialogWindowButtonType::Red,
                   [cancel = std::move(cancel)](DialogWindow&) { cancel(); })
        .SetButton(
            Localization::GetText(texts.Confirm), DialogWindowButtonType::Green,
            [confirm = std::move(confirm)](DialogWindow&) { confirm(); }, false)
        .Show();
    return true;
}

} // namespace VT::Social
