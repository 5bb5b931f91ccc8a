/*
 * Edits single values of the profile record on behalf of small operations. Most do their work
 * inside UpdateProfile and return no task; calling onComplete marks success, and returning without
 * it marks failure. The command operation is the exception: it returns a coroutine that waits for
 * the backend's answer, and it keeps the outcome in members until OnOperationComplete reports it.
 * The forced save changes no profile value and is guarded by a static flag that stays up from its
 * request until its save is accepted.
 */
#include "profile/operations/ProfileFlagOperations.h"

#include "core/lifetime/ResetUtility.h"
#include "core/util/KLogger.h"
#include "core/util/TimeUtils.h"
#include "data/balance/BalanceRecords.h"
#include "data/balance/BalanceRegistryData.h"
#include "data/profile/ProfileData.h"
#include "engine/reflect/TypeBuilder.h"
#include "profile/operations/ProfileCommands.h"
#include "profile/operations/ServerClock.h"

#include <nlohmann/json.hpp>

namespace VT::Requests {

std::optional<Engine::Task<>> PlayerSetLastDateTimeInApp::UpdateProfile(DataContainers::ProfileData& rod,
                                                                        UpdateComplete onComplete) {
    rod.LastDateTimeInApp = TimeUtils::UtcToInnerTime(dateTime);
    onComplete();
    return std::nullopt;
}

std::optional<Engine::Task<>> PlayerSetPreferredTeam::UpdateProfile(DataContainers::ProfileData& rod,
                                                                    UpdateComplete onComplete) {
    rod.PreferredTeam = PreferredTeam;
    onComplete();
    return std::nullopt;
}

std::optional<Engine::Task<>> PlayerSetWinCountForRateWindow::UpdateProfile(DataContainers::ProfileData& rod,
                                                                            UpdateComplete onComplete) {
    auto window = BalanceRegistryData::GameReviewsWindowData();
    if (!window) {
        KLogger::LogError("[PlayerSetWinCountForRateWindow] there is no game reviews window data");
        return std::nullopt;
    }
    // With a MatchesCount of 5, a win at WinCount 4 stores 5 and the next win fails here.
    // Returning without onComplete means that a defeat or a full count causes no change to the
    // profile.
    if (rod.WinCount >= window->MatchesCount || !IsVictory) {
        return std::nullopt;
    }
    ++rod.WinCount;
    onComplete();
    return std::nullopt;
}

std::optional<Engine::Task<>> SetRandomOffsetRequest::UpdateProfile(DataContainers::ProfileData& rod,
                                                                    UpdateComplete onComplete) {
    // One number goes into all three offsets, so after this operation they are equal whatever they
    // held before.
    rod.RandomChestOffset = Offset;
    rod.RandomRankedChestOffset = Offset;
    rod.RandomLegendaryChestOffset = Offset;
    onComplete();
    return std::nullopt;
}

std::optional<Engine::Task<>> PlayerChangeAllowsSendInviteRequest::UpdateProfile(DataContainers::ProfileData& rod,
                                                                                 UpdateComplete onComplete) {
    rod.AllowsSendInvite = AllowSendInvite;
    onComplete();
    return std::nullopt;
}

std::optional<Engine::Task<>> PlayerChangePrivacySettingsRequest::UpdateProfile(DataContainers::ProfileData& rod,
                                                                                UpdateComplete onComplete) {
    rod.AllowsAddThroughProfile = _allowsAddThroughProfile;
    rod.AllowsFindProfileInSearch = _allowsFindProfileInSearch;
    rod.AllowsFriendsSeeActivity = _allowsFriendsSeeActivity;
    onComplete();
    return std::nullopt;
}

// Runs after the outcome is known, not inside UpdateProfile, so the callback is skipped when the
// operation fails. The constructor's default leaves the callback empty, hence the second test.
void PlayerChangePrivacySettingsRequest::OnOperationComplete(bool success) {
    if (success && _onCompleted) {
        _onCompleted();
    }
}

std::optional<Engine::Task<>> FirstInApp::UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) {
    rod.FirstInApp = true;
    onComplete();
    return std::nullopt;
}

std::optional<Engine::Task<>> PlayerFirstBankOpenRequest::UpdateProfile(DataContainers::ProfileData& rod,
                                                                        UpdateComplete onComplete) {
    rod.AnalyticsData.BankOpened = true;
    onComplete();
    return std::nullopt;
}

std::optional<Engine::Task<>> UpdateLastClientVersion::UpdateProfile(DataContainers::ProfileData& rod,
                                                                     UpdateComplete onComplete) {
    rod.AnalyticsData.LastClientVersion = Version;
    onComplete();
    return std::nullopt;
}

