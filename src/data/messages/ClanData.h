#pragma once

// Clans with their members, join requests and card-help requests, the result of joining a clan, and squads.

#include "data/profile/RecordView.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace VT::DataContainers {

class IBannerData {
public:
    virtual ~IBannerData() = default;
    VT_VIEW(const std::string&, Id);
};

// A clan's emblem.
class BannerData : public IBannerData {
    VT_REFLECTABLE(BannerData);

public:
    std::string Id;

    VT_VIEW_OF(Id)
};

class IClanMemberData {
public:
    virtual ~IClanMemberData() = default;
    VT_VIEW(const std::string&, Id);
    VT_VIEW(const std::string&, Role);
    VT_VIEW(std::int64_t, JoinedAt);
    VT_VIEW(std::int32_t, Score);
    VT_VIEW(std::int64_t, LastVisited);
};

// One member of a clan.
class ClanMemberData : public IClanMemberData {
    VT_REFLECTABLE(ClanMemberData);

public:
    std::string Id;
    // A role word (ClanMemberRoleHelper).
    std::string Role;
    // Unix seconds, as LastVisited.
    std::int64_t JoinedAt = 0;
    std::int32_t Score = 0;
    std::int64_t LastVisited = 0;

    VT_VIEW_OF(Id)
    VT_VIEW_OF(Role)
    VT_VIEW_OF(JoinedAt)
    VT_VIEW_OF(Score)
    VT_VIEW_OF(LastVisited)
};

class IClanInfoData {
public:
    virtual ~IClanInfoData() = default;
    VT_VIEW(const std::string&, Id);
    VT_VIEW(std::int64_t, CreatedAt);
    VT_VIEW(const std::string&, Name);
    VT_VIEW(const std::string&, Country);
    VT_VIEW(const std::string&, Description);
    VT_VIEW(const std::string&, Owner);
    VT_VIEW(std::int32_t, Score);
    VT_VIEW(const std::string&, AccessType);
    VT_VIEW(std::int32_t, MinLevel);
    VT_VIEW(const IBannerData*, Emblem);
    VT_VIEW(ViewList<IClanMemberData>, Members);
};

// One clan.
class ClanInfoData : public IClanInfoData {
    VT_REFLECTABLE(ClanInfoData);

public:
    std::string Id;
    // Unix seconds.
    std::int64_t CreatedAt = 0;
    std::string Name;
    // A country code.
    std::string Country;
    std::string Description;
    // The owner's player identifier.
    std::string Owner;
    std::int32_t Score = 0;
    // The clan model reads exactly "PUBLIC" as Public and any other text as Private.
    std::string AccessType;
    // The minimum player level to join.
    std::int32_t MinLevel = 0;
    // Not in the view.
    std::int32_t MemberCount = 0;
    std::optional<BannerData> emblem;
    NullableList<ClanMemberData> members;

    VT_VIEW_OF(Id)
    VT_VIEW_OF(CreatedAt)
    VT_VIEW_OF(Name)
    VT_VIEW_OF(Country)
    VT_VIEW_OF(Description)
    VT_VIEW_OF(Owner)
    VT_VIEW_OF(Score)
    VT_VIEW_OF(AccessType)
    VT_VIEW_OF(MinLevel)
    const IBannerData* GetEmblem() const override { return emblem ? &*emblem : nullptr; }
    ViewList<IClanMemberData> GetMembers() const override { return members; }
};

class IClanJoinRequestData {
public:
    virtual ~IClanJoinRequestData() = default;
    VT_VIEW(const std::string&, GUID);
    VT_VIEW(const std::string&, InvokerId);
    VT_VIEW(const std::string&, ClanId);
    VT_VIEW(const std::string&, PlayerId);
    VT_VIEW(const std::string&, JoiningHash);
    VT_VIEW(std::int32_t, MessageIndex);
};

// A request to join a clan.
class ClanJoinRequestData : public IClanJoinRequestData {
    VT_REFLECTABLE(ClanJoinRequestData);

public:
    std::string GUID;
    std::string InvokerId;
    std::string ClanId;
    std::string PlayerId;
    std::string JoiningHash;
    std::int32_t MessageIndex = 0;

    VT_VIEW_OF(GUID)
    VT_VIEW_OF(InvokerId)
    VT_VIEW_OF(ClanId)
    VT_VIEW_OF(PlayerId)
    VT_VIEW_OF(JoiningHash)
    VT_VIEW_OF(MessageIndex)
};

