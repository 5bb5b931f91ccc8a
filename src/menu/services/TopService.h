/*
 * Declares the data models and client services for leaderboards and for gifts offered to everyone.
 * A model starts with neutral defaults and is filled through its UpdateFrom from a backend data
 * interface. Each request method returns an AsyncOperation that carries the result and also takes
 * a callback, so a caller can watch the one or be told through the other. The posting and
 * board-reading methods mirror two private helpers that take the board type as an extra argument.
 * Boards, gifts and rank maps are handed out as shared pointers, so a result can outlive the
 * operation that brought it.
 */
#pragma once

#include "backend/client/BackendServices.h"
#include "data/messages/ActivityData.h"
#include "data/messages/GiftData.h"
#include "menu/services/InboxService.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT {
// A forward declaration is enough because this header names the class only inside shared_ptr; code
// that reads a returned profile must include the full definition.
class ShortProfileModel;
}

namespace VT::Models {

class TopRecordModel {
public:
    virtual ~TopRecordModel() = default;
    std::string UserId;
    // A double holds every 32-bit integer exactly, so a score posted as an int32 loses nothing
    // when it is read back into this field.
    double Scores = 0;
    std::int32_t Delta = 0;
    virtual void UpdateFrom(const DataContainers::ITopRecordData& data);
};

class TopModel {
public:
    virtual ~TopModel() = default;
    std::int32_t Rank = 0;
    // Records are held by value, so storing an object of a class derived from TopRecordModel here
    // would slice it down to the base, its overridden UpdateFrom included.
    std::vector<TopRecordModel> TopRecords;
    virtual void UpdateFrom(const DataContainers::ITopData& data);
};

class GlobalGiftModel {
public:
    virtual ~GlobalGiftModel() = default;
    std::string Id;
    std::string Name;
    std::int64_t Start = 0;
    std::int64_t End = 0;
    bool Enabled = false;
    // Held by value, so GiftModel must be a complete type wherever this class is constructed or
    // destroyed; a bare forward declaration would not do.
    std::vector<GiftModel> Gifts;
    // A lookup takes two string keys. operator[] would insert an empty entry for a missing key at
    // either level, so a reader should use find.
    std::map<std::string, std::map<std::string, std::string>> Localisations;
    virtual void UpdateFrom(const DataContainers::IGlobalGiftData& data);
};

} // namespace VT::Models

namespace VT::Transport {

// The leaderboards: posting the player's score, reading the boards worldwide or by country, the league
// board around a rating, and global ranks (zero-based). Made by the registry in the top slot once the client
// installs it (InstallMenuServices).
class TopService : public VT::TopService {
public:
    // {0} and {1} are placeholders to fill before sending; with "global" in {0} the path becomes
    // /top/v1/global.
    static constexpr const char* TOP_SCORES_TYPE = "/top/v1/{0}";
    static constexpr const char* TOP_SCORES_TYPE_COUNTRY = "/top/v1/{0}/{1}";
    static constexpr const char* TOP_BY_LEAGUE = "/leaderboard/v1";
    static constexpr const char* TOP_PLAYER_RANK = "/top/v1/{0}/rank";
    static constexpr const char* TOP_PLAYER_RANKS = "/top/v1/{0}/ranks";
    static constexpr const char* GLOBAL_FFA = "global";
    static constexpr const char* GLOBAL_3X3 = "global3x3";

    using TopReceivedDelegate = std::function<void(bool success, std::shared_ptr<Models::TopModel> top)>;
    using LeagueTopReceivedDelegate =
        std::function<void(bool success, std::shared_ptr<std::vector<std::shared_ptr<ShortProfileModel>>> profiles)>;
    using TopRankReceivedDelegate = std::function<void(bool success, std::int32_t rank)>;
    using TopRanksReceivedDelegate =
        std::function<void(bool success, std::shared_ptr<std::map<std::string, std::int32_t>> ranks)>;
    using Ranks = std::shared_ptr<std::map<std::string, std::int32_t>>;