namespace {

// Presence decides, not the value: a given 0 or empty text overwrites the target, and only an
// absent optional leaves it alone. T is deduced from both arguments, so a request field and its
// record field must have exactly the same type.
template <class T> void WriteGiven(const std::optional<T>& value, T& target) {
    if (value) {
        target = *value;
    }
}

} // namespace

// The totals are computed here from the record as it is now and later written as absolute values,
// not added. With a count of 3 and 120 spent, 50 gems give 4 and 170. Build the request from
// current data and apply it before building the next one; two requests built from the same record
// would both carry 4.
std::shared_ptr<UpdateAnalyticsDataRequest>
UpdateAnalyticsDataRequest::InGameSpend(const DataContainers::ProfileData& rod, std::int32_t gems) {
    auto analytics = std::make_shared<UpdateAnalyticsDataRequest>();
    analytics->CountOfferInGame = rod.AnalyticsData.CountOfferInGame + 1;
    analytics->SpentOfferInGame = rod.AnalyticsData.SpentOfferInGame + static_cast<float>(gems);
    analytics->LastOfferInGame = static_cast<std::int32_t>(TimeUtils::UtcToUnixSeconds(ServerClock::UtcNow()));
    return analytics;
}

std::optional<Engine::Task<>> UpdateAnalyticsDataRequest::UpdateProfile(DataContainers::ProfileData& rod,
                                                                        UpdateComplete onComplete) {
    // Each optional needs its own line here; a field added to the request without one is never
    // written. The operation succeeds even when nothing was given.
    DataContainers::ProfileAnalyticsData& analytics = rod.AnalyticsData;
    WriteGiven(AB_TestId, analytics.AB_TestId);
    WriteGiven(AB_TestGroup, analytics.AB_TestGroup);
    WriteGiven(FirstClientVersion, analytics.FirstClientVersion);
    WriteGiven(LastClientVersion, analytics.LastClientVersion);
    WriteGiven(NetworkName, analytics.NetworkName);
    WriteGiven(DeviceModel, analytics.DeviceModel);
    WriteGiven(Country, analytics.Country);
    WriteGiven(MatchNum, analytics.MatchNum);
    WriteGiven(FFA_First, analytics.FFA_First);
    WriteGiven(FFA_Second, analytics.FFA_Second);
    WriteGiven(FFA_Third, analytics.FFA_Third);
    WriteGiven(FFA_Fourth, analytics.FFA_Fourth);
    WriteGiven(FFA_Fifth, analytics.FFA_Fifth);
    WriteGiven(FFA_Sixth, analytics.FFA_Sixth);
    WriteGiven(FFA_Abandons, analytics.FFA_Abandons);
    WriteGiven(FFA_Kills, analytics.FFA_Kills);
    WriteGiven(FFA_Assists, analytics.FFA_Assists);
    WriteGiven(FFA_Deaths, analytics.FFA_Deaths);
    WriteGiven(TeamWins, analytics.TeamWins);
    WriteGiven(TeamLosses, analytics.TeamLosses);
    WriteGiven(TeamAbandons, analytics.TeamAbandons);
    WriteGiven(TeamKills, analytics.TeamKills);
    WriteGiven(TeamAssists, analytics.TeamAssists);
    WriteGiven(TeamDeaths, analytics.TeamDeaths);
    WriteGiven(CountBank, analytics.CountBank);
    WriteGiven(CountOfferReal, analytics.CountOfferReal);
    WriteGiven(CountOfferInGame, analytics.CountOfferInGame);
    WriteGiven(LastBank, analytics.LastBank);
    WriteGiven(LastOfferReal, analytics.LastOfferReal);
    WriteGiven(LastOfferInGame, analytics.LastOfferInGame);
    WriteGiven(TotalDonations, analytics.TotalDonations);
    WriteGiven(TotalRequests, analytics.TotalRequests);
    WriteGiven(LastMatch, analytics.LastMatch);
    WriteGiven(MatchesWithBots, analytics.MatchesWithBots);
    WriteGiven(SpentDollars, analytics.SpentDollars);
    WriteGiven(SpentBank, analytics.SpentBank);
    WriteGiven(SpentOfferReal, analytics.SpentOfferReal);
    WriteGiven(SpentOfferInGame, analytics.SpentOfferInGame);
    WriteGiven(PriceFirst, analytics.PriceFirst);
    WriteGiven(PriceLast, analytics.PriceLast);
    WriteGiven(IdleChestTimeUnix, analytics.IdleChestTimeUnix);
    onComplete();
    return std::nullopt;
}

