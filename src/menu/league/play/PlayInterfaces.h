/*
 * Declares pure virtual contracts, with a few enums and one plain struct, so that presenters,
 * models and views can be joined by reference without knowing each other's classes. A click leaves
 * the view as an event, the presenter hands it to the current behaviour, and the behaviour asks
 * the matchmaking facade for a search. Progress comes back the other way as state events. Requests
 * mostly return nothing, so a caller learns the outcome by subscribing or by reading the current
 * state. Events are returned by reference to the owner's own handler list, so a subscriber has to
 * remove its handler before it goes away.
 */
#pragma once

// The seams of the main menu's play area: the matchmaking facade and its checks, the play button with its
// behaviours, the search feedback and the game-mode pop-up. The presenters here talk to the views only
// through these interfaces; the views live in the menu shell.

#include "app/Matchmaking.h"
#include "app/TelemetryInterfaces.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace VT::MainMenu {

// Numbered apart from GameModes: Duel is 3 here, while 3 there is Training and the duels are 7 to
// 10. A game-mode number therefore has to go through ToPlayButtonMode and must not be cast.
enum class PlayButtonMode : std::int32_t { Showdown = 0, TeamBattle = 1, Tutorial = 2, Duel = 3 };
// The enumerators are listed again by hand, so a new one has to be added in both places.
VT_ENUM(PlayButtonMode, Showdown, TeamBattle, Tutorial, Duel);

// Behaviours report this type and the view's SetViewState takes it as it is, so a new state needs
// handling in the view too.
enum class PlayButtonState : std::int32_t {
    CanReady = 0,
    CanUnready = 1,
    CanSearch = 2,
    CanCancel = 3,
    MatchFound = 4
};
VT_ENUM(PlayButtonState, CanReady, CanUnready, CanSearch, CanCancel, MatchFound);

// ChangeGameMode returns nothing, so OnGameModeChangeFailed with one of these reasons is how a
// refusal becomes known.
enum class ChangeFailReason : std::int32_t { NotExist = 0, AlreadySelected = 1, NotUnlocked = 2 };
VT_ENUM(ChangeFailReason, NotExist, AlreadySelected, NotUnlocked);

// Game-mode numbers the play area uses.
namespace GameModes {
constexpr std::int32_t Deathmatch = 0;
constexpr std::int32_t TeamBattle = 1;
constexpr std::int32_t Training = 3;
// FreeForAllGameMode gives this mode for league 0 and RemoteTutorialTier3 for league 1.
constexpr std::int32_t RemoteTutorialTier1 = 4;
constexpr std::int32_t RemoteTutorialTier3 = 6;
constexpr std::int32_t Duel = 7;
constexpr std::int32_t DuelPvE = 8;
// Chosen by low rating alone, before recent results are looked at: StartMatchDuelGameMode gives it
// for a rating of 299 but not for 300.
constexpr std::int32_t DuelPvEFast = 9;
constexpr std::int32_t DuelMaster = 10;
} // namespace GameModes

using StateChangedEvent = Engine::Event<void(MatchmakingState oldState, MatchmakingState newState)>;

class IMatchmakingSystem {
public:
    virtual ~IMatchmakingSystem() = default;
    // Carries changes only, so a late subscriber also has to read GetCurrentState, as
    // SearchTimerPresenter does when it starts.
    virtual StateChangedEvent& OnStateChanged() = 0;
    virtual void StartSearchShowdownTierOne() = 0;
    virtual void StartSearchShowdownTierThree() = 0;
    virtual void StartSearchShowdown() = 0;
    virtual void SetReady(bool value) = 0;
    virtual void StartTutorialMatch() = 0;
    virtual void StartSearchDuel() = 0;
    virtual void StartSearchDuelPvE() = 0;
    virtual void StartSearchDuelPvEFast() = 0;
    virtual void StartSearchDuelMaster() = 0;
    virtual void CancelSearch() = 0;
    virtual void CancelSquadSearch() = 0;
    virtual MatchmakingState GetCurrentState() = 0;
    // Read together with the Complete state: SearchStopChecker asks for it only then, to tell a
    // closed search from other endings.
    virtual MatchmakingResult GetCurrentResult() = 0;
    virtual LatencyQuality GetLatencyQuality() = 0;
    virtual void RestartSearch(bool ignoreSuboptimalLatency) = 0;
};

class ILatencyChecker {
public:
    virtual ~ILatencyChecker() = default;
    // The answer comes through the callback and may arrive after the caller is gone, so the caller
    // has to guard what it captures. TeamBattlePlayBehaviour keeps its _alive flag for this.
    virtual void CheckLatency(std::function<void(bool)> onChecked) = 0;
};

class IBadConnectionWindowView {
public:
    virtual ~IBadConnectionWindowView() = default;
    // Cancelling has its own callback, so a false passed to onApplied is still an applied choice
    // and not a dismissed window.
    virtual void Show(std::function<void(bool)> onApplied, std::function<void()> onCancelled) = 0;
};

class IBadConnectionWindowPresenter {
public:
    virtual ~IBadConnectionWindowPresenter() = default;
    virtual void Show(std::function<void(bool)> onApplied, std::function<void()> onCancelled) = 0;
};

// Marks the matchmaking sound presenter for binding; it has no operations.
class IMatchmakingSoundPresenter {
public:
    virtual ~IMatchmakingSoundPresenter() = default;
};

class ILatencyCheckerView {
public:
    virtual ~ILatencyCheckerView() = default;
    virtual void ShowConnectionErrorMessage() = 0;
};

