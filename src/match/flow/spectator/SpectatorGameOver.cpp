/*
 * Runs the end of a match for an observer: a champion banner first, then the statistics window,
 * then leaving the game. The scores manager's champion event starts two timers side by side, one
 * that hides the banner and one that collects the results. Collecting ranks the players, builds
 * the match record and prepares the window; hiding the banner shows that window and leaves.
 * CollectDelay therefore has to be shorter than _hideTime, or the window does not exist yet when
 * it is due.
 */
#include "match/flow/spectator/SpectatorGameOver.h"

#include "app/Application.h"
#include "core/util/StringExtensions.h"
#include "data/localization/Localization.h"
#include "data/records/GameModeType.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "match/arena/LevelConfigurator.h"
#include "match/flow/HudText.h"
#include "match/flow/spectator/ObserverControl.h"
#include "match/flow/spectator/SpectatorStatistics.h"
#include "match/session/GameSession.h"
#include "match/session/MatchResultDataModel.h"
#include "match/session/Player.h"
#include "match/session/PlayerAttackBehaviour.h"
#include "match/session/ScoresManager.h"
#include "match/session/SessionPlayers.h"
#include "match/session/Team.h"
#include "match/session/damage/DamageAgent.h"
#include "match/session/damage/DamageAgentStatistics.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>
#include <numeric>

