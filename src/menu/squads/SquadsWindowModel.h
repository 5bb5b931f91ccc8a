#pragma once

#include "app/Matchmaking.h"
#include "app/Squad.h"
#include "core/util/DateTime.h"
#include "data/messages/ChatTypeHelper.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Sprite;
}

namespace VT {
class PlayerService;
class ProfileModel;
class ShortProfileModel;
class SquadPlayerProfileModel;
namespace Transport {
class ChatService;
class SquadService;
} // namespace Transport
} // namespace VT

namespace VT::MainMenuClasses::Model::SquadsWindowClasses {

using DataContainers::PlayerStatus;
using ShortProfilePtr = std::shared_ptr<ShortProfileModel>;
using SquadProfilePtr = std::shared_ptr<SquadPlayerProfileModel>;

// What the squad window asks of the squad, the players' statuses, the squad chat and the team search. Every
// answer about the squad is read from the squad state when asked; nothing is kept here.
class ISquadsWindowModel {
public:
    virtual ~ISquadsWindowModel() = default;
    virtual Engine::Event<void(PlayerStatus status, const std::string& playerId)>& OnPlayerStatusReceived() = 0;
    // The new state of a team search.
    virtual Engine::Event<void(MatchmakingState state)>& OnMatchmakingStateChanged() = 0;
    // The time searched so far, once a second while the search timer runs.
    virtual Engine::Event<void(TimeSpan elapsed)>& OnSearchTimeUpdate() = 0;
    virtual Engine::Event<void()>& OnActiveCardsSetChanged() = 0;
    virtual Engine::Event<void(std::int32_t avatarId)>& OnPlayerAvatarChanged() = 0;
    virtual Engine::Event<void(const std::string& nickname)>& OnPlayerNicknameChanged() = 0;
    // An invitation sent from the window was accepted by the backend.
    virtual Engine::Event<void()>& OnSquadMemberInvited() = 0;

    virtual void KickFromSquad(const std::string& playerId) = 0;
    virtual void InvitePlayer(const std::string& playerId) = 0;
    virtual void RecommendedFriend(const std::string& playerName, const std::string& playerId,
                                   std::int64_t playerRating) = 0;
    virtual void SendProhibitedLatencyMessage() = 0;
    // onFailed (may be empty) runs when the backend refuses.
    virtual void LeaveSquad(std::function<void()> onFailed) = 0;
    virtual void RefreshCurrentSquad() = 0;
    virtual void ChangeReadiness(bool ready) = 0;
    // None without a squad state or a squad.
    virtual const SquadModel* GetCurrentSquad() const = 0;
    // The callback only gets a profile that came back.
    virtual void GetShortProfile(const std::string& profileId, std::function<void(ShortProfilePtr)> callback) = 0;
    virtual void StopSearchTeamBattle() = 0;
    virtual bool CurrentPlayerIsAloneAndLeader() const = 0;
    virtual bool CurrentPlayerIsReady() const = 0;
    virtual bool IsSquadFull() const = 0;
    virtual void GetPlayersStatuses(const std::vector<std::string>& playerIds) = 0;
    virtual void ChangePreviousSquadId(const std::string& squadId) = 0;
    virtual void OnClose() = 0;
    virtual bool IsCanPlayInTeamBattle() const = 0;
};

// The squad window's gateway to the squad, status, chat, profile and matchmaking services. It relays the
// player's own avatar, nickname and deck changes and the team search's states, runs the search timer, and
// takes the player out of the ready set when the game goes to the background.
class SquadsWindowModel : public Engine::MonoBehaviour, public ISquadsWindowModel {
public:
    Engine::Event<void(PlayerStatus status, const std::string& playerId)>& OnPlayerStatusReceived() override {
        return _onPlayerStatusReceived;
    }
    Engine::Event<void(MatchmakingState state)>& OnMatchmakingStateChanged() override {
        return _onMatchmakingStateChanged;
    }
    Engine::Event<void(TimeSpan elapsed)>& OnSearchTimeUpdate() override { return _onSearchTimeUpdate; }
    Engine::Event<void()>& OnActiveCardsSetChanged() override { return _onActiveCardsSetChanged; }
    Engine::Event<void(std::int32_t avatarId)>& OnPlayerAvatarChanged() override { return _onPlayerAvatarChanged; }
    Engine::Event<void(const std::string& nickname)>& OnPlayerNicknameChanged() override {
        return _onPlayerNicknameChanged;
    }
    Engine::Event<void()>& OnSquadMemberInvited() override { return _onSquadMemberInvited; }

    void KickFromSquad(const std::string& playerId) override;
    void InvitePlayer(const std::string& playerId) override;
    void RecommendedFriend(const std::string& playerName, const std::string& playerId,
                           std::int64_t playerRating) override;
    void SendProhibitedLatencyMessage() override;
    void LeaveSquad(std::function<void()> onFailed) override;
    void RefreshCurrentSquad() override;
    void ChangeReadiness(bool ready) override;
    const SquadModel* GetCurrentSquad() const override;
    void GetShortProfile(const std::string& profileId, std::function<void(ShortProfilePtr)> callback) override;
    void StopSearchTeamBattle() override;
    bool CurrentPlayerIsAloneAndLeader() const override;
    bool CurrentPlayerIsReady() const override;
    bool IsSquadFull() const override;
    void GetPlayersStatuses(const std::vector<std::string>& playerIds) override;
    void ChangePreviousSquadId(const std::string& squadId) override;
    void OnClose() override;
    bool IsCanPlayInTeamBattle() const override;

protected:
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    Engine::Task<> StartUp();
    Engine::Task<> SearchTimer();
    void StartSearchTimer();
    void StopSearchTimer();
    void MatchmakingStateChanged(VT::Matchmaking* sender, MatchmakingState oldState, MatchmakingState newState);
    void ActiveSetIndexChanged(std::int32_t oldValue, std::int32_t newValue);
    void AvatarIdChanged(std::int32_t oldValue, std::int32_t newValue);
    void NicknameChanged(std::string oldValue, std::string newValue);

