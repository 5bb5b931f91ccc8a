#pragma once

// Friend invitations, the activity feed, recently met players, leaderboards and timed events.

#include "data/profile/RecordView.h"
#include "engine/json/Json.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace VT::DataContainers {

class IFriendshipRequestData {
public:
    virtual ~IFriendshipRequestData() = default;
    VT_VIEW(const std::string&, SenderId);
    VT_VIEW(const std::string&, RecipientId);
    VT_VIEW(bool, Accepted);
};

// A friend invitation.
class FriendshipRequest : public IFriendshipRequestData {
    VT_REFLECTABLE(FriendshipRequest);

public:
    std::string senderId;
    std::string recipientId;
    bool accepted = false;

    VT_VIEW_AS(SenderId, senderId)
    VT_VIEW_AS(RecipientId, recipientId)
    VT_VIEW_AS(Accepted, accepted)
};

class IFriendshipRequestCollectionData {
public:
    virtual ~IFriendshipRequestCollectionData() = default;
    VT_VIEW(ViewList<IFriendshipRequestData>, FriendRequests);
};

// The friend invitations the friend service received, kept as they came.
class FriendshipRequestCollectionData : public IFriendshipRequestCollectionData {
public:
    explicit FriendshipRequestCollectionData(std::vector<FriendshipRequest> requests)
        : _requests(std::move(requests)) {}

    ViewList<IFriendshipRequestData> GetFriendRequests() const override { return _requests; }

private:
    std::vector<FriendshipRequest> _requests;
};

class IActivityData {
public:
    virtual ~IActivityData() = default;
    VT_VIEW(std::int32_t, Type);
    VT_VIEW(const std::string&, PlayerID);
    virtual const std::map<std::string, Engine::JsonValue>& GetData() const = 0;
    VT_VIEW(std::int64_t, CreatedAt);
};

// One entry of the friends' activity feed.
class ActivityData : public IActivityData {
    VT_REFLECTABLE(ActivityData);

public:
    // The kind of activity.
    std::int32_t Type = 0;
    // The friend it concerns.
    std::string PlayerID;
    // Unix milliseconds.
    std::int64_t CreatedAt = 0;
    std::map<std::string, Engine::JsonValue> Data;

    VT_VIEW_OF(Type)
    VT_VIEW_OF(PlayerID)
    VT_VIEW_OF(Data)
    VT_VIEW_OF(CreatedAt)
};

class IRecentPlayerData {
public:
    virtual ~IRecentPlayerData() = default;
    VT_VIEW(const std::string&, PlayerId);
    VT_VIEW(const std::string&, CoPlayerId);
    VT_VIEW(const std::string&, Type);
    VT_VIEW(bool, Teammate);
};

// A player recently met in a match.
class RecentPlayerData : public IRecentPlayerData {
    VT_REFLECTABLE(RecentPlayerData);

public:
    std::string PlayerId;
    // The other player.
    std::string CoPlayerId;
    // The match type.
    std::string Type;
    // They played on the same team.
    bool Teammate = false;

    VT_VIEW_OF(PlayerId)
    VT_VIEW_OF(CoPlayerId)
    VT_VIEW_OF(Type)
    VT_VIEW_OF(Teammate)
};

class ITopRecordData {
public:
    virtual ~ITopRecordData() = default;
    VT_VIEW(const std::string&, UserId);
    VT_VIEW(double, Scores);
    VT_VIEW(std::int32_t, Delta);
};

// One line of a leaderboard.
class TopRecordData : public ITopRecordData {
    VT_REFLECTABLE(TopRecordData);

public:
    std::string UserId;
    double Scores = 0;
    // The change of position.
    std::int32_t Delta = 0;

    VT_VIEW_OF(UserId)
    VT_VIEW_OF(Scores)
    VT_VIEW_OF(Delta)
};

class ITopData {
public:
    virtual ~ITopData() = default;
    VT_VIEW(std::int32_t, Rank);
    VT_VIEW(ViewList<ITopRecordData>, Records);
};

// One leaderboard page.
class TopData : public ITopData {
    VT_REFLECTABLE(TopData);

public:
    // The asking player's rank.
    std::int32_t Rank = 0;
    NullableList<TopRecordData> Top;

    VT_VIEW_OF(Rank)
    ViewList<ITopRecordData> GetRecords() const override { return Top; }
};

class IServerEventData {
public:
    virtual ~IServerEventData() = default;
    VT_VIEW(const std::string&, Id);
    VT_VIEW(bool, Enabled);
    VT_VIEW(const std::string&, EndTime);
    VT_VIEW(const std::string&, StartTime);
    virtual const std::map<std::string, Engine::JsonValue>& GetContent() const = 0;
};

// One of the backend's timed events.
class ServerEventData : public IServerEventData {
    VT_REFLECTABLE(ServerEventData);

public:
    std::string Id;
    bool Enabled = false;
    // Start and end as the decimal text of Unix seconds.
    std::string EndTime;
    std::string StartTime;
    // Its "payload" object carries the name-to-text values the event model copies.
    std::map<std::string, Engine::JsonValue> Content;

    VT_VIEW_OF(Id)
    VT_VIEW_OF(Enabled)
    VT_VIEW_OF(EndTime)
    VT_VIEW_OF(StartTime)
    VT_VIEW_OF(Content)
};

} // namespace VT::DataContainers
