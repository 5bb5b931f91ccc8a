#pragma once

#include "backend/client/BackendServices.h"
#include "core/lifetime/ResettableMonoSingleton.h"
#include "core/util/DateTime.h"
#include "data/messages/ChatTypeHelper.h"
#include "data/messages/ClanData.h"
#include "data/messages/ClanRequestPayloads.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VT {
class ProfileModel;
}

namespace VT::Models {

using DataContainers::ClanAccessType;
using DataContainers::ClanMemberRole;

enum class ClanJoinRequestInvoker : std::int32_t { CLAN = 0, PLAYER = 1 };
enum class ClanJoinStatus : std::int32_t {
    JOINED = 0,
    REQUESTED = 1,
    INVITED = 2,
    HASH_CREATED = 3,
    REQUEST_ALREADY_SENT = 4,
    MEMBER_LEVEL = 5,
    CLAN_NOT_FOUND = 6,
};
VT_ENUM(ClanJoinStatus, JOINED, REQUESTED, INVITED, HASH_CREATED, REQUEST_ALREADY_SENT, MEMBER_LEVEL, CLAN_NOT_FOUND);

class BannerModel {
public:
    virtual ~BannerModel() = default;
    std::string Id;
    virtual void UpdateFrom(const DataContainers::IBannerData& data) { Id = data.GetId(); }
};

class ClanMemberModel {
public:
    virtual ~ClanMemberModel() = default;
    std::string GUID;
    ClanMemberRole Role = ClanMemberRole::User;
    std::int32_t Score = 0;
    DateTime JoinedAt;
    DateTime LastVisited;
    virtual void UpdateFrom(const DataContainers::IClanMemberData& data);
    // The text key of the member's rank.
    std::string_view FormatRole() const;
};

class ClanInfoModel {
public:
    static constexpr std::int32_t MAX_MEMBERS_COUNT = 50;
    // Members seen within this long count as active.
    static constexpr std::int64_t ActiveSeconds = 25200;

    virtual ~ClanInfoModel() = default;
    std::string GUID;
    std::string Name;
    std::string Country;
    std::string Description;
    std::string Owner;
    std::int32_t Score = 0;
    std::int32_t MinLevel = 0;
    ClanAccessType AccessType = ClanAccessType::Private;
    DateTime CreatedAt;
    BannerModel Emblem;
    std::vector<ClanMemberModel> Members;
    // Raised after every update.
    Engine::Event<void(const ClanInfoModel&)> OnChanged;

    virtual void UpdateFrom(const DataContainers::IClanInfoData& data);
    // Ids compare without regard to letter case; null when not a member.
    const ClanMemberModel* FindClanMember(std::string_view id) const;
    bool CanPromote(std::string_view promoterId, std::string_view targetId) const;
    bool CanDemote(std::string_view demoterId, std::string_view targetId) const;
    bool CanKick(std::string_view kickerId, std::string_view targetId) const;
    std::int32_t GetActiveMembersCount(const DateTime& utcNow) const;

private:
    enum class Rule { Promote, Demote, Kick };
    bool CheckOperation(std::string_view actorId, std::string_view targetId, Rule rule) const;
};

class ClanJoinRequestModel {
public:
    virtual ~ClanJoinRequestModel() = default;
    std::string GUID;
    ClanJoinRequestInvoker Invoker = ClanJoinRequestInvoker::PLAYER;
    std::string ClanId;
    std::string PlayerId;
    std::string JoiningHash;
    std::int32_t MessageIndex = 0;
    virtual void UpdateFrom(const DataContainers::IClanJoinRequestData& data);
};

class ClanHelpRequestModel {
public:
    virtual ~ClanHelpRequestModel() = default;
    std::string GUID;
    std::string ClanId;
    std::string PlayerId;
    std::int32_t Grant = 0;
    std::string Type;
    std::map<std::string, std::int32_t> Contributions;
    std::int32_t ContributorsAmount = 0;
    DateTime CreatedAt;
    bool IsClosed = false;
    std::int32_t TotalContributions() const;
    virtual void UpdateFrom(const DataContainers::IClanHelpRequestData& data);
};

class ClanModel {
public:
    virtual ~ClanModel() = default;
    ClanInfoModel Info;
    std::vector<ClanJoinRequestModel> JoinRequests;
    std::vector<ClanHelpRequestModel> HelpRequests;
    bool ValidClan() const { return !Info.GUID.empty(); }
    virtual void UpdateFrom(const DataContainers::IClanData& data);
    void UpdateInfoFrom(const DataContainers::IClanInfoData& info) { Info.UpdateFrom(info); }
};

class ClanJoinResultModel {
public:
    virtual ~ClanJoinResultModel() = default;
    ClanJoinStatus Status = ClanJoinStatus::CLAN_NOT_FOUND;
    ClanJoinRequestModel Request;
    std::shared_ptr<ClanModel> Clan = std::make_shared<ClanModel>();
    virtual void UpdateFrom(const DataContainers::IClanJoinResultData& data);
};

} // namespace VT::Models

