/*
 * Stands between the squad window and the services it depends on, and supplies the data behind its
 * member slots and friend entries. StartUp waits for a profile, then subscribes to the profile's
 * fields and to the team search; the handlers filter those changes and pass them on through the
 * model's events. Requests go the other way, each looking up its service on the spot and doing
 * little or nothing when there is none. Answers that touch the model check the shared _alive flag
 * first, which OnDestroy clears. Squad questions are answered from the current squad at the moment
 * of asking, so two calls in a row may differ.
 */
#include "menu/squads/SquadsWindowModel.h"

#include "app/Application.h"
#include "backend/client/ServiceManager.h"
#include "core/commands/YieldUtils.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/ViewRecords.h"
#include "engine/tasks/WaitUntil.h"
#include "menu/services/ChatService.h"
#include "menu/services/ClanOperations.h"
#include "menu/services/Matchmaking.h"
#include "menu/services/SquadService.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/model/ShortProfileModel.h"
#include "profile/model/SquadPlayerProfileModel.h"
#include "profile/service/PlayerService.h"
#include "profile/service/ProfileService.h"

#include <algorithm>
#include <utility>

namespace VT::MainMenuClasses::Model::SquadsWindowClasses {

namespace {

VT::Matchmaking* ApplicationMatchmaking() {
    const ApplicationSingleton* application = ApplicationSingleton::Instance();
    return application ? application->Matchmaking() : nullptr;
}

// Falls back to 0 when there is no application or no matchmaking; ChangeReadiness sends this
// number along with the ready flag.
std::int32_t BalanceVersion() {
    const VT::Matchmaking* matchmaking = ApplicationMatchmaking();
    return matchmaking ? matchmaking->BalanceVersion : 0;
}

std::string CurrentNickname() {
    const std::shared_ptr<ProfileModel> profile = VT::Profile::Current();
    return profile ? profile->Nickname().Value() : std::string();
}

// Gives null when the avatar list is not there, so whoever draws the avatar has to cope with an
// absent sprite.
std::shared_ptr<Engine::Sprite> AvatarSprite(std::int32_t avatarId) {
    const auto avatars = RecordsRegistryData::AvatarList();
    return avatars ? avatars->GetAvatar(avatarId) : nullptr;
}

bool LeadsCurrentSquad() {
    const SquadModel* squad = CurrentSquad();
    return squad && squad->LeaderId == CurrentUserId();
}

} // namespace

std::string CurrentUserId() {
    const std::shared_ptr<ProfileModel> profile = VT::Profile::Current();
    return profile ? profile->UserId : std::string();
}

// The pointer carries no ownership. The methods here ask for it again each time instead of storing
// it, because the squad can change or end between calls.
const SquadModel* CurrentSquad() {
    const VT::Squad* squad = VT::Squad::Instance();
    return squad ? squad->CurrentSquad() : nullptr;
}

// The registry is replaced by a soft reset, so each call takes the live one's services.
Transport::ChatService* SquadsWindowModel::Chat() const {
    return Transport::ChatService::Live();
}

Transport::SquadService* SquadsWindowModel::Squads() const {
    return Transport::SquadService::Live();
}

VT::PlayerService* SquadsWindowModel::Players() const {
    return ServiceManager::GetService<VT::PlayerService>().Get();
}

void SquadsWindowModel::Start() {
    StartCoroutine(StartUp());
}

Engine::Task<> SquadsWindowModel::StartUp() {
    // The subscriptions below need a live profile, and this model can start before one has been
    // loaded. Until the wait ends _profile stays null, which OnDestroy allows for.
    Engine::WaitUntil profileReady([] { return VT::Profile::Instance() && VT::Profile::Instance()->CurrentProfile(); });
    co_await profileReady;
    _profile = VT::Profile::Instance()->CurrentProfile();
    // Each delegate is an object and a method, so OnDestroy can build an equal one to unsubscribe.
    // A lambda in its place could not be matched that way.
    _profile->ActiveSetIndex().OnChanged().Subscribe({this, &SquadsWindowModel::ActiveSetIndexChanged});
    _profile->AvatarId().OnChanged().Subscribe({this, &SquadsWindowModel::AvatarIdChanged});
    _profile->Nickname().OnChanged().Subscribe({this, &SquadsWindowModel::NicknameChanged});
    _matchmaking = ApplicationMatchmaking();
    if (VT::Matchmaking* matchmaking = _matchmaking.Get()) {
        const Nimbra::ObservableField<VT::Matchmaking, MatchmakingState>::ChangedDelegate handler{
            this, &SquadsWindowModel::MatchmakingStateChanged};
        matchmaking->StateObservation().Subscribe(handler).Flush(handler);
    }
}

void SquadsWindowModel::OnDestroy() {
    *_alive = false;
    // Still null if the model is destroyed while StartUp is waiting; nothing was subscribed in
    // that case.
    if (_profile) {
        _profile->ActiveSetIndex().OnChanged().Unsubscribe({this, &SquadsWindowModel::ActiveSetIndexChanged});
        _profile->AvatarId().OnChanged().Unsubscribe({this, &SquadsWindowModel::AvatarIdChanged});
        _profile->Nickname().OnChanged().Unsubscribe({this, &SquadsWindowModel::NicknameChanged});
        _profile = nullptr;
    }
    if (VT::Matchmaking* matchmaking = _matchmaking.Get()) {
        const Nimbra::ObservableField<VT::Matchmaking, MatchmakingState>::ChangedDelegate handler{
            this, &SquadsWindowModel::MatchmakingStateChanged};
        // The listeners that remain hear the search end.
        matchmaking->StateObservation().Unsubscribe(handler).Fake(handler, MatchmakingState::None);
    }
    _matchmaking = nullptr;
}

// Readiness is withdrawn only if there is a squad and the player is in its ready list, which
// spares a pointless request. Coming back to the foreground sends nothing, so the player has to
// become ready again.
void SquadsWindowModel::OnApplicationPause(bool paused) {
    if (paused && GetCurrentSquad() && CurrentPlayerIsReady()) {
        ChangeReadiness(false);
    }
}

// The comparison drops notifications that carry the same value twice, so the window does not
// redraw the deck for nothing. The avatar and nickname handlers below do likewise.
void SquadsWindowModel::ActiveSetIndexChanged(std::int32_t oldValue, std::int32_t newValue) {
    if (oldValue != newValue) {
        _onActiveCardsSetChanged.Invoke();
    }
}

void SquadsWindowModel::AvatarIdChanged(std::int32_t oldValue, std::int32_t newValue) {
    if (oldValue != newValue) {
        _onPlayerAvatarChanged.Invoke(newValue);
    }
}

void SquadsWindowModel::NicknameChanged(std::string oldValue, std::string newValue) {
    if (oldValue != newValue) {
        _onPlayerNicknameChanged.Invoke(newValue);
    }
}

// Searches in other game modes are ignored entirely: they neither touch the timer nor reach the
// window.
void SquadsWindowModel::MatchmakingStateChanged(VT::Matchmaking* sender, MatchmakingState, MatchmakingState newState) {
    if (!sender || sender->GameMode != 1) {
        return;
    }
    // The timer starts at Preparing and runs on through SearchRequested and Searching, so the time
    // shown covers the whole search. Any other state ends it. A new state that belongs to a
    // running search needs its own case here, or the default will stop the clock.
    switch (newState) {
    case MatchmakingState::Preparing:
        StartSearchTimer();
        break;
    case MatchmakingState::SearchRequested:
    case MatchmakingState::Searching:
        break;
    default:
        StopSearchTimer();
        break;
    }
    _onMatchmakingStateChanged.Invoke(newState);
}

void SquadsWindowModel::StartSearchTimer() {
    // A second Preparing without an end in between would otherwise leave two timers raising the
    // same event.
    StopSearchTimer();
    _searchTimer = StartCoroutine(SearchTimer());
    _searchTimerStarted = true;
}

void SquadsWindowModel::StopSearchTimer() {
    // Until the first start _searchTimer holds no coroutine, so a stop before that does nothing.
    if (_searchTimerStarted) {
        StopCoroutine(_searchTimer);
    }
}

Engine::Task<> SquadsWindowModel::SearchTimer() {
    const Engine::WaitForSeconds& second = YieldUtils::WaitForSeconds(1.0F);
    // The clock is read once: the time shown counts the seconds waited.
    const DateTime start = DateTime::Now();
    DateTime current = start;
    // Zero goes out before the first wait, so the window does not show the previous search's time
    // for a second.
    _onSearchTimeUpdate.Invoke(TimeSpan::Zero());
    for (;;) {
        co_await second;
        // After the third wait current is start plus three seconds and the event carries 0:00:03,
        // even if the frames ran late.
        current = current + TimeSpan(0, 0, 1);
        _onSearchTimeUpdate.Invoke(current - start);
    }
}

void SquadsWindowModel::KickFromSquad(const std::string& playerId) {
    if (Transport::SquadService* service = Squads()) {
        service->KickFromSquad(playerId, nullptr);
    }
}

void SquadsWindowModel::InvitePlayer(const std::string& playerId) {
    if (Transport::SquadService* service = Squads()) {
        // The lambda shares ownership of the flag, so the flag can still be read after the model
        // is gone. self is a plain pointer and may be used only once *alive has proved true.
        service->InvitePlayer(playerId, [alive = _alive, self = this](bool success, const std::string&) {
            if (success && *alive) {
                self->_onSquadMemberInvited.Invoke();
            }
        });
    }
}

void SquadsWindowModel::RecommendedFriend(const std::string& playerName, const std::string& playerId,
                                          std::int64_t playerRating) {
    if (Transport::ChatService* chat = Chat()) {
        chat->SendAddFriendMessage(Models::ChatType::Squad, playerName, playerId, playerRating, CurrentNickname(),
                                   CurrentUserId(), nullptr);
    }
}

void SquadsWindowModel::SendProhibitedLatencyMessage() {
    if (Transport::ChatService* chat = Chat()) {
        chat->SendProhibitedLatencyMessage(Models::ChatType::Squad, CurrentNickname(), CurrentUserId(), nullptr);
    }
}

// onFailed can run before this method returns, when there is no squad service, or later from the
// backend's answer. The answer touches no member of the model and so does not look at _alive;
// whatever onFailed captures must stay valid by itself.
void SquadsWindowModel::LeaveSquad(std::function<void()> onFailed) {
    Transport::SquadService* service = Squads();
    if (!service) {
        if (onFailed) {
            onFailed();
        }
        return;
    }
    service->LeaveSquad([onFailed = std::move(onFailed)](bool success) {
        if (!success && onFailed) {
            onFailed();
        }
    });
}

void SquadsWindowModel::RefreshCurrentSquad() {
    if (Transport::SquadService* service = Squads()) {
        service->RefreshCurrentSquad();
    }
}

void SquadsWindowModel::ChangeReadiness(bool ready) {
    if (Transport::SquadService* service = Squads()) {
        service->ChangeReadiness(ready, BalanceVersion(), nullptr);
    }
}

const SquadModel* SquadsWindowModel::GetCurrentSquad() const {
    return CurrentSquad();
}

// The callback may never run: it stays silent without a profile service, on an empty or absent
// list, and once this model is destroyed. A caller must not wait on it to finish something.
void SquadsWindowModel::GetShortProfile(const std::string& profileId, std::function<void(ShortProfilePtr)> callback) {
    ProfileService* profiles = ServiceManager::GetService<ProfileService>().Get();
    if (!profiles) {
        return;
    }
    profiles->GetShortProfiles({profileId}, [alive = _alive, callback = std::move(callback)](
                                                bool, const IProfileService::ShortProfileList& list) {
        if (*alive && callback && list && !list->empty()) {
            callback(list->front());
        }
    });
}

void SquadsWindowModel::StopSearchTeamBattle() {
    // The cast reaches the class that has Close and StopSearch. It gives null for a null pointer
    // too, so a missing application needs no test of its own.
    if (auto* matchmaking = dynamic_cast<VT::Model::Matchmaking*>(ApplicationMatchmaking())) {
        matchmaking->Close(true, false, true);
        matchmaking->StopSearch();
    }
}

bool SquadsWindowModel::CurrentPlayerIsAloneAndLeader() const {
    const SquadModel* squad = GetCurrentSquad();
    return squad && squad->Players.size() == 1 && squad->LeaderId.find(CurrentUserId()) != std::string::npos;
}

bool SquadsWindowModel::CurrentPlayerIsReady() const {
    const SquadModel* squad = GetCurrentSquad();
    if (!squad) {
        return false;
    }
    // The id is fetched once and compared exactly with each entry of the ready list.
    const std::string me = CurrentUserId();
    return std::find(squad->ReadyPlayers.begin(), squad->ReadyPlayers.end(), me) != squad->ReadyPlayers.end();
}

bool SquadsWindowModel::IsSquadFull() const {
    const SquadModel* squad = GetCurrentSquad();
    return squad && squad->IsSquadFull();
}

void SquadsWindowModel::GetPlayersStatuses(const std::vector<std::string>& playerIds) {
    if (VT::PlayerService* players = Players()) {
        players->GetPlayerStatuses(
            playerIds, [alive = _alive, self = this](bool success, const IPlayerService::StatusMap& statuses) {
                if (!success || !*alive) {
                    return;
                }
                // The map is keyed by player id, while the event takes the status first. One event
                // is raised per player, so an answer for three friends raises three.
                for (const auto& [id, status] : statuses) {
                    self->_onPlayerStatusReceived.Invoke(status, id);
                }
            });
    }
}

// Sends the request and forgets it: no answer is handled, so a failure does not reach the window.
void SquadsWindowModel::ChangePreviousSquadId(const std::string& squadId) {
    auto change = std::make_shared<Requests::ChangePrevSquadId>();
    change->SquadId = squadId;
    change->Execute();
}

// Closing the window stops only the clock. The subscriptions stay until OnDestroy, so profile and
// search changes are still relayed, and a new Preparing state starts the timer again.
void SquadsWindowModel::OnClose() {
    StopSearchTimer();
}

bool SquadsWindowModel::IsCanPlayInTeamBattle() const {
    const std::shared_ptr<ProfileModel> profile = VT::Profile::Current();
    return profile && profile->TeamBattleUnlocked().Value();
}

// Fills the same AvatarId and Nickname as SetShortData, so the later of the two calls wins. A null
// pointer clears the stored profile but leaves both fields as they were.
void SquadPlayerModel::SetData(ShortProfilePtr data) {
    _data = std::move(data);
    if (_data) {
        AvatarId = _data->AvatarId;
        Nickname = _data->Nickname;
    }
}

void SquadPlayerModel::SetShortData(SquadProfilePtr data) {
    _cardsData = std::move(data);
    if (_cardsData) {
        AvatarId = _cardsData->AvatarId;
        Nickname = _cardsData->Nickname;
    }
}

std::string SquadPlayerModel::GetUserId() const {
    return _data ? _data->UserId : std::string();
}

// Levels are stored from zero and shown from one: a stored 0 reads "1" and a stored 12 reads "13".
// Without a profile the text is empty.
std::string SquadPlayerModel::GetLevel() const {
    return _data ? std::to_string(_data->Level + 1) : std::string();
}

// Reads the field and not the profile, so an id given through SetAvatarId shows even when no
// profile has been set.
std::shared_ptr<Engine::Sprite> SquadPlayerModel::GetAvatar() const {
    return AvatarSprite(AvatarId);
}

std::int64_t SquadPlayerModel::GetRating() const {
    return _data ? _data->RealRating : 0;
}

std::int32_t SquadPlayerModel::GetLeagueNumber() const {
    return _data ? _data->LeagueNumber : 0;
}

std::int32_t SquadPlayerModel::GetLeagueStageId() const {
    return _data ? _data->LeagueStageId : 0;
}

bool SquadPlayerModel::GetCurrentIsLeader() const {
    return LeadsCurrentSquad();
}

std::string FriendModel::GetNickname() const {
    return _data ? _data->Nickname : std::string();
}

std::string FriendModel::GetLevel() const {
    return _data ? std::to_string(_data->Level + 1) : std::string();
}

// Unlike a member slot, a friend entry has no avatar field of its own; without a profile it asks
// for avatar 0.
std::shared_ptr<Engine::Sprite> FriendModel::GetAvatar() const {
    return AvatarSprite(_data ? _data->AvatarId : 0);
}

std::int64_t FriendModel::GetRating() const {
    return _data ? _data->RealRating : 0;
}

DateTime FriendModel::GetLastSeen() const {
    return _data ? _data->LastSeen : DateTime();
}

bool FriendModel::GetCurrentIsLeader() const {
    // The missing squad is tested first because LeadsCurrentSquad answers false in that case.
    return !CurrentSquad() || LeadsCurrentSquad();
}

bool FriendModel::TeamBattleUnlocked() const {
    return _data && _data->TeamBattleUnlocked;
}

// Looks for the friend's id among the members of the player's own squad; a friend in some other
// squad gives false.
bool FriendModel::PlayerInSquad() const {
    const SquadModel* squad = CurrentSquad();
    if (!squad || !_data) {
        return false;
    }
    return std::find(squad->Players.begin(), squad->Players.end(), _data->UserId) != squad->Players.end();
}

} // namespace VT::MainMenuClasses::Model::SquadsWindowClasses
