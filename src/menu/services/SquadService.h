#pragma once

#include "app/Squad.h"
#include "backend/client/BackendServices.h"
#include "core/util/DateTime.h"
#include "engine/reflect/Delegate.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VT::Transport {

enum class SquadInviteError : std::int32_t {
    NONE = 0,
    Unknown = 1,
    FullLobby = 2,
    AlreadyInSquad = 3,
    SquadNotFound = 4
};
VT_ENUM(SquadInviteError, NONE, Unknown, FullLobby, AlreadyInSquad, SquadNotFound);

// What the squad screens and the play area ask of the squad service.
class ISquadService {
public:
    using InviteAcceptingHandler = Engine::Delegate<void(const std::string& squadId)>;
    using SquadParamActionDelegate = std::function<void(bool success, const std::string& param)>;

    virtual ~ISquadService() = default;
    virtual void AddOnInviteAccepting(InviteAcceptingHandler handler) = 0;
    virtual void RemoveOnInviteAccepting(const InviteAcceptingHandler& handler) = 0;
    virtual std::shared_ptr<AsyncOperation<bool>> InvitePlayer(const std::string& playerId,
                                                               SquadParamActionDelegate callback) = 0;
    virtual bool CanInvitePlayer(const std::string& friendId) const = 0;
    virtual bool CanRecommendPlayer(const std::string& friendId) const = 0;
    virtual std::shared_ptr<AsyncOperation<bool>> ChangeReadiness(bool isReady, std::int32_t balanceVersion,
                                                                  std::function<void(bool success)> callback) = 0;
    // True without a squad.
    virtual bool LeaderOfSquad() const = 0;
    virtual bool CurrentSquadHasSpace() const = 0;
    // A friend who may play team battles.
    virtual bool Is3x3AllowedForPlayer(const std::string& userId) const = 0;
};

// The client's squad service: creating, joining, inviting, answering invitations, leader changes, leaving and
// kicking, readiness with the region latencies, and the lists; the "squadCurrent" and "squadInvite" pushes
// turned into events (read only while somebody listens). The squad state itself lives in Squad, which the
// checks read. Made by the registry in the squad slot once the client installs it (InstallMenuServices).
class SquadService : public VT::SquadService, public ISquadService {
public:
    static constexpr std::int64_t SQUAD_INVITE_TIMEOUT = 30;
    static constexpr std::size_t _maxPlayersInSquad = 3;
    static constexpr const char* ROUTE_CHANGE_LEADER = "/squad/v1/leader";
    static constexpr const char* ROUTE_CHANGE_READINESS = "/squad/v1/readiness";
    static constexpr const char* ROUTE_SEND_INVITE = "/squad/v1/invite";
    static constexpr const char* ROUTE_SQUAD_INVITE = "/squad/v1/{0}/invite";
    static constexpr const char* ROUTE_LIST_INVITE = "/squad/v1/invites";
    static constexpr const char* ROUTE_JOIN_SQUAD = "/squad/v1/{0}/player";
    static constexpr const char* ROUTE_SQUAD_KICK_MEMBER = "/squad/v1/{0}/player/{1}";
    static constexpr const char* ROUTE_LIST_SQUADS = "/squad/v1/list";

    using SquadPtr = std::shared_ptr<const SquadModel>;
    using SquadList = std::shared_ptr<const std::vector<SquadPtr>>;
    using InviteList = std::shared_ptr<const std::vector<std::string>>;
    // (success, the squad, leader or player id of the call).
    using SuccessCallback = std::function<void(bool success)>;

    SquadService();
    ~SquadService() override;

    // The live registry's squad service; none before the registry is ready or when it holds none.
    static SquadService* Live();

    Engine::Event<void(const std::string& squadId)> OnSquadJoined;
    Engine::Event<void(const std::string& squadId)> OnInviteAccepting;
    Engine::Event<void(const std::string& squadId)> OnInviteAccepted;
    Engine::Event<void(const std::string& squadId)> OnInviteDeclined;
    Engine::Event<void(SquadInviteError error, const std::string& squadId)> OnInviteAcceptedFailed;
    // Null: no squad.
    Engine::Event<void(const SquadPtr& squad)> OnSquadCurrentReceived;
    Engine::Event<void(const Squad::InvitePtr& invite)> OnSquadInviteReceived;

