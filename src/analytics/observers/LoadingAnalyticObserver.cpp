/*
 * Turns stage transitions and regained focus into paired "login" events, a "start" and later a
 * "finish" or "failed". Once the analytics hub exists, Bind subscribes to the stage controller's
 * holder, and each change of holder moves the transition subscription to the new controller.
 * OnTransitionState then opens and closes the one loading kept in _loading. The focus measurement
 * runs apart from it, as a coroutine with its own start time and screen name. Both paths end in
 * Send, which drops the event when there is no hub.
 */
#include "analytics/observers/LoadingAnalyticObserver.h"

#include "analytics/hub/Analytics.h"
#include "analytics/observers/StageTransitionFollowing.h"
#include "analytics/observers/UsersFlowAnalyticObserver.h"
#include "app/AnalyticsHub.h"
#include "app/Application.h"
#include "app/ApplicationStageController.h"
#include "app/StageTransitions.h"
#include "app/Telemetry.h"
#include "core/util/CommonExtensions.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/time/Time.h"
#include "match/session/GameSession.h"

#include <cstdint>

namespace VT::AnalyticsClasses {
namespace {

using Stage = ApplicationStage;

bool IsBattle(Stage stage) {
    return stage == Stage::RemoteBattle || stage == Stage::LocalBattle;
}

// A missing environment or telemetry counts as not connected, so callers need no null checks of
// their own.
bool ServicesConnected() {
    EnvironmentSingleton* environment = EnvironmentSingleton::Instance();
    Telemetry* telemetry = environment ? environment->Telemetry() : nullptr;
    return telemetry && telemetry->ServicesConnectionStatus().Value() == ConnectionStatus::Yes;
}

// The screen name of a loading between the two stages; none for a transition that is no such loading.
std::optional<std::string> LoadingScreen(Stage from, Stage to) {
    if (IsBattle(from) && to == Stage::MainMenu) {
        // Read at the moment of the call: the same way back to the menu may give another name once
        // the connection changes.
        return ServicesConnected() ? "match_ending" : "match_disconnect";
    }
    if (from == Stage::MainMenu && IsBattle(to)) {
        return "match_starting";
    }
    if (from == Stage::Ready && to == Stage::RemoteBattle) {
        return "match_reconnect";
    }
    if (from == Stage::Ready && to == Stage::LocalBattle) {
        return "match_starting";
    }
    return std::nullopt;
}

} // namespace

std::string LoadingAnalyticObserver::LoadingStepsTime() {
    ApplicationStageController* controller = ApplicationStageController::Current();
    if (!controller || controller->LastTransitionTimeline().empty()) {
        return "-1";
    }
    std::string text;
    for (std::int64_t step : controller->LastTransitionTimeline()) {
        // The separator goes before each step but the first, so steps 120 and 340 give "120 340"
        // with no trailing space.
        text += (text.empty() ? "" : " ") + std::to_string(step);
    }
    return text;
}

void LoadingAnalyticObserver::Awake() {
    _usersFlow = gameObject().GetComponent<UsersFlowAnalyticObserver>();
}

void LoadingAnalyticObserver::Start() {
    StartCoroutine(Bind());
}

Engine::Task<> LoadingAnalyticObserver::Bind() {
    Engine::WaitUntil hub([] { return AnalyticsHub::Instance() != nullptr; });
    co_await hub;
    // Set only after the wait, so that OnDestroy does not unsubscribe what was never subscribed.
    _bound = true;
    ApplicationStageControllerSingleton::InstanceObservation()
        .Subscribe({this, &LoadingAnalyticObserver::OnStageHolderChanged})
        .Flush({this, &LoadingAnalyticObserver::OnStageHolderChanged});
}

void LoadingAnalyticObserver::OnDestroy() {
    if (!_bound) {
        return;
    }
    _bound = false;
    ApplicationStageControllerSingleton::InstanceObservation().Unsubscribe(
        {this, &LoadingAnalyticObserver::OnStageHolderChanged});
    FollowTransitions<LoadingAnalyticObserver, &LoadingAnalyticObserver::OnTransitionState>(this, _controller, nullptr);
}

void LoadingAnalyticObserver::OnStageHolderChanged(Singleton<ApplicationStageControllerSingleton>*,
                                                   ApplicationStageControllerSingleton*,
                                                   ApplicationStageControllerSingleton* newHolder) {
    // Without a holder the controller passed on is null, the same call OnDestroy makes to end the
    // following.
    FollowTransitions<LoadingAnalyticObserver, &LoadingAnalyticObserver::OnTransitionState>(
        this, _controller, newHolder ? newHolder->ApplicationStageController() : nullptr);
}

void LoadingAnalyticObserver::OnTransitionState(ApplicationStageController*,
                                                std::shared_ptr<const ApplicationStageTransitionState>,
                                                std::shared_ptr<const ApplicationStageTransitionState> state) {
    // With no environment ServicesConnected is false, and the end of a battle would be named
    // "match_disconnect". An open loading stays open meanwhile.
    if (!state || EnvironmentSingleton::Instance() == nullptr) {
        return;
    }
    const float now = Engine::Time::realtimeSinceStartup();
    // Checked before the screen lookup, because a transition that is no loading itself can still
    // show that the open one was abandoned. With MainMenu to RemoteBattle open, a state from
    // RemoteBattle to MainMenu differs at both ends and closes it as "failed".
    if (_loading && state->From != _loading->From && state->To != _loading->To) {
        Send(_loading->ScreenName, _loading->LoadingType, "failed", now - _loading->StartTime);
        _loading.reset();
    }
    const std::optional<std::string> screen = LoadingScreen(state->From, state->To);
    if (!screen) {
        return;
    }
    // Progress counts up to Total, not to 1: with a Total of 5 the start is at 0 and the finish at
    // 5. The check of _loading keeps a repeated state at 0 from sending a second start, and a
    // repeated state at Total from sending a second finish.
    if (CommonExtensions::Approximately(state->Progress, 0.0F) && !_loading) {
        _loading = Loading{*screen, "normal", now, state->From, state->To};
        Send(*screen, "normal", "start", 0.0F);
    } else if (CommonExtensions::Approximately(state->Progress, static_cast<float>(state->Total)) && _loading) {
        // Uses the name stored at the start, not the one just looked up, so both events of a
        // loading agree even if the services connection changed in between.
        Send(_loading->ScreenName, _loading->LoadingType, "finish", now - _loading->StartTime);
        _loading.reset();
    }
}

void LoadingAnalyticObserver::OnApplicationFocus(bool hasFocus) {
    // The first focus callback is swallowed whatever its value; measuring begins with later ones.
    if (!_focusSeen) {
        _focusSeen = true;
        return;
    }
    if (hasFocus) {
        StartCoroutine(MeasureFocusReturn());
    }
}

Engine::Task<> LoadingAnalyticObserver::MeasureFocusReturn() {
    const float start = Engine::Time::realtimeSinceStartup();
    std::string screen = "unknown";
    // A running match names the screen by its game mode; otherwise the current menu window does,
    // and "unknown" remains when neither source exists.
    if (GameSession* session = GameSession::Instance()) {
        screen = UsersFlowAnalyticObserver::GetGameModeKey(session->LocalGameModeType.Get());
    } else if (UsersFlowAnalyticObserver* usersFlow = _usersFlow.Get()) {
        screen = usersFlow->GetCurrentWindowId();
    }
    if (screen.empty()) {
        co_return;
    }
    // The coroutine keeps its own copy of the screen, so the finish carries the same name even if
    // the player has moved to another window by then.
    Send(screen, "lost_focus", "start", 0.0F);
    Engine::WaitUntil environment([] { return EnvironmentSingleton::Instance() != nullptr; });
    co_await environment;
    Engine::WaitUntil connected([] { return ServicesConnected(); });
    co_await connected;
    Send(screen, "lost_focus", "finish", Engine::Time::realtimeSinceStartup() - start);
}

void LoadingAnalyticObserver::Send(const std::string& screenName, const std::string& loadingType,
                                   const std::string& status, float seconds) {
    IAnalyticsHub* hub = AnalyticsHub::Instance();
    if (!hub) {
        return;
    }
    // Seconds become whole milliseconds, the fraction cut off: 1.5 is sent as 1500.
    AnalyticsProperties properties =
        Analytics::LoginProperties(screenName, loadingType, status, static_cast<std::int32_t>(seconds * 1000.0F));
    properties.Add("cheats_enabled", std::int32_t{0});
    // A focus return is no stage transition, so the controller's last timeline would describe some
    // earlier loading.
    if (loadingType != "lost_focus" && status == "finish") {
        properties.Add("loading_steps_time", LoadingStepsTime());
    }
    // A loading may end with the application: it must not wait for the next upload.
    if (auto* analytics = dynamic_cast<Analytics*>(hub)) {
        analytics->LogEvent(IAnalyticsHub::KSTATS, "login", properties, true);
    } else {
        hub->LogEvent(IAnalyticsHub::KSTATS, "login", properties);
    }
}

} // namespace VT::AnalyticsClasses