namespace VT::Transport {

// The backend's clan service: searching, creating, reading, joining and leaving clans, the clan's edits and
// card help, and the "ClanInfoUpdated" push. Made by the registry in the clan slot once the client installs
// it (InstallMenuServices).
class ClanService : public VT::ClanService {
public:
    static constexpr const char* CLAN = "/clan/v1";
    static constexpr const char* CLAN_V2 = "/clan/v2";
    static constexpr const char* CLAN_ARG = "/clan/v1/{0}";
    static constexpr const char* CLAN_ARG_MEMBER = "/clan/v1/{0}/member";
    static constexpr const char* CLAN_ARG_MEMBER_V2 = "/clan/v2/{0}/member";
    static constexpr const char* CLAN_ARG_HELP_REQUEST = "/clan/v1/{0}/help/request";
    static constexpr const char* CLAN_ARG_HELP_ARG = "/clan/v1/{0}/help/{1}";

    using ClanPtr = std::shared_ptr<Models::ClanModel>;
    using InfoList = std::vector<std::shared_ptr<Models::ClanInfoModel>>;

    ClanService();
    ~ClanService() override;

    Engine::Event<void(ClanPtr newClan)> OnClanCreated;
    Engine::Event<void(ClanPtr userClan)> OnUserClanReceived;
    Engine::Event<void(std::shared_ptr<Models::ClanJoinResultModel> result)> OnClanJoined;
    Engine::Event<void(ClanPtr none)> OnClanLeft;

    // The current profile's clan id.
    static std::string ClanId();

    std::shared_ptr<AsyncOperation<InfoList>>
    FetchClans(std::optional<std::int32_t> skip, std::optional<std::int32_t> limit, const std::string& sort,
               std::int32_t gte, const std::string& region,
               std::function<void(std::optional<std::int32_t>, std::optional<std::int32_t>, const std::string&,
                                  const InfoList&)>
                   callback);
    std::shared_ptr<AsyncOperation<ClanPtr>> CreateClan(const std::string& name, const std::string& country,
                                                        const std::string& desc,
                                                        std::function<void(bool, ClanPtr)> callback);
    std::shared_ptr<AsyncOperation<std::shared_ptr<Models::ClanInfoModel>>>
    GetClanInfo(const std::string& clanId, std::function<void(bool, std::shared_ptr<Models::ClanInfoModel>)> callback);
    std::shared_ptr<AsyncOperation<ClanPtr>> GetUserClan(std::function<void(bool, ClanPtr)> callback);
    std::shared_ptr<AsyncOperation<std::shared_ptr<Models::ClanJoinResultModel>>>
    JoinClan(const std::string& clanId,
             std::function<void(bool, std::shared_ptr<Models::ClanJoinResultModel>)> callback);
    std::shared_ptr<AsyncOperation<bool>> VisitClan(const std::string& clanId,
                                                    std::function<void(bool, const std::string&)> callback);
    std::shared_ptr<AsyncOperation<bool>>
    UpdateClan(const DataContainers::Transport::UpdateClanRequestParameters& parameters,
               std::function<void(bool)> callback);
    // The same for the clan of that id, as for a clan just founded that the profile does not name yet.
    std::shared_ptr<AsyncOperation<bool>>
    UpdateClan(const std::string& clanId, const DataContainers::Transport::UpdateClanRequestParameters& parameters,
               std::function<void(bool)> callback);
    std::shared_ptr<AsyncOperation<bool>> KickClanMember(const std::string& memberId,
                                                         std::function<void(bool, const std::string&)> callback);
    std::shared_ptr<AsyncOperation<bool>> AcceptClanRequest(const std::string& requestId);
    std::shared_ptr<AsyncOperation<bool>> RemoveClanRequest(const std::string& requestId);
    std::shared_ptr<AsyncOperation<bool>> EditClanMemberRole(const std::string& memberId,
                                                             DataContainers::ClanMemberRole newRole);
    std::shared_ptr<AsyncOperation<bool>> LeaveClan(std::optional<bool> withoutPermission,
                                                    std::function<void(bool, std::optional<bool>)> callback);
    std::shared_ptr<AsyncOperation<bool>>
    RequestClanHelp(const std::string& type, std::int32_t grant,
                    std::function<void(bool, const std::string&, std::int32_t, const std::string&)> callback);
    std::shared_ptr<AsyncOperation<bool>> SupportClanHelpRequest(std::int32_t grant, const std::string& helpId,
                                                                 std::function<void(bool)> callback);

