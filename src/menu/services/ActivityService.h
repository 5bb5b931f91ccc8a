#pragma once

#include "backend/client/BackendServices.h"
#include "core/util/DateTime.h"
#include "data/messages/ActivityData.h"
#include "engine/json/Json.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "profile/model/IModel.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace VT::Models {

enum class FriendActivityType : std::int32_t {
    Unknown = -1,
    FacebookLinked = 0,
    SentHelp = 1,
    CardMaxUpgrade = 2,
    ReachedMaxLevel = 3,
    LegendaryCardOpen = 4,
    PentakillEarnedFFA = 5,
    TriplekillEarned3V3 = 6,
    DealtMostDamage = 7,
    ReachedNewLeague = 8,
    EnteredGlobalTop100 = 9,
    EnteredGlobalTop50 = 10,
    EnteredGlobalTop10 = 11,
    EnteredGlobalTop1 = 12,
    CompletedEvent = 13,
    BecameOnline = 14,
};
VT_ENUM(FriendActivityType, Unknown, FacebookLinked, SentHelp, CardMaxUpgrade, ReachedMaxLevel, LegendaryCardOpen,
        PentakillEarnedFFA, TriplekillEarned3V3, DealtMostDamage, ReachedNewLeague, EnteredGlobalTop100,
        EnteredGlobalTop50, EnteredGlobalTop10, EnteredGlobalTop1, CompletedEvent, BecameOnline);

// One moment of a player's activity feed, with its free-form data read through typed readers; each reader
// gives its default when the key is absent or its value does not convert.
class FriendActivityModel final : public IModel<DataContainers::IActivityData> {
public:
    FriendActivityType ActivityType = FriendActivityType::Unknown;
    std::string PlayerID;
    DateTime CreatedAt;

    std::string TryGetMatchId(std::string fallback = {}) const { return Text("matchId", std::move(fallback)); }
    std::string TryGetPlayerRankInTop(std::string fallback = {}) const { return Text("place", std::move(fallback)); }
    std::string TryGetCardId(std::string fallback = {}) const { return Text("cardId", std::move(fallback)); }
    int TryGetLeagueId(int fallback = 0) const { return Number("leagueId", fallback); }
    int TryGetLeagueStageId(int fallback = 0) const { return Number("leagueStageId", fallback); }
    std::string TryGetFacebookName(std::string fallback = {}) const { return Text("playerName", std::move(fallback)); }
    int TryGetAvatarID(int fallback = 0) const { return Number("avatarId", fallback); }

    void UpdateFrom(const DataContainers::IActivityData& data) override;

private:
    std::string Text(const std::string& key, std::string fallback) const;
    int Number(const std::string& key, int fallback) const;

    std::map<std::string, Engine::JsonValue> _data;
};

} // namespace VT::Models

namespace VT::Transport {

// The client's activity feed: friends' activities read page by page, the player's own posted, and friends' new
// activities as "ActivityMessage" pushes (read only while somebody listens; one that does not read is dropped).
// Made by the registry in the activity slot once the client installs it (InstallMenuServices).
class ActivityService : public VT::ActivityService {
public:
    static constexpr const char* ACTIVITY_WEBSOCKET_TYPE = "ActivityMessage";
    static constexpr const char* ACTIVITY_POST = "/activity/v1";
    static constexpr const char* ACTIVITY_FETCH = "/activity/v1/{0}";

    using Activities = std::shared_ptr<const std::vector<std::shared_ptr<Models::FriendActivityModel>>>;
    using FriendActivityReceived = std::function<void(bool success, const Activities& activities)>;

    ActivityService();
    ~ActivityService() override;

    Engine::Event<void(const Models::FriendActivityModel& activity)> OnDynamicActivityReceived;

    // "onlySpecified" and "addIds" for one player, then "count" and "skip" when given and above 0.
    std::shared_ptr<AsyncOperation<Activities>> FetchFriendActivity(std::optional<int> count, std::optional<int> skip,
                                                                    FriendActivityReceived callback,
                                                                    const std::string& specificPlayer = {});

    std::shared_ptr<AsyncOperation<bool>> PostActivityFacebookLinked(const std::string& playerName, int avatarId);
    std::shared_ptr<AsyncOperation<bool>> PostActivityCardMaxUpgrade(const std::string& cardId);
    std::shared_ptr<AsyncOperation<bool>> PostActivityReachedMaxLevel();
    std::shared_ptr<AsyncOperation<bool>> PostActivityLegendaryCardOpen(const std::string& cardId);
    // The three match activities are about `userId`, the player's own without one.
    std::shared_ptr<AsyncOperation<bool>> PostActivityPentakillEarnedFFA(const std::optional<std::string>& userId,
                                                                         const std::string& matchId);
    std::shared_ptr<AsyncOperation<bool>> PostActivityTriplekillEarned3V3(const std::optional<std::string>& userId,
                                                                          const std::string& matchId);
    std::shared_ptr<AsyncOperation<bool>> PostActivityDealtMostDamage(const std::optional<std::string>& userId,
                                                                      const std::string& cardId,
                                                                      const std::string& matchId);
    std::shared_ptr<AsyncOperation<bool>> PostActivityReachedNewLeague(int leagueId, int leagueStageId);
    std::shared_ptr<AsyncOperation<bool>> PostActivityEnteredGlobalTop100(int place);
    std::shared_ptr<AsyncOperation<bool>> PostActivityEnteredGlobalTop50(int place);
    std::shared_ptr<AsyncOperation<bool>> PostActivityEnteredGlobalTop10(int place);
    std::shared_ptr<AsyncOperation<bool>> PostActivityEnteredGlobalTop1(int place);
    std::shared_ptr<AsyncOperation<bool>> PostActivityCompletedEvent();

private:
    // The data as JSON object text, its keys in the order given.
    std::shared_ptr<AsyncOperation<bool>> PostActivity(Models::FriendActivityType type, std::string dataJson,
                                                       const std::optional<std::string>& playerId = std::nullopt);
    void ActivityMessageHandler(const std::string& frame);
};

} // namespace VT::Transport
