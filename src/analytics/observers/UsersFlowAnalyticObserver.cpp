/*
 * Records the player's way through menu windows, loading, matches and back as a chain of steps,
 * the target of one being the source of the next. Handlers for window, stage and session changes
 * read the time and touches of the place being left and hand them to LogEvent, which drops a
 * repeated target and measures some sources by the wall clock instead. _openedWindows acts as a
 * stack, with _currentWindowIndex marking its top, to find the window beneath. StartUp subscribes
 * once the analytics hub exists, and OnDestroy undoes that.
 */
#include "analytics/observers/UsersFlowAnalyticObserver.h"

#include "app/AnalyticsHub.h"
#include "app/ApplicationStageController.h"
#include "app/CanvasController.h"
#include "app/StageTransitions.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "core/scene/RegisteringWindowGameplay.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/tasks/WaitUntil.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/WindowAnalytics.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/ProfileFlagOperations.h"

#include <algorithm>
#include <cmath>

namespace VT::AnalyticsClasses {

namespace {

// Compared with the session's mode for windows flagged duelOnly, and mapped to "duel" by
// GetGameModeKey.
constexpr std::int32_t DuelMode = 7;

// Accepts a null window and gives null for it, so callers need only one check, on the result.
Shell::WindowAnalyticsTimer* TimerOf(Engine::GameObject* window) {
    return window ? window->GetComponentInChildren<Shell::WindowAnalyticsTimer>(true) : nullptr;
}

Shell::WindowTouchCounter* CounterOf(Engine::GameObject* window) {
    return window ? window->GetComponentInChildren<Shell::WindowTouchCounter>(true) : nullptr;
}

// Without a session the result is -1, which never equals DuelMode, so GameplayWindowClosed then
// ignores duel-only windows.
std::int32_t RunningGameMode() {
    GameSession* session = GameSession::Instance();
    return session ? session->LocalGameModeType.Get() : -1;
}

} // namespace

void UsersFlowAnalyticObserver::Awake() {
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(gameObject());
    _instance = this;
}

void UsersFlowAnalyticObserver::Start() {
    StartCoroutine(StartUp());
}

// Nothing is subscribed before the hub exists, so window changes up to that moment are not
// recorded. _bound is set right after the wait and marks that OnDestroy has subscriptions to undo.
Engine::Task<> UsersFlowAnalyticObserver::StartUp() {
    Engine::WaitUntil hub([] { return AnalyticsHub::Instance() != nullptr; });
    co_await hub;
    _bound = true;
    RegisteringWindowGameplay::OnWindowOpened() += {this, &UsersFlowAnalyticObserver::GameplayWindowOpened};
    RegisteringWindowGameplay::OnWindowClosed() += {this, &UsersFlowAnalyticObserver::GameplayWindowClosed};
    // The same handler goes to Subscribe and to Flush; should it be given one registry twice, its
    // own check keeps the window handlers from being added twice.
    Shell::RegisteringPanelController::InstanceObservation()
        .Subscribe({this, &UsersFlowAnalyticObserver::OnRegistryChanged})
        .Flush({this, &UsersFlowAnalyticObserver::OnRegistryChanged});
    ApplicationStageControllerSingleton::InstanceObservation()
        .Subscribe({this, &UsersFlowAnalyticObserver::OnStageHolderChanged})
        .Flush({this, &UsersFlowAnalyticObserver::OnStageHolderChanged});
    *Shell::RegisteringPanelsHolder::LogUsersFlowStep = [this](const std::string& type, const std::string& target,
                                                                float seconds, int touches) {
        LogEvent(type, target, seconds, touches);
    };
    // Clears the chain so that "open_app" is its first step and goes out with an empty source.
    _previousTarget.reset();
    LogEvent("app", std::string("open_app"), 0.0F, 0);
    // Comes after the "open_app" step, so a match rejoined at launch is logged behind it and not
    // ahead of it.
    StartCoroutine(WaitForReconnect());
}

// The static instance is cleared only if it still points here, since the Awake of another observer
// may have replaced it. The rest is skipped when StartUp never got past its wait.
void UsersFlowAnalyticObserver::OnDestroy() {
    if (_instance->Get() == this) {
        _instance = nullptr;
    }
    if (!_bound) {
        return;
    }
    _bound = false;
    RegisteringWindowGameplay::OnWindowOpened() -= {this, &UsersFlowAnalyticObserver::GameplayWindowOpened};
    RegisteringWindowGameplay::OnWindowClosed() -= {this, &UsersFlowAnalyticObserver::GameplayWindowClosed};
    Shell::RegisteringPanelController::InstanceObservation().Unsubscribe(
        {this, &UsersFlowAnalyticObserver::OnRegistryChanged});
    // The handler looks only at its last argument and at _registry; a null new registry makes it
    // drop the window handlers from the one it holds.
    OnRegistryChanged(nullptr, _registry.Get(), nullptr);
    ApplicationStageControllerSingleton::InstanceObservation().Unsubscribe(
        {this, &UsersFlowAnalyticObserver::OnStageHolderChanged});
    // Null detaches from the current controller. The logging callback is cleared right after
    // because its lambda holds this observer's address.
    FollowController(nullptr);
    *Shell::RegisteringPanelsHolder::LogUsersFlowStep = nullptr;
}

// ---- Sources ----

void UsersFlowAnalyticObserver::OnRegistryChanged(Shell::RegisteringPanelController*,
                                                  Shell::RegisteringPanelController*,
                                                  Shell::RegisteringPanelController* newRegistry) {
    // The same registry again changes nothing. A null one passes on, so that the old registry is
    // let go.
    if (newRegistry != nullptr && newRegistry == _registry.Get()) {
        return;
    }
    if (Shell::RegisteringPanelController* old = _registry.Get()) {
        old->OnWindowOpened -= {this, &UsersFlowAnalyticObserver::MenuWindowOpened};
        old->OnWindowClosed -= {this, &UsersFlowAnalyticObserver::MenuWindowClosed};
    }
    _registry = newRegistry;
    if (newRegistry) {
        newRegistry->OnWindowOpened += {this, &UsersFlowAnalyticObserver::MenuWindowOpened};
        newRegistry->OnWindowClosed += {this, &UsersFlowAnalyticObserver::MenuWindowClosed};
    }
}

void UsersFlowAnalyticObserver::OnStageHolderChanged(Singleton<ApplicationStageControllerSingleton>*,
                                                     ApplicationStageControllerSingleton*,
                                                     ApplicationStageControllerSingleton* newHolder) {
    FollowController(newHolder ? newHolder->ApplicationStageController() : nullptr);
}

// Moves the transition subscription from the old controller to the new one, keeping it on one
// controller at a time. A null controller only detaches.
void UsersFlowAnalyticObserver::FollowController(ApplicationStageController* controller) {
    if (controller == _controller.Get() && controller != nullptr) {
        return;
    }
    if (ApplicationStageController* old = _controller.Get()) {
        old->TransitionStateObservation().Unsubscribe({this, &UsersFlowAnalyticObserver::OnTransitionState});
    }
    _controller = controller;
    if (controller) {
        controller->TransitionStateObservation().Subscribe({this, &UsersFlowAnalyticObserver::OnTransitionState});
    }
}

void UsersFlowAnalyticObserver::Update() {
    // The running session's state: its arrival at PreFinished sends the player back to the menu.
    GameSession* session = GameSession::Instance();
    // A different session starts with no known state, so the last state of the previous match
    // cannot hide the end of this one.
    if (session != _session.Get()) {
        _session = session;
        _sessionState = -1;
    }
    if (!session) {
        return;
    }
    // Read once a frame: a state that passed PreFinished between two frames still ends the match once.
    const int state = static_cast<int>(session->State.Get());
    const int finishing = static_cast<int>(GameSessionState::PreFinished);
    if (state != _sessionState) {
        // Tests for crossing the threshold, not for equality: a state that jumps from before
        // PreFinished to beyond it in one frame still counts, and later states of the same session
        // do not count again.
        const bool reached = _sessionState < finishing && state >= finishing;
        _sessionState = state;
        // The state is stored above even while unbound, so a match end seen before StartUp
        // finished is not reported afterwards.
        if (_bound && reached) {
            StartCoroutine(WaitForMenuAfterMatch());
        }
    }
}

// ---- Steps ----

void UsersFlowAnalyticObserver::LogEvent(const std::string& type, const std::optional<std::string>& target,
                                         float sourceSeconds, std::int32_t touches) {
    // A step to the place the chain already stands at is dropped whole: no event, and the stored
    // target stays. This also absorbs two handlers reporting the same window.
    if (target == _previousTarget) {
        return;
    }
    double seconds = sourceSeconds;
    // For these sources the caller's seconds are replaced by the wall-clock span since loading or
    // the match began. WaitForMenuAfterMatch, for one, passes 0 and still gets the full length
    // after an "ffa" match.
    if (_previousTarget && !_previousTarget->empty()) {
        if (*_previousTarget == "loading") {
            seconds = SecondsSince(_loadingBeginTime);
        } else if (*_previousTarget == "ffa" || *_previousTarget == "teambattle") {
            seconds = SecondsSince(_matchStartTime);
        }
    }
    // A span past the field's range is held at its end rather than wrapped.
    const auto milliseconds = static_cast<std::int32_t>(std::clamp(std::round(seconds * 1000.0), -2147483648.0, 2147483647.0));
    // Converted from seconds and rounded: 12.3456 s is sent as 12346. A window without a timer
    // gives -1 s and is sent as -1000.
    AnalyticsProperties properties{{"action_type", type}};
    properties.emplace_back("source", _previousTarget ? Engine::Any(*_previousTarget) : Engine::Any());
    properties.emplace_back("target", target ? Engine::Any(*target) : Engine::Any());
    properties.emplace_back("source_time", milliseconds);
    properties.emplace_back("touch_num", touches);
    if (IAnalyticsHub* hub = AnalyticsHub::Instance()) {
        hub->LogEvent(IAnalyticsHub::KSTATS, "users_flow", properties);
    }
    // The chain moves on even when no hub took the event, so the next step names the right source.
    _previousTarget = target;
    // Written and saved at each accepted step, so the last target is kept beyond the running
    // session; a missing target is stored as an empty string.
    Engine::PlayerPrefs::SetString(LastFocusKey, target.value_or(std::string()));
    Engine::PlayerPrefs::Save();
}

std::string UsersFlowAnalyticObserver::GetCurrentWindowId() {
    // Must come first: the name below is read from the last entry without a null check, and
    // pruning ensures that its object still exists.
    PruneDestroyed();
    if (_openedWindows.empty()) {
        // With no window tracked the player is on the home screen if its timer presenter exists;
        // otherwise the place is unnamed and the result is empty.
        return Shell::HomeScreenAnalyticTimerPresenter::Instance() ? "HomeScreen" : "";
    }
    const std::string& name = _openedWindows.back().Get()->name();
    return name.empty() ? "unknown" : name;
}

std::string UsersFlowAnalyticObserver::GetGameModeKey(std::int32_t mode) {
    switch (mode) {
    case 0:
        return "ffa";
    case 1:
        return "teambattle";
    case DuelMode:
        return "duel";
    default:
        return "pve";
    }
}

// Gives seconds, which LogEvent converts later. The top window's time is the starting value, but a
// present home screen overrides it and has its timer and touch counter stopped as well.
float UsersFlowAnalyticObserver::GetLastWidgetMilliseconds() {
    // Called for its pruning alone; the name it returns is not used. Pruning leaves
    // _currentWindowIndex as it was, hence the range check that follows.
    GetCurrentWindowId();
    float seconds = 0.0F;
    if (_currentWindowIndex >= 0 && _currentWindowIndex < static_cast<int>(_openedWindows.size())) {
        if (Engine::GameObject* window = _openedWindows[static_cast<std::size_t>(_currentWindowIndex)].Get()) {
            Shell::WindowAnalyticsTimer* timer = TimerOf(window);
            seconds = timer ? timer->Seconds : -1.0F;
        }
    }
    if (Shell::HomeScreenAnalyticTimerPresenter* home = Shell::HomeScreenAnalyticTimerPresenter::Instance()) {
        StopHomeScreen();
        seconds = home->Seconds;
    }
    return seconds;
}

// A window without a registration component counts as a plain "window".
std::string UsersFlowAnalyticObserver::GetWindowType(const Engine::GameObject& window) {
    const auto* registration = window.GetComponent<Shell::RegisteringWindow>();
    return registration && registration->IsPopupWindow() ? "popup" : "window";
}

// Index 0 has nothing beneath it and gives null, as does an index outside the list. With windows A
// and B tracked, index 1 gives A.
Engine::GameObject* UsersFlowAnalyticObserver::GetUnderlyingWindow(int index) const {
    if (index <= 0 || index >= static_cast<int>(_openedWindows.size())) {
        return nullptr;
    }
    return _openedWindows[static_cast<std::size_t>(index - 1)].Get();
}

// ---- Menu windows ----

void UsersFlowAnalyticObserver::MenuWindowOpened(Engine::GameObject* window, bool isPopupWindow) {
    // A window already tracked is ignored; a second entry would make it appear to lie beneath
    // itself.
    if (!window || IsTracked(window)) {
        return;
    }
    Track(window);
    if (window->name() == "StoreWindow") {
        const std::shared_ptr<ProfileModel> profile = Profile::Current();
        // The request is sent only while the profile's flag is unset, and a missing profile skips
        // it.
        if (profile && !profile->Analytics().BankOpened) {
            std::make_shared<Requests::PlayerFirstBankOpenRequest>()->Execute();
        }
    }
    // The new window is already on top here, so the one beneath it is the place being left. With
    // none beneath, the home screen is what gets stopped and read.
    Engine::GameObject* below = GetUnderlyingWindow(_currentWindowIndex);
    const Source source = below ? StopAndRead(below) : StopHomeScreen();
    LogEvent(isPopupWindow ? "popup" : "window", window->name(), source.Seconds, source.Touches);
}

void UsersFlowAnalyticObserver::MenuWindowClosed(Engine::GameObject* window, bool) {
    if (!window) {
        return;
    }
    WindowClosed(window, StopAndRead(window));
}

// Logs the return to whatever lies beneath the closing window and then takes that window off the
// stack. The source holds the closing window's own time and touches, read by the caller.
void UsersFlowAnalyticObserver::WindowClosed(Engine::GameObject* window, Source source) {
    // Set before the tracked check, so it also remembers windows that were never tracked. It
    // serves as the fallback target when there is no home screen to name.
    _lastOpenedPanel = window;
    if (!IsTracked(window)) {
        return;
    }
    ApplicationStageController* stages = ApplicationStageController::Current();
    // While a stage transition runs, no step is logged and nothing is restarted, yet the window
    // still leaves the stack.
    if (!stages || !stages->IsTransitioning()) {
        // Looked up before the removal, while the index still counts the closing window. For A and
        // B with B closing, index 1 finds A; afterwards the list holds A alone and the index is 0.
        if (Engine::GameObject* below = GetUnderlyingWindow(_currentWindowIndex)) {
            StartMeasuring(below);
            LogEvent(GetWindowType(*below), below->name(), source.Seconds, source.Touches);
        } else {
            // Started before the presenter is checked; it does nothing where the presenters do not
            // exist.
            StartHomeScreen();
            if (Shell::HomeScreenAnalyticTimerPresenter::Instance()) {
                LogEvent("menu", std::string("HomeScreen"), source.Seconds, source.Touches);
            } else if (Engine::GameObject* panel = _lastOpenedPanel.Get()) {
                LogEvent("menu", panel->name(), source.Seconds, source.Touches);
            } else {
                Engine::Log::Error("[UsersFlowAnalyticObserver] _lastOpenedPanel shouldn't be empty!");
            }
        }
    }
    std::erase_if(_openedWindows, [window](const Engine::Ref<Engine::GameObject>& tracked) {
        return tracked.Get() == window;
    });
    --_currentWindowIndex;
}

// ---- In-match windows ----

void UsersFlowAnalyticObserver::GameplayWindowOpened(Engine::GameObject* window, bool isPopupWindow, bool duelOnly) {
    // A duel-only window counts only in the duel mode, and a window already tracked is not added
    // again.
    if (!window || (duelOnly && GameSession::GameModeTypeStatic() != DuelMode) || IsTracked(window)) {
        return;
    }
    Track(window);
    Source source;
    if (Engine::GameObject* below = GetUnderlyingWindow(_currentWindowIndex)) {
        source = StopAndRead(below);
    } else if (Shell::WindowAnalyticsTimer* timer = TimerOf(window)) {
        // The first window in a match has none beneath it to stop, so its own timer is started
        // here.
        timer->StartTimer();
    }
    LogEvent(isPopupWindow ? "popup" : "window", window->name(), source.Seconds, source.Touches);
}

void UsersFlowAnalyticObserver::GameplayWindowClosed(Engine::GameObject* window, bool, bool duelOnly) {
    if (!window || (duelOnly && RunningGameMode() != DuelMode)) {
        return;
    }
    // Closing the lobby is taken as the start of the match and not as a return to a window
    // beneath, so it bypasses WindowClosed.
    if (window->name() == "Lobby") {
        // The lobby stays tracked until its object goes.
        OnMatchStarted(RunningGameMode());
        return;
    }
    // Reads without stopping the timer or the touch counter, unlike the menu path.
    WindowClosed(window, Read(window));
}

// ---- The match ----

void UsersFlowAnalyticObserver::OnMatchStarted(std::int32_t gameModeType) {
    if (_currentWindowIndex < 0 || _currentWindowIndex >= static_cast<int>(_openedWindows.size())) {
        return;
    }
    float seconds = 0.0F;
    if (Engine::GameObject* current = _openedWindows[static_cast<std::size_t>(_currentWindowIndex)].Get()) {
        seconds = StopAndRead(current).Seconds;
    }
    // Has to be set by the time the match becomes the source of a step, because LogEvent then
    // measures from it.
    _matchStartTime = (*_wallClock ? *_wallClock : &DateTime::Now)();
    LogEvent("match", GetGameModeKey(gameModeType), seconds, 0);
}

void UsersFlowAnalyticObserver::OnTransitionState(ApplicationStageController*,
                                                  std::shared_ptr<const ApplicationStageTransitionState> oldState,
                                                  std::shared_ptr<const ApplicationStageTransitionState> newState) {
    const auto toRemote = [](const std::shared_ptr<const ApplicationStageTransitionState>& state) {
        return state && state->To == ApplicationStage::RemoteBattle;
    };
    // Reacts only to the change into a remote battle. Further states of the same transition have
    // that target in the old state too and are ignored; a null state counts as not heading there.
    if (!toRemote(newState) || toRemote(oldState)) {
        return;
    }
    // Read before the step is logged, as it is the time spent in the place left for loading.
    const float seconds = GetLastWidgetMilliseconds();
    _loadingBeginTime = (*_wallClock ? *_wallClock : &DateTime::Now)();
    LogEvent("match", std::string("loading"), seconds, 0);
}

// Started by Update when a match ends. The step is logged only when the main menu reports itself
// loaded, so that GetCurrentWindowId names where the player has landed.
Engine::Task<> UsersFlowAnalyticObserver::WaitForMenuAfterMatch() {
    Engine::WaitUntil canvas([] { return CanvasController::Instance() != nullptr; });
    co_await canvas;
    Engine::WaitUntil loaded([] {
        // Fetched anew at each check, so a canvas that goes away in between counts as not loaded.
        CanvasController* menu = CanvasController::Instance();
        return menu && menu->IsMainMenuLoaded();
    });
    co_await loaded;
    LogEvent("match", GetCurrentWindowId(), 0.0F, 0);
}

// Covers a player who returns to a running match. On a first connection nothing is logged here, as
// the lobby's closing reports that start.
Engine::Task<> UsersFlowAnalyticObserver::WaitForReconnect() {
    Engine::WaitUntil avatar([] { return Player::My() != nullptr; });
    co_await avatar;
    Engine::WaitUntil session([] { return GameSession::Instance() != nullptr; });
    co_await session;
    // Fetched again because the player found by the first wait may be gone once the session
    // appears.
    Player* player = Player::My();
    if (player && !player->IsFirstConnection()) {
        OnMatchStarted(GameSession::Instance()->LocalGameModeType.Get());
    }
}

// ---- Tracking ----

void UsersFlowAnalyticObserver::Track(Engine::GameObject* window) {
    _openedWindows.emplace_back(window);
    // Keeps the index on the newest entry, which the lookups of the window beneath rely on.
    _currentWindowIndex = static_cast<int>(_openedWindows.size()) - 1;
}

bool UsersFlowAnalyticObserver::IsTracked(const Engine::GameObject* window) const {
    return std::any_of(_openedWindows.begin(), _openedWindows.end(),
                       [window](const Engine::Ref<Engine::GameObject>& tracked) { return tracked.Get() == window; });
}

// Entries whose reference no longer yields an object are dropped; the order of the others is kept.
void UsersFlowAnalyticObserver::PruneDestroyed() {
    std::erase_if(_openedWindows, [](const Engine::Ref<Engine::GameObject>& tracked) { return !tracked.Get(); });
}

double UsersFlowAnalyticObserver::SecondsSince(const DateTime& since) const {
    // A clock set in _wallClock takes the place of DateTime::Now. The start times are read with
    // the same choice, so both ends of a span come from one clock.
    const DateTime now = (*_wallClock ? *_wallClock : &DateTime::Now)();
    return (now - since).TotalSeconds();
}

// Stops the timer and the touch counter before reading, so the values are final for this visit.
UsersFlowAnalyticObserver::Source UsersFlowAnalyticObserver::StopAndRead(Engine::GameObject* window) {
    if (Shell::WindowAnalyticsTimer* timer = TimerOf(window)) {
        timer->StopTimer();
    }
    if (Shell::WindowTouchCounter* counter = CounterOf(window)) {
        counter->SetActive(false);
    }
    return Read(window);
}

UsersFlowAnalyticObserver::Source UsersFlowAnalyticObserver::Read(Engine::GameObject* window) {
    const Shell::WindowAnalyticsTimer* timer = TimerOf(window);
    const Shell::WindowTouchCounter* counter = CounterOf(window);
    // A missing timer or counter gives -1, which sets "not measured" apart from a true zero.
    return {timer ? timer->Seconds : -1.0F, counter ? counter->TouchCount : -1};
}

// Counterpart of StopAndRead, used when a window becomes the top one again; a missing timer or
// counter is skipped.
void UsersFlowAnalyticObserver::StartMeasuring(Engine::GameObject* window) {
    if (Shell::WindowAnalyticsTimer* timer = TimerOf(window)) {
        timer->StartTimer();
    }
    if (Shell::WindowTouchCounter* counter = CounterOf(window)) {
        counter->SetActive(true);
    }
}

// Does for the home screen what StopAndRead does for a window, through its two presenters, with
// the same -1 for a missing one.
UsersFlowAnalyticObserver::Source UsersFlowAnalyticObserver::StopHomeScreen() {
    Shell::HomeScreenAnalyticTimerPresenter* timer = Shell::HomeScreenAnalyticTimerPresenter::Instance();
    Shell::HomeScreenTouchCounterPresenter* counter = Shell::HomeScreenTouchCounterPresenter::Instance();
    if (timer) {
        timer->StopTimer();
    }
    if (counter) {
        counter->SetActive(false);
    }
    return {timer ? timer->Seconds : -1.0F, counter ? counter->TouchCount : -1};
}

void UsersFlowAnalyticObserver::StartHomeScreen() {
    if (auto* timer = Shell::HomeScreenAnalyticTimerPresenter::Instance()) {
        timer->StartTimer();
    }
    if (auto* counter = Shell::HomeScreenTouchCounterPresenter::Instance()) {
        counter->SetActive(true);
    }
}

} // namespace VT::AnalyticsClasses
