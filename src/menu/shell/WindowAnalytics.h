#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
}

namespace VT::Shell {

// Counts the touches begun since the app started: a touch after a frame without fingers counts once,
// however long it lasts and however many fingers join it.
class GlobalTouchCounter : public Engine::MonoBehaviour {
public:
    static GlobalTouchCounter* Instance() { return _instance->Get(); }
    static void Instance(GlobalTouchCounter* value) { _instance = value; }

    int TouchSumm() const { return _touchSumm; }
    static int GetTouchCount();

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    int _touchSumm = 0;
    bool _isNewTouch = false;
    static inline Engine::PerWorld<Engine::Ref<GlobalTouchCounter>> _instance;
};

// A screen time on the frame clock: from StartTimer to StopTimer, in game seconds.
class AnalyticTimer : public Engine::MonoBehaviour {
public:
    float Seconds = 0.0F;
    void ActivateTimer(bool active) { active ? StartTimer() : StopTimer(); }
    void StartTimer();
    void StopTimer();

private:
    float _start = 0.0F;
};

// The touches made from SetActive(true) to SetActive(false); both do nothing without the global counter.
class TouchCounter : public Engine::MonoBehaviour {
public:
    int TouchCount = 0;
    void SetActive(bool active);

private:
    int _startSumm = 0;
};

// How long a window stayed open: restarts when its object is enabled, stops when disabled.
class WindowAnalyticsTimer : public AnalyticTimer {
protected:
    void OnEnable() override { StartTimer(); }
    void OnDisable() override { StopTimer(); }
};

// How many touches were made while a window was open.
class WindowTouchCounter : public TouchCounter {
protected:
    void OnEnable() override { SetActive(true); }
    void OnDisable() override { SetActive(false); }
};

// Puts a window's timer and touch counter on its object.
void AddWindowAnalytics(Engine::GameObject& window);

// The home screen's timer and counter: the users-flow observer starts and stops them as windows cover and
// uncover the home screen. Each is found through its class while it lives.
template <class Self, class Base> class HomeScreenMeasure : public Base {
public:
    static Self* Instance() { return _instance->Get(); }

protected:
    void Awake() override { _instance = static_cast<Self*>(this); }
    void OnDestroy() override {
        if (_instance->Get() == this) {
            _instance = nullptr;
        }
    }

private:
    static inline Engine::PerWorld<Engine::Ref<Self>> _instance;
};

class HomeScreenAnalyticTimerPresenter : public HomeScreenMeasure<HomeScreenAnalyticTimerPresenter, AnalyticTimer> {};
class HomeScreenTouchCounterPresenter : public HomeScreenMeasure<HomeScreenTouchCounterPresenter, TouchCounter> {};

// A switchable panel of a panelled window: tells its holder when it is switched on or off.
class RegisteringPanel : public Engine::MonoBehaviour {
public:
    Engine::Event<void(const std::string& name, bool enabled)> OnPanelEnabled;

protected:
    void OnEnable() override { OnPanelEnabled.Invoke(PanelName(), true); }
    void OnDisable() override { OnPanelEnabled.Invoke(PanelName(), false); }

private:
    std::string PanelName() const;
};

// A window made of panels: registers its window like a registering window, and turns each switch to a
// panel into a users-flow step with the time and touches spent on the panel before.
class RegisteringPanelsHolder : public Engine::MonoBehaviour {
public:
    // The users-flow step ("menu", target, seconds, touches): the analytics layer's observer sets it.
    using UsersFlowStep =
        std::function<void(const std::string& type, const std::string& target, float seconds, int touches)>;
    static inline Engine::PerWorld<UsersFlowStep> LogUsersFlowStep;

    bool _registerParent = false;
    bool _isPopupWindow = false;
    std::vector<Engine::Ref<RegisteringPanel>> _penels;

    WindowAnalyticsTimer* Timer();
    VT::Shell::WindowTouchCounter* WindowTouchCounter();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::GameObject* LookupNode() const;
    Engine::Task<> SubscribeAtEndOfFrame();
    void OnPanel(const std::string& name, bool enabled);

    Engine::Ref<WindowAnalyticsTimer> _timer;
    Engine::Ref<VT::Shell::WindowTouchCounter> _windowTouchCounter;
    std::vector<Engine::Ref<RegisteringPanel>> _subscribed;
};

} // namespace VT::Shell