    Transport::ChatService* Chat() const;
    Transport::SquadService* Squads() const;
    VT::PlayerService* Players() const;

    Engine::Event<void(PlayerStatus, const std::string&)> _onPlayerStatusReceived;
    Engine::Event<void(MatchmakingState)> _onMatchmakingStateChanged;
    Engine::Event<void(TimeSpan)> _onSearchTimeUpdate;
    Engine::Event<void()> _onActiveCardsSetChanged;
    Engine::Event<void(std::int32_t)> _onPlayerAvatarChanged;
    Engine::Event<void(const std::string&)> _onPlayerNicknameChanged;
    Engine::Event<void()> _onSquadMemberInvited;

    Engine::TaskHandle _searchTimer;
    bool _searchTimerStarted = false;
    // The profile and the search the handlers were put on, so that they come off the same ones.
    std::shared_ptr<ProfileModel> _profile;
    Engine::Ref<VT::Matchmaking> _matchmaking;
    // Answers that come back after this model is gone find it false.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// The data behind one member slot of the squad window.
class ISquadPlayerModel {
public:
    virtual ~ISquadPlayerModel() = default;
    virtual void SetData(ShortProfilePtr data) = 0;
    virtual const ShortProfilePtr& GetData() const = 0;
    virtual void SetShortData(SquadProfilePtr data) = 0;
    virtual const SquadProfilePtr& GetCardsData() const = 0;
    virtual void SetAvatarId(std::int32_t avatarId) = 0;
    virtual void SetNickname(const std::string& nickname) = 0;
    virtual std::string GetUserId() const = 0;
    virtual const std::string& GetNickname() const = 0;
    virtual std::string GetLevel() const = 0;
    virtual std::shared_ptr<Engine::Sprite> GetAvatar() const = 0;
    virtual std::int64_t GetRating() const = 0;
    virtual std::int32_t GetLeagueNumber() const = 0;
    virtual std::int32_t GetLeagueStageId() const = 0;
    // Whether the player leads the current squad; false without one.
    virtual bool GetCurrentIsLeader() const = 0;
};

class SquadPlayerModel : public Engine::MonoBehaviour, public ISquadPlayerModel {
public:
    void SetData(ShortProfilePtr data) override;
    const ShortProfilePtr& GetData() const override { return _data; }
    void SetShortData(SquadProfilePtr data) override;
    const SquadProfilePtr& GetCardsData() const override { return _cardsData; }
    void SetAvatarId(std::int32_t avatarId) override { AvatarId = avatarId; }
    void SetNickname(const std::string& nickname) override { Nickname = nickname; }
    std::string GetUserId() const override;
    const std::string& GetNickname() const override { return Nickname; }
    std::string GetLevel() const override;
    std::shared_ptr<Engine::Sprite> GetAvatar() const override;
    std::int64_t GetRating() const override;
    std::int32_t GetLeagueNumber() const override;
    std::int32_t GetLeagueStageId() const override;
    bool GetCurrentIsLeader() const override;

    std::int32_t AvatarId = 0;
    std::string Nickname;

private:
    ShortProfilePtr _data;
    SquadProfilePtr _cardsData;
};

// The data behind one entry of the squad window's friends list.
class IFriendModel {
public:
    virtual ~IFriendModel() = default;
    virtual void SetData(ShortProfilePtr data) = 0;
    virtual void SetStatus(PlayerStatus status) = 0;
    virtual PlayerStatus GetStatus() const = 0;
    virtual const ShortProfilePtr& GetData() const = 0;
    virtual std::string GetNickname() const = 0;
    virtual std::string GetLevel() const = 0;
    virtual std::shared_ptr<Engine::Sprite> GetAvatar() const = 0;
    virtual std::int64_t GetRating() const = 0;
    virtual DateTime GetLastSeen() const = 0;
    // Whether the player may act as the leader: true without a squad, so that a player alone may invite.
    virtual bool GetCurrentIsLeader() const = 0;
    virtual bool TeamBattleUnlocked() const = 0;
    virtual bool PlayerInSquad() const = 0;
};

class FriendModel : public Engine::MonoBehaviour, public IFriendModel {
public:
    void SetData(ShortProfilePtr data) override { _data = std::move(data); }
    void SetStatus(PlayerStatus status) override { _status = status; }
    PlayerStatus GetStatus() const override { return _status; }
    const ShortProfilePtr& GetData() const override { return _data; }
    std::string GetNickname() const override;
    std::string GetLevel() const override;
    std::shared_ptr<Engine::Sprite> GetAvatar() const override;
    std::int64_t GetRating() const override;
    DateTime GetLastSeen() const override;
    bool GetCurrentIsLeader() const override;
    bool TeamBattleUnlocked() const override;
    bool PlayerInSquad() const override;

private:
    ShortProfilePtr _data;
    PlayerStatus _status = PlayerStatus::Offline;
};

// The player's own user id; empty without a profile.
std::string CurrentUserId();
// The squad state's current squad; none without the state or a squad.
const SquadModel* CurrentSquad();

} // namespace VT::MainMenuClasses::Model::SquadsWindowClasses