namespace VT {

namespace {

// Avatars that are not a Player are left out. BuildRecord relies on the order of this list to
// match players with their standings by index.
std::vector<Player*> ObservedPlayers() {
    std::vector<Player*> players;
    if (GameSession* session = GameSession::Instance()) {
        for (SessionAvatar* avatar : session->SessionPlayers().AllPlayers()) {
            if (auto* player = dynamic_cast<Player*>(avatar)) {
                players.push_back(player);
            }
        }
    }
    return players;
}

// Null when the player has no agent or one of another type; callers then keep the default numbers.
const Gameplay::Model::DamageAgent* ObservedAgent(const Player& player) {
    return dynamic_cast<const Gameplay::Model::DamageAgent*>(player.DamageAgent.Get());
}

const Gameplay::Model::DamageAgentStatistics* ObservedStatistics(const Player& player) {
    return dynamic_cast<const Gameplay::Model::DamageAgentStatistics*>(player.DamageAgentStatistics.Get());
}

} // namespace

void SpectatorPlaceWindow::Awake() {
    _canvasGroup = GetComponent<Engine::CanvasGroup>();
}

std::string SpectatorPlaceWindow::WinnerLine(Player* winner) {
    GameSession* session = GameSession::Instance();
    if (session && session->LocalGameModeType.Get() == GameModeType::Team) {
        // The winner stands on the winning team: the server names a champion at place 0 only.
        const SessionAvatar* first = session->SessionPlayers().FirstPlayer();
        // Blue is the side of the session's first player, the same side BuildRecord records as
        // MyTeamIndex.
        return Team::Same(first, winner) ? "Blue Team Win" : "Red Team Win";
    }
    // Formatted in two steps: the nickname goes into the wrapper, and the wrapped name into the
    // localized sentence. A missing winner gives an empty name.
    const std::string name = HudText::Format(std::string(WinnerWrapper), winner ? winner->Nickname() : std::string());
    return HudText::Format(Localization::GetText("HUD_ENDGAME_TXT_VICTORYSPEC"), name);
}

void SpectatorPlaceWindow::Show(Player* winner) {
    gameObject().SetActive(true);
    // Looked up again in case the banner is shown before Awake has stored the group.
    if (!_canvasGroup) {
        _canvasGroup = GetComponent<Engine::CanvasGroup>();
    }
    if (_winnerText) {
        _winnerText->setText(WinnerLine(winner));
    }
    if (_canvasGroup) {
        Engine::Tweens::FadeTo(*_canvasGroup, 1, FadeSeconds);
    }
}

// Restarts the countdown: a pending one is stopped first, so an earlier call cannot hide the
// banner too soon.
void SpectatorPlaceWindow::SetTimeToHide(float seconds) {
    if (_hideTask) {
        StopCoroutine(*_hideTask);
    }
    _hideTask = StartCoroutine(HideAfterTime(seconds));
}

Engine::Task<> SpectatorPlaceWindow::HideAfterTime(float seconds) {
    co_await Engine::WaitForSeconds(seconds);
    // Cleared before Hide, because a handler of OnWindowHide could call SetTimeToHide, which would
    // otherwise stop the very coroutine that is running.
    _hideTask.reset();
    Hide();
}

// Drops the alpha at once, without a fade, and leaves the object active. The event is raised even
// without a canvas group, since the rest of the sequence depends on it.
void SpectatorPlaceWindow::Hide() {
    if (_canvasGroup) {
        _canvasGroup->setAlpha(0);
    }
    OnWindowHide.Invoke();
}

void SpectatorGameOver::Start() {
    if (SpectatorPlaceWindow* banner = _placeWindow.Get()) {
        banner->OnWindowHide.Subscribe({this, &SpectatorGameOver::AfterHidePlaceWindow});
    }
    StartCoroutine(Subscribe());
}

Engine::Task<> SpectatorGameOver::Subscribe() {
    // The scores manager wakes with the session's spawn, after the observer screen is built.
    Engine::WaitUntil found([this] {
        if (!_scoresManager) {
            _scoresManager = ScoresManager::Instance();
        }
        return static_cast<bool>(_scoresManager);
    });
    co_await found;
    _scoresManager->ShowChampionToObserver.Subscribe({this, &SpectatorGameOver::ShowChempionToObserver});
    // Set only after subscribing, so that OnDestroy does not unsubscribe a handler that was not
    // added yet.
    _subscribed = true;
}

void SpectatorGameOver::OnDestroy() {
    if (SpectatorPlaceWindow* banner = _placeWindow.Get()) {
        banner->OnWindowHide.Unsubscribe({this, &SpectatorGameOver::AfterHidePlaceWindow});
    }
    if (ScoresManager* scores = _scoresManager.Get(); scores && _subscribed) {
        scores->ShowChampionToObserver.Unsubscribe({this, &SpectatorGameOver::ShowChempionToObserver});
    }
}

// The champion event's second argument is not used.
void SpectatorGameOver::ShowChempionToObserver(Player* winner, std::int32_t) {
    if (SpectatorCanvasesController* canvases = _canvasesController.Get()) {
        canvases->FadeAll();
    }
    // Once per match.
    if (ScoresManager* scores = _scoresManager.Get(); scores && _subscribed) {
        scores->ShowChampionToObserver.Unsubscribe({this, &SpectatorGameOver::ShowChempionToObserver});
        _subscribed = false;
    }
    if (SpectatorPlaceWindow* banner = _placeWindow.Get()) {
        banner->Show(winner);
        // Its end raises OnWindowHide, which leads on to AfterHidePlaceWindow.
        banner->SetTimeToHide(_hideTime);
    }
    StartCoroutine(CollectDataWithDelay(CollectDelay));
}

Engine::Task<> SpectatorGameOver::CollectDataWithDelay(float seconds) {
    co_await Engine::WaitForSeconds(seconds);
    CollectMatchData();
}

// Sorts indices instead of the standings, which must stay in the order of the player list. Living
// players come first, then more health, lower place, more kills and more damage; the stable sort
// keeps full ties in list order. Example: A alive with 50 health, B alive with 80, C dead gives B
// 0, A 1, C 2.
void SpectatorGameOver::Rank(std::vector<ObservedStanding>& standings, bool finished, bool team) {
    std::vector<std::size_t> ranking(standings.size());
    std::iota(ranking.begin(), ranking.end(), 0);
    std::stable_sort(ranking.begin(), ranking.end(), [&standings](std::size_t left, std::size_t right) {
        const ObservedStanding& a = standings[left];
        const ObservedStanding& b = standings[right];
        if (a.Alive != b.Alive) {
            return a.Alive;
        }
        if (a.RemainHealth != b.RemainHealth) {
            return a.RemainHealth > b.RemainHealth;
        }
        if (a.Place != b.Place) {
            return a.Place < b.Place;
        }
        if (a.Kills != b.Kills) {
            return a.Kills > b.Kills;
        }
        return a.Damage > b.Damage;
    });
    for (std::size_t index = 0; index < ranking.size(); ++index) {
        ObservedStanding& standing = standings[ranking[index]];
        standing.Order = static_cast<std::int32_t>(index);
        // Places count from 0. While the match is still running, a living player has no final
        // place yet and gets -1; Order is filled in regardless.
        standing.ShownPlace = !finished && standing.Alive ? -1 : standing.Order;
        // In team mode orders 0 to 2 become place 0 and 3 to 5 become place 1.
        if (team) {
            // Truncated towards zero: -1 becomes 0, and each side's three share a place.
            standing.ShownPlace /= 3;
        }
    }
}

// Works in two passes, because a place is known only after all players are compared: the first
// gathers the values Rank needs, the second writes one result line per player.
MatchResultDataModel SpectatorGameOver::BuildRecord() {
    MatchResultDataModel match;
    GameSession* session = GameSession::Instance();
    match.Mode = session ? session->LocalGameModeType.Get() : GameModeType::Deathmatch;
    if (const LevelConfigurator* level = LevelConfigurator::Instance()) {
        match.MapName = level->ArenaName;
    }
    // Relies on the order of GameSessionState: states after InProgress count as finished. A
    // missing session also counts as finished, so no living player is shown with -1.
    const bool finished = !session || session->State.Get() > GameSessionState::InProgress;
    const std::vector<Player*> players = ObservedPlayers();
    std::vector<ObservedStanding> standings;
    for (const Player* player : players) {
        ObservedStanding standing;
        standing.Alive = player->IsAlive();
        standing.Place = player->Place.Get();
        if (const auto* agent = ObservedAgent(*player)) {
            standing.RemainHealth = agent->RemainHealth.Get();
            standing.Kills = agent->KillCount.Get();
        }
        if (const auto* statistics = ObservedStatistics(*player)) {
            standing.Damage = statistics->DamageDealed();
        }
        // Added for each player, even one without agent or statistics, so that standings[i] always
        // belongs to players[i].
        standings.push_back(standing);
    }
    Rank(standings, finished, match.Mode == GameModeType::Team);

    const Profile* profile = Profile::Instance();
    const std::string myUserId =
        profile && profile->CurrentProfile() ? profile->CurrentProfile()->UserId : std::string();
    // The record is built from the first player's side: that team's index goes into MyTeamIndex on
    // each line.
    const std::int32_t firstTeam =
        Team::GetPlayerTeamIndex(session ? session->SessionPlayers().FirstPlayer() : nullptr);
    const ScoresServices& services = ScoresServices::Current();
    for (std::size_t i = 0; i < players.size(); ++i) {
        Player& player = *players[i];
        PlayerResultDataModel line;
        line.UserId = player.UserId();
        line.IsBot = player.IsBot();
        line.Order = standings[i].Order;
        line.Place = standings[i].ShownPlace;
        line.Mode = match.Mode;
        line.LeagueNumber = player.LeagueNumber;
        line.LeagueStage = player.LeagueStageId;
        line.Rating = player.Rating;
        line.RatingDelta = player.RatingDelta;
        line.Me = StringExtensions::strcmpic(player.UserId(), myUserId);
        line.MyTeamIndex = firstTeam;
        line.TeamIndex = Team::GetPlayerTeamIndex(&player);
        line.AvatarId = player.AvatarId;
        line.Level = player.Level();
        line.Nickname = player.Nickname();
        if (const auto* deck = player.GetComponent<Gameplay::Model::PlayerAttackBehaviour>()) {
            // Each card once, with the level of its first occurrence.
            line.SetUsedCards(std::vector<std::string>(deck->CardsIds.begin(), deck->CardsIds.end()),
                              std::vector<std::int32_t>(deck->CardsLevels.begin(), deck->CardsLevels.end()));
        }
        line.Kills = standings[i].Kills;
        line.Damage = standings[i].Damage;
        if (const auto* statistics = ObservedStatistics(player)) {
            // Healing shown is the sum of three counters, blocked damage among them: 300 restored,
            // 200 blocked and 100 from the third give 600.
            line.Heal =
                statistics->HealthRestoredByMe() + statistics->BlockedDamage() + statistics->OtherHealthRestored();
        }
        // Both services are optional callbacks. Without a rune list the line keeps its default,
        // while a missing spell list is written as an empty one.
        if (const std::vector<std::string>* runes =
                services.CollectedRunes ? services.CollectedRunes(player) : nullptr) {
            line.SetCollectedRunes(*runes);
        }
        if (services.SuperSpells) {
            const std::vector<std::string>* spells = services.SuperSpells(player.AsNetId());
            line.SetSuperSpells(spells ? *spells : std::vector<std::string>{});
        }
        match.PlayerResults.push_back(std::move(line));
    }
    // Comes after the loop, when the record holds a line for each player.
    match.MarkBestValues();
    return match;
}

// Builds and fills the window ahead of time; showing it is left to AfterHidePlaceWindow. If the
// template yields no object, the reference stays null and the later steps skip the window.
void SpectatorGameOver::CollectMatchData() {
    const MatchResultDataModel match = BuildRecord();
    Engine::GameObject* object = Engine::Object::Instantiate(_statisticWindowTemplate);
    _statisticWindow = object ? object->GetComponent<SpectatorStatisticWindow>() : nullptr;
    if (SpectatorStatisticWindow* window = _statisticWindow.Get()) {
        window->Init(match);
    }
}

// The window is shown before the leave call, and leaving goes ahead even if there is no window to
// show.
void SpectatorGameOver::AfterHidePlaceWindow() {
    if (SpectatorStatisticWindow* window = _statisticWindow.Get()) {
        window->Show();
    }
    if (Application* application = Application::Instance()) {
        application->ExecuteLeaveGame();
    }
}

} // namespace VT
