#pragma once

// The backend services the registry makes itself, in its creation order. Each subsystem fills in its own
// service's operations; until then a service is registered without any, so look-ups already work. The
// PingService and TimeService slots are filled by the push library (backend/push/PushServices.h), the
// ProfileService and PlayerService slots by the profile service library (profile/service/ProfileService.h),
// the TelemetryService and ConfigService slots by the application library (app/TelemetryService.h,
// app/ConfigService.h).

#include "backend/client/AService.h"
#include "data/backend/AsyncOperation.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace VT::DataContainers {
class MatchmakingWaitingData;
}

namespace VT {

class ActivityService : public AService {};
class FriendService : public AService {};

// Holds the geo-location endpoint; the start-up makes the geo-location request itself.
class GeoLocService : public AService {
public:
    // The environment variable that overrides the address.
    static constexpr const char* UrlSetting = "VT_GEO_LOCATION_URL";
    static constexpr const char* DefaultUrl = "https://localhost/geo";

    GeoLocService();
    const std::string& Url() const { return _url; }

private:
    std::string _url;
};

class SquadService : public AService {};
class MatchmakingService : public AService {
public:
    static constexpr const char* MATCH_LATENCY = "/match/v1/pings";
    static constexpr const char* MATCH_FOUND = "/match/v1/found";
    static constexpr const char* MATCH_CURRENT = "/match/v1/current";
    static constexpr const char* MATCH = "/match/v1";
    static constexpr const char* MATCH_PROCESS_REPORT_ARG = "/match/v1/reports/{0}";
    // The build number every search announces.
    static constexpr std::int32_t BuildVersion = 2676;

    // The found-match answer: a match to rejoin, or none (an empty answer).
    struct FoundMatch {
        bool Success = false;
        std::shared_ptr<DataContainers::MatchmakingWaitingData> Match;
    };

    // GET of the player's running match, with the player's id and the stored cookies, unsigned. An empty
    // answer (no content, or an empty body) or one that does not read is a success without a match. Calls
    // back, then completes.
    std::shared_ptr<AsyncOperation<FoundMatch>> GetFoundMatch(std::function<void(const FoundMatch& found)> callback);
    // The same question of the player's current match, at its own address.
    std::shared_ptr<AsyncOperation<FoundMatch>> GetCurrentMatch(std::function<void(const FoundMatch& found)> callback);

    // PUT of the region latencies (milliseconds by region name) as one JSON object, with the player's id and
    // the stored cookies, unsigned; completes with whether the backend took them.
    std::shared_ptr<AsyncOperation<bool>> SendLatencies(const std::map<std::string, std::int32_t>& latencies,
                                                        std::function<void(bool success)> callback);

    // POST of a search: the backend mode of `gameMode`, the balance and build versions and the region
    // latencies (null while none were measured), keys in that order, with the player's id. `useClanForge`
    // asks for the other placement provider. Completes with whether the backend took the search.
    std::shared_ptr<AsyncOperation<bool>> StartMatchmaking(std::int32_t gameMode, std::int32_t balanceVersion,
                                                           bool useClanForge,
                                                           const std::map<std::string, std::int32_t>* pings,
                                                           std::function<void(bool success)> callback);
    // DELETE of the player's running search.
    std::shared_ptr<AsyncOperation<bool>> CancelMatchmaking(std::function<void(bool success)> callback);
    // PUT that marks one match report applied; the id is percent-encoded into its path segment.
    std::shared_ptr<AsyncOperation<bool>> ProcessReport(const std::string& reportId,
                                                        std::function<void(bool success)> callback);

private:
    std::shared_ptr<AsyncOperation<FoundMatch>> InternalGetMatch(const char* path,
                                                                 std::function<void(const FoundMatch& found)> callback);
};
class InboxService : public AService {};
class ClanService : public AService {};
class ChatService : public AService {};
class GlobalGiftService : public AService {};
class NewsService : public AService {};
class TopService : public AService {};
class IAPService : public AService {};
class StatusService : public AService {};
class SpecialOfferService : public AService {};
class LocalSpecialOfferService : public AService {};

// The ban state the request manager's gate reads; the ban rules themselves come with the profile side.
class BanService : public AService {
public:
    bool IsProfileServiceBanned() const { return _isProfileServiceBanned; }
    void SetIsProfileServiceBanned(bool value) { _isProfileServiceBanned = value; }

private:
    bool _isProfileServiceBanned = false;
};

class LoginRewardService : public AService {};
class TrophyRoadService : public AService {};

} // namespace VT
