/*
 * Answers rank queries by first checking the league in the registry and then asking the top
 * service. TopSystemAccess turns profiles or the local player into user id and league number
 * pairs, TopSystem drops non-legendary ones, and TopServiceAccess forwards the remaining ids to
 * the backend. Results come back through callbacks, with -1 or a missing map entry meaning no
 * rank. The comparers at the end order boards locally and do not use these ranks. Construct must
 * run before any query, since the injected pointers start null.
 */
#include "menu/league/leagues/TopSystem.h"

#include "backend/client/ServiceManager.h"
#include "core/util/KLogger.h"
#include "data/adapter/IRegistryDataAdapter.h"
#include "data/meta/TrophyRoadServerData.h"
#include "data/profile/ProfileData.h"
#include "menu/services/TopService.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/model/LeagueModel.h"
#include "profile/model/ProfileModel.h"
#include "profile/model/ShortProfileModel.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace VT::MainMenu {

namespace {

// Negative means x goes first, so scores 50 and 30 give -1. Equal scores fall through to the ids,
// so 0 comes back only when those also match ignoring case.
template <class Score> int CompareScores(Score x, Score y, const std::string& xId, const std::string& yId) {
    if (x > y) {
        return -1;
    }
    if (x < y) {
        return 1;
    }
    return CompareUserIds(xId, yId);
}

} // namespace

void TopServiceAccess::GetPlayerRanksInTop(const std::vector<std::string>& userIds,
                                           std::function<void(bool success, Ranks ranks)> callback) {
    // The cast gives null both when no service is found and when it is of another type; either way
    // the caller gets a failure with null ranks.
    auto* service = dynamic_cast<Transport::TopService*>(ServiceManager::GetService<VT::TopService>().Get());
    if (!service) {
        KLogger::LogError("The top service is not registered");
        if (callback) {
            callback(false, nullptr);
        }
        return;
    }
    service->GetPlayerRanksInTop(userIds, [callback = std::move(callback)](bool success, Ranks ranks) {
        if (callback) {
            callback(success, std::move(ranks));
        }
    });
}

bool TopSystem::IsLegendary(std::int32_t leagueNumber) const {
    auto league = _registryDataAdapter->GetLeagueServerData(leagueNumber);
    // A league number the registry does not know counts as not legendary.
    return league && league->IsLegendary();
}

void TopSystem::GetTopRank(const std::string& userId, std::int32_t leagueNumber, RankCallback callback) {
    if (!IsLegendary(leagueNumber)) {
        callback(-1);
        return;
    }
    // The lambda keeps its own copy of the id, so the lookup does not depend on the caller's
    // string still existing when the answer arrives.
    _topService->GetPlayerRanksInTop({userId},
                                     [userId, callback = std::move(callback)](bool success, ITopService::Ranks ranks) {
                                         if (success && ranks) {
                                             if (auto found = ranks->find(userId); found != ranks->end()) {
                                                 callback(found->second);
                                                 return;
                                             }
                                         }
                                         KLogger::LogError("An error occured while receiving top rank value");
                                         callback(-1);
                                     });
}

void TopSystem::GetTopRanks(const ShortProfiles& profiles, RanksCallback callback) {
    std::vector<std::string> ids;
    for (const auto& profile : profiles) {
        // Null profiles are skipped here, so callers may pass lists with gaps.
        if (profile && IsLegendary(profile->LeagueNumber)) {
            ids.push_back(profile->UserId);
        }
    }
    if (ids.empty()) {
        callback(RankMap{});
        return;
    }
    // The success flag is ignored: null ranks become an empty map, and anything else is copied out
    // to the callback.
    _topService->GetPlayerRanksInTop(ids, [callback = std::move(callback)](bool, ITopService::Ranks ranks) {
        callback(ranks ? *ranks : RankMap{});
    });
}

void TopSystemAccess::GetMyTopRank(RankCallback callback) {
    _topSystem->GetTopRank(_playerClientDataAdapter->UserId(), _playerClientDataAdapter->GetLeagueNumber(),
                           std::move(callback));
}

void TopSystemAccess::GetTopRank(const ShortProfileModel& profile, RankCallback callback) {
    _topSystem->GetTopRank(profile.UserId, profile.LeagueNumber, std::move(callback));
}

void TopSystemAccess::GetTopRank(const ProfileModel& profile, RankCallback callback) {
    const auto& league = profile.League().Value();
    // A profile without a league is passed on as number 0, leaving the decision to the registry
    // lookup.
    _topSystem->GetTopRank(profile.UserId, league ? league->Number().Value() : 0, std::move(callback));
}

void TopSystemAccess::GetTopRanks(const ShortProfiles& profiles, RanksCallback callback) {
    _topSystem->GetTopRanks(profiles, std::move(callback));
}

int CompareUserIds(const std::string& a, const std::string& b) {
    const std::size_t count = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < count; ++i) {
        // The cast to unsigned char matters because toupper is undefined for negative char values.
        // Folding to upper case also fixes the order around punctuation: "a" against "_" compares
        // 65 with 95 and sorts first.
        const int x = std::toupper(static_cast<unsigned char>(a[i]));
        const int y = std::toupper(static_cast<unsigned char>(b[i]));
        if (x != y) {
            return x - y;
        }
    }
    // With a shared prefix the shorter id goes first: "ab" against "ABC" matches for two
    // characters, then gives -1.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int ShortProfileCompare::Compare(const ShortProfileModel& x, const ShortProfileModel& y) const {
    return CompareScores(x.RealRating, y.RealRating, x.UserId, y.UserId);
}

int ProfileDataCompare::Compare(const DataContainers::ProfileData& x, const DataContainers::ProfileData& y) const {
    return CompareScores(x.RealRating, y.RealRating, x.UserId, y.UserId);
}

} // namespace VT::MainMenu
