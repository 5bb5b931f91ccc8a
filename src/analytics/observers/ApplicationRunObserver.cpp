/*
 * Measures the time from the observer's waking to the end of the start-up and sends it as a
 * "login" event with status "finish", preceded on a first launch by one with status "start". A
 * coroutine waits for the analytics hub, then follows the holder of the stage controller, and
 * through it the transitions of whichever controller is current. The first transition out of Ready
 * that counts as the end sends the finish and destroys the object. OnDestroy undoes the
 * subscriptions, but only if the coroutine got as far as making them.
 */
#include "analytics/observers/ApplicationRunObserver.h"

#include "analytics/hub/Analytics.h"
#include "analytics/observers/LoadingAnalyticObserver.h"
#include "analytics/observers/StageTransitionFollowing.h"
#include "app/AnalyticsHub.h"
#include "app/ApplicationStageController.h"
#include "app/InitializationToReady.h"
#include "app/StageTransitions.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "core/util/CommonExtensions.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/time/Time.h"

#include <chrono>

namespace VT::AnalyticsClasses {
namespace {

std::int64_t UtcMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

void ApplicationRunObserver::AddToFirstScene() {
    Engine::GameObject& object = Engine::GameObject::Create(std::string(ObjectName));
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(object);
    object.AddComponent<ApplicationRunObserver>();
}

void ApplicationRunObserver::Awake() {
    // Taken at waking rather than in Bind, so that the wait for the hub counts towards the
    // reported time.
    _startPoint = UtcMilliseconds();
}

void ApplicationRunObserver::Start() {
    // Read now: the start-up clears the flag at its end.
    _firstLaunch = InitializationToReady::IsFirstTime;
    StartCoroutine(Bind());
}

Engine::Task<> ApplicationRunObserver::Bind() {
    // The hub is made by the start-up's first step, after this scene: the start waits for it.
    Engine::WaitUntil hub([] { return AnalyticsHub::Instance() != nullptr; });
    co_await hub;
    if (_firstLaunch) {
        Send("start", 0.0F);
    }
    // Set before subscribing and read by OnDestroy: an object destroyed while still waiting for
    // the hub has nothing to undo.
    _bound = true;
    // Subscribe hears later holders and Flush hands over the one that may already exist, so the
    // order in which the two are made does not matter.
    ApplicationStageControllerSingleton::InstanceObservation()
        .Subscribe({this, &ApplicationRunObserver::OnStageHolderChanged})
        .Flush({this, &ApplicationRunObserver::OnStageHolderChanged});
    _completed = false;
}

void ApplicationRunObserver::OnDestroy() {
    if (!_bound) {
        return;
    }
    _bound = false;
    ApplicationStageControllerSingleton::InstanceObservation().Unsubscribe(
        {this, &ApplicationRunObserver::OnStageHolderChanged});
    // A null controller ends the following of the current one, which would otherwise keep a
    // handler on a destroyed observer.
    FollowTransitions<ApplicationRunObserver, &ApplicationRunObserver::OnTransitionState>(this, _controller, nullptr);
}

void ApplicationRunObserver::OnStageHolderChanged(Singleton<ApplicationStageControllerSingleton>*,
                                                  ApplicationStageControllerSingleton*,
                                                  ApplicationStageControllerSingleton* newHolder) {
    // Holders can come and go: a null holder means that no controller is followed until the next
    // one appears.
    FollowTransitions<ApplicationRunObserver, &ApplicationRunObserver::OnTransitionState>(
        this, _controller, newHolder ? newHolder->ApplicationStageController() : nullptr);
}

void ApplicationRunObserver::OnTransitionState(ApplicationStageController*,
                                               std::shared_ptr<const ApplicationStageTransitionState>,
                                               std::shared_ptr<const ApplicationStageTransitionState> state) {
    if (!state || _completed || state->From != ApplicationStage::Ready) {
        return;
    }
    // The main menu counts once it is fully loaded, a battle as soon as its transition begins.
    // With a Total of 5, MainMenu finishes at progress 5 and LocalBattle at progress 0. A remote
    // battle ends the measurement only on a first launch; on later launches the observer goes on
    // listening.
    const bool atStart = CommonExtensions::Approximately(state->Progress, 0.0F);
    const bool finished = (state->To == ApplicationStage::MainMenu &&
                           CommonExtensions::Approximately(state->Progress, static_cast<float>(state->Total))) ||
                          (state->To == ApplicationStage::LocalBattle && atStart) ||
                          (state->To == ApplicationStage::RemoteBattle && atStart && _firstLaunch);
    if (!finished) {
        return;
    }
    // Set before sending, so that a further state arriving before the object is gone cannot send a
    // second finish.
    _completed = true;
    Send("finish", static_cast<float>(UtcMilliseconds() - _startPoint));
    if (Analytics* analytics = Analytics::Instance()) {
        analytics->KStatsForceSend();
    }
    // Its one finish is sent: nothing keeps the object any longer.
    Destroy(&gameObject());
}

void ApplicationRunObserver::Send(const std::string& status, float milliseconds) const {
    IAnalyticsHub* hub = AnalyticsHub::Instance();
    if (!hub) {
        return;
    }
    AnalyticsProperties properties = Analytics::LoginProperties(_screenName, _loadingType, status, milliseconds);
    // Whole seconds, the fraction cut off: 1700000000123 ms becomes 1700000000.
    properties.Add("local_timestamp", static_cast<std::int64_t>(UtcMilliseconds() / 1000));
    properties.Add("cheats_enabled", std::int32_t{0});
    if (status == "finish") {
        properties.Add("loading_steps_time", LoadingAnalyticObserver::LoadingStepsTime());
    }
    if (status == "start") {
        properties.Add("_time", Engine::Time::realtimeSinceStartup());
    }
    hub->LogEvent(IAnalyticsHub::KSTATS, "login", properties);
}

} // namespace VT::AnalyticsClasses