    std::shared_ptr<AsyncOperation<bool>> PostFFAScores(const std::string& country, std::int32_t scores,
                                                        std::function<void(bool)> callback);
    std::shared_ptr<AsyncOperation<bool>> PostTeamBattleScores(const std::string& country, std::int32_t scores,
                                                               std::function<void(bool)> callback);
    // The numbers are optionals so that leaving one out stays distinct from passing 0.
    std::shared_ptr<AsyncOperation<std::shared_ptr<Models::TopModel>>> GetFFAScores(std::optional<std::int32_t> scores,
                                                                                    std::optional<std::int32_t> offset,
                                                                                    std::optional<std::int32_t> limit,
                                                                                    TopReceivedDelegate callback);
    std::shared_ptr<AsyncOperation<std::shared_ptr<Models::TopModel>>>
    GetFFAScoresByCountry(const std::string& country, std::optional<std::int32_t> scores,
                          std::optional<std::int32_t> offset, std::optional<std::int32_t> limit,
                          TopReceivedDelegate callback);
    std::shared_ptr<AsyncOperation<std::shared_ptr<Models::TopModel>>>
    GetTeamBattleScores(std::optional<std::int32_t> scores, std::optional<std::int32_t> offset,
                        std::optional<std::int32_t> limit, TopReceivedDelegate callback);
    std::shared_ptr<AsyncOperation<std::shared_ptr<Models::TopModel>>>
    GetTeamBattleScoresByCountry(const std::string& country, std::optional<std::int32_t> scores,
                                 std::optional<std::int32_t> offset, std::optional<std::int32_t> limit,
                                 TopReceivedDelegate callback);
    // This board answers with player profiles instead of a TopModel, which is why it has a
    // delegate type of its own.
    std::shared_ptr<AsyncOperation<std::shared_ptr<std::vector<std::shared_ptr<ShortProfileModel>>>>>
    GetTopByLeague(std::int32_t league, std::int64_t rating, LeagueTopReceivedDelegate callback);
    std::shared_ptr<AsyncOperation<std::int32_t>> GetPlayerRankInTop(TopRankReceivedDelegate callback);
    // The ids travel as one query value: each percent-encoded, joined by ",".
    virtual std::shared_ptr<AsyncOperation<Ranks>> GetPlayerRanksInTop(const std::vector<std::string>& userIds,
                                                                       TopRanksReceivedDelegate callback);

private:
    // The type is a bare C string, so its storage must outlast its use; the string constants of
    // this class have static lifetime and meet that.
    std::shared_ptr<AsyncOperation<bool>> InternalPostScores(const char* type, const std::string& country,
                                                             std::int32_t scores, std::function<void(bool)> callback);
    std::shared_ptr<AsyncOperation<std::shared_ptr<Models::TopModel>>>
    InternalGetTop(const char* type, const std::string& country, std::optional<std::int32_t> scores,
                   std::optional<std::int32_t> offset, std::optional<std::int32_t> limit, TopReceivedDelegate callback);
};

// The gifts the backend offers everyone for a while; deleting one marks it taken.
class GlobalGiftService : public VT::GlobalGiftService {
public:
    static constexpr const char* GET_GLOBAL_GIFTS = "/gifts/global/v1/";
    static constexpr const char* DELETE_GLOBAL_GIFT = "/gifts/global/v1/{0}";
    using GiftList = std::shared_ptr<std::vector<std::shared_ptr<Models::GlobalGiftModel>>>;

    // "deviceData" travels as its own header.
    std::shared_ptr<AsyncOperation<GiftList>> GetGlobalGifts(const std::string& deviceData,
                                                             std::function<void(bool, GiftList)> callback);
    // The callback gets a string beside the success flag while the operation carries the flag
    // alone, so a caller that needs the string must pass a callback.
    std::shared_ptr<AsyncOperation<bool>> DeleteGlobalGift(const std::string& giftId,
                                                           std::function<void(bool, const std::string&)> callback);
};

} // namespace VT::Transport
