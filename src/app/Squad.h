#pragma once

#include "core/lifetime/MonoSingleton.h"
#include "core/util/DateTime.h"
#include "data/messages/SquadInviteData.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "profile/model/ACachedModel.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace VT {

// A squad as the backend last reported it: the leader first among the players, who is ready, who is invited.
class SquadModel final : public ACachedModel<DataContainers::ISquadData> {
public:
    static constexpr std::size_t MAX_PLAYER_COUNT = 3;

    std::string Id;
    std::string LeaderId;
    // Cleared and refilled on each update, so readers' references stay valid.
    std::vector<std::string> Players;
    std::vector<std::string> ReadyPlayers;
    std::vector<std::string> InvitedPlayers;
    DateTime CreatedAt;

    SquadModel() = default;

    // A new model of the record; none (logged) for a record without players, which has no leader.
    static std::shared_ptr<SquadModel> FromRecord(const DataContainers::ISquadData& record);

    bool IsSquadFull() const { return Players.size() == MAX_PLAYER_COUNT; }
    // Every player ready and no invitation open.
    bool AllPlayersIsReady() const { return Players.size() == ReadyPlayers.size() && InvitedPlayers.empty(); }

protected:
    void UpdateFromData(const DataContainers::ISquadData& data) override;
};

class SquadInviteStateModel {
public:
    DateTime ExpiryTimestamp;
    bool Accepted = false;

    void UpdateFrom(const DataContainers::ISquadInviteStateData& data);
    // `now` minus the expiry, in seconds: -30 when the invitation arrives, 0 at expiry.
    double SecondsUntilExpire(const DateTime& now) const { return (now - ExpiryTimestamp).TotalSeconds(); }
};

// A received invitation: the inviting squad and the invitation's state.
class SquadInviteModel {
public:
    SquadModel Squad;
    SquadInviteStateModel State;
    Engine::Event<void()> OnChanged;

    void UpdateFrom(const DataContainers::ISquadInviteData& data);
    void UpdateStateFrom(const DataContainers::ISquadInviteStateData& data);
};

// What the screens read of the squad state.
class ISquad {
public:
    using SquadChangedHandler = Engine::Delegate<void(const SquadModel* oldSquad, const SquadModel* newSquad)>;

    virtual ~ISquad() = default;
    virtual const SquadModel* CurrentSquad() const = 0;
    virtual void AddOnCurrentSquadChanged(SquadChangedHandler handler) = 0;
    virtual void RemoveOnCurrentSquadChanged(const SquadChangedHandler& handler) = 0;
};

// The one owner of the squad state: the squad the player is in, the invitations received and not answered,
// and whether the player is ready in the lobby. Each squad change drives the team search: every member ready
// prepares it (team mode, Preparing), anything else closes a running one; nothing while the search is placing.
class Squad : public MonoSingleton<Squad>, public ISquad {
    VT_REFLECTABLE(Squad);

public:
    using InvitePtr = std::shared_ptr<SquadInviteModel>;

    // The squad the player is in; null when none.
    const SquadModel* CurrentSquad() const override { return _current.get(); }
    const std::vector<InvitePtr>& SquadInvites() const { return _invites; }
    bool IsReadyInLobby() const { return _isReadyInLobby; }

    // (old squad, new squad) each time the squad is replaced; either may be none.
    Engine::Event<void(const SquadModel* oldSquad, const SquadModel* newSquad)> OnCurrentSquadChanged;
    Engine::Event<void(const InvitePtr& invite)> OnInviteReceived;
    Engine::Event<void(const InvitePtr& invite)> OnInviteRemoved;
    Engine::Event<void()> OnInvitesCleared;
    void AddOnCurrentSquadChanged(SquadChangedHandler handler) override {
        OnCurrentSquadChanged.Subscribe(std::move(handler));
    }
    void RemoveOnCurrentSquadChanged(const SquadChangedHandler& handler) override {
        OnCurrentSquadChanged.Unsubscribe(handler);
    }

    // Replaces the squad (a push or a refresh); the player is ready when `ownUserId` is among its ready players.
    void SetCurrentSquad(std::shared_ptr<const SquadModel> squad, const std::string& ownUserId);
    void AddInvite(InvitePtr invite);
    // Removes every invitation of that squad, each with its event.
    void RemoveInvite(const std::string& squadId);
    // Drops every invitation (the profile's reset); the squad stays.
    void ResetSquad();

private:
    std::shared_ptr<const SquadModel> _current;
    std::vector<InvitePtr> _invites;
    bool _isReadyInLobby = false;
};

// The squad state as a screen reads it: whichever squad is live when asked, answering "no squad" while there is
// none, and its changes relayed from the squad followed when this was made; a screen holds no pointer into it.
class SquadAccess final : public ISquad {
public:
    SquadAccess();
    ~SquadAccess() override;
    SquadAccess(const SquadAccess&) = delete;
    SquadAccess& operator=(const SquadAccess&) = delete;
    const SquadModel* CurrentSquad() const override;
    void AddOnCurrentSquadChanged(SquadChangedHandler handler) override;
    void RemoveOnCurrentSquadChanged(const SquadChangedHandler& handler) override;

private:
    void Relay(const SquadModel* oldSquad, const SquadModel* newSquad) { _changed.Invoke(oldSquad, newSquad); }
    Engine::Ref<Engine::MonoBehaviour> _followed;
    Engine::Event<void(const SquadModel*, const SquadModel*)> _changed;
};

} // namespace VT