class IClanHelpRequestData {
public:
    virtual ~IClanHelpRequestData() = default;
    VT_VIEW(const std::string&, GUID);
    VT_VIEW(const std::string&, ClanId);
    VT_VIEW(const std::string&, PlayerId);
    VT_VIEW(std::int32_t, Grant);
    VT_VIEW(const std::string&, Type);
    VT_VIEW(std::int32_t, ContributorsAmount);
    VT_VIEW(std::int64_t, CreatedAt);
    VT_VIEW(bool, IsClosed);
    // A copy of the contributions, made on each read (empty when there are none).
    virtual std::map<std::string, std::int32_t> GetContributionsDict() const = 0;
};

// A card-help request.
class ClanHelpRequestData : public IClanHelpRequestData {
    VT_REFLECTABLE(ClanHelpRequestData);

public:
    std::string GUID;
    std::string ClanId;
    std::string PlayerId;
    std::int32_t Grant = 0;
    // What is asked for.
    std::string Type;
    std::int32_t ContributorsAmount = 0;
    // Unix seconds.
    std::int64_t CreatedAt = 0;
    bool IsClosed = false;
    // Player identifier to the count given.
    std::map<std::string, std::int32_t> Contributions;

    std::map<std::string, std::int32_t> GetContributionsDict() const override { return Contributions; }

    VT_VIEW_OF(GUID)
    VT_VIEW_OF(ClanId)
    VT_VIEW_OF(PlayerId)
    VT_VIEW_OF(Grant)
    VT_VIEW_OF(Type)
    VT_VIEW_OF(ContributorsAmount)
    VT_VIEW_OF(CreatedAt)
    VT_VIEW_OF(IsClosed)
};

class IClanData {
public:
    virtual ~IClanData() = default;
    VT_VIEW(const IClanInfoData*, Info);
    VT_VIEW(ViewList<IClanJoinRequestData>, JoinRequests);
    VT_VIEW(ViewList<IClanHelpRequestData>, HelpRequests);
};

// A clan with its open requests, as the clan-info and user-clan answers carry it.
class ClanData : public IClanData {
    VT_REFLECTABLE(ClanData);

public:
    std::optional<ClanInfoData> Info;
    std::vector<ClanJoinRequestData> JoinRequests;
    std::vector<ClanHelpRequestData> HelpRequests;

    const IClanInfoData* GetInfo() const override { return Info ? &*Info : nullptr; }
    ViewList<IClanJoinRequestData> GetJoinRequests() const override { return JoinRequests; }
    ViewList<IClanHelpRequestData> GetHelpRequests() const override { return HelpRequests; }
};

class IClanJoinResultData {
public:
    virtual ~IClanJoinResultData() = default;
    VT_VIEW(const std::string&, Status);
    VT_VIEW(const IClanJoinRequestData*, Request);
    VT_VIEW(const IClanData*, Clan);
};

// The answer to joining a clan.
class ClanJoinResultData : public IClanJoinResultData {
    VT_REFLECTABLE(ClanJoinResultData);

public:
    // A ClanJoinStatus word; the result model reads it ignoring letter case, falling back to CLAN_NOT_FOUND.
    std::string status;
    std::optional<ClanJoinRequestData> request;
    std::optional<ClanData> clan;

    VT_VIEW_AS(Status, status)
    const IClanJoinRequestData* GetRequest() const override { return request ? &*request : nullptr; }
    const IClanData* GetClan() const override { return clan ? &*clan : nullptr; }
};

class ISquadData {
public:
    virtual ~ISquadData() = default;
    VT_VIEW(const std::string&, Id);
    VT_VIEW(const NullableList<std::string>&, Players);
    VT_VIEW(const NullableList<std::string>&, Invites);
    VT_VIEW(const NullableList<std::string>&, ReadyPlayers);
    VT_VIEW(std::int64_t, CreatedAt);
};

// A squad.
class SquadData : public ISquadData {
    VT_REFLECTABLE(SquadData);

public:
    std::string Id;
    NullableList<std::string> Players;
    // The invited players.
    NullableList<std::string> Invites;
    NullableList<std::string> ReadyPlayers;
    // Unix milliseconds.
    std::int64_t CreatedAt = 0;

    VT_VIEW_OF(Id)
    VT_VIEW_OF(Players)
    VT_VIEW_OF(Invites)
    VT_VIEW_OF(ReadyPlayers)
    VT_VIEW_OF(CreatedAt)
};

} // namespace VT::DataContainers
