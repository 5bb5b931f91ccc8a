/*
 * Talks to the clan backend by HTTP and push, turns the answers into models and keeps the player's
 * current clan up to date. Records fill the models through UpdateFrom, the service raises events
 * with the results, and Clan listens to them, holds the current clan and writes a change of clan
 * to the profile. Answers can overtake one another, so requests for the player's own clan take a
 * rising number when they are built, and an answer whose number is not above the last applied one
 * is treated as late. Clan has to subscribe before it fetches, because the fetched clan reaches it
 * by event.
 */
#include "menu/services/ClanService.h"

#include "backend/client/HTTPRequest.h"
#include "backend/client/RequestManager.h"
#include "backend/client/ServiceManager.h"
#include "backend/push/WebSocketHandler.h"
#include "core/util/EnumUtils.h"
#include "core/util/KLogger.h"
#include "core/util/ParameterizedUrlBuilder.h"
#include "core/util/TimeUtils.h"
#include "data/json/Envelopes.h"
#include "data/json/JsonSerializationExtension.h"
#include "data/messages/TransportPayloads.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/text/Ascii.h"
#include "menu/services/ChatService.h"
#include "menu/services/ClanOperations.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <numeric>
#include <utility>

namespace VT::Models {

using namespace DataContainers;

namespace {

// Clamping first keeps a value outside the supported range away from the conversion: a number
// above MAX_TIME is read as MAX_TIME.
DateTime FromSeconds(std::int64_t seconds) {
    return TimeUtils::UnixSecondsToUtc(std::clamp(seconds, TimeUtils::MIN_TIME, TimeUtils::MAX_TIME));
}

// Ids are compared without regard to case, so "AB12" and "ab12" name the same member.
bool SameId(std::string_view a, std::string_view b) {
    return Engine::EqualsIgnoreCase(a, b);
}

} // namespace

void ClanMemberModel::UpdateFrom(const IClanMemberData& data) {
    GUID = data.GetId();
    Role = ClanMemberRoleHelper::ToRole(data.GetRole());
    Score = data.GetScore();
    JoinedAt = FromSeconds(data.GetJoinedAt());
    LastVisited = FromSeconds(data.GetLastVisited());
}

// Returns text keys, not the text to show. The default covers plain members and also a role value
// with no case of its own, so the result is not empty.
std::string_view ClanMemberModel::FormatRole() const {
    switch (Role) {
    case ClanMemberRole::Elder:
        return "UI_SOCIAL_GUILD_RANG_ELDER";
    case ClanMemberRole::Moderator:
        return "UI_SOCIAL_GUILD_RANG_MODERATOR";
    case ClanMemberRole::Administrator:
        return "UI_SOCIAL_GUILD_RANG_ADMIN";
    default:
        return "UI_SOCIAL_GUILD_RANG_USER";
    }
}

// Overwrites the model in place. Data without an emblem leaves the old emblem standing, while the
// member list is made to match the data, so an empty list clears it. OnChanged comes last so that
// listeners see the complete new state.
void ClanInfoModel::UpdateFrom(const IClanInfoData& data) {
    GUID = data.GetId();
    Name = data.GetName();
    Country = data.GetCountry();
    Description = data.GetDescription();
    Owner = data.GetOwner();
    Score = data.GetScore();
    MinLevel = data.GetMinLevel();
    // Only the exact word is public: anything else keeps the clan closed.
    AccessType = data.GetAccessType() == "PUBLIC" ? ClanAccessType::Public : ClanAccessType::Private;
    CreatedAt = FromSeconds(data.GetCreatedAt());
    if (const IBannerData* emblem = data.GetEmblem()) {
        Emblem.UpdateFrom(*emblem);
    }
    const auto members = data.GetMembers();
    // Entries are reused by index and not matched by GUID, so after an update the same slot may
    // hold another member.
    Members.resize(members.Count());
    for (std::size_t i = 0; i < members.Count(); ++i) {
        Members[i].UpdateFrom(members[i]);
    }
    OnChanged.Invoke(*this);
}

// The pointer leads into Members and is good until the next UpdateFrom, which may move the entries
// or refill them. Look the member up again after an update instead of keeping it.
const ClanMemberModel* ClanInfoModel::FindClanMember(std::string_view id) const {
    const auto found =
        std::find_if(Members.begin(), Members.end(), [id](const ClanMemberModel& m) { return SameId(m.GUID, id); });
    return found == Members.end() ? nullptr : &*found;
}

// The shared test behind promoting, demoting and kicking. Both ids must belong to members, nobody
// may act on themselves, and the target must rank strictly below the actor: two administrators
// cannot kick each other. An id that is not found gives a refusal.
bool ClanInfoModel::CheckOperation(std::string_view actorId, std::string_view targetId, Rule rule) const {
    if (SameId(actorId, targetId)) {
        return false;
    }
    const ClanMemberModel* actor = FindClanMember(actorId);
    const ClanMemberModel* target = FindClanMember(targetId);
    if (!actor || !target) {
        return false;
    }
    // Rank is the numeric order of ClanMemberRole, so changing the order of its values would
    // change who may act on whom.
    const bool lower = static_cast<int>(target->Role) < static_cast<int>(actor->Role);
    // A plain User has no rank left to lose, so demoting one is refused even to an administrator;
    // promoting and kicking need just the lower rank.
    return rule == Rule::Demote ? lower && target->Role != ClanMemberRole::User : lower;
}

bool ClanInfoModel::CanPromote(std::string_view promoterId, std::string_view targetId) const {
    return CheckOperation(promoterId, targetId, Rule::Promote);
}
bool ClanInfoModel::CanDemote(std::string_view demoterId, std::string_view targetId) const {
    return CheckOperation(demoterId, targetId, Rule::Demote);
}
bool ClanInfoModel::CanKick(std::string_view kickerId, std::string_view targetId) const {
    return CheckOperation(kickerId, targetId, Rule::Kick);
}

// The edge of the window is not counted: if ActiveSeconds were 3600 and the time 12:00:00, a visit
// at 11:00:00 would be left out and one at 11:00:01 counted. The caller passes the time in, and it
// must be UTC like LastVisited.
std::int32_t ClanInfoModel::GetActiveMembersCount(const DateTime& utcNow) const {
    const DateTime since = utcNow.AddSeconds(-static_cast<double>(ActiveSeconds));
    return static_cast<std::int32_t>(
        std::count_if(Members.begin(), Members.end(), [&](const ClanMemberModel& m) { return m.LastVisited > since; }));
}

void ClanJoinRequestModel::UpdateFrom(const IClanJoinRequestData& data) {
    GUID = data.GetGUID();
    // Text other than "CLAN", empty text included, is read as a request made by the player.
    Invoker = Engine::EqualsIgnoreCase(data.GetInvokerId(), "CLAN") ? ClanJoinRequestInvoker::CLAN
                                                                    : ClanJoinRequestInvoker::PLAYER;
    ClanId = data.GetClanId();
    PlayerId = data.GetPlayerId();
    JoiningHash = data.GetJoiningHash();
    MessageIndex = data.GetMessageIndex();
}

// Sums the amounts over the contributors: entries of 2 and 3 give 5, and no entries give 0.
std::int32_t ClanHelpRequestModel::TotalContributions() const {
    return std::accumulate(Contributions.begin(), Contributions.end(), 0,
                           [](std::int32_t sum, const auto& entry) { return sum + entry.second; });
}

// Contributions is replaced and not merged, so a contributor missing from the new record drops out
// of the total.
void ClanHelpRequestModel::UpdateFrom(const IClanHelpRequestData& data) {
    GUID = data.GetGUID();
    ClanId = data.GetClanId();
    PlayerId = data.GetPlayerId();
    Grant = data.GetGrant();
    Type = data.GetType();
    Contributions = data.GetContributionsDict();
    ContributorsAmount = data.GetContributorsAmount();
    CreatedAt = FromSeconds(data.GetCreatedAt());
    IsClosed = data.GetIsClosed();
}

// Missing info keeps the info already held, while both request lists take the size of the new
// data, so a record without requests empties them. Info is updated first and raises its OnChanged
// there, when the request lists still hold their former content.
void ClanModel::UpdateFrom(const IClanData& data) {
    if (const IClanInfoData* info = data.GetInfo()) {
        Info.UpdateFrom(*info);
    }
    const auto joins = data.GetJoinRequests();
    JoinRequests.resize(joins.Count());
    for (std::size_t i = 0; i < joins.Count(); ++i) {
        JoinRequests[i].UpdateFrom(joins[i]);
    }
    const auto helps = data.GetHelpRequests();
    HelpRequests.resize(helps.Count());
    for (std::size_t i = 0; i < helps.Count(); ++i) {
        HelpRequests[i].UpdateFrom(helps[i]);
    }
}

// A part missing from the data keeps its earlier value. The clan is written through the pointer,
// so Clan must already point to a model when this is called.
void ClanJoinResultModel::UpdateFrom(const IClanJoinResultData& data) {
    if (const IClanJoinRequestData* request = data.GetRequest()) {
        Request.UpdateFrom(*request);
    }
    Status = EnumUtils::StringToEnum<ClanJoinStatus>(data.GetStatus(), true, ClanJoinStatus::CLAN_NOT_FOUND);
    if (const IClanData* clan = data.GetClan()) {
        Clan->UpdateFrom(*clan);
    }
}

} // namespace VT::Models

