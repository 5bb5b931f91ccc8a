#pragma once

// The conductor of a client's end of match: it fades the match HUD, opens the place window, builds the
// match result, opens the rewards window, leaves the match and keeps its windows over the loading menu.
// GameOverWindowSubscriber hands it the scores' client game-over events.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Canvas;
class CanvasGroup;
class GraphicRaycaster;
class Image;
class Sequence;
} // namespace Engine

namespace VT::DataContainers {
class LoadingViewData;
}

namespace VT::Hud {
class JoystickGroup;
}

namespace VT {

class GameOverNewRewardsWindow;
class GameOverPlaceWindow;
class GameOverResultWindow;
class GameSessionStateWaiter;
class IGameOverWindow;
class Player;
class ScoresManager;
class Spectator;

class GameOverWindow : public Engine::MonoBehaviour {
    VT_REFLECTABLE(GameOverWindow);

public:
    // The live window of this world; none while there is none.
    static GameOverWindow* Instance() { return _instance->Get(); }

    // The windows of the chain, made with the scene under the safe panel; the results window is used in
    // team battles only, the rewards window outside the hard tutorial only.
    Engine::Ref<GameOverPlaceWindow> _placeWindowTemplate;
    Engine::Ref<GameOverNewRewardsWindow> _rewardsWindowTemplate;
    Engine::Ref<GameOverResultWindow> _resultWindowTemplate;

    Engine::Ref<Engine::CanvasGroup> _playersPanel;
    Engine::Ref<Engine::CanvasGroup> _timer;
    Engine::Ref<Engine::CanvasGroup> _errorTextPanel;
    Engine::Ref<Engine::CanvasGroup> _chatContainerPanel;
    Engine::Ref<Engine::CanvasGroup> _movementZone;
    Engine::Ref<Engine::CanvasGroup> _manaBar;
    Engine::Ref<Engine::CanvasGroup> _gamePlayCanvasGroup;
    // Its view fades out with the HUD.
    Engine::Ref<Hud::JoystickGroup> _abilities;
    Engine::Ref<Spectator> _spectator;
    // Would fade the HUD back in on a reconnection: off once the sequence runs.
    Engine::Ref<GameSessionStateWaiter> _reconnectWaiter;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<Engine::GameObject> _safePanel;
    Engine::Ref<Engine::Image> _background;
    // The per-arena game-over backgrounds.
    std::shared_ptr<DataContainers::LoadingViewData> _loadingViewData;
    std::vector<std::function<void()>> _onWindowShowed;
    float _timeToHide = 10.0F;
    float _tutorialTimeToHide = 5.0F;
    bool _isTutorial = false;
    float _delayBeforeSceneLoading = 1.0F;
    bool _showResultsOnly = false;

    Engine::Event<void()> OnExitMenu;

    bool Closed = true;
    bool TeamEarlyLeaving = false;

    void ShowFFA(Player* killer, std::string abilityName, std::int32_t killerKillCount);
    void ShowSpectatorTeam(Player* killer, std::string abilityName, std::int32_t killerKillCount);
    void ShowSpectatorTeam(Player* killer, std::string abilityName, std::int32_t killerKillCount,
                           std::function<void()> callback);
    void ShowPlaceTeam(Player* killer, std::string abilityName, std::int32_t killerKillCount);
    void ShowChampion(Player* champion, std::int32_t killCount);
    void ShowMainMenu();
    void OnMatchRankingsUpdated(std::vector<std::uint32_t> placeList);
    void OnTeamEarlyLeave();
    void ExitToMainMenu();
    void Close();

