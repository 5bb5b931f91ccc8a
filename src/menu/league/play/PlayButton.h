#pragma once

#include "app/Squad.h"
#include "core/util/DateTime.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/di/Inject.h"
#include "menu/league/play/PlayInterfaces.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace VT {
class IPlayerClientDataAdapter;
class ProfileModel;
class SquadModel;
} // namespace VT

namespace VT::MainMenu {

// What the duel choice reads of the profile.
struct DuelRecord {
    std::int64_t Rating = 0;
    // Oldest first, true for a won duel; none when the profile has no list.
    std::optional<std::vector<bool>> LastThreeDuelResults;
    DateTime LastBattleDateTime;
    DateTime LastDateTimeInApp;
    std::int32_t LastBank = 0;
    std::int32_t LastMatch = 0;
    std::int32_t MatchesWithBots = 0;

    // The current profile's; a default record while there is none.
    static DuelRecord Current();
};

// The play button's duel mode: 9 up to rating 99, 10 from `masterLeagueBottom`, else 8 or 7 by IsPvE.
std::int32_t DuelGameMode(const DuelRecord& record, std::int64_t masterLeagueBottom);
bool IsPvE(const DuelRecord& record, std::int64_t masterLeagueBottom);
// The rating balance's master league bottom.
std::int64_t MasterLeagueBottom();
// A game-mode number as the play button's mode; none for a mode the button has no behaviour for.
std::optional<PlayButtonMode> ToPlayButtonMode(std::int32_t gameMode);

// The profile and squad facts the play button needs.
class PlayButtonModel : public Engine::MonoBehaviour, public IPlayButtonModel, public Engine::IInjectable {
    VT_INJECTABLE(PlayButtonModel);

public:
    void Construct(IPlayerClientDataAdapter& adapter, ISquad& squad);

    Engine::Event<void(const PlaySquad* squad)>& OnSquadChanged() override { return _onSquadChanged; }
    Engine::Event<void(bool)>& OnTutorialActive() override { return _onTutorialActive; }
    bool IsTutorialActive() override;
    std::int32_t GetCurrentLeagueNumber() override;
    bool IsPlayerAlone() override;
    bool IsPlayerReady() override;
    bool AreAllPlayersReady() override;

protected:
    void OnDestroy() override;

private:
    std::optional<PlaySquad> CurrentSquad() const;
    void OnTutorialStateChanged(std::int32_t oldValue, std::int32_t newValue);
    void OnCurrentSquadChanged(const SquadModel* oldSquad, const SquadModel* newSquad);

    IPlayerClientDataAdapter* _playerClientDataAdapter = nullptr;
    std::shared_ptr<ProfileModel> _profile;
    ISquad* _squad = nullptr;
    Engine::Event<void(const PlaySquad*)> _onSquadChanged;
    Engine::Event<void(bool)> _onTutorialActive;
};

// The common parts of a behaviour: its two events.
class PlayBehaviourBase : public Engine::MonoBehaviour, public IPlayBehaviour {
public:
    Engine::Event<void(PlayButtonState)>& OnStateChanged() override { return _onStateChanged; }
    Engine::Event<void()>& OnMatchFound() override { return _onMatchFound; }

protected:
    void Report(PlayButtonState state) { _onStateChanged.Invoke(state); }

    Engine::Event<void(PlayButtonState)> _onStateChanged;
    Engine::Event<void()> _onMatchFound;
};

class ShowdownPlayBehaviour : public PlayBehaviourBase, public Engine::IInjectable {
    VT_INJECTABLE(ShowdownPlayBehaviour);

public:
    void Construct(IMatchmakingSystem& system, IPlayButtonModel& model);
    bool CanHandle(PlayButtonMode mode) override { return mode == PlayButtonMode::Showdown; }
    void Run() override;
    void Stop() override;
    void Search() override;
    void Cancel() override;

private:
    void OnMatchmakingStateChanged(MatchmakingState oldState, MatchmakingState newState);

