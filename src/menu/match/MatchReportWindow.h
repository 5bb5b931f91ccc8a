#pragma once

// The menu's queued pop-up for the rewards of a match report handled in the menu: it has no picture of its
// own, opens the rewards window it wraps when the queue gives it the turn, and hands the turn back once the
// windows it tracks have hidden, destroying them.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/tasks/Task.h"
#include "menu/shell/WaitingWindowsManager.h"

#include <string>

namespace VT {
class GameOverNewRewardsWindow;
class GameOverResultWindow;
} // namespace VT

namespace VT::MainMenu {

class MatchReportWindow : public Engine::MonoBehaviour, public Shell::IWaitingWindow {
public:
    static MatchReportWindow* Instance() { return _instance->Get(); }

    bool Opening = false;

    Shell::Priority Priority() const override { return Shell::Priority::MatchReportWindow; }
    bool Opened() const override { return _opened; }
    void Opened(bool value) override { _opened = value; }
    bool CanBeHided() const { return true; }

    void SetData(GameOverNewRewardsWindow* rewardsWindow, GameOverResultWindow* resultWindow, std::string infoText);
    void TryShow() override;
    void ShowWindow() override;
    void HideWindow();

    GameOverNewRewardsWindow* RewardsWindow() const { return _rewardsWindow.Get(); }
    GameOverResultWindow* ResultWindow() const { return _resultWindow.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Task<> QueueAfterWelcomeScreen();
    void RewardsWindowHidedHandler();
    void ResultsWindowHidedHandler();

    static inline Engine::PerWorld<Engine::Ref<MatchReportWindow>> _instance;

    bool _opened = false;
    Engine::Ref<GameOverNewRewardsWindow> _rewardsWindow;
    Engine::Ref<GameOverResultWindow> _resultWindow;
    std::string _infoText;
    bool _isRewardsShown = true;
    bool _isResultsShown = true;
};

} // namespace VT::MainMenu
