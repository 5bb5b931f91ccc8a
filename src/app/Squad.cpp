/*
 * Keeps the player's squad and received invitations, and fills their models from backend records.
 * A new squad replaces the old one whole: the change is announced first, and only then does the
 * new squad steer matchmaking. SquadAccess subscribes to the live Squad and passes its changes on
 * to its own subscribers, while its reads go to whichever Squad is live at that moment.
 */
#include "app/Squad.h"

#include "app/Application.h"
#include "core/util/KLogger.h"
#include "core/util/TimeUtils.h"
#include "engine/reflect/TypeBuilder.h"

#include <algorithm>
#include <utility>

namespace VT {
namespace {

std::vector<std::string> Copy(const DataContainers::NullableList<std::string>& list) {
    return list ? *list : std::vector<std::string>{};
}

void Refill(std::vector<std::string>& into, const DataContainers::NullableList<std::string>& from) {
    into.clear();
    if (from) {
        into.insert(into.end(), from->begin(), from->end());
    }
}

} // namespace

VT_DESCRIBE(Squad) {
    VT_FIELD(OnCurrentSquadChanged);
    VT_FIELD(OnInviteReceived);
    VT_FIELD(OnInviteRemoved);
    VT_FIELD(OnInvitesCleared);
}

std::shared_ptr<SquadModel> SquadModel::FromRecord(const DataContainers::ISquadData& record) {
    // A missing player list and an empty one are refused alike, since Copy turns both into an
    // empty vector.
    if (Copy(record.GetPlayers()).empty()) {
        KLogger::LogError("[Squad] - a squad record without players is no squad: \"" + record.GetId() + "\"");
        return nullptr;
    }
    auto squad = std::make_shared<SquadModel>();
    squad->UpdateFrom(record);
    return squad;
}

void SquadModel::UpdateFromData(const DataContainers::ISquadData& data) {
    Id = data.GetId();
    const auto& players = data.GetPlayers();
    // The first player leads; without players the leader is emptied, not kept from the previous
    // update.
    LeaderId = players && !players->empty() ? players->front() : std::string();
    Refill(Players, players);
    Refill(ReadyPlayers, data.GetReadyPlayers());
    Refill(InvitedPlayers, data.GetInvites());
    // Creation time comes in milliseconds, unlike the invitation's expiry, which is in seconds:
    // 1500 here means 1.5 s after the epoch.
    CreatedAt = TimeUtils::Epoch() + TimeSpan::FromMilliseconds(static_cast<double>(data.GetCreatedAt()));
}

void SquadInviteStateModel::UpdateFrom(const DataContainers::ISquadInviteStateData& data) {
    ExpiryTimestamp = TimeUtils::UnixSecondsToUtc(data.GetExpireTimestamp());
    Accepted = data.GetAccepted();
}

void SquadInviteModel::UpdateFrom(const DataContainers::ISquadInviteData& data) {
    Squad.UpdateFrom(data.GetSquad());
    // Both parts are updated before the single event, so a handler never sees the new squad with
    // the old state.
    State.UpdateFrom(data.GetState());
    OnChanged.Invoke();
}

void SquadInviteModel::UpdateStateFrom(const DataContainers::ISquadInviteStateData& data) {
    State.UpdateFrom(data);
    OnChanged.Invoke();
}

void Squad::SetCurrentSquad(std::shared_ptr<const SquadModel> squad, const std::string& ownUserId) {
    // Worked out before the move below, which leaves `squad` empty. No squad means not ready.
    const bool ready = squad && std::find(squad->ReadyPlayers.begin(), squad->ReadyPlayers.end(), ownUserId) !=
                                    squad->ReadyPlayers.end();
    // The old model lives through the event, for the handlers that compare.
    std::shared_ptr<const SquadModel> old = std::exchange(_current, std::move(squad));
    _isReadyInLobby = ready;
    OnCurrentSquadChanged.Invoke(old.get(), _current.get());

    // Read again after the event, because a handler may have replaced the squad; the copy also
    // keeps this one alive through the matchmaking calls.
    const std::shared_ptr<const SquadModel> current = _current;
    ApplicationSingleton* holder = ApplicationSingleton::Instance();
    Matchmaking* matchmaking = holder ? holder->Matchmaking() : nullptr;
    if (!current || !matchmaking || matchmaking->State() == MatchmakingState::Placing) {
        return;
    }
    // Two players, both ready, with no open invitation go on to Preparing; one of them not ready,
    // or a single open invitation, closes the search.
    if (!current->AllPlayersIsReady()) {
        matchmaking->Close(true, false, true);
        return;
    }
    // The backend starts the team search itself; its search-started push runs the search.
    matchmaking->GameMode = 1;
    matchmaking->State(MatchmakingState::Preparing);
}

void Squad::AddInvite(InvitePtr invite) {
    if (!invite) {
        return;
    }
    _invites.push_back(invite);
    OnInviteReceived.Invoke(invite);
}

void Squad::RemoveInvite(const std::string& squadId) {
    // Matches are gathered first, because erasing inside the loop would invalidate its iterators.
    // The copies also keep each invitation alive through its own event.
    std::vector<InvitePtr> removed;
    for (const InvitePtr& invite : _invites) {
        if (invite->Squad.Id == squadId) {
            removed.push_back(invite);
        }
    }
    for (const InvitePtr& invite : removed) {
        _invites.erase(std::find(_invites.begin(), _invites.end(), invite));
        OnInviteRemoved.Invoke(invite);
    }
}

void Squad::ResetSquad() {
    _invites.clear();
    // One event covers the whole list; OnInviteRemoved is not raised for the dropped invitations.
    OnInvitesCleared.Invoke();
}

SquadAccess::SquadAccess() {
    if (Squad* live = Squad::Instance()) {
        _followed = live;
        live->AddOnCurrentSquadChanged({this, &SquadAccess::Relay});
    }
}

SquadAccess::~SquadAccess() {
    // The cast holds because the constructor stores nothing but a Squad here. The handler is
    // rebuilt from the same object and method to match the one subscribed.
    if (auto* live = static_cast<Squad*>(_followed.Get())) {
        live->RemoveOnCurrentSquadChanged({this, &SquadAccess::Relay});
    }
}

const SquadModel* SquadAccess::CurrentSquad() const {
    const Squad* live = Squad::Instance();
    return live ? live->CurrentSquad() : nullptr;
}

void SquadAccess::AddOnCurrentSquadChanged(SquadChangedHandler handler) {
    _changed.Subscribe(std::move(handler));
}

void SquadAccess::RemoveOnCurrentSquadChanged(const SquadChangedHandler& handler) {
    _changed.Unsubscribe(handler);
}

} // namespace VT
