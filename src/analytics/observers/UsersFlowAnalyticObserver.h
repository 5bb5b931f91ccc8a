#pragma once

// Reports each move of the player's attention from one place of the game to another as a "users_flow" event:
// the application opening, menu windows and pop-ups, the home screen, panels of panelled windows, in-match
// windows, the loading of a remote match, the match start and the return to the menu. Each step names the
// place left, the place entered, the time spent at the place left and the touches made there. One instance,
// kept across scene changes.

#include "app/ApplicationStage.h"
#include "core/util/DateTime.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
}

namespace VT {
class ApplicationStageController;
class ApplicationStageControllerSingleton;
class GameSession;
template <class T> class Singleton;
namespace Shell {
class RegisteringPanelController;
}
} // namespace VT

namespace VT::AnalyticsClasses {

class UsersFlowAnalyticObserver : public Engine::MonoBehaviour {
public:
    static constexpr std::string_view LastFocusKey = "users_flow_last_focus";

    static UsersFlowAnalyticObserver* Instance() { return _instance->Get(); }
    // The local wall clock the source times of the loading and of a free-for-all or team match are read on.
    static void SetWallClock(std::function<DateTime()> clock) { *_wallClock = std::move(clock); }

    // Sends one step, unless the target is the previous one.
    void LogEvent(const std::string& type, const std::optional<std::string>& target, float sourceSeconds,
                  std::int32_t touches);
    // The place the player is looking at: the top tracked window's name, "HomeScreen" on the home screen.
    std::string GetCurrentWindowId();
    static std::string GetGameModeKey(std::int32_t mode);
    // Seconds (not milliseconds) of the current window, or of the home screen, whose timer it stops.
    float GetLastWidgetMilliseconds();
    DateTime MatchStartTime() const { return _matchStartTime; }
    static std::string GetWindowType(const Engine::GameObject& window);
    // The tracked window below `index`; none at 0 or less or past the list.
    Engine::GameObject* GetUnderlyingWindow(int index) const;

    // The in-match session state and stage transitions, as they are heard.
    void OnMatchStarted(std::int32_t gameModeType);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Source {
        float Seconds = 0.0F;
        std::int32_t Touches = 0;
    };

    Engine::Task<> StartUp();
    Engine::Task<> WaitForReconnect();
    Engine::Task<> WaitForMenuAfterMatch();
    void OnRegistryChanged(Shell::RegisteringPanelController* sender, Shell::RegisteringPanelController* oldRegistry,
                           Shell::RegisteringPanelController* newRegistry);
    void OnStageHolderChanged(Singleton<ApplicationStageControllerSingleton>* sender,
                              ApplicationStageControllerSingleton* oldHolder,
                              ApplicationStageControllerSingleton* newHolder);
    void FollowController(ApplicationStageController* controller);
    void OnTransitionState(ApplicationStageController* controller,
                           std::shared_ptr<const ApplicationStageTransitionState> oldState,
                           std::shared_ptr<const ApplicationStageTransitionState> newState);
    void MenuWindowOpened(Engine::GameObject* window, bool isPopupWindow);
    void MenuWindowClosed(Engine::GameObject* window, bool isPopupWindow);
    void GameplayWindowOpened(Engine::GameObject* window, bool isPopupWindow, bool duelOnly);
    void GameplayWindowClosed(Engine::GameObject* window, bool isPopupWindow, bool duelOnly);
    // The closing step shared by menu and in-match windows, from the source values of the closed window.
    void WindowClosed(Engine::GameObject* window, Source source);
    void Track(Engine::GameObject* window);
    bool IsTracked(const Engine::GameObject* window) const;
    void PruneDestroyed();
    double SecondsSince(const DateTime& since) const;
    static Source StopAndRead(Engine::GameObject* window);
    static Source Read(Engine::GameObject* window);
    static void StartMeasuring(Engine::GameObject* window);
    static Source StopHomeScreen();
    static void StartHomeScreen();

    std::optional<std::string> _previousTarget = std::string();
    std::vector<Engine::Ref<Engine::GameObject>> _openedWindows;
    int _currentWindowIndex = -1;
    DateTime _loadingBeginTime;
    DateTime _matchStartTime;
    Engine::Ref<Engine::GameObject> _lastOpenedPanel;

    bool _bound = false;
    Engine::Ref<Shell::RegisteringPanelController> _registry;
    Engine::Ref<ApplicationStageController> _controller;
    // The session whose state is followed, and its state when last looked at.
    Engine::Ref<GameSession> _session;
    int _sessionState = -1;

    static inline Engine::PerWorld<Engine::Ref<UsersFlowAnalyticObserver>> _instance;
    static inline Engine::PerWorld<std::function<DateTime()>> _wallClock;
};

} // namespace VT::AnalyticsClasses