// A time span of the search, in whole seconds.
class ISearchTimerView {
public:
    virtual ~ISearchTimerView() = default;
    virtual void SetTimeText(std::int64_t seconds) = 0;
    virtual void PlayLoadingAnimation() = 0;
    // May be called with no animation playing, for example when the timer presenter starts while
    // the state is None.
    virtual void StopLoadingAnimation() = 0;
};

class ISearchStopCheckerView {
public:
    virtual ~ISearchStopCheckerView() = default;
    virtual void ShowSearchStoppedMessage() = 0;
};

class IMatchmakingSoundView {
public:
    virtual ~IMatchmakingSoundView() = default;
    virtual void PlaySearchSound() = 0;
    virtual void PlayMatchFoundState() = 0;
    // Called on Placing and again on Complete or None, so repeated stops have to be harmless.
    virtual void StopSearchingSound() = 0;
};

class ILoopSoundDisablerView {
public:
    virtual ~ILoopSoundDisablerView() = default;
    virtual void StopLoopSound(const std::string& key) = 0;
};

class IPlayBehaviour {
public:
    virtual ~IPlayBehaviour() = default;
    virtual Engine::Event<void(PlayButtonState)>& OnStateChanged() = 0;
    virtual Engine::Event<void()>& OnMatchFound() = 0;
    // The four behaviours each claim one different mode, so the order of the presenter's list does
    // not affect the choice. A second behaviour for the same mode would make it matter.
    virtual bool CanHandle(PlayButtonMode mode) = 0;
    // May report a state before it returns, as the tutorial behaviour does, so handlers have to be
    // attached first or that state is lost.
    virtual void Run() = 0;
    virtual void Stop() = 0;
    virtual void Search() = 0;
    virtual void Cancel() = 0;
};

// The squad as the play button reads it.
struct PlaySquad {
    std::vector<std::string> Players;
    std::vector<std::string> ReadyPlayers;
};

class IPlayButtonModel {
public:
    virtual ~IPlayButtonModel() = default;
    // The squad comes as a pointer, which leaves room for there being none; handlers have to test
    // it before reading.
    virtual Engine::Event<void(const PlaySquad* squad)>& OnSquadChanged() = 0;
    virtual Engine::Event<void(bool)>& OnTutorialActive() = 0;
    virtual bool IsTutorialActive() = 0;
    virtual std::int32_t GetCurrentLeagueNumber() = 0;
    virtual bool IsPlayerAlone() = 0;
    virtual bool IsPlayerReady() = 0;
    virtual bool AreAllPlayersReady() = 0;
};

class IPlayButtonView {
public:
    virtual ~IPlayButtonView() = default;
    virtual Engine::Event<void()>& OnReadyButtonClicked() = 0;
    virtual Engine::Event<void()>& OnUnreadyButtonClicked() = 0;
    virtual Engine::Event<void()>& OnPlayButtonClicked() = 0;
    virtual Engine::Event<void()>& OnCancelButtonClicked() = 0;
    virtual void SetViewState(PlayButtonState state) = 0;
    // This interface has no call that lifts the block again.
    virtual void BlockInput() = 0;
    virtual void PlayShiningAnimation(bool value) = 0;
};

class IGameModePopupModel {
public:
    virtual ~IGameModePopupModel() = default;
    virtual Engine::Event<void(bool)>& OnTeamBattleUnlockedChanged() = 0;
    // The new mode comes first here, unlike StateChangedEvent, where the old state does. Both
    // arguments are plain integers, so a swapped handler would still compile.
    virtual Engine::Event<void(std::int32_t newMode, std::int32_t previousMode)>& OnGameModeChanged() = 0;
    virtual Engine::Event<void(ChangeFailReason)>& OnGameModeChangeFailed() = 0;
    // Takes the mode's name, the same kind of value that the view's OnModeButtonClicked carries,
    // while the rest of the interface uses numbers.
    virtual void ChangeGameMode(std::string_view name) = 0;
    virtual std::int32_t GetCurrentGameMode() = 0;
    virtual bool TeamBattleUnlocked() = 0;
    virtual bool TeamBattleButtonAnimated() = 0;
    // Takes no value: the mark can be set through this interface but not taken back.
    virtual void SetTeamBattleAnimated() = 0;
};

class IGameModePopupPresenter {
public:
    virtual ~IGameModePopupPresenter() = default;
    virtual std::int32_t CurrentGameMode() = 0;
    virtual Engine::Event<void(std::int32_t)>& OnGameModeChanged() = 0;
    virtual Engine::Event<void()>& OnForceExitFromSquad() = 0;
    virtual void ChangeGameModeToTeam() = 0;
    virtual void OpenWindow() = 0;
};

class IGameModePopupView {
public:
    virtual ~IGameModePopupView() = default;
    virtual Engine::Event<void(const std::string&)>& OnModeButtonClicked() = 0;
    virtual Engine::Event<void()>& OnModeButtonAnimated() = 0;
    virtual Engine::Event<void()>& OnCloseButtonClicked() = 0;
    virtual Engine::Event<void()>& OnClosed() = 0;
    virtual void ShowWindow() = 0;
    virtual void HideWindow() = 0;
    virtual void PlayModeChange(std::int32_t newGameMode, std::int32_t previousGameMode) = 0;
    virtual void ShowNotUnlockedMessage(std::int32_t rating) = 0;
    virtual void SetActiveTeamBattleContent(bool teamBattleUnlocked) = 0;
    virtual void PlayTeamBattleUnlockedAnimation() = 0;
    virtual void AddNotification() = 0;
    virtual void RemoveNotification() = 0;
};

} // namespace VT::MainMenu