    // The device clock that dates received invitations.
    std::function<DateTime()> UtcNow = [] { return DateTime::UtcNow(); };

    std::shared_ptr<AsyncOperation<bool>> JoinSquad(const std::string& squadId, SquadParamActionDelegate callback);
    // The balance version is not sent.
    std::shared_ptr<AsyncOperation<bool>> ChangeSquadLeader(const std::string& leaderId, std::int32_t balanceVersion,
                                                            SquadParamActionDelegate callback);
    // With "buildVersion=2676" and the latest region latencies.
    std::shared_ptr<AsyncOperation<bool>> ChangeReadiness(bool isReady, std::int32_t balanceVersion,
                                                          SuccessCallback callback) override;
    // A squad of the player alone, not ready.
    std::shared_ptr<AsyncOperation<bool>> CreateSquad(std::int32_t balanceVersion, SuccessCallback callback);
    std::shared_ptr<AsyncOperation<bool>> InvitePlayer(const std::string& playerId,
                                                       SquadParamActionDelegate callback) override;
    // OnInviteAccepting before sending; then OnInviteAccepted, or OnInviteAcceptedFailed with the status's error.
    std::shared_ptr<AsyncOperation<bool>> AcceptInvite(const std::string& squadId, SquadParamActionDelegate callback);
    std::shared_ptr<AsyncOperation<bool>> DeclineInvite(const std::string& squadId, SquadParamActionDelegate callback);
    // Out of the current squad; without one nothing is sent and the call fails (logged).
    std::shared_ptr<AsyncOperation<bool>> RemoveFromSquad(const std::string& playerId, SuccessCallback callback);
    std::shared_ptr<AsyncOperation<bool>> LeaveSquad(SuccessCallback callback);
    std::shared_ptr<AsyncOperation<bool>> KickFromSquad(const std::string& playerToKick, SuccessCallback callback);
    // The player's squad, or none (also when the request failed), through OnSquadCurrentReceived.
    std::shared_ptr<AsyncOperation<SquadPtr>> RefreshCurrentSquad();
    std::shared_ptr<AsyncOperation<SquadList>> ListSquads(const std::vector<std::string>& players,
                                                          std::function<void(bool success, const SquadList&)> callback);
    std::shared_ptr<AsyncOperation<InviteList>>
    ListSquadInvites(std::function<void(bool success, const InviteList&)> callback);

    bool AmILeader() const;
    bool HasSpace() const;
    bool IsPlayerInMySquad(const std::string& friendId) const;
    // A friend (of the friends controller) with team battles unlocked and a real rating of 300 or more.
    bool IsTeamBattleAllowedForPlayer(const std::string& friendId) const;
    bool CanInvitePlayer(const std::string& friendId) const override;
    bool CanRecommendPlayer(const std::string& friendId) const override;
    void AddOnInviteAccepting(InviteAcceptingHandler handler) override {
        OnInviteAccepting.Subscribe(std::move(handler));
    }
    void RemoveOnInviteAccepting(const InviteAcceptingHandler& handler) override {
        OnInviteAccepting.Unsubscribe(handler);
    }
    bool LeaderOfSquad() const override { return AmILeader(); }
    bool CurrentSquadHasSpace() const override { return HasSpace(); }
    bool Is3x3AllowedForPlayer(const std::string& userId) const override {
        return IsTeamBattleAllowedForPlayer(userId);
    }
    static SquadInviteError GetInviteErrorForCode(int code);
    // Marks the first received invitation of the squad accepted.
    void SquadInviteAccepted(const std::string& squadId);

private:
    std::shared_ptr<AsyncOperation<bool>> Send(const std::string& method, const std::string& path, std::string body,
                                               std::function<void(bool success)> then);
    void SquadCurrentMessageHandler(const std::string& frame);
    void SquadInviteMessageHandler(const std::string& frame);
};

} // namespace VT::Transport