    GameOverPlaceWindow* PlaceWindow() const { return _placeWindow.Get(); }
    GameOverNewRewardsWindow* RewardsWindow() const { return _rewardsWindow.Get(); }
    GameOverResultWindow* ResultWindow() const { return _resultWindow.Get(); }
    IGameOverWindow* CurrentWindow() const;
    bool SceneChanged() const { return _sceneChanged; }
    bool Finished() const { return _finished; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static GameOverWindow* GetForReset() { return _instance->Get(); }
    static void SetForReset(GameOverWindow* value) { *_instance = value; }

    Engine::Task<> DelayedFFA(Engine::Ref<Player> killer, std::string abilityName, std::int32_t killerKillCount);
    void Open();
    void InitWindows(std::int32_t place, Player* killer, const std::string& abilityName, std::int32_t killCount);
    void SetGameOverBackground();
    void TurnOffReconnectWaiter();
    std::shared_ptr<Engine::Sequence> HideGameMenu();
    void ShowWindow(IGameOverWindow* window);
    IGameOverWindow* GetNextWindow(IGameOverWindow* current);
    void OnWindowHided();
    void InitResult();
    void HideLeftGameMenu();
    void ShowLeftGameMenu();
    void PlaceWindowRibbonHided();
    void OnRewardsWindowReady();
    Engine::Task<> WaitBeforeExit();
    void ShowPlaceWindowTeam();
    void LevelLoaded(Engine::Scene scene, Engine::LoadSceneMode mode);
    Engine::Task<> AfterSceneLoaded();
    Engine::Task<> ShowResultWindow();
    bool IsPlaceWindow(const IGameOverWindow* window) const;
    bool IsRewardsWindow(const IGameOverWindow* window) const;
    bool IsResultWindow(const IGameOverWindow* window) const;
    bool IsDuel() const;
    void SetMusicState();
    void SetBattleEndJingle();

    static Engine::PerWorld<Engine::Ref<GameOverWindow>> _instance;

    Engine::Ref<GameOverPlaceWindow> _placeWindow;
    Engine::Ref<GameOverNewRewardsWindow> _rewardsWindow;
    Engine::Ref<GameOverResultWindow> _resultWindow;
    // Which of the three opened last (none, 1 place, 2 rewards, 3 results): windows are told by identity,
    // and a destroyed one must not be touched.
    int _current = 0;
    bool _finished = false;
    bool _hidePlaceWindow = false;
    bool _sceneChanged = false;
    bool _isTeamBattle = false;
    bool _setUp = false;
    bool _resultBuilt = false;
    std::vector<std::uint32_t> _topList = std::vector<std::uint32_t>(6, 0);
    Engine::Ref<Player> _killer;
    std::string _killedWith;
    std::int32_t _killerKillCount = 0;
    bool _isSpectatorShown = false;
    bool _isTeamPlaceShown = false;
    std::optional<Engine::CallbackList<Engine::Scene, Engine::LoadSceneMode>::Id> _sceneLoaded;
};

// Hands the scores' client game-over events to the game-over window, and switches the game-over canvas
// on a second after the first of them.
class GameOverWindowSubscriber : public Engine::MonoBehaviour {
public:
    Engine::Ref<ScoresManager> _scoresManager;
    Engine::Ref<GameOverWindow> _gameOverWindow;
    Engine::Ref<Engine::Canvas> _canvas;
    // The game-over canvas's touch input: off until the canvas comes on.
    Engine::Ref<Engine::GraphicRaycaster> _graphicRaycaster;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> Subscribe();
    void FadeIn(Player* killer, std::string abilityName, std::int32_t killerKillCount);
    Engine::Task<> FadeInAfterDelay();
    void ShowTeamGameOver(Player* killer, std::string abilityName, std::int32_t killerKillCount);
    void ShowTeamSpectator(Player* killer, std::string abilityName, std::int32_t killerKillCount);
    void ShowFFAGameOver(Player* killer, std::string abilityName, std::int32_t killerKillCount);
    void ShowChampion(Player* champion, std::int32_t killCount);
    void ShowMainMenu();
    void RankingsUpdated(std::vector<std::uint32_t> placeList);

    bool _subscribed = false;
};

} // namespace VT
