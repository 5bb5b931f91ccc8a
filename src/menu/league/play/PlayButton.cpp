/*
 * Drives the play button by choosing one play behaviour for the current game mode and letting it
 * turn clicks and matchmaking states into button states. The model supplies tutorial, league and
 * squad facts; the presenter forwards the view's clicks to the current behaviour and the
 * behaviour's reports back to the view. The presenter stops the old behaviour before it runs the
 * next, so a single one listens to matchmaking at a time. For duels, the player's record decides
 * at each search which of four duel modes is started.
 */
#include "menu/league/play/PlayButton.h"

#include "app/Matchmaking.h"
#include "app/Squad.h"
#include "core/util/KLogger.h"
#include "data/meta/BattleRewardData.h"
#include "data/meta/MetaRegistryData.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

namespace VT::MainMenu {

namespace {

// Compares byte by byte, and ids of different lengths are unequal because both ends are passed to
// std::equal. The cast to unsigned char is needed because std::tolower is undefined for negative
// char values.
bool SameIdIgnoringCase(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

// Takes a snapshot of the profile at the moment of the call. Without a profile the record keeps
// its default values.
DuelRecord DuelRecord::Current() {
    DuelRecord record;
    Profile* profile = Profile::Instance();
    const std::shared_ptr<ProfileModel> model = profile ? profile->CurrentProfile() : nullptr;
    if (!model) {
        return record;
    }
    record.Rating = model->RealRating().Value();
    record.LastThreeDuelResults = model->LastThreeDuelResults;
    record.LastBattleDateTime = model->LastBattleDateTime;
    record.LastDateTimeInApp = model->LastDateTimeInApp;
    record.LastBank = model->Analytics().LastBank;
    record.LastMatch = model->Analytics().LastMatch;
    record.MatchesWithBots = model->Analytics().MatchesWithBots;
    return record;
}

// The checks run in order and the first that applies decides: no duel history, master rating, a
// last battle older than the last time in the app, and then the rating bands. Within a band,
// higher ratings need a longer run of losses before the answer is true.
bool IsPvE(const DuelRecord& record, std::int64_t masterLeagueBottom) {
    const std::int64_t rating = record.Rating;
    if (!record.LastThreeDuelResults || record.LastThreeDuelResults->empty()) {
        return true;
    }
    // Reached only with some history: a master player without results has already got true above.
    // DuelGameMode tests the master bound itself before calling, so this matters to direct
    // callers.
    if (rating >= masterLeagueBottom) {
        return false;
    }
    // A default DateTime stands for no recorded battle and must be excluded, or it would compare
    // as older than nearly any app time.
    if (record.LastBattleDateTime != DateTime() && record.LastBattleDateTime < record.LastDateTimeInApp) {
        return true;
    }
    // The newest result is at the end. With {true, false}, lost(0) reads index 1 and is true,
    // lost(1) reads index 0 and is false, and lost(2) is past the start and so true.
    const std::vector<bool>& results = *record.LastThreeDuelResults;
    // From the newest back; a missing entry counts as a lost duel.
    auto lost = [&results](std::size_t back) { return back >= results.size() || !results[results.size() - 1 - back]; };
    // A zero on either side makes this false, so a bank of 300 with a match value of 0 does not
    // count as above.
    const bool bankAboveMatch = record.LastBank != 0 && record.LastMatch != 0 && record.LastBank > record.LastMatch;
    // Below 900 the results and the bank play no part: 0 or 1 matches with bots gives true, 2 or
    // more gives false.
    if (rating < 900) {
        return record.MatchesWithBots < 2;
    }
    if (rating < 1500) {
        return bankAboveMatch || lost(0);
    }
    // From 1500 to 2099 two losses in a row are needed. With {true, false, false} a rating of 1800
    // gives true; at 2100 the third result back is a win, so the line below gives false unless the
    // bank is above the match.
    if (rating <= 2099) {
        return bankAboveMatch || (lost(0) && lost(1));
    }
    return bankAboveMatch || (lost(0) && lost(1) && lost(2));
}

// The rating bounds are tested before the history. A rating of 99 gives DuelPvEFast whatever the
// record holds, while 100 goes on to the master bound and then to IsPvE.
std::int32_t DuelGameMode(const DuelRecord& record, std::int64_t masterLeagueBottom) {
    if (record.Rating <= 99) {
        return GameModes::DuelPvEFast;
    }
    if (record.Rating >= masterLeagueBottom) {
        return GameModes::DuelMaster;
    }
    return IsPvE(record, masterLeagueBottom) ? GameModes::DuelPvE : GameModes::Duel;
}

std::int64_t MasterLeagueBottom() {
    // Without loaded rating data the bound comes from a default-constructed RatingServerData, so
    // callers get a number in either case.
    const auto rating = MetaRegistryData::RatingServerData();
    return static_cast<std::int64_t>(rating ? rating->MasterLeagueBottom
                                            : DataContainers::RatingServerData().MasterLeagueBottom);
}

// Plain Duel is the one duel mode mapped here, since its variants are picked later, when the duel
// behaviour searches. An unmapped mode gives an empty result, which the presenter logs and
// ignores.
std::optional<PlayButtonMode> ToPlayButtonMode(std::int32_t gameMode) {
    switch (gameMode) {
    case GameModes::Deathmatch:
        return PlayButtonMode::Showdown;
    case GameModes::TeamBattle:
        return PlayButtonMode::TeamBattle;
    case GameModes::Duel:
        return PlayButtonMode::Duel;
    default:
        return std::nullopt;
    }
}

// The model.

void PlayButtonModel::Construct(IPlayerClientDataAdapter& adapter, ISquad& squad) {
    _playerClientDataAdapter = &adapter;
    _squad = &squad;
    // The profile is kept as a shared pointer, so OnDestroy unsubscribes from this same object
    // even if the current profile has changed by then.
    if (Profile* profile = Profile::Instance()) {
        _profile = profile->CurrentProfile();
    }
    if (_profile) {
        _profile->TutorialBigState().OnChanged() += {this, &PlayButtonModel::OnTutorialStateChanged};
    }
    squad.AddOnCurrentSquadChanged({this, &PlayButtonModel::OnCurrentSquadChanged});
}

void PlayButtonModel::OnDestroy() {
    if (_profile) {
        _profile->TutorialBigState().OnChanged() -= {this, &PlayButtonModel::OnTutorialStateChanged};
    }
    if (_squad) {
        _squad->RemoveOnCurrentSquadChanged({this, &PlayButtonModel::OnCurrentSquadChanged});
    }
}

// The state numbers are ignored; listeners get a fresh answer from IsTutorialActive.
void PlayButtonModel::OnTutorialStateChanged(std::int32_t, std::int32_t) {
    _onTutorialActive.Invoke(IsTutorialActive());
}

void PlayButtonModel::OnCurrentSquadChanged(const SquadModel*, const SquadModel* newSquad) {
    if (!newSquad) {
        _onSquadChanged.Invoke(nullptr);
        return;
    }
    // This is a local, so listeners may use the pointer during the call but must not keep it. A
    // null pointer tells them that there is no squad.
    const PlaySquad squad{newSquad->Players, newSquad->ReadyPlayers};
    _onSquadChanged.Invoke(&squad);
}

std::optional<PlaySquad> PlayButtonModel::CurrentSquad() const {
    const SquadModel* current = _squad ? _squad->CurrentSquad() : nullptr;
    if (!current) {
        return std::nullopt;
    }
    return PlaySquad{current->Players, current->ReadyPlayers};
}

bool PlayButtonModel::IsTutorialActive() {
    // The second battle, after the hard part, is still the tutorial's to start.
    return _playerClientDataAdapter && _playerClientDataAdapter->TutorialIsActive();
}

// Without the adapter the league is 0, which the showdown search treats as its first tier.
std::int32_t PlayButtonModel::GetCurrentLeagueNumber() {
    return _playerClientDataAdapter ? _playerClientDataAdapter->GetLeagueNumber() : 0;
}

// No squad and a squad with one player both count as alone.
bool PlayButtonModel::IsPlayerAlone() {
    const std::optional<PlaySquad> squad = CurrentSquad();
    return !squad || squad->Players.size() < 2;
}

// Without a squad there is nobody to wait for, so the player counts as ready. Otherwise the
// player's id must be in the ready list, whatever its letter case.
bool PlayButtonModel::IsPlayerReady() {
    const std::optional<PlaySquad> squad = CurrentSquad();
    if (!squad) {
        return true;
    }
    const std::string self = _playerClientDataAdapter ? _playerClientDataAdapter->UserId() : std::string();
    return std::any_of(squad->ReadyPlayers.begin(), squad->ReadyPlayers.end(),
                       [&self](const std::string& id) { return SameIdIgnoringCase(id, self); });
}

// Compares the counts and not the ids: 2 ready of 3 players gives false, 3 of 3 gives true.
bool PlayButtonModel::AreAllPlayersReady() {
    const std::optional<PlaySquad> squad = CurrentSquad();
    return !squad || squad->ReadyPlayers.size() == squad->Players.size();
}

// Showdown.

void ShowdownPlayBehaviour::Construct(IMatchmakingSystem& system, IPlayButtonModel& model) {
    _matchmakingSystem = &system;
    _playButtonModel = &model;
}

void ShowdownPlayBehaviour::Run() {
    _matchmakingSystem->OnStateChanged() += {this, &ShowdownPlayBehaviour::OnMatchmakingStateChanged};
    Report(PlayButtonState::CanSearch);
}

// A running search goes on.
void ShowdownPlayBehaviour::Stop() {
    _matchmakingSystem->OnStateChanged() -= {this, &ShowdownPlayBehaviour::OnMatchmakingStateChanged};
}

// League 0 starts the TierOne search, league 1 the TierThree search, and every other number the
// normal showdown.
void ShowdownPlayBehaviour::Search() {
    switch (_playButtonModel->GetCurrentLeagueNumber()) {
    case 0:
        _matchmakingSystem->StartSearchShowdownTierOne();
        break;
    case 1:
        _matchmakingSystem->StartSearchShowdownTierThree();
        break;
    default:
        _matchmakingSystem->StartSearchShowdown();
        break;
    }
}

void ShowdownPlayBehaviour::Cancel() {
    _matchmakingSystem->CancelSearch();
}

void ShowdownPlayBehaviour::OnMatchmakingStateChanged(MatchmakingState, MatchmakingState newState) {
    switch (newState) {
    case MatchmakingState::Preparing:
        Report(PlayButtonState::CanCancel);
        break;
    case MatchmakingState::Placing:
        // The button state stays as it is here; the presenter reacts to this event by blocking
        // input.
        _onMatchFound.Invoke();
        break;
    case MatchmakingState::Complete:
        // After a success the button must not offer a new search, so only other results bring
        // CanSearch back.
        if (_matchmakingSystem->GetCurrentResult() != MatchmakingResult::Succeed) {
            Report(PlayButtonState::CanSearch);
        }
        break;
    default:
        break;
    }
}

// Team battle.

void TeamBattlePlayBehaviour::Construct(IMatchmakingSystem& system, IPlayButtonModel& model,
                                        ILatencyChecker& latencyChecker) {
    _matchmakingSystem = &system;
    _playButtonModel = &model;
    _latencyChecker = &latencyChecker;
}

// The latency callback started by Search may arrive after this object is gone. It holds its own
// share of the flag and checks it before touching any member.
void TeamBattlePlayBehaviour::OnDestroy() {
    *_alive = false;
}

void TeamBattlePlayBehaviour::Run() {
    _matchmakingSystem->OnStateChanged() += {this, &TeamBattlePlayBehaviour::OnMatchmakingStateChanged};
    _playButtonModel->OnSquadChanged() += {this, &TeamBattlePlayBehaviour::OnSquadChanged};
    UpdateState(_playButtonModel->IsPlayerAlone() ? PlayButtonState::CanSearch : PlayButtonState::CanReady);
}

void TeamBattlePlayBehaviour::Stop() {
    // Both subscriptions go first, so state changes caused by the cancel below no longer reach
    // this behaviour. Unlike showdown, a running search is ended when the mode is left.
    _matchmakingSystem->OnStateChanged() -= {this, &TeamBattlePlayBehaviour::OnMatchmakingStateChanged};
    _playButtonModel->OnSquadChanged() -= {this, &TeamBattlePlayBehaviour::OnSquadChanged};
    if (_searching) {
        _searching = false;
        _matchmakingSystem->CancelSquadSearch();
    }
}

// Does not start matchmaking itself: once the latency check passes, it sends the readiness. The
// search then shows up through the matchmaking states. If the check fails, the unchanged state is
// reported again so that the view is set back to it.
void TeamBattlePlayBehaviour::Search() {
    _latencyChecker->CheckLatency([this, alive = _alive](bool passed) {
        if (!*alive) {
            return;
        }
        if (passed) {
            _matchmakingSystem->SetReady(true);
        } else {
            UpdateState(_state);
        }
    });
}

// Takes back the readiness and tells listeners of the click; the matchmaking search itself is not
// cancelled from here.
void TeamBattlePlayBehaviour::Cancel() {
    _matchmakingSystem->SetReady(false);
    _onCancelClicked.Invoke();
}

// Once a match is found the button is frozen, so late squad or matchmaking changes cannot replace
// MatchFound.
void TeamBattlePlayBehaviour::UpdateState(PlayButtonState state) {
    if (_isMatchFound) {
        return;
    }
    _state = state;
    Report(state);
}

void TeamBattlePlayBehaviour::OnMatchmakingStateChanged(MatchmakingState, MatchmakingState newState) {
    switch (newState) {
    case MatchmakingState::None:
        _searching = false;
        UpdateState(PlayButtonState::CanReady);
        break;
    case MatchmakingState::Preparing:
    case MatchmakingState::SearchRequested:
    case MatchmakingState::Searching:
        _searching = true;
        UpdateState(PlayButtonState::CanCancel);
        break;
    case MatchmakingState::Placing:
        _onMatchFound.Invoke();
        // Must come before the flag is set, because UpdateState ignores every call after that.
        UpdateState(PlayButtonState::MatchFound);
        _isMatchFound = true;
        break;
    case MatchmakingState::Complete:
        _searching = false;
        UpdateState(PlayButtonState::CanReady);
        break;
    }
}

// A running search outranks the squad, then being alone, then everyone being ready, then the
// player's own readiness. With 3 players of whom 2 are ready, this player among them, the state is
// CanUnready; when the third is ready it becomes CanCancel.
void TeamBattlePlayBehaviour::OnSquadChanged(const PlaySquad*) {
    if (_searching) {
        UpdateState(PlayButtonState::CanCancel);
    } else if (_playButtonModel->IsPlayerAlone()) {
        UpdateState(PlayButtonState::CanSearch);
    } else if (_playButtonModel->AreAllPlayersReady()) {
        UpdateState(PlayButtonState::CanCancel);
    } else {
        UpdateState(_playButtonModel->IsPlayerReady() ? PlayButtonState::CanUnready : PlayButtonState::CanReady);
    }
}

// Duel.

void DuelPlayBehaviour::Construct(IMatchmakingSystem& system) {
    _matchmakingSystem = &system;
}

void DuelPlayBehaviour::Run() {
    _matchmakingSystem->OnStateChanged() += {this, &DuelPlayBehaviour::OnMatchmakingStateChanged};
    Report(PlayButtonState::CanSearch);
}

// Unsubscribes before cancelling, so the states that follow the cancel are not reported. Cancel is
// called only while a search is known to run, since a plain change of mode has nothing to end.
void DuelPlayBehaviour::Stop() {
    _matchmakingSystem->OnStateChanged() -= {this, &DuelPlayBehaviour::OnMatchmakingStateChanged};
    if (_searching) {
        _searching = false;
        Cancel();
    }
}

void DuelPlayBehaviour::Search() {
    // A set Record function replaces the profile as the source. The record is read on every
    // search, so the mode follows the latest results.
    const DuelRecord record = Record ? Record() : DuelRecord::Current();
    switch (DuelGameMode(record, MasterLeagueBottom())) {
    case GameModes::DuelPvEFast:
        _matchmakingSystem->StartSearchDuelPvEFast();
        break;
    case GameModes::DuelPvE:
        _matchmakingSystem->StartSearchDuelPvE();
        break;
    case GameModes::DuelMaster:
        _matchmakingSystem->StartSearchDuelMaster();
        break;
    default:
        _matchmakingSystem->StartSearchDuel();
        break;
    }
}

void DuelPlayBehaviour::Cancel() {
    _matchmakingSystem->CancelSearch();
}

// The searching flag decides whether Stop has to cancel. It stays set through Placing, so leaving
// the mode before Complete still cancels, and Complete and None clear it.
void DuelPlayBehaviour::OnMatchmakingStateChanged(MatchmakingState, MatchmakingState newState) {
    switch (newState) {
    case MatchmakingState::None:
        _searching = false;
        break;
    case MatchmakingState::Preparing:
        Report(PlayButtonState::CanCancel);
        _searching = true;
        break;
    case MatchmakingState::SearchRequested:
    case MatchmakingState::Searching:
        _searching = true;
        break;
    case MatchmakingState::Placing:
        _onMatchFound.Invoke();
        Report(PlayButtonState::MatchFound);
        break;
    case MatchmakingState::Complete:
        // After a success the button keeps showing MatchFound.
        if (_matchmakingSystem->GetCurrentResult() != MatchmakingResult::Succeed) {
            Report(PlayButtonState::CanSearch);
        }
        _searching = false;
        break;
    }
}

// Tutorial.

void TutorialPlayBehaviour::Search() {
    // A start function that returns true has taken over the start. If there is none or it returns
    // false, the matchmaking system starts the tutorial match instead. The match is announced as
    // found either way, since no search takes place.
    if (!_startStage || !_startStage()) {
        _matchmakingSystem->StartTutorialMatch();
    }
    _onMatchFound.Invoke();
}

// The presenter.

void PlayButtonPresenter::Construct(IPlayButtonModel& model, IPlayButtonView& view,
                                    std::vector<IPlayBehaviour*> behaviours, IGameModePopupPresenter& gameModePopup) {
    _playButtonModel = &model;
    _playButtonView = &view;
    _playBehaviours = std::move(behaviours);
    _gameModePopupPresenter = &gameModePopup;
}

void PlayButtonPresenter::Start() {
    // Construct sets all the pointers together, so a missing pop-up means that none of them can be
    // used.
    if (!_gameModePopupPresenter) {
        return;
    }
    _subscribed = true;
    _gameModePopupPresenter->OnGameModeChanged() += {this, &PlayButtonPresenter::OnGameModeChanged};
    _playButtonView->OnReadyButtonClicked() += {this, &PlayButtonPresenter::OnReady};
    _playButtonView->OnUnreadyButtonClicked() += {this, &PlayButtonPresenter::OnUnready};
    _playButtonView->OnPlayButtonClicked() += {this, &PlayButtonPresenter::OnPlay};
    _playButtonView->OnCancelButtonClicked() += {this, &PlayButtonPresenter::OnCancel};
    _playButtonModel->OnTutorialActive() += {this, &PlayButtonPresenter::OnTutorialActive};
    // Applies the present mode by hand, because a change announced before this subscription would
    // have been missed.
    OnGameModeChanged(_gameModePopupPresenter->CurrentGameMode());
}

// Unsubscribes only if Start got as far as subscribing. Clearing the behaviour at the end also
// stops it, which cancels a running duel or team search.
void PlayButtonPresenter::OnDestroy() {
    if (_subscribed) {
        _gameModePopupPresenter->OnGameModeChanged() -= {this, &PlayButtonPresenter::OnGameModeChanged};
        _playButtonView->OnReadyButtonClicked() -= {this, &PlayButtonPresenter::OnReady};
        _playButtonView->OnUnreadyButtonClicked() -= {this, &PlayButtonPresenter::OnUnready};
        _playButtonView->OnPlayButtonClicked() -= {this, &PlayButtonPresenter::OnPlay};
        _playButtonView->OnCancelButtonClicked() -= {this, &PlayButtonPresenter::OnCancel};
        _playButtonModel->OnTutorialActive() -= {this, &PlayButtonPresenter::OnTutorialActive};
        _subscribed = false;
    }
    CurrentBehaviour(nullptr);
}

void PlayButtonPresenter::OnGameModeChanged(std::int32_t gameMode) {
    std::optional<PlayButtonMode> mode = ToPlayButtonMode(gameMode);
    if (!mode) {
        // A mode the button cannot play keeps the current behaviour.
        KLogger::LogErrorFormat("Cannot convert {0} to {1}", gameMode, "PlayButtonMode");
        return;
    }
    // The tutorial overrides the chosen mode, but only after the conversion: a mode the button
    // cannot play is refused during the tutorial too.
    if (_playButtonModel->IsTutorialActive()) {
        mode = PlayButtonMode::Tutorial;
    }
    // The first behaviour that accepts the mode wins, so the order of the list matters. If none
    // accepts it, the current one stays.
    for (IPlayBehaviour* behaviour : _playBehaviours) {
        if (behaviour->CanHandle(*mode)) {
            CurrentBehaviour(behaviour);
            return;
        }
    }
}

// Chooses again from the current mode, so the end of the tutorial brings back the behaviour that
// the pop-up's mode asks for.
void PlayButtonPresenter::OnTutorialActive(bool) {
    OnGameModeChanged(_gameModePopupPresenter->CurrentGameMode());
}

// The old behaviour is detached before Stop, so nothing it reports while stopping reaches the
// view. The new one is attached before Run, because Run may report its first state at once and
// that report would be lost. Setting the same behaviour again stops and restarts it.
void PlayButtonPresenter::CurrentBehaviour(IPlayBehaviour* behaviour) {
    if (IPlayBehaviour* old = _currentBehaviour) {
        old->OnStateChanged() -= {this, &PlayButtonPresenter::OnBehaviourStateChanged};
        old->OnMatchFound() -= {this, &PlayButtonPresenter::OnBehaviourMatchFound};
        old->Stop();
    }
    _currentBehaviour = behaviour;
    if (behaviour) {
        behaviour->OnStateChanged() += {this, &PlayButtonPresenter::OnBehaviourStateChanged};
        behaviour->OnMatchFound() += {this, &PlayButtonPresenter::OnBehaviourMatchFound};
        behaviour->Run();
    }
}

// What a search means is up to the behaviour: for a team it sends readiness, for a duel it starts
// matchmaking. The play button takes the same path.
void PlayButtonPresenter::OnReady() {
    if (_currentBehaviour) {
        _currentBehaviour->Search();
    }
}
void PlayButtonPresenter::OnPlay() {
    OnReady();
}
void PlayButtonPresenter::OnUnready() {
    if (_currentBehaviour) {
        _currentBehaviour->Cancel();
    }
}
void PlayButtonPresenter::OnCancel() {
    OnUnready();
}

void PlayButtonPresenter::OnBehaviourStateChanged(PlayButtonState state) {
    _playButtonView->SetViewState(state);
    // Passing the comparison also switches the shine off as soon as the state is anything other
    // than CanSearch.
    _playButtonView->PlayShiningAnimation(state == PlayButtonState::CanSearch);
}

void PlayButtonPresenter::OnBehaviourMatchFound() {
    _playButtonView->BlockInput();
}

} // namespace VT::MainMenu