namespace VT::Transport {

using namespace Models;

namespace {

// The "{}" fallback still sends a JSON object when serializing fails; an empty string would make
// Request send no body.
template <class T> std::string Write(const T& body) {
    auto json = JsonSerializationExtension::Serialize(body, false, false);
    return json ? *json : std::string("{}");
}

} // namespace

// The push handler is given a listener bound to this object, so the listener must be removed
// before the object goes away. The destructor does that with the same name, object and method, and
// these have to stay in step.
ClanService::ClanService() {
    if (WebSocketHandler* handler = WebSocketHandler::Instance()) {
        handler->SubscribeListener("ClanInfoUpdated", PushListener(this, &ClanService::ClanInfoUpdated));
    } else {
        KLogger::LogError("[ClanService] - there is no push handler: clan pushes are not heard");
    }
}

ClanService::~ClanService() {
    // The handler is asked for again because it may already be gone, and then there is nothing to
    // unsubscribe from.
    if (WebSocketHandler* handler = WebSocketHandler::Instance()) {
        handler->UnsubscribeListener("ClanInfoUpdated", PushListener(this, &ClanService::ClanInfoUpdated));
    }
}

// Reads the profile and not the clan held by Clan, so it works before the clan is fetched and
// follows what PlayerChangeClanRequest writes. Empty when no profile is loaded.
std::string ClanService::ClanId() {
    Profile* profile = Profile::Instance();
    return profile && profile->CurrentProfile() ? profile->CurrentProfile()->ClanId().Value() : std::string();
}

// The id is read at the moment of the call, so a request built before the profile changes still
// goes to the former clan.
std::string ClanService::OwnClanPath(const char* pattern) {
    return ParameterizedUrlBuilder::FormatPath(pattern, {ClanId()});
}

// Null stands for a missing request manager; Fetch turns it into a failed operation, so callers
// may pass the result straight on.
std::shared_ptr<HTTPRequest> ClanService::Request(const std::string& method, const std::string& path,
                                                  const std::string& body, const std::string& userId) {
    if (!_requestManager) {
        return nullptr;
    }
    return _requestManager->CreateRequest(method, path, body.empty() ? RequestData{} : RequestData(body), userId, true,
                                          false);
}

// Sends a request whose answer is a Record and gives the caller a Model. The order is fixed: make
// runs first and may raise events, then the callback, then the operation completes. Code that
// awaits the operation therefore runs after the listeners and the callback have seen the result.
// Failure shows as false with a null model, and as null data.
template <class Record, class Model>
std::shared_ptr<AsyncOperation<std::shared_ptr<Model>>>
ClanService::Fetch(std::shared_ptr<HTTPRequest> request, std::function<std::shared_ptr<Model>(const Record&)> make,
                   std::function<void(bool, std::shared_ptr<Model>)> callback) {
    auto op = std::make_shared<AsyncOperation<std::shared_ptr<Model>>>();
    // The operation is completed on the spot and still returned, so a caller can await it without
    // a special case.
    if (!_requestManager || !request) {
        if (callback) {
            callback(false, nullptr);
        }
        op->CompleteWithData(nullptr);
        return op;
    }
    SetRequestCallback<std::optional<Record>>(*request, [op, make = std::move(make), callback = std::move(callback)](
                                                            bool success, std::optional<Record> record) {
        // make runs just for a successful answer with a record. It may return null to turn that
        // answer into a failure, as GetClanInfo does for a clan without info.
        std::shared_ptr<Model> model = success && record ? make(*record) : nullptr;
        if (callback) {
            callback(model != nullptr, model);
        }
        op->CompleteWithData(model);
    });
    return _requestManager->SendRequest(request, op, true, true, true, std::string("ClanService"));
}

// Lists clans by filter. The callback is called on success alone and gets skip, limit and sort
// back, so an answer can be matched to its query. A failure reaches just the operation, as an
// empty list.
std::shared_ptr<AsyncOperation<ClanService::InfoList>> ClanService::FetchClans(
    std::optional<std::int32_t> skip, std::optional<std::int32_t> limit, const std::string& sort, std::int32_t gte,
    const std::string& region,
    std::function<void(std::optional<std::int32_t>, std::optional<std::int32_t>, const std::string&, const InfoList&)>
        callback) {
    auto op = std::make_shared<AsyncOperation<InfoList>>();
    if (!_requestManager) {
        op->CompleteWithData({});
        return op;
    }
    ParameterizedUrlBuilder url(CLAN);
    // A skip or limit that is unset, zero or negative adds no field. The minimum level differs: -1
    // is its mark for no filter, so 0 is sent. Skip 20, limit 10 and gte 5 give skip=20, limit=10
    // and minLevel.gte=5.
    if (skip && *skip > 0) {
        url.AddField("skip", std::to_string(*skip));
    }
    if (limit && *limit > 0) {
        url.AddField("limit", std::to_string(*limit));
    }
    if (!region.empty()) {
        url.AddField("country.eq", region);
    }
    if (gte != -1) {
        url.AddField("minLevel.gte", std::to_string(gte));
    }
    // The sort text is "<parameter>=<value>" (the clan windows pass the typed name search so): both parts are
    // encoded, so the typed text is one value whatever it holds.
    if (const auto equals = sort.find('='); !sort.empty() && equals != std::string::npos) {
        const auto next = sort.find('=', equals + 1);
        // For "name=wolf" the equals sign is at index 4, so the field is "name" and its value
        // "wolf". Text without an equals sign adds no field.
        url.AddField(sort.substr(0, equals),
                     sort.substr(equals + 1, next == std::string::npos ? next : next - equals - 1));
    }
    auto request = _requestManager->CreateRequest("GET", url.ToString(), {}, {}, true, false);
    SetRequestCallback<std::vector<DataContainers::ClanInfoData>>(
        *request, [op, skip, limit, sort,
                   callback = std::move(callback)](bool success, std::vector<DataContainers::ClanInfoData> records) {
            InfoList list;
            if (success) {
                for (const auto& record : records) {
                    auto model = std::make_shared<ClanInfoModel>();
                    model->UpdateFrom(record);
                    list.push_back(std::move(model));
                }
                // The callback runs before the operation completes, as in Fetch, and takes the
                // list by reference; the list is moved into the operation after that.
                if (callback) {
                    callback(skip, limit, sort, list);
                }
            }
            op->CompleteWithData(std::move(list));
        });
    return _requestManager->SendRequest(request, op, true, true, true, std::string("ClanService"));
}

// The answer brings the clan's info alone, so the new model starts with empty request lists.
// OnClanCreated is raised before the operation completes, so Clan has been told of the new clan by
// the time PlayerCreateClan resumes and edits it.
std::shared_ptr<AsyncOperation<ClanService::ClanPtr>>
ClanService::CreateClan(const std::string& name, const std::string& country, const std::string& desc,
                        std::function<void(bool, ClanPtr)> callback) {
    DataContainers::Transport::CreateClanPayload body;
    body.Name = name;
    body.Country = country;
    body.Description = desc;
    body.Owner = UserId();
    return Fetch<DataContainers::ClanInfoData, ClanModel>(
        Request("POST", CLAN_V2, Write(body), UserId()),
        [this](const DataContainers::ClanInfoData& info) {
            auto clan = std::make_shared<ClanModel>();
            clan->Info.UpdateFrom(info);
            ClanStateApplied();
            OnClanCreated.Invoke(clan);
            return clan;
        },
        std::move(callback));
}

// Looks at a clan without touching the player's own state: it raises no event and takes no
// sequence number, so it suits the clans of others too.
std::shared_ptr<AsyncOperation<std::shared_ptr<ClanInfoModel>>>
ClanService::GetClanInfo(const std::string& clanId,
                         std::function<void(bool, std::shared_ptr<ClanInfoModel>)> callback) {
    return Fetch<DataContainers::ClanData, ClanInfoModel>(
        Request("GET", ParameterizedUrlBuilder::FormatPath(CLAN_ARG, {clanId})),
        [](const DataContainers::ClanData& clan) -> std::shared_ptr<ClanInfoModel> {
            if (!clan.GetInfo()) {
                return nullptr;
            }
            auto info = std::make_shared<ClanInfoModel>();
            info->UpdateFrom(*clan.GetInfo());
            return info;
        },
        std::move(callback));
}

// The clan arrives by two ways: as the data of the operation, and through OnUserClanReceived
// unless a newer state was applied in the meantime. Clan relies on the event and passes no
// callback.
std::shared_ptr<AsyncOperation<ClanService::ClanPtr>>
ClanService::GetUserClan(std::function<void(bool, ClanPtr)> callback) {
    return Fetch<DataContainers::ClanData, ClanModel>(Request("GET", OwnClanPath(CLAN_ARG)), UserClanReceived(),
                                                      std::move(callback));
}

std::shared_ptr<AsyncOperation<std::shared_ptr<ClanJoinResultModel>>>
ClanService::JoinClan(const std::string& clanId,
                      std::function<void(bool, std::shared_ptr<ClanJoinResultModel>)> callback) {
    DataContainers::Transport::JoinClanPayload body;
    body.PlayerId = UserId();
    body.ClanId = clanId;
    return Fetch<DataContainers::ClanJoinResultData, ClanJoinResultModel>(
        Request("PUT", ParameterizedUrlBuilder::FormatPath(CLAN_ARG_MEMBER_V2, {clanId}), Write(body)),
        [this, sent = ++_sequence](const DataContainers::ClanJoinResultData& record) {
            auto result = std::make_shared<ClanJoinResultModel>();
            result->UpdateFrom(record);
            if (result->Status == Models::ClanJoinStatus::JOINED) {
                const Clan* held = Clan::Instance();
                if (sent > _appliedSequence) {
                    _appliedSequence = sent;
                } else if (held && held->CurrentClan() &&
                           Engine::EqualsIgnoreCase(held->CurrentClan()->Info.GUID, result->Clan->Info.GUID)) {
                    // The clan that took the player in is already held in a newer state than this answer's.
                    result->Clan = held->CurrentClan();
                }
            }
            // Raised for refusals as well as for a successful join, so listeners must look at
            // Status before they use the clan.
            OnClanJoined.Invoke(result);
            return result;
        },
        std::move(callback));
}

// The clan id is copied into the callback and handed back with the outcome, so one handler can
// serve visits to several clans.
std::shared_ptr<AsyncOperation<bool>> ClanService::VisitClan(const std::string& clanId,
                                                             std::function<void(bool, const std::string&)> callback) {
    std::shared_ptr<HTTPRequest> request;
    if (_requestManager) {
        request = _requestManager->CreateRequest("POST", ParameterizedUrlBuilder::FormatPath(CLAN_ARG_MEMBER, {clanId}),
                                                 {}, {}, true, false);
    }
    return SendForSuccess(
        std::move(request),
        [clanId, callback = std::move(callback)](bool success) {
            if (callback) {
                callback(success, clanId);
            }
        },
        "ClanService");
}

// Edits the clan named by the profile. The overload that takes an id does not depend on the
// profile, which suits a clan just founded: PlayerCreateClan passes the new clan's GUID.
std::shared_ptr<AsyncOperation<bool>>
ClanService::UpdateClan(const DataContainers::Transport::UpdateClanRequestParameters& parameters,
                        std::function<void(bool)> callback) {
    return UpdateClan(ClanId(), parameters, std::move(callback));
}

std::shared_ptr<AsyncOperation<bool>>
ClanService::UpdateClan(const std::string& clanId,
                        const DataContainers::Transport::UpdateClanRequestParameters& parameters,
                        std::function<void(bool)> callback) {
    std::shared_ptr<HTTPRequest> request;
    if (_requestManager) {
        request = _requestManager->CreateRequest("PUT", ParameterizedUrlBuilder::FormatPath(CLAN_ARG, {clanId}),
                                                 RequestData(parameters.ToJSON()), {}, true, false);
    }
    return SendForSuccess(std::move(request), std::move(callback), "ClanService");
}

// Kicking, accepting or removing a join request and changing a role go to the same address with
// the same method; the payload is what tells them apart. The address comes from the profile's clan
// id, so these act on the player's own clan.
std::shared_ptr<AsyncOperation<bool>>
ClanService::PerformClanUpdate(const DataContainers::Transport::IClanRequestPayload& payload,
                               std::function<void(bool)> callback) {
    std::shared_ptr<HTTPRequest> request;
    if (_requestManager) {
        request = _requestManager->CreateRequest("PUT", OwnClanPath(CLAN_ARG), RequestData(payload.ToJson()), UserId(),
                                                 true, false);
    }
    return SendForSuccess(std::move(request), std::move(callback), "ClanService");
}

// Success does not take the member out of the held clan here; the list changes with a later update
// of the clan's state.
std::shared_ptr<AsyncOperation<bool>>
ClanService::KickClanMember(const std::string& memberId, std::function<void(bool, const std::string&)> callback) {
    return PerformClanUpdate(DataContainers::Transport::KickClanMemberPayload(memberId),
                             [memberId, callback = std::move(callback)](bool success) {
                                 if (callback) {
                                     callback(success, memberId);
                                 }
                             });
}

std::shared_ptr<AsyncOperation<bool>> ClanService::AcceptClanRequest(const std::string& requestId) {
    return PerformClanUpdate(DataContainers::Transport::AcceptClanJoinRequestPayload(requestId), nullptr);
}

std::shared_ptr<AsyncOperation<bool>> ClanService::RemoveClanRequest(const std::string& requestId) {
    return PerformClanUpdate(DataContainers::Transport::RemoveClanJoinRequestPayload(requestId), nullptr);
}

std::shared_ptr<AsyncOperation<bool>> ClanService::EditClanMemberRole(const std::string& memberId,
                                                                      DataContainers::ClanMemberRole newRole) {
    return PerformClanUpdate(DataContainers::Transport::EditClanMemberRolePayload(memberId, newRole), nullptr);
}

// withoutPermission has three states: unset sends no "force" field and leaves the choice to the
// server, while true and false are sent as "True" and "False".
std::shared_ptr<AsyncOperation<bool>> ClanService::LeaveClan(std::optional<bool> withoutPermission,
                                                             std::function<void(bool, std::optional<bool>)> callback) {
    std::shared_ptr<HTTPRequest> request;
    if (_requestManager) {
        ParameterizedUrlBuilder url(OwnClanPath(CLAN_ARG_MEMBER));
        if (withoutPermission) {
            url.AddField("force", *withoutPermission ? "True" : "False");
        }
        request = _requestManager->CreateRequest("DELETE", url.ToString(), {}, UserId(), true, false);
    }
    return SendForSuccess(
        std::move(request),
        [this, withoutPermission, callback = std::move(callback)](bool success) {
            // The null clan makes Clan drop the one it holds and clear the clan in the profile.
            // This comes before the caller's callback, which therefore finds the clan already
            // gone. After a failure the held clan stays.
            if (success) {
                ClanStateApplied();
                OnClanLeft.Invoke(nullptr);
            }
            if (callback) {
                callback(success, withoutPermission);
            }
        },
        "ClanService");
}

// Asks the clan for cards. The answer is the id of the new help request, passed to the callback
// with the type and grant that were sent. The id is empty when there is no request manager, and
// the operation itself carries just success or failure.
std::shared_ptr<AsyncOperation<bool>>
ClanService::RequestClanHelp(const std::string& type, std::int32_t grant,
                             std::function<void(bool, const std::string&, std::int32_t, const std::string&)> callback) {
    auto op = std::make_shared<AsyncOperation<bool>>();
    if (!_requestManager) {
        if (callback) {
            callback(false, type, grant, {});
        }
        op->CompleteWithData(false);
        return op;
    }
    ParameterizedUrlBuilder url(OwnClanPath(CLAN_ARG_HELP_REQUEST));
    url.AddField("type", type).AddField("grant", std::to_string(grant));
    auto request = _requestManager->CreateRequest("POST", url.ToString(), {}, UserId(), true, false);
    SetRequestCallback<std::string>(
        *request, [op, type, grant, callback = std::move(callback)](bool success, std::string helpId) {
            if (callback) {
                callback(success, type, grant, helpId);
            }
            op->CompleteWithData(success);
        });
    return _requestManager->SendRequest(request, op, true, true, true, std::string("ClanService"));
}

// The path joins the profile's clan id with the help id, so the help request must belong to the
// player's own clan. Cards and rewards are not booked here: PlayerClanDonateRequest does that once
// the operation has returned true.
std::shared_ptr<AsyncOperation<bool>> ClanService::SupportClanHelpRequest(std::int32_t grant, const std::string& helpId,
                                                                          std::function<void(bool)> callback) {
    std::shared_ptr<HTTPRequest> request;
    if (_requestManager) {
        ParameterizedUrlBuilder url(ParameterizedUrlBuilder::FormatPath(CLAN_ARG_HELP_ARG, {ClanId(), helpId}));
        url.AddField("grant", std::to_string(grant));
        request = _requestManager->CreateRequest("POST", url.ToString(), {}, {}, true, false);
    }
    return SendForSuccess(std::move(request), std::move(callback), "ClanService");
}

// Handles a push about the player's clan; a frame that cannot be parsed is dropped. Without clan
// info the player is in no clan, and the null event makes Clan let go of the held one. With a clan
// held, its model is updated in place and OnUserClanReceived is not raised, so the pointer in Clan
// stays the same.
void ClanService::ClanInfoUpdated(const std::string& frame) {
    VT::Packet<DataContainers::Transport::ClanInfoUpdatedPayload> packet;
    if (!JsonSerializationExtension::TryDeserialize(frame, packet)) {
        return;
    }
    if (!packet.payload.clanInfo) {
        ClanStateApplied();
        OnUserClanReceived.Invoke(nullptr);
        return;
    }
    Clan* clan = Clan::Instance();
    if (clan && clan->CurrentClan()) {
        ClanStateApplied();
        clan->CurrentClan()->UpdateInfoFrom(*packet.payload.clanInfo);
        return;
    }
    // No clan is held yet: this is the clan that took the player in, which the profile may not name yet.
    const std::string path = ParameterizedUrlBuilder::FormatPath(CLAN_ARG, {packet.payload.clanInfo->Id});
    // The push carries the clan's info alone, while a full model also has join and help requests,
    // so the whole clan is fetched before Clan is told.
    Fetch<DataContainers::ClanData, ClanModel>(Request("GET", path), UserClanReceived(), nullptr);
}

// Builds the handler for an answer that holds the player's whole clan. The number is taken when
// this method is called, so call it once for each request and do not keep the handler for another.
std::function<ClanService::ClanPtr(const DataContainers::ClanData&)> ClanService::UserClanReceived() {
    return [this, sent = ++_sequence](const DataContainers::ClanData& record) {
        auto clan = std::make_shared<ClanModel>();
        clan->UpdateFrom(record);
        // Of two fetches numbered 7 and 8, suppose 8 is answered first: it is applied, and 7 then
        // fails this test and raises no event. Its model is still returned, so the caller that
        // sent it gets an answer.
        if (sent > _appliedSequence) {
            _appliedSequence = sent;
            OnUserClanReceived.Invoke(clan);
        }
        return clan;
    };
}

} // namespace VT::Transport