    IMatchmakingSystem* _matchmakingSystem = nullptr;
    IPlayButtonModel* _playButtonModel = nullptr;
};

class TeamBattlePlayBehaviour : public PlayBehaviourBase, public Engine::IInjectable {
    VT_INJECTABLE(TeamBattlePlayBehaviour);

public:
    // Raised after a cancel; the squad screens bind it.
    Engine::Event<void()> _onCancelClicked;

    void Construct(IMatchmakingSystem& system, IPlayButtonModel& model, ILatencyChecker& latencyChecker);
    bool CanHandle(PlayButtonMode mode) override { return mode == PlayButtonMode::TeamBattle; }
    void Run() override;
    void Stop() override;
    void Search() override;
    void Cancel() override;

protected:
    void OnDestroy() override;

private:
    void OnMatchmakingStateChanged(MatchmakingState oldState, MatchmakingState newState);
    void OnSquadChanged(const PlaySquad* squad);
    // Once a match was found the button stays as it is.
    void UpdateState(PlayButtonState state);

    IMatchmakingSystem* _matchmakingSystem = nullptr;
    IPlayButtonModel* _playButtonModel = nullptr;
    ILatencyChecker* _latencyChecker = nullptr;
    bool _searching = false;
    PlayButtonState _state = PlayButtonState::CanReady;
    bool _isMatchFound = false;
    // Checks answered after the behaviour went do nothing.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class DuelPlayBehaviour : public PlayBehaviourBase, public Engine::IInjectable {
    VT_INJECTABLE(DuelPlayBehaviour);

public:
    // The profile facts of the duel choice; the current profile's unless set.
    std::function<DuelRecord()> Record;

    void Construct(IMatchmakingSystem& system);
    bool CanHandle(PlayButtonMode mode) override { return mode == PlayButtonMode::Duel; }
    void Run() override;
    void Stop() override;
    void Search() override;
    void Cancel() override;

private:
    void OnMatchmakingStateChanged(MatchmakingState oldState, MatchmakingState newState);

    IMatchmakingSystem* _matchmakingSystem = nullptr;
    bool _searching = false;
};

class TutorialPlayBehaviour : public PlayBehaviourBase, public Engine::IInjectable {
    VT_INJECTABLE(TutorialPlayBehaviour);

public:
    void Construct(IMatchmakingSystem& system) { _matchmakingSystem = &system; }
    // The tutorial's own start of the battle it has reached; it answers false where the plain tutorial match
    // is to run instead.
    void SetBattleStage(std::function<bool()> startStage) { _startStage = std::move(startStage); }
    bool CanHandle(PlayButtonMode mode) override { return mode == PlayButtonMode::Tutorial; }
    void Run() override { Report(PlayButtonState::CanSearch); }
    void Stop() override {}
    void Search() override;
    void Cancel() override {}

private:
    IMatchmakingSystem* _matchmakingSystem = nullptr;
    std::function<bool()> _startStage;
};

// Picks the behaviour for the chosen game mode, routes the button's clicks to it and shows what it reports.
class PlayButtonPresenter : public Engine::MonoBehaviour, public Engine::IInjectable {
    VT_INJECTABLE(PlayButtonPresenter);

public:
    void Construct(IPlayButtonModel& model, IPlayButtonView& view, std::vector<IPlayBehaviour*> behaviours,
                   IGameModePopupPresenter& gameModePopup);

    IPlayBehaviour* CurrentBehaviour() const { return _currentBehaviour; }
    void CurrentBehaviour(IPlayBehaviour* behaviour);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnGameModeChanged(std::int32_t gameMode);
    void OnTutorialActive(bool active);
    void OnReady();
    void OnUnready();
    void OnPlay();
    void OnCancel();
    void OnBehaviourStateChanged(PlayButtonState state);
    void OnBehaviourMatchFound();

    IPlayButtonModel* _playButtonModel = nullptr;
    IPlayButtonView* _playButtonView = nullptr;
    std::vector<IPlayBehaviour*> _playBehaviours;
    IGameModePopupPresenter* _gameModePopupPresenter = nullptr;
    IPlayBehaviour* _currentBehaviour = nullptr;
    bool _subscribed = false;
};

} // namespace VT::MainMenu
