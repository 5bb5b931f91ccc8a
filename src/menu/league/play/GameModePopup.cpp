/*
 * Decides which game mode a player starts in and runs the popup that switches between modes. The
 * model checks a requested mode by name and raises either a change or a failure event; the
 * presenter turns those events into view calls and its own notifications. A mode change is stored
 * first and is played and announced later, when the popup closes or the presenter starts.
 * Construct has to come before the other calls, since it supplies the pointers and subscriptions
 * that OnDestroy later undoes.
 */
#include "menu/league/play/GameModePopup.h"

#include "core/util/KLogger.h"
#include "data/adapter/RegistryDataAdapter.h"
#include "data/balance/BalanceRegistryData.h"
#include "data/meta/TrophyRoadServerData.h"
#include "data/records/PlayerServerData.h"
#include "engine/ui/RectTransform.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/SimpleProfileOperations.h"

#include <memory>
#include <string>

namespace VT::MainMenu {

// Units at even positions feed h1 and those at odd positions feed h2, stopping at the end or at
// the first zero unit. For "a", h1 becomes (5381 * 33) ^ 97 = 177604, h2 stays 5381, and the
// result is 372029373. The value decides the starting mode, so changing any constant or the order
// of the steps would move players to a different mode.
std::int32_t UserIdHash(std::u16string_view userId) {
    std::uint32_t h1 = 5381;
    std::uint32_t h2 = 5381;
    for (std::size_t i = 0; i < userId.size() && userId[i] != 0; i += 2) {
        h1 = (h1 * 33U) ^ userId[i];
        // An id of odd length ends here, leaving h2 without a matching step and avoiding a read
        // past the end.
        if (i + 1 >= userId.size() || userId[i + 1] == 0) {
            break;
        }
        h2 = (h2 * 33U) ^ userId[i + 1];
    }
    // The sum is unsigned so that it wraps modulo 2^32; the cast can then give a negative number.
    return static_cast<std::int32_t>(h1 + h2 * 1566083941U);
}

std::int32_t UserIdHash(std::string_view userId) {
    // User ids are ASCII; any other byte is taken as its own code unit.
    std::u16string units;
    units.reserve(userId.size());
    for (char c : userId) {
        // Going through unsigned char prevents sign extension: where char is signed, byte 0xE9
        // would otherwise become 0xFFE9 and change the hash.
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
    return UserIdHash(std::u16string_view(units));
}

bool StartsInTeamBattle(std::string_view userId) {
    switch (BalanceRegistryData::MainGameMode()) {
    case DataContainers::MainGameMode::Both:
        // The same id gives the same answer on each call, so separate components agree without
        // sharing state. "a" hashes to 372029373, which is odd, and starts in Team Battle. The
        // remainder keeps the sign of the hash, so a negative odd hash yields -1 and counts as
        // false.
        return UserIdHash(userId) % 2 == 1;
    case DataContainers::MainGameMode::TeamBattle:
        return true;
    default:
        return false;
    }
}

// The lower bound of the required league's rating range, or 0 when the application data or that
// league can't be found.
std::int32_t TeamBattleRequiredRating(IRegistryDataAdapter& registry) {
    const auto application = registry.PlayerApplicationData();
    const auto league =
        application ? registry.GetLeagueServerData(application->TeamBattleRequiredLeagueNumber) : nullptr;
    return league ? league->GetRatingRange().first : 0;
}

std::int32_t TeamBattleRequiredRating() {
    return TeamBattleRequiredRating(*RegistryDataAdapter::Instance());
}

void GameModePopupModel::Construct(IPlayerClientDataAdapter& adapter) {
    _playerClientDataAdapter = &adapter;
    // The model the flag belongs to stays alive while it is followed.
    if (Profile* profile = Profile::Instance()) {
        _profile = profile->CurrentProfile();
    }
    // With no current profile there is nothing to follow, though TeamBattleUnlocked still answers
    // through the adapter.
    if (_profile) {
        _profile->TeamBattleUnlocked().OnChanged() += {this, &GameModePopupModel::OnUnlockedChanged};
    }
}

// Unsubscribes from the profile model held since Construct instead of asking for the current one,
// which may differ by now.
void GameModePopupModel::OnDestroy() {
    if (_profile) {
        _profile->TeamBattleUnlocked().OnChanged() -= {this, &GameModePopupModel::OnUnlockedChanged};
    }
}

void GameModePopupModel::OnUnlockedChanged(bool, bool newValue) {
    _onTeamBattleUnlockedChanged.Invoke(newValue);
}

bool GameModePopupModel::TeamBattleUnlocked() {
    return _playerClientDataAdapter && _playerClientDataAdapter->TeamBattleUnlocked().Value();
}

bool GameModePopupModel::TeamBattleButtonAnimated() {
    return _playerClientDataAdapter && _playerClientDataAdapter->TeamBattleButtonAnimated();
}

void GameModePopupModel::SetTeamBattleAnimated() {
    auto request = std::make_shared<Requests::PlayerChangeTeamBattleButtonAnimatedRequest>();
    request->Animated = true;
    request->Execute();
}

// Names are matched exactly, including case. Only "Team" has a precondition, and a locked or
// unknown mode returns before the current mode is touched.
void GameModePopupModel::ChangeGameMode(std::string_view name) {
    std::int32_t mode = 0;
    if (name == "Duel") {
        mode = GameModes::Duel;
    } else if (name == "Team") {
        if (!TeamBattleUnlocked()) {
            _onGameModeChangeFailed.Invoke(ChangeFailReason::NotUnlocked);
            return;
        }
        mode = GameModes::TeamBattle;
    } else if (name == "Training") {
        mode = GameModes::Training;
    } else {
        _onGameModeChangeFailed.Invoke(ChangeFailReason::NotExist);
        return;
    }
    const std::int32_t previous = _currentGameMode;
    // Stored before the events are raised, so a handler that asks for the current mode already
    // sees the new one.
    _currentGameMode = mode;
    if (mode == previous) {
        _onGameModeChangeFailed.Invoke(ChangeFailReason::AlreadySelected);
    } else {
        _onGameModeChanged.Invoke(mode, previous);
    }
}

// Takes effect once. The flag is set before the mode is requested, so a "Team" request refused as
// locked is not repeated by a later call. Other configured values leave the current mode alone.
void GameModePopupModel::ApplyStartingMode() {
    if (_startingModeApplied) {
        return;
    }
    _startingModeApplied = true;
    const std::string userId = _playerClientDataAdapter ? _playerClientDataAdapter->UserId() : std::string();
    switch (BalanceRegistryData::MainGameMode()) {
    case DataContainers::MainGameMode::Both:
        ChangeGameMode(StartsInTeamBattle(userId) ? "Team" : "Duel");
        break;
    case DataContainers::MainGameMode::TeamBattle:
        ChangeGameMode("Team");
        break;
    default:
        break;
    }
}

void GameModePopupPresenter::Construct(IGameModePopupModel& model, IGameModePopupView& view,
                                       IRegistryDataAdapter& registryDataAdapter) {
    _model = &model;
    _view = &view;
    _registryDataAdapter = &registryDataAdapter;
    model.OnGameModeChanged() += {this, &GameModePopupPresenter::OnModelModeChanged};
    model.OnGameModeChangeFailed() += {this, &GameModePopupPresenter::OnModeChangeFailed};
    model.OnTeamBattleUnlockedChanged() += {this, &GameModePopupPresenter::OnUnlockedChanged};
    view.OnModeButtonClicked() += {this, &GameModePopupPresenter::OnModeButtonClicked};
    view.OnModeButtonAnimated() += {this, &GameModePopupPresenter::OnModeButtonAnimated};
    view.OnCloseButtonClicked() += {this, &GameModePopupPresenter::OnCloseButtonClicked};
    view.OnClosed() += {this, &GameModePopupPresenter::OnClosed};
}

void GameModePopupPresenter::OnDestroy() {
    // A null model means Construct never ran, so there is no view or subscription to release
    // either.
    if (!_model) {
        return;
    }
    _model->OnGameModeChanged() -= {this, &GameModePopupPresenter::OnModelModeChanged};
    _model->OnGameModeChangeFailed() -= {this, &GameModePopupPresenter::OnModeChangeFailed};
    _model->OnTeamBattleUnlockedChanged() -= {this, &GameModePopupPresenter::OnUnlockedChanged};
    _view->OnModeButtonClicked() -= {this, &GameModePopupPresenter::OnModeButtonClicked};
    _view->OnModeButtonAnimated() -= {this, &GameModePopupPresenter::OnModeButtonAnimated};
    _view->OnCloseButtonClicked() -= {this, &GameModePopupPresenter::OnCloseButtonClicked};
    _view->OnClosed() -= {this, &GameModePopupPresenter::OnClosed};
}

// Applying the starting mode may call OnModelModeChanged at once through the subscription made in
// Construct, which fills in the pair of modes played below. The current mode is announced even
// when nothing changed.
void GameModePopupPresenter::Start() {
    if (!_model) {
        return;
    }
    // The starting rule first, whichever component starts first, so the mode announced is the one in force.
    if (auto* own = dynamic_cast<GameModePopupModel*>(_model)) {
        own->ApplyStartingMode();
    }
    _view->SetActiveTeamBattleContent(_model->TeamBattleUnlocked());
    const std::int32_t current = _model->GetCurrentGameMode();
    _view->PlayModeChange(_needChangeAnimation ? _newGameMode : current, _previousGameMode);
    // Cleared so that a later OnClosed does not play and announce the starting mode a second time.
    _needChangeAnimation = false;
    _onGameModeChanged.Invoke(current);
}

void GameModePopupPresenter::OpenWindow() {
    if (!_model) {
        return;
    }
    _view->ShowWindow();
    if (_model->TeamBattleUnlocked() && !_model->TeamBattleButtonAnimated()) {
        // The content is put back to its locked look first, so the unlock animation has something
        // to reveal.
        _view->SetActiveTeamBattleContent(false);
        _view->PlayTeamBattleUnlockedAnimation();
        _model->SetTeamBattleAnimated();
        _view->RemoveNotification();
    }
}

void GameModePopupPresenter::ChangeGameModeToTeam() {
    if (!_model) {
        return;
    }
    _model->ChangeGameMode("Team");
    // No window has to close on this path, so the pending change is flushed directly. If the
    // request failed and nothing else was pending, this does nothing.
    OnClosed();
}

// Only records the change; OnClosed or Start plays it. A second change before then overwrites the
// first: Duel to Training to Duel leaves Training as the previous mode and Duel as the new one.
void GameModePopupPresenter::OnModelModeChanged(std::int32_t newMode, std::int32_t previousMode) {
    _newGameMode = newMode;
    _previousGameMode = previousMode;
    _needChangeAnimation = true;
}

void GameModePopupPresenter::OnModeChangeFailed(ChangeFailReason reason) {
    switch (reason) {
    case ChangeFailReason::NotUnlocked:
        _view->ShowNotUnlockedMessage(TeamBattleRequiredRating(*_registryDataAdapter));
        break;
    case ChangeFailReason::NotExist:
        // A programming error, reported without leaving the click handler.
        KLogger::LogError("Selected game mode is not exist!");
        break;
    // Choosing the mode already in force needs no message.
    case ChangeFailReason::AlreadySelected:
        break;
    }
}

void GameModePopupPresenter::OnUnlockedChanged(bool unlocked) {
    // The notification is for players who have not yet seen the unlock animation; OpenWindow
    // removes it when that animation plays.
    if (unlocked && !_model->TeamBattleButtonAnimated()) {
        _view->AddNotification();
    }
}

void GameModePopupPresenter::OnModeButtonClicked(const std::string& name) {
    // Must be checked before the change below, while the model still reports the mode being left.
    if (_model->GetCurrentGameMode() == GameModes::TeamBattle && name != "Team") {
        _onForceExitFromSquad.Invoke();
    }
    _model->ChangeGameMode(name);
}

void GameModePopupPresenter::OnModeButtonAnimated() {
    _view->HideWindow();
}

void GameModePopupPresenter::OnCloseButtonClicked() {
    _view->HideWindow();
}

// Plays and announces the recorded change, if there is one. Closing the popup without a change has
// no effect.
void GameModePopupPresenter::OnClosed() {
    if (!_needChangeAnimation) {
        return;
    }
    _view->PlayModeChange(_newGameMode, _previousGameMode);
    _onGameModeChanged.Invoke(_newGameMode);
    _needChangeAnimation = false;
}

// Copies the target's anchors for Start to use, so it has to run first. Without a target, _min and
// _max keep their earlier values.
void GameModePopupWindowModeMover::Awake() {
    if (Engine::RectTransform* rect = target.Get()) {
        _min = rect->anchorMin();
        _max = rect->anchorMax();
    }
}

// Moves this object to the target's anchors when the starting rule picks Team Battle. It depends
// on the configured rule and the user id, not on the mode currently selected or on whether Team
// Battle is unlocked.
void GameModePopupWindowModeMover::Start() {
    const std::string userId = _playerClientDataAdapter ? _playerClientDataAdapter->UserId() : std::string();
    if (!StartsInTeamBattle(userId)) {
        return;
    }
    if (auto* own = dynamic_cast<Engine::RectTransform*>(&transform())) {
        own->setAnchorMin(_min);
        own->setAnchorMax(_max);
    }
}

} // namespace VT::MainMenu
