// Step 15 of the start-up: the profile brought up to date after login, one operation after another.

#include "app/InitializationToReady.h"
#include "app/SessionStores.h"
#include "app/StartupGates.h"
#include "backend/client/RequestManager.h"
#include "backend/client/ServiceManager.h"
#include "core/util/KLogger.h"
#include "data/adapter/ProfileRegistryData.h"
#include "data/balance/BalanceRegistryData.h"
#include "data/profile/ProfileData.h"
#include "engine/tasks/WaitUntil.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/CardOperations.h"
#include "profile/operations/CustomizationOfferOperations.h"
#include "profile/operations/ProfileFlagOperations.h"
#include "profile/operations/ProfileUpgrade.h"
#include "profile/operations/QuestRequestUtils.h"
#include "profile/operations/SeasonOperations.h"
#include "profile/operations/SimpleProfileOperations.h"
#include "profile/recovery/StartupFlagRequests.h"
#include "profile/service/ProfileService.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT {

namespace {

// Runs one operation and waits for its end; its outcome does not matter to the step.
Engine::Task<> Run(std::shared_ptr<Requests::AUpdateProfileOperation> operation) {
    // The parameter is a copy of the shared pointer kept in this coroutine, so the operation stays
    // alive until its result has been awaited, even when the caller passed a temporary.
    auto result = operation->Execute();
    co_await *result;
}

} // namespace

// Two rules joined by or: version 0 resets while the big state is below 10, versions up to 4 while
// it is at most 3. So version 0 with state 9 resets, version 3 with state 3 resets, and version 3
// with state 4 keeps its data.
bool InitializationToReady::ShouldResetProfile(std::int32_t serializationVersion, std::int32_t tutorialBigState) {
    return (serializationVersion == 0 && tutorialBigState < 10) || (serializationVersion <= 4 && tutorialBigState <= 3);
}

// Drops the dots and then the white space at both ends, so " 1.2.3 " becomes "123". Profiles store
// this form, and the comparison after login depends on both sides having been made the same way.
std::string InitializationToReady::UpdateVersionText(std::string_view applicationVersion) {
    std::string text;
    for (char c : applicationVersion) {
        if (c != '.') {
            text.push_back(c);
        }
    }
    // The character is taken as unsigned because std::isspace is undefined for negative values
    // other than EOF.
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    // base() of the reverse search is the place just behind the last character that is not a
    // space. A text of spaces alone is already empty here, and erasing an empty range does
    // nothing.
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    return text;
}

// A missing profile and a failed action end the same way, through ok: the step fails after its
// back-off. The back-off is reset only after a full pass.
Engine::Task<> InitializationToReady::PerformPostLoginActions(IRestorableCommand& command, Defines&) {
    Profile* holder = Profile::Instance();
    std::shared_ptr<ProfileModel> profile = holder ? holder->CurrentProfile() : nullptr;
    bool ok = profile != nullptr;
    if (ok) {
        // ok is passed by reference into another coroutine; that holds because this one stays
        // suspended, with its locals alive, until the awaited one ends.
        co_await RunPostLoginActions(profile, ok);
    }
    if (!ok) {
        co_await FailAfterBackOff(command);
        co_return;
    }
    ResetBackOff();
}

