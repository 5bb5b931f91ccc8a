/*
 * Starts and cancels searches directly on the application's matchmaking object, choosing the
 * game-mode number from the player's league or duel record. The Try methods check through
 * CanStart, raise the click event and pass on to the Play methods, which check nothing themselves;
 * both kinds of game meet in StartSearch. Refusals with a reason to show leave through OnWarning
 * as localized text. The application, squad and telemetry objects are looked up at each call
 * instead of being kept, so they may come and go between calls.
 */
#include "menu/league/play/StartMatchModel.h"

#include "app/Application.h"
#include "app/Telemetry.h"
#include "core/util/KLogger.h"
#include "core/util/TextFormat.h"
#include "data/localization/Localization.h"
#include "menu/league/play/GameModePopup.h"
#include "menu/league/play/MatchmakingSystem.h"
#include "menu/services/Matchmaking.h"
#include "profile/facade/PlayerClientDataAdapter.h"

namespace VT::MainMenu {

namespace {

Model::Matchmaking* ApplicationSearch() {
    ApplicationSingleton* holder = ApplicationSingleton::Instance();
    // Null both when there is no application and when its matchmaking object is of another type,
    // so callers have to test the result.
    return holder ? dynamic_cast<Model::Matchmaking*>(holder->Matchmaking()) : nullptr;
}

} // namespace

std::int32_t FreeForAllGameMode(std::int32_t leagueNumber) {
    switch (leagueNumber) {
    case 0:
        return GameModes::RemoteTutorialTier1;
    case 1:
        return GameModes::RemoteTutorialTier3;
    default:
        return GameModes::Deathmatch;
    }
}

// Results are stored oldest first, so the newest is at the end, and missing older ones count as
// lost. The higher the rating, the more losses it takes: one of the last two below 900, the last
// one below 1500, the last two below 2100, and the last three from there on.
bool StartMatchIsPvE(const DuelRecord& record) {
    // Also protects the count - 1 index below, which would wrap around on an empty list.
    if (!record.LastThreeDuelResults || record.LastThreeDuelResults->empty()) {
        return true;
    }
    // A battle older than the last time in the app gives PvE whatever the results were. A default
    // date means no battle time is known, so the test is skipped.
    if (record.LastBattleDateTime != DateTime() && record.LastBattleDateTime < record.LastDateTimeInApp) {
        return true;
    }
    const std::vector<bool>& results = *record.LastThreeDuelResults;
    const std::size_t count = results.size();
    const bool lastLost = !results[count - 1];
    const bool prevLost = count == 1 || !results[count - 2];
    const bool thirdLost = count < 3 || !results[count - 3];
    const std::int64_t rating = record.Rating;
    if (rating < 900) {
        return prevLost || lastLost;
    }
    if (rating < 1500) {
        return lastLost;
    }
    // With won then lost at rating 1600, prevLost is false and the answer is false; the same
    // results at 800 or 1400 give true. A single loss at 2200 gives true, as the two missing
    // results count as lost.
    return lastLost && prevLost && (rating < 2100 || thirdLost);
}

std::int32_t StartMatchDuelGameMode(const DuelRecord& record) {
    // The rating limits come first, so recent results matter only from 300 to 2699.
    if (record.Rating < 300) {
        return GameModes::DuelPvEFast;
    }
    if (record.Rating > 2699) {
        return GameModes::DuelMaster;
    }
    return StartMatchIsPvE(record) ? GameModes::DuelPvE : GameModes::Duel;
}

void StartMatchModel::Awake() {
    // The first instance stays registered; a duplicate is logged but not destroyed here.
    if (_instance) {
        KLogger::LogError("Duplicate instance of StartMatchModel singleton!");
        return;
    }
    _instance = this;
}

void StartMatchModel::OnDestroy() {
    // Keeps a duplicate's destruction from clearing the registered instance.
    if (_instance == this) {
        _instance = nullptr;
    }
}

bool StartMatchModel::IsHaveSquad() const {
    Squad* squad = Squad::Instance();
    return squad && squad->CurrentSquad();
}

bool StartMatchModel::IsCanPlayInTeamBattle() const {
    return PlayerClientDataAdapter::Instance().TeamBattleUnlocked().Value();
}

bool StartMatchModel::CanStart(const char* inSquadKey) {
    // Tested before the squad, so a player who is both searching and in a squad gets only this
    // warning.
    if (Model::Matchmaking::IsSearching()) {
        OnWarning.Invoke(Localization::GetText("UI_BATTLE_SEARCH_TXT_SEARCHALREADY"), true);
        return false;
    }
    if (IsHaveSquad()) {
        OnWarning.Invoke(Localization::GetText(inSquadKey), true);
        return false;
    }
    return true;
}

void StartMatchModel::TryFFAPlay() {
    if (CanStart("UI_POPUP_FFAWHILESQUAD")) {
        // Handlers run before the game mode is worked out and before the search starts.
        _startMatchButtonClick.Invoke();
        PlayFFAGame();
    }
}

void StartMatchModel::TryDuelPlay() {
    if (CanStart("UI_POPUP_DUELWHILESQUAD")) {
        _startMatchButtonClick.Invoke();
        PlayDuelGame();
    }
}

void StartMatchModel::PlayFFAGame() {
    StartSearch(FreeForAllGameMode(PlayerClientDataAdapter::Instance().GetLeagueNumber()));
}

void StartMatchModel::PlayDuelGame() {
    // Without a profile the record is a default one, whose rating of 0 leads to DuelPvEFast.
    StartSearch(StartMatchDuelGameMode(DuelRecord::Current()));
}

void StartMatchModel::StartSearch(std::int32_t gameMode) {
    Model::Matchmaking* search = ApplicationSearch();
    if (!search) {
        return;
    }
    // Search takes no arguments, so the request has to be filled in on the object beforehand.
    search->GameMode = gameMode;
    search->BalanceVersion = AppliedBalanceVersion();
    search->IgnoreSuboptimalLatency = IgnoresSuboptimalLatency();
    search->Search();
}

void StartMatchModel::TryOpenLobby() {
    EnvironmentSingleton* environment = EnvironmentSingleton::Instance();
    Telemetry* telemetry = environment ? environment->Telemetry() : nullptr;
    // Returns without a warning when telemetry is absent or the connection is not fine.
    if (!telemetry || !telemetry->IsConnectionFine()) {
        return;
    }
    if (Model::Matchmaking* search = ApplicationSearch()) {
        search->BalanceVersion = AppliedBalanceVersion();
    }
    Application* application = Application::Instance();
    // Matchmaking under way blocks the lobby only for a player without a squad; a squad member
    // goes on to the unlock test.
    if (application && (application->IsMatchmakingStarted() || application->IsMatchmakingRequested()) &&
        !IsHaveSquad()) {
        OnWarning.Invoke(Localization::GetText("UI_POPUP_DUELWHILESQUAD"), true);
    } else if (IsCanPlayInTeamBattle()) {
        OnOpenLobbySuccess.Invoke();
    } else {
        const std::string rating = std::to_string(TeamBattleRequiredRating()) + "<sprite=0>";
        const std::string text = Localization::GetText("UI_BATTLE_TEAM_TXT_LOCKED");
        // If the rating cannot be put into the text, the unformatted text is shown instead.
        OnWarning.Invoke(TryFormatValues(text, rating).value_or(text), false);
    }
}

void StartMatchModel::CancelSearch() {
    // A ready squad's search is the squad's: leaving it is taking the player's readiness back.
    const Squad* squad = Squad::Instance();
    const SquadModel* current = squad ? squad->CurrentSquad() : nullptr;
    if (current && current->AllPlayersIsReady()) {
        SendReadiness(false, AppliedBalanceVersion());
        return;
    }
    // Also reached by a player whose squad is not fully ready.
    if (Model::Matchmaking* search = ApplicationSearch()) {
        search->Close(true, false, true);
        search->StopSearch();
    }
}

} // namespace VT::MainMenu