    void ClanInfoUpdated(const std::string& frame);

private:
    std::shared_ptr<AsyncOperation<bool>>
    PerformClanUpdate(const DataContainers::Transport::IClanRequestPayload& payload,
                      std::function<void(bool)> callback);
    // Builds the player's clan of the record and tells OnUserClanReceived, unless a newer clan state (a push,
    // join, creation, leave or a later fetch's answer) was applied after this fetch was sent.
    std::function<ClanPtr(const DataContainers::ClanData&)> UserClanReceived();
    // Marks a clan state applied now: answers of fetches sent before it are stale.
    void ClanStateApplied() { _appliedSequence = ++_sequence; }
    // A request, not sent, with the JSON body when one is given; none without a request manager.
    std::shared_ptr<HTTPRequest> Request(const std::string& method, const std::string& path,
                                         const std::string& body = {}, const std::string& userId = {});
    // Sends the request and hands the model `make` builds of the answered record to the callback and the
    // operation (success: a model came back); without a request both hear a failure at once.
    template <class Record, class Model>
    std::shared_ptr<AsyncOperation<std::shared_ptr<Model>>>
    Fetch(std::shared_ptr<HTTPRequest> request, std::function<std::shared_ptr<Model>(const Record&)> make,
          std::function<void(bool, std::shared_ptr<Model>)> callback);
    // The own clan's path: its id percent-encoded as one segment.
    static std::string OwnClanPath(const char* pattern);

    // Answers can overtake pushes applied after their fetch was sent; each fetch and each applied state takes
    // the next number, and a fetch's answer replaces the clan only when its number is above the last applied.
    std::uint64_t _sequence = 0;
    std::uint64_t _appliedSequence = 0;
};

} // namespace VT::Transport

namespace VT {

// The player's clan: fetched at start-up when the profile names one, then kept from the clan service's
// events, with the profile's clan id and name following it. Put on the application's object by
// AddApplicationControllers (MenuServices.h).
class Clan : public ResettableMonoSingleton<Clan> {
    VT_REFLECTABLE(Clan);

public:
    static inline bool IsReady = false;

    const std::shared_ptr<Models::ClanModel>& CurrentClan() const { return _currentClan; }
    bool IsUserInClan() const;
    std::string ClanId() const;
    Engine::Event<void(std::shared_ptr<Models::ClanModel> prevClan, std::shared_ptr<Models::ClanModel> newClan)>
        OnCurrentClanChanged;

    void OnUserClanReceived(std::shared_ptr<Models::ClanModel> newClan);
    void OnClanJoined(std::shared_ptr<Models::ClanJoinResultModel> result);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartUp();

    std::shared_ptr<Models::ClanModel> _currentClan;
    Transport::ClanService* _clanService = nullptr;
    std::shared_ptr<ProfileModel> _currentProfile;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace VT