std::optional<Engine::Task<>> UpdateFromCommandRequest::UpdateProfile(DataContainers::ProfileData& rod,
                                                                      UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

namespace {

// A command's value applied to the record; false for a name this operation does not know and for a value
// of the wrong kind (logged), so that the command is not reported as handled and stays pending.
bool ApplyCommand(DataContainers::ProfileData& rod, const std::string& name, const Engine::JsonNode& value) {
    // The kind is checked before get, which in nlohmann::json throws on a text and silently cuts
    // off a fraction. The test looks at how the number is stored: 1500 passes, while 1500.0 is a
    // floating-point value and is refused.
    if (name == "RealRating") {
        if (!value.is_number_integer()) {
            KLogger::LogErrorFormat("[UpdateFromCommandRequest] the command RealRating carries {0}, not a whole number",
                                    value.dump());
            return false;
        }
        rod.RealRating = value.get<std::int64_t>();
        return true;
    }
    if (name == "Nickname") {
        if (!value.is_string()) {
            KLogger::LogErrorFormat("[UpdateFromCommandRequest] the command Nickname carries {0}, not a text",
                                    value.dump());
            return false;
        }
        rod.Nickname = value.get<std::string>();
        return true;
    }
    // These two names count as handled although they leave the record untouched. Any other name
    // yields false and so stays out of the handled list.
    return name == "forceUpdate" || name == "forceUpdateFields";
}

} // namespace

Engine::Task<> UpdateFromCommandRequest::Run(DataContainers::ProfileData& rod, UpdateComplete onComplete) {
    // An answer that arrives after the sequence is gone (a soft reset) must not reach its record.
    struct Expiry {
        // Shared with the callback, so the flag can still be read after the coroutine frame is
        // destroyed. The destructor lowers it on every way out, including destruction while
        // suspended.
        std::shared_ptr<bool> Alive = std::make_shared<bool>(true);
        ~Expiry() { *Alive = false; }
    } expiry;
    IProfileCommandSource* source = ProfileCommands::Source();
    if (!source) {
        KLogger::LogError("[UpdateFromCommandRequest] there is no profile command source");
    } else {
        auto request = source->DescribeCommands(
            [this, &rod, alive = expiry.Alive](bool success, std::optional<ProfileCommandList> commands) {
                // Must stay the first statement: once the flag is down, neither this nor rod may
                // be touched, since both may be gone.
                if (!*alive) {
                    return;
                }
                // Recorded before the early return, so a failed request is reported as such. It is
                // a member because OnOperationComplete reads it after this coroutine has ended.
                _requestSucceeded = success;
                if (!success || !commands) {
                    return;
                }
                for (const auto& [name, value] : *commands) {
                    // Names are added only after their value was applied. One refused command does
                    // not stop the ones after it, and a name that occurs twice is applied twice,
                    // so the later value wins.
                    if (ApplyCommand(rod, name, value.Node())) {
                        handledCommands.push_back(name);
                    }
                }
            });
        // Without a result object there is nothing to wait for, and the operation completes with
        // whatever the callback has stored by then.
        if (request) {
            co_await *request;
        }
    }
    // Also reached without a source or after a failed request; _requestSucceeded tells the
    // listeners the difference.
    onComplete();
}

void UpdateFromCommandRequest::OnOperationComplete(bool success) {
    // Both halves must hold: if the profile operation succeeds but the command request failed,
    // listeners get false with an empty list. If the request succeeded but the operation failed,
    // they get false together with the names applied to the record.
    OnRequestComplete.Invoke(success && _requestSucceeded, handledCommands);
}

bool SaveProfile::AlreadySaving = ResetUtility::Register<SaveProfile, bool>("AlreadySaving");

VT_DESCRIBE(SaveProfile) {
    VT_FIELD(AlreadySaving);
}

std::optional<Engine::Task<>> SaveProfile::UpdateProfile(DataContainers::ProfileData& /*rod*/,
                                                         UpdateComplete onComplete) {
    // Fails without touching the flag, which belongs to the instance that raised it.
    if (AlreadySaving) {
        return std::nullopt;
    }
    // Raised before onComplete, so that a save accepted during that call would lower it afterwards
    // and not be overruled by this line.
    AlreadySaving = true;
    onComplete();
    return std::nullopt;
}

// Lowers the flag once the save was accepted. Besides the soft reset, nothing else here lowers it,
// so until then each further SaveProfile fails.
void SaveProfile::OnOperationPersisted() {
    AlreadySaving = false;
}

} // namespace VT::Requests
