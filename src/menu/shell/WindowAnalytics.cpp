/*
 * Measures how long windows and panels stay open and how many touches they receive.
 * GlobalTouchCounter keeps one running total, and a TouchCounter takes the difference between two
 * readings of it, as AnalyticTimer does with the clock. RegisteringPanelsHolder reports its window
 * as opened or closed and listens to its panels. When a panel is switched on, it closes the
 * current measurement, logs it as a step and starts the next.
 */
#include "menu/shell/WindowAnalytics.h"

#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/ui/Input.h"
#include "menu/shell/RegisteringPanelController.h"

namespace VT::Shell {

// ---- GlobalTouchCounter ----

void GlobalTouchCounter::Awake() {
    if (_instance->Get()) {
        KLogger::LogErrorFormat("{0} singleton duplication in {1}", "GlobalTouchCounter", gameObject().name());
        return;
    }
    _instance = this;
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(gameObject());
}

void GlobalTouchCounter::OnDestroy() {
    if (_instance->Get() == this) {
        _instance = nullptr;
    }
}

int GlobalTouchCounter::GetTouchCount() {
    return Engine::Input::touchCount();
}

// The flag says that the last frame had no fingers. Finger counts of 0, 1, 2, 0, 1 over five
// frames add 2 touches: one at the first 1 and one at the last. The flag starts false, so a finger
// already down in the first frame is not counted.
void GlobalTouchCounter::Update() {
    const int fingers = GetTouchCount();
    if (fingers > 0 && _isNewTouch) {
        ++_touchSumm;
    }
    _isNewTouch = fingers == 0;
}

// ---- Window timer and touch counter ----

void AnalyticTimer::StartTimer() {
    Seconds = 0.0F;
    _start = Engine::Time::time();
}

void AnalyticTimer::StopTimer() {
    // The start time is kept, so a second stop without a new start measures from the same moment.
    Seconds = Engine::Time::time() - _start;
}

void TouchCounter::SetActive(bool active) {
    const GlobalTouchCounter* counter = GlobalTouchCounter::Instance();
    if (!counter) {
        return;
    }
    if (active) {
        // The total is never reset; a start at 12 and a stop at 15 give a TouchCount of 3. Without
        // the global counter, TouchCount keeps its earlier value.
        _startSumm = counter->TouchSumm();
    } else {
        TouchCount = counter->TouchSumm() - _startSumm;
    }
}

void AddWindowAnalytics(Engine::GameObject& window) {
    window.AddComponent<WindowAnalyticsTimer>();
    window.AddComponent<WindowTouchCounter>();
}

// ---- Panels ----

std::string RegisteringPanel::PanelName() const {
    const Engine::Transform* parent = transform().parent();
    return parent ? parent->gameObject().name() : std::string();
}

WindowAnalyticsTimer* RegisteringPanelsHolder::Timer() {
    // Looked up again while nothing is cached or the cached component has gone, so a timer added
    // after this holder is still found.
    if (!_timer.Get()) {
        _timer = gameObject().GetComponent<WindowAnalyticsTimer>();
    }
    return _timer.Get();
}

VT::Shell::WindowTouchCounter* RegisteringPanelsHolder::WindowTouchCounter() {
    if (!_windowTouchCounter.Get()) {
        _windowTouchCounter = gameObject().GetComponent<VT::Shell::WindowTouchCounter>();
    }
    return _windowTouchCounter.Get();
}

// Opening and closing both go through this lookup with the same flag, so they address the same
// node as long as _registerParent is unchanged.
Engine::GameObject* RegisteringPanelsHolder::LookupNode() const {
    return RegistrationNode(*this, _registerParent, nullptr);
}

void RegisteringPanelsHolder::OnEnable() {
    Engine::GameObject* node = LookupNode();
    // The analytics report a panelled window by the name of its first panel's parent.
    if (node && !_penels.empty() && _penels.front().Get()) {
        if (const Engine::Transform* parent = _penels.front()->transform().parent()) {
            // The rename comes before WindowOpened, so the name is already in place when the
            // registry is told of the window.
            node->setName(parent->gameObject().name());
        }
    }
    IRegisteringWindow* window = node ? node->GetComponent<IRegisteringWindow>() : nullptr;
    if (window) {
        node->transform().SetAsLastSibling();
        if (RegisteringPanelController* registry = RegisteringPanelController::Instance()) {
            registry->WindowOpened(window, _isPopupWindow);
        }
    } else {
        KLogger::LogError(gameObject().name() + " (RegisteringPanelsHolder) window is not IRegisteringWindow");
    }
    StartCoroutine(SubscribeAtEndOfFrame());
}

Engine::Task<> RegisteringPanelsHolder::SubscribeAtEndOfFrame() {
    // Panels switched on together with the window send their events before this point and are not
    // heard. The first panel shown is therefore not logged as a switch, and its time starts here.
    co_await Engine::WaitForEndOfFrame();
    for (const auto& panel : _penels) {
        if (RegisteringPanel* live = panel.Get()) {
            live->OnPanelEnabled.Subscribe({this, &RegisteringPanelsHolder::OnPanel});
            // Remembers what was really subscribed, so OnDisable undoes exactly that even if
            // _penels has changed since.
            _subscribed.push_back(panel);
        }
    }
    if (WindowAnalyticsTimer* timer = Timer()) {
        timer->StartTimer();
    }
    if (VT::Shell::WindowTouchCounter* counter = WindowTouchCounter()) {
        counter->SetActive(true);
    }
}

void RegisteringPanelsHolder::OnDisable() {
    Engine::GameObject* node = LookupNode();
    IRegisteringWindow* window = node ? node->GetComponent<IRegisteringWindow>() : nullptr;
    if (window) {
        if (RegisteringPanelController* registry = RegisteringPanelController::Instance()) {
            registry->WindowClosed(window, _isPopupWindow);
        }
    } else {
        KLogger::LogError("Current window is not IRegisteringWindow");
    }
    for (const auto& panel : _subscribed) {
        if (RegisteringPanel* live = panel.Get()) {
            live->OnPanelEnabled.Unsubscribe({this, &RegisteringPanelsHolder::OnPanel});
        }
    }
    _subscribed.clear();
}

// The name belongs to the panel just opened, the time and touches to the stay before it. If one
// panel opens at 10 s and B opens at 14.5 s after 3 touches, the step is ("menu", "B", 4.5, 3).
void RegisteringPanelsHolder::OnPanel(const std::string& name, bool enabled) {
    if (!enabled) {
        return;
    }
    WindowAnalyticsTimer* timer = Timer();
    VT::Shell::WindowTouchCounter* counter = WindowTouchCounter();
    if (timer) {
        // Stopping is what fills Seconds and TouchCount, so it must come before the log call, and
        // the restart after it.
        timer->StopTimer();
    }
    if (counter) {
        counter->SetActive(false);
    }
    // With no observer set the function is empty and nothing is logged, but the measurement still
    // restarts for the new panel.
    if (const UsersFlowStep& log = *LogUsersFlowStep) {
        log("menu", name, timer ? timer->Seconds : 0.0F, counter ? counter->TouchCount : 0);
    }
    if (timer) {
        timer->StartTimer();
    }
    if (counter) {
        counter->SetActive(true);
    }
}

} // namespace VT::Shell