// Sets ok to false and stops at once when the queued commands can't be taken over or deleted, or
// when a needed object is missing. The outcomes of the operations started through Run are not
// looked at, so a failed one doesn't stop those after it.
Engine::Task<> InitializationToReady::RunPostLoginActions(std::shared_ptr<ProfileModel> profile, bool& ok) {
    AppSettings::SetProfileID(profile->UserId);

    // The commands the backend queued for the player.
    struct TakeOver {
        bool Finished = false;
        bool Succeeded = false;
        std::vector<std::string> Handled;
    };
    // Held by shared pointer because the completion handler and the wait below both use it, and
    // either may be the last to let go.
    auto takeOver = std::make_shared<TakeOver>();
    auto update = std::make_shared<Requests::UpdateFromCommandRequest>();
    // Attached before the request runs, so a completion raised during Execute is not missed.
    update->OnRequestComplete += [takeOver](bool success, const std::vector<std::string>& handled) {
        takeOver->Finished = true;
        takeOver->Succeeded = success;
        takeOver->Handled = handled;
    };
    co_await Run(update);
    // The end of the operation and the delivery of its outcome are two things; the fields of
    // takeOver count only once the handler has set Finished.
    Engine::WaitUntil delivered([takeOver] { return takeOver->Finished; });
    co_await delivered;
    if (!takeOver->Succeeded) {
        ok = false;
        co_return;
    }
    // The commands are deleted only after the update that handled them has succeeded. With none
    // handled, neither the service nor the deletion is needed.
    if (!takeOver->Handled.empty()) {
        ServiceRef<ProfileService> service = ServiceManager::GetService<ProfileService>();
        if (!service) {
            ok = false;
            co_return;
        }
        auto deleted = service->DeleteCommands(takeOver->Handled, nullptr);
        co_await *deleted;
        if (!deleted->Data()) {
            ok = false;
            co_return;
        }
    }

    // The data version.
    const std::int32_t version = profile->SerializationVersion;
    if (version < BalanceRegistryData::CurrentSerializationVersion()) {
        // Read before the reset, which may overwrite it: a profile at version 0 with big state 7
        // is reset, yet the upgrade is still given 7.
        const std::int32_t bigState = profile->TutorialBigState().Value();
        if (ShouldResetProfile(version, bigState)) {
            if (auto defaults = ProfileRegistryData::DefaultPlayerProfile()) {
                DataContainers::ProfileData reset = defaults->GetProfileData();
                // The defaults bring their own user id; the player's is put back before the copy
                // so that the profile keeps its identity.
                reset.UserId = profile->UserId;
                profile->UpdateFrom(reset);
            } else {
                KLogger::LogError("[InitializationToReady] - there is no default player profile to reset to");
            }
        }
        // Runs for every outdated profile, whether it was reset, needed no reset or had no
        // defaults to reset to.
        auto upgrade = std::make_shared<Requests::PlayerUpProfileRequest>();
        upgrade->TutorialBigState = bigState;
        co_await Run(upgrade);
    }
    // What the player owns and wears stays within the known items (saved only when something was mended).
    co_await Run(std::make_shared<Requests::PlayerValidateCustomizationRequest>());

    // The client version: after an update the newly released customization items are offered first.
    const RequestManager* requests = ServiceManager::GetRequestManager();
    const std::string applicationVersion =
        requests ? requests->Settings().ApplicationVersion : BackendSettings{}.ApplicationVersion;
    const std::string clientVersion = UpdateVersionText(applicationVersion);
    if (clientVersion != profile->UpdateVersion) {
        // The promotion gets the version with its dots, while the profile stores the stripped
        // text. The version is stored last, so a start cut off before that still sees a difference
        // next time.
        co_await Run(std::make_shared<Requests::PlayerPromoteNewCustomizationItemsRequest>(applicationVersion));
        auto change = std::make_shared<Requests::PlayerChangeUpdateVersion>();
        change->Version = clientVersion;
        co_await Run(change);
    }

    if (profile->FirstAppOpen) {
        co_await Run(std::make_shared<Requests::FirstAppOpenRequest>());
        OnFirstAppOpen.Invoke();
    }

    if (profile->Analytics().Country.empty()) {
        const std::string& country = ModelCollection::Instance().GeoLocation.Country;
        auto analytics = std::make_shared<Requests::UpdateAnalyticsDataRequest>();
        // With no country known the request still runs, with its Country left as constructed.
        if (!country.empty()) {
            analytics->Country = country;
        }
        co_await Run(analytics);
    }

    if (!profile->LeagueDataIsValid()) {
        co_await Run(std::make_shared<Requests::PlayerUpdateLeagueData>());
    }
    if (!profile->TeamBattleDataIsValid()) {
        co_await Run(std::make_shared<Requests::PlayerChangeTeamBattleUnlockedRequest>());
    }
    // An invalid card set is left alone while the hard tutorial is active.
    if (!profile->CardSetDataIsValid() && !profile->HardTutorialIsActive()) {
        co_await Run(std::make_shared<Requests::PlayerUpdateActiveCardsSet>());
    }
    if (!profile->DailyQuestDataIsValid()) {
        co_await Run(std::make_shared<Requests::PlayerUpdateDailyQuestRewardsSet>());
    }
    if (profile->SeasonsHistory().empty() || profile->CurrentSeasonId.empty()) {
        co_await Run(std::make_shared<Requests::PlayerUpdateSeasonsRequest>());
    }
    // Runs on each pass, and after the seasons update above so that it works on what that one
    // brought.
    co_await Run(std::make_shared<Requests::PlayerUpdateCurrentSeasonRequest>());

    if (profile->NotificationRequested) {
        PushNotificationRequest* requester = PushNotificationRequest::Instance();
        // A missing requester fails the step even though all the updates before it have already
        // run.
        if (!requester) {
            ok = false;
            co_return;
        }
        requester->ShowNotificationRequest();
    }
}

} // namespace VT