namespace VT {

VT_DESCRIBE(Clan) {
    VT_FIELD(OnCurrentClanChanged);
}

// Goes by the profile and not by the held clan, so it can be true while CurrentClan is still null,
// as it is before the first fetch has been answered.
bool Clan::IsUserInClan() const {
    return !ClanId().empty();
}

std::string Clan::ClanId() const {
    return Transport::ClanService::ClanId();
}

void Clan::Awake() {
    ResettableMonoSingleton<Clan>::Awake();
    IsReady = false;
    // The function looks the instance up at each call and captures nothing, so it may outlive this
    // object and then returns an empty id. It names the held clan, unlike ClanId, which reads the
    // profile.
    Transport::ChatService::SetCurrentClanId([] {
        Clan* clan = Clan::Instance();
        return clan && clan->CurrentClan() ? clan->CurrentClan()->Info.GUID : std::string();
    });
    StartCoroutine(StartUp());
}

void Clan::OnDestroy() {
    ResettableMonoSingleton<Clan>::OnDestroy();
    *_alive = false;
    // _clanService is a plain pointer to a service that belongs to the manager. Without the
    // manager it may point to a destroyed object, so the handlers are removed just while the
    // manager exists.
    if (_clanService && ServiceManager::Instance()) {
        _clanService->OnClanCreated -= {this, &Clan::OnUserClanReceived};
        _clanService->OnClanLeft -= {this, &Clan::OnUserClanReceived};
        _clanService->OnUserClanReceived -= {this, &Clan::OnUserClanReceived};
        _clanService->OnClanJoined -= {this, &Clan::OnClanJoined};
    }
    _clanService = nullptr;
}

// Waits for the profile and then for the services, since ClanId needs the first and the
// subscriptions need the second. IsReady becomes true on both ways out, even without a clan
// service or after a failed fetch, so code that waits for it must still check for a null clan.
Engine::Task<> Clan::StartUp() {
    Engine::WaitUntil profile([] { return Profile::Instance() && Profile::Instance()->CurrentProfile(); });
    co_await profile;
    Engine::WaitUntil services([] { return ServiceManager::IsReady(); });
    co_await services;
    _currentProfile = Profile::Instance()->CurrentProfile();
    for (const auto& service : ServiceManager::Instance()->Services()) {
        if (auto* clans = dynamic_cast<Transport::ClanService*>(service.get())) {
            _clanService = clans;
            break;
        }
    }
    if (!_clanService) {
        KLogger::LogError("[Clan] - there is no clan service: the clan is not followed");
        IsReady = true;
        co_return;
    }
    // Subscribing comes before the fetch below: its result is taken from OnUserClanReceived and
    // not from the operation, so a later subscription would miss the clan.
    _clanService->OnClanCreated += {this, &Clan::OnUserClanReceived};
    _clanService->OnClanLeft += {this, &Clan::OnUserClanReceived};
    _clanService->OnUserClanReceived += {this, &Clan::OnUserClanReceived};
    _clanService->OnClanJoined += {this, &Clan::OnClanJoined};
    if (IsUserInClan()) {
        auto fetched = _clanService->GetUserClan(nullptr);
        co_await *fetched;
    }
    IsReady = true;
}

// Takes in the new state of the player's clan, where null means no clan; creating, leaving and
// fetching lead here directly, and joining through OnClanJoined.
void Clan::OnUserClanReceived(std::shared_ptr<Models::ClanModel> newClan) {
    const std::string newId = newClan ? newClan->Info.GUID : std::string();
    const std::string oldId = _currentClan ? _currentClan->Info.GUID : std::string();
    // The profile is written just when the id changes, so a fresh state of the same clan costs no
    // profile operation. The first clan after start counts as a change because no clan is held
    // yet: the old id is empty.
    if (!Engine::EqualsIgnoreCase(newId, oldId)) {
        auto change = std::make_shared<Requests::PlayerChangeClanRequest>();
        change->ClanId = newClan ? std::optional<std::string>(newId) : std::nullopt;
        change->ClanName = newClan ? std::optional<std::string>(newClan->Info.Name) : std::nullopt;
        change->Execute();
    }
    // Both pointers are moved before the event, so listeners that ask for the current clan get the
    // new one. previous keeps the old model alive until they have run.
    std::shared_ptr<Models::ClanModel> previous = std::move(_currentClan);
    _currentClan = std::move(newClan);
    OnCurrentClanChanged.Invoke(previous, _currentClan);
}

// Refused joins end here. The pointer comparison works because JoinClan puts the held clan's own
// pointer into a late answer; comparing ids instead would also skip a newer model of the same
// clan.
void Clan::OnClanJoined(std::shared_ptr<Models::ClanJoinResultModel> result) {
    // A late answer carries the held clan itself: there is nothing to replace.
    if (result && result->Status == Models::ClanJoinStatus::JOINED && result->Clan != _currentClan) {
        OnUserClanReceived(result->Clan);
    }
}

} // namespace VT
