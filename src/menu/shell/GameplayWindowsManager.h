#pragma once

#include "core/scene/RegisteringWindowGameplay.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"

#include <vector>

namespace Engine {
class GameObject;
}

namespace VT::Shell {

using VT::RegisteringWindowGameplay;

// The end-of-match windows the menu waits for: each screen sets its object while it exists.
struct EndOfMatchWindows {
    static inline Engine::PerWorld<Engine::Ref<Engine::GameObject>> GameOverWindow;
    static inline Engine::PerWorld<Engine::Ref<Engine::GameObject>> GameOverResultWindow;
    static inline Engine::PerWorld<Engine::Ref<Engine::GameObject>> GameOverNewRewardsWindow;
};

// Counts the match windows open over the menu, so that menu pop-ups wait for them.
class GameplayWindowsManager : public Engine::MonoBehaviour {
public:
    static GameplayWindowsManager* Instance() { return _instance->Get(); }
    static void Instance(GameplayWindowsManager* value) { _instance = value; }

    Engine::Event<void()> OnWindowsCountChanged;

    bool IsHaveOpenedWindow() const { return !_openedWindows.empty(); }
    // Waits for the end-of-match window, then the results window, then the rewards window, each only when it
    // exists as its turn comes.
    static Engine::Task<> WaitGameplayWindows();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Opened(Engine::GameObject* window, bool isPopupWindow, bool duelOnly);
    void Closed(Engine::GameObject* window, bool isPopupWindow, bool duelOnly);

    std::vector<Engine::Ref<Engine::GameObject>> _openedWindows;
    static inline Engine::PerWorld<Engine::Ref<GameplayWindowsManager>> _instance;
};

// The main menu module's view of the match-window tracker.
class IGameplayWindowControllerAccess {
public:
    virtual ~IGameplayWindowControllerAccess() = default;
    virtual Engine::Event<void()>& OnCurrentWindowChanged() = 0;
    virtual bool HasOpenedWindow() const = 0;
};

class GameplayWindowControllerAccess : public Engine::MonoBehaviour, public IGameplayWindowControllerAccess {
public:
    Engine::Event<void()>& OnCurrentWindowChanged() override { return _onCurrentWindowChanged; }
    bool HasOpenedWindow() const override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Relay() { _onCurrentWindowChanged.Invoke(); }

    Engine::Event<void()> _onCurrentWindowChanged;
    Engine::Ref<GameplayWindowsManager> _tracker;
};

} // namespace VT::Shell
