/*
 * Runs the client's start-up as one restorable sequence of coroutine steps and ends by requesting
 * the next stage. SequenceFabric wraps each step body so that it announces itself before it runs.
 * Steps hand work on through members: the pre-login requests go out in step 4 and are collected in
 * step 10, while one login request starts in step 4, is released in step 11 and is awaited in step
 * 13. Objects loaded from the lists are not awaited, so later steps poll for what they need. Steps
 * that fail through FailAfterBackOff share one retry delay, which success resets.
 */
#include "app/InitializationToReady.h"

#include "app/DynamicUpdateController.h"

#include "app/Application.h"
#include "app/ApplicationStageController.h"
#include "app/ConfigService.h"
#include "app/Matchmaking.h"
#include "app/SessionStores.h"
#include "app/Telemetry.h"
#include "app/TelemetryService.h"
#include "backend/client/BackendServices.h"
#include "backend/client/HTTPRequest.h"
#include "backend/client/RequestManager.h"
#include "backend/client/RootCertificatesLoader.h"
#include "backend/client/ServiceManager.h"
#include "backend/push/WebSocketClient.h"
#include "backend/push/WebSocketHandler.h"
#include "core/commands/WaitUntilWithTimeout.h"
#include "core/merge/MergeUtility.h"
#include "core/util/KLogger.h"
#include "data/json/JsonSerializationExtension.h"
#include "data/messages/BanData.h"
#include "data/records/EngineNetworkingServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/http/HttpClient.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "profile/bans/ProfileBanService.h"
#include "profile/login/LoginRequest.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/recovery/SyncTimeRequest.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace VT {

// The order must match the Steps table in SequenceFabric: one index picks the name, the body and
// the attempt counter, so a step moved in one table alone would run under another step's name.
const std::array<std::string_view, 19> InitializationToReady::StepNames = {"InitializeAudioOrWait",
                                                                           "LoadObjectsBeforeAll",
                                                                           "HandlePptosAcceptance",
                                                                           "SendRequestsBeforeLogin",
                                                                           "LoadObjectsBeforeApplication",
                                                                           "LoadApplication",
                                                                           "WaitEnvironment",
                                                                           "InitializeAnalytics",
                                                                           "LoadObjectsAfterApplication",
                                                                           "ProcessRequestsBeforeLogin",
                                                                           "ProcessSocialBeforeLogin",
                                                                           "FetchDynamics",
                                                                           "Login",
                                                                           "OpenWebsocket",
                                                                           "PerformPostLoginActions",
                                                                           "SyncTime",
                                                                           "ResetFirstTimeFlag",
                                                                           "WaitForBanNotifications",
                                                                           "ChooseNextRouteAfterReady"};

bool InitializationToReady::IsFirstTime = true;

namespace {

// Looked up afresh on every call, so a polling wait notices the environment object as soon as it
// exists; null until then.
ITelemetry* CurrentTelemetry() {
    EnvironmentSingleton* environment = EnvironmentSingleton::Instance();
    return environment ? environment->Telemetry() : nullptr;
}

// The build is current and the services are up; without a telemetry object nothing is known yet.
bool BuildAndServicesReady() {
    ITelemetry* telemetry = CurrentTelemetry();
    return telemetry && telemetry->BuildStatus().Value() == BuildsStatus::Actual &&
           telemetry->ServicesStatus().Value() == ServicesStatus::Online;
}

// A request that was never sent, is still running or ended with an error response counts the same:
// not succeeded.
bool RequestSucceeded(const std::shared_ptr<HTTPRequest>& request) {
    return request && request->IsFinished() && IsSuccessfulResponse(request->Response());
}

// The shared pointer is taken by value so that the coroutine itself owns the request: step 13 may
// drop _loginRequest while this login is still executing.
Engine::Task<> KeepLoginRunning(std::shared_ptr<LoginRequest> login) {
    co_await login->Execute(false);
}

// Stands in for a fetch that cannot run: the caller starts it like a real fetch task and still
// gets its report.
Engine::Task<> ReportAtOnce(bool success, std::function<void(bool)> report) {
    report(success);
    co_return;
}

} // namespace

void InitializationToReady::Awake() {
    ApplicationStageTransitionBase::Awake();
    // Step 12 runs them once the localization controller exists; the game controller shares its object.
    if (!GetLocalizationsDynamicTask) {
        // Set only when empty, so a fetch assigned before Awake is kept. The controller is used
        // without a null check, which relies on step 12 waiting for it before calling this.
        GetLocalizationsDynamicTask = [](std::function<void(bool)> report) {
            return LocalizationUpdateController::Instance()->GetLocalizationsDynamicTask(std::nullopt,
                                                                                         std::move(report));
        };
    }
    if (!GetGameDynamicTask) {
        // Without a controller the fetch reports false, so step 12 counts the game document as
        // failed and retries after the back-off instead of waiting for its timeout.
        GetGameDynamicTask = [](std::function<void(bool)> report) -> Engine::Task<> {
            if (DynamicUpdateController* controller = DynamicUpdateController::Instance()) {
                return controller->GetGameDynamicTask(std::nullopt, std::move(report));
            }
            return ReportAtOnce(false, std::move(report));
        };
    }
    // The default answer lets step 8 pass; only an assigned check can make it fail here.
    if (!CheckAndFixDependencies) {
        CheckAndFixDependencies = [] { return std::string("Available"); };
    }
}

std::unique_ptr<RestorableCommandsSequence> InitializationToReady::SequenceFabric() {
    using Self = InitializationToReady;
    using Body = Engine::Task<> (Self::*)(IRestorableCommand&, Defines&);
    // Position decides the running order, and index i must mean the same step here as in StepNames
    // and _attempts.
    static constexpr std::array<Body, 19> Steps = {&Self::InitializeAudioOrWait,
                                                   &Self::LoadObjectsBeforeAll,
                                                   &Self::HandlePptosAcceptance,
                                                   &Self::SendRequestsBeforeLogin,
                                                   &Self::LoadObjectsBeforeApplication,
                                                   &Self::LoadApplication,
                                                   &Self::WaitEnvironment,
                                                   &Self::InitializeAnalytics,
                                                   &Self::LoadObjectsAfterApplication,
                                                   &Self::ProcessRequestsBeforeLogin,
                                                   &Self::ProcessSocialBeforeLogin,
                                                   &Self::FetchDynamics,
                                                   &Self::Login,
                                                   &Self::OpenWebsocket,
                                                   &Self::PerformPostLoginActions,
                                                   &Self::SyncTime,
                                                   &Self::ResetFirstTimeFlag,
                                                   &Self::WaitForBanNotifications,
                                                   &Self::ChooseNextRouteAfterReady};
    std::vector<RestorableCommandBodyDelegate> bodies;
    // The bodies capture this as a raw pointer, so the sequence must not be run after this object
    // is gone.
    for (std::size_t i = 0; i < Steps.size(); ++i) {
        // Each step names itself in CurrentStepId as it starts, for observers.
        bodies.emplace_back([this, i](IRestorableCommand& command, Defines& defines) {
            CurrentStepId(std::string(StepNames[i]));
            // Incremented before it is passed on, so a step's first start reports attempt 1 and a
            // rerun after one failure reports 2. The counters are never reset in this class.
            OnStepStarted.Invoke(StepNames[i], ++_attempts[i]);
            return (this->*Steps[i])(command, defines);
        });
    }
    return std::make_unique<RestorableCommandsSequence>(bodies);
}

// ---- shared pieces ----

Engine::Task<> InitializationToReady::LoadAndInstantiate(std::string path) {
    // Templates are builders: the load is the frame it takes to reach the resource store.
    co_await Engine::NextFrame();
    // A missing template is only logged. The load has no command to fail, so the start-up goes on
    // without that object.
    if (!Engine::Object::Instantiate(path)) {
        KLogger::LogError("[InitializationToReady] - nothing to instantiate at " + path);
    }
}

// Touches one path per frame to spread the work, and discards the results. The loop stays
// suspended inside _custList between frames, so the list must not be changed while this runs.
Engine::Task<> InitializationToReady::CustomizationPreload() {
    for (const std::string& path : _custList) {
        co_await Engine::NextFrame();
        (void)Engine::Resources::AssetPaths(path);
    }
}

// Callers return right after awaiting this, since the command has failed by then. With no success
// in between, the waits are 0.5, 1, 2, 4, 8 and 16 seconds, then 30, because 32 is capped.
Engine::Task<> InitializationToReady::FailAfterBackOff(IRestorableCommand& command) {
    // Read before the doubling, so this failure waits the current delay and only the next one
    // waits longer.
    const double delay = _retryDelay;
    _retryDelay = std::min(_retryDelay * 2, MaxRetryDelay);
    co_await Engine::WaitForSeconds(delay);
    command.Fail();
}

// ---- steps 1 to 9 ----

Engine::Task<> InitializationToReady::InitializeAudioOrWait(IRestorableCommand&, Defines&) {
    const double started = Engine::Time::realtimeSinceStartupAsDouble();
    // The headless audio runtime is ready from the start: there is nothing to bring up here.
    // The backend clients do not exist yet: the prewarm has a client of its own, kept while its answers
    // (ignored) may still come.
    const std::string route = Engine::PlayerPrefs::GetString(PREVIOUS_WORKING_ROUTE);
    Engine::World* world = Engine::World::Current();
    // With no remembered route, as on a fresh install, or no current world, the prewarm is skipped
    // and the step goes on.
    if (!route.empty() && world) {
        _prewarm = std::make_shared<Engine::HttpClient>(world->MainThread(), DefaultRootStore());
        // The requests are sent without waiting and their answers dropped, so a dead route can
        // neither fail nor delay this step.
        for (int i = 0; i < 4; ++i) {
            Engine::HttpRequest request;
            request.Url = "https://" + route + "/status";
            _prewarm->Send(std::move(request), [](const Engine::HttpResponse&) {});
        }
    }
    if (IsFirstTime) {
        // Tops the step up to one second on the first run: if 0.2 seconds have passed, 0.8 are
        // left. The lower bound of zero covers a step that already took longer.
        const double left = std::max(0.0, FirstRunSeconds - (Engine::Time::realtimeSinceStartupAsDouble() - started));
        if (left > 1e-6) {
            co_await Engine::WaitForSeconds(left);
        }
    }
    // The handle is kept because step 12 stops the preload if it is still running.
    _cust = StartCoroutine(CustomizationPreload());
}

Engine::Task<> InitializationToReady::LoadObjectsBeforeAll(IRestorableCommand&, Defines&) {
    // Each object loads in its own coroutine and the step ends at once, so no later step may
    // assume that these objects exist. Step 7, for one, polls for the service registry.
    for (std::string_view path : ObjectsBeforeAll) {
        StartCoroutine(LoadAndInstantiate(std::string(path)));
    }
    co_return;
}

Engine::Task<> InitializationToReady::HandlePptosAcceptance(IRestorableCommand&, Defines&) {
    // A key that was never written reads as 0, so a new user is held here with no time limit,
    // until something stores a non-zero value.
    Engine::WaitUntil accepted([] { return Engine::PlayerPrefs::GetInt(PPToSAcceptedKey, 0) != 0; });
    co_await accepted;
}

void InitializationToReady::SendRequestsBeforeLoginInternal() {
    // Step 4 can get here before the request manager exists. Nothing is sent then, and the call in
    // step 10 makes up for it.
    RequestManager* requests = ServiceManager::GetRequestManager();
    if (!requests) {
        return;
    }
    // A request already held is left alone, so the second call in step 10 does not send it twice.
    // Only clearing the pointer allows a new one.
    if (!_buildsRequest) {
        ServiceRef<TelemetryService> telemetry = ServiceManager::GetService<TelemetryService>();
        // The service may not be registered yet this early; the built-in host then serves instead.
        const std::string contentHost = telemetry ? telemetry->ContentHost : TelemetryService::DefaultContentHost;
        _buildsRequest = std::make_shared<HTTPRequest>(
            "GET", "https://" + contentHost + "/" + ServiceManager::Instance()->DefaultEndpoint() + "/builds.json");
        requests->SendRequest(_buildsRequest, false, false, false);
    }
    if (!_geolocRequest) {
        ServiceRef<GeoLocService> geo = ServiceManager::GetService<GeoLocService>();
        _geolocRequest = std::make_shared<HTTPRequest>("GET", geo ? geo->Url() : GeoLocService::DefaultUrl);
        requests->SendRequest(_geolocRequest, false, false, false);
    }
}

void InitializationToReady::StartLogin(bool stepByStep) {
    _loginRequest = std::make_shared<LoginRequest>();
    // Set before the coroutine starts, so that the login sees the mode from its first line.
    _loginRequest->IsStepByStep = stepByStep;
    StartCoroutine(KeepLoginRunning(_loginRequest));
}

Engine::Task<> InitializationToReady::SendRequestsBeforeLogin(IRestorableCommand&, Defines&) {
    SendRequestsBeforeLoginInternal();
    // Started this early so that the login can progress while the objects load. It runs step by
    // step, and step 11 lets it continue from its pause.
    StartLogin(true);
    co_return;
}

Engine::Task<> InitializationToReady::LoadObjectsBeforeApplication(IRestorableCommand&, Defines&) {
    for (std::string_view path : ObjectsBeforeApplication) {
        StartCoroutine(LoadAndInstantiate(std::string(path)));
    }
    co_return;
}

Engine::Task<> InitializationToReady::LoadApplication(IRestorableCommand&, Defines&) {
    // Unlike the object lists, this load is awaited, so step 7 does not start until the
    // application object has been instantiated or its absence logged.
    co_await LoadAndInstantiate(std::string(ApplicationObject));
}

Engine::Task<> InitializationToReady::WaitEnvironment(IRestorableCommand&, Defines&) {
    // The registry comes with the clients' object, which may still be on its way when this step starts.
    Engine::WaitUntil known([] {
        // Checked first, so that no service is asked for before the registry is ready. The wait
        // has no time limit.
        if (!ServiceManager::IsReady()) {
            return false;
        }
        ServiceRef<TelemetryService> telemetry = ServiceManager::GetService<TelemetryService>();
        return telemetry && telemetry->HasEnvironment();
    });
    co_await known;
    co_await Engine::NextFrame();
    co_await Engine::NextFrame();
}

// Runs beside the sequence and can outlast step 8, as its wait for the build and service statuses
// has no limit. The shared stepEnded flag tells it whether the command may still be failed; a null
// command marks a service that cannot fail the step at all.
Engine::Task<> InitializationToReady::InitializeService(IRestorableCommand* command, std::string serviceId,
                                                        std::shared_ptr<bool> stepEnded) {
    Engine::WaitUntil ready([] { return BuildAndServicesReady(); });
    co_await ready;
    co_await Engine::NextFrame();
    ITelemetry* telemetry = CurrentTelemetry();
    // Without a telemetry object the service is announced as non-sandbox.
    const bool sandbox = telemetry && telemetry->UseSandboxAnalytics().Value();
    // Handlers run inside this coroutine, so an exception from one of them is caught and logged
    // here rather than escaping the task.
    try {
        OnAnalyticsInitialization.Invoke(serviceId, sandbox);
    } catch (const std::exception& error) {
        KLogger::LogException(error);
        // A handler that throws after the step has ended must not touch its command; the error is
        // then only logged.
        if (command && !*stepEnded) {
            command->Fail();
        }
    }
}

Engine::Task<> InitializationToReady::InitializeAnalytics(IRestorableCommand& command, Defines&) {
    auto stepEnded = std::make_shared<bool>(false);
    // This service gets the command, so a handler that throws before the step ends fails the step.
    StartCoroutine(InitializeService(&command, "kstats", stepEnded));
    // The SDK answers from its worker: the result reaches the main thread two frames on at the soonest.
    co_await Engine::NextFrame();
    co_await Engine::NextFrame();
    const std::string result = CheckAndFixDependencies();
    if (result != "Available") {
        KLogger::LogErrorFormat("[Firebase CheckAndFixDependenciesAsync] {0}", result);
        command.Fail();
    }
    *stepEnded = true;
    // Started with no command: an error in its handlers is logged and the start-up continues.
    StartCoroutine(InitializeService(nullptr, "adjust", stepEnded));
}

Engine::Task<> InitializationToReady::LoadObjectsAfterApplication(IRestorableCommand&, Defines&) {
    for (std::string_view path : ObjectsAfterApplication) {
        StartCoroutine(LoadAndInstantiate(std::string(path)));
    }
    co_return;
}

// ---- the login path: steps 10 to 14 and 16 ----

Engine::Task<> InitializationToReady::ProcessRequestsBeforeLogin(IRestorableCommand& command, Defines&) {
    // Sends what step 4 could not send, or what an earlier failed run of this step dropped.
    SendRequestsBeforeLoginInternal();
    // The condition asks for success and not merely for an answer, so a request that ended in an
    // error uses up the full ten seconds.
    WaitUntilWithTimeout answered(
        [this] { return RequestSucceeded(_buildsRequest) && RequestSucceeded(_geolocRequest); },
        static_cast<float>(PreLoginTimeout));
    co_await answered;
    // Tested again because the wait ends the same way on success and on timeout. Both requests are
    // dropped even if one succeeded, so the rerun sends a fresh pair.
    if (!RequestSucceeded(_buildsRequest) || !RequestSucceeded(_geolocRequest)) {
        _buildsRequest.reset();
        _geolocRequest.reset();
        co_await FailAfterBackOff(command);
        co_return;
    }
    DataContainers::GeoLocData geo;
    // An answer that cannot be read leaves the location model as it was and does not fail the
    // step.
    if (JsonSerializationExtension::TryDeserialize(_geolocRequest->Response()->Body, geo)) {
        GeoLocModel& model = ModelCollection::Instance().GeoLocation;
        model.UpdateFrom(geo);
    }
    _buildsRequest.reset();
    _geolocRequest.reset();
    // There is no timeout here: an outdated build or services that are not online hold the
    // start-up at this point without failing it.
    Engine::WaitUntil statuses([] { return BuildAndServicesReady(); });
    co_await statuses;
    ResetBackOff();
}

Engine::Task<> InitializationToReady::ProcessSocialBeforeLogin(IRestorableCommand&, Defines&) {
    // Three cases pass: no login, a paused one, or one that has already failed and so would never
    // pause. An empty IsSuccess differs from false, so a login still under way keeps the step
    // waiting.
    Engine::WaitUntil paused([this] {
        return !_loginRequest || _loginRequest->IsPaused || _loginRequest->IsSuccess == std::optional<bool>(false);
    });
    co_await paused;
    if (_loginRequest) {
        // Clearing the flag lets the login go on while step 12 fetches the documents.
        _loginRequest->IsPaused = false;
    }
}

// Starts three fetches side by side and passes only if each reports success within the timeout. A
// single failure reruns the whole step, with the three fetched again.
Engine::Task<> InitializationToReady::FetchDynamics(IRestorableCommand& command, Defines&) {
    // Shared with the fetches, which may report after this run of the step has ended.
    struct Flags {
        // Empty means not reported yet, which the wait below has to tell apart from a reported
        // failure.
        std::optional<bool> Networking;
        std::optional<bool> Localization;
        std::optional<bool> Game;
    };
    auto flags = std::make_shared<Flags>();
    // Paths the preload has not reached by now are skipped.
    StopCoroutine(_cust);
    Engine::WaitUntil registryReady([] { return ServiceManager::IsReady(); });
    co_await registryReady;
    // The default localization fetch uses the controller without a null check, so it must exist
    // before that task is created.
    Engine::WaitUntil controllerExists([] { return LocalizationUpdateController::Instance() != nullptr; });
    co_await controllerExists;

    if (ServiceRef<ConfigService> config = ServiceManager::GetService<ConfigService>()) {
        config->GetNetworkingConfig(
            ConfigIntegrityType::Partial, std::nullopt,
            [flags](bool success, std::int32_t, std::shared_ptr<DataContainers::EngineNetworkingServerData> received) {
                // The received settings are merged over the built-in ones before being applied.
                // Success without a document applies nothing, yet still counts as success below.
                if (success && received) {
                    auto full = Engine::Resources::Load<DataContainers::EngineNetworkingServerData>(
                        DataContainers::EngineNetworkingServerData::BuiltInPath);
                    if (full) {
                        // A copy: the built-in settings stay as shipped.
                        auto merged = std::make_shared<DataContainers::EngineNetworkingServerData>(*full);
                        MergeUtility::Merge(merged, received);
                        merged->Apply();
                    }
                }
                flags->Networking = success;
            });
    } else {
        // A missing config service counts as a failed fetch, so the step retries after the
        // back-off.
        flags->Networking = false;
    }
    StartCoroutine(GetLocalizationsDynamicTask([flags](bool success) { flags->Localization = success; }));
    StartCoroutine(GetGameDynamicTask([flags](bool success) { flags->Game = success; }));

    // Each flag is tested for having a value, not for being true. With true, false and true
    // reported, the wait ends at once and the check below fails the step, without using up the
    // five seconds.
    WaitUntilWithTimeout all([flags] { return flags->Networking && flags->Localization && flags->Game; },
                             static_cast<float>(DynamicsTimeout));
    co_await all;
    // Comparing with true catches both a false report and an empty flag, so a late fetch counts as
    // a failed one. If it reports later it writes to this run's flags and not to those of the
    // rerun.
    if (flags->Networking != true || flags->Localization != true || flags->Game != true) {
        co_await FailAfterBackOff(command);
        co_return;
    }
    ResetBackOff();
}

Engine::Task<> InitializationToReady::Login(IRestorableCommand& command, Defines&) {
    if (_loginRequest) {
        // The login from step 4 is carried on without further pauses. A new one is started only
        // when an earlier failure of this step has dropped it.
        _loginRequest->IsStepByStep = false;
    } else {
        StartLogin(false);
    }
    // A local copy, so that the wait and the checks below keep looking at this login after
    // _loginRequest is cleared.
    std::shared_ptr<LoginRequest> login = _loginRequest;
    WaitUntilWithTimeout finished([login] { return login->IsSuccess.has_value(); }, static_cast<float>(LoginTimeout));
    co_await finished;
    if (login->IsSuccess != std::optional<bool>(true)) {
        // Forgotten on a timeout as well as on a failure, so that the rerun starts a new login
        // instead of waiting on this one again.
        _loginRequest.reset();
        if (login->IsSuccess == std::optional<bool>(false)) {
            OnLoginFailed.Invoke();
        }
        co_await FailAfterBackOff(command);
        co_return;
    }
    ResetBackOff();
}

Engine::Task<> InitializationToReady::OpenWebsocket(IRestorableCommand& command, Defines&) {
    Engine::WaitUntil token([] {
        WebSocketHandler* handler = WebSocketHandler::Instance();
        return handler && handler->HasJWT();
    });
    // Waits without limit for the handler and its token. The next line uses the handler without a
    // null check because this wait has just seen it.
    co_await token;
    WebSocketClient* client = WebSocketHandler::Instance()->Client();
    if (!client) {
        co_await FailAfterBackOff(command);
        co_return;
    }
    client->Open();
    WaitUntilWithTimeout open([client] { return client->State().Value() == WebSocketClientState::Open; },
                              static_cast<float>(SocketOpenTimeout));
    co_await open;
    if (client->State().Value() != WebSocketClientState::Open) {
        // Closes the attempt that did not open in time, so that the rerun does not call Open on
        // top of it.
        client->Close();
        co_await FailAfterBackOff(command);
        co_return;
    }
    ResetBackOff();
}

Engine::Task<> InitializationToReady::SyncTime(IRestorableCommand& command, Defines&) {
    std::shared_ptr<ProfileModel> profile = Profile::Current();
    // Zero or more means the time offset is already known and no request is needed. A negative
    // value or a missing profile leads to a synchronisation.
    if (profile && profile->DeltaLocalTime >= 0) {
        ResetBackOff();
        co_return;
    }
    auto sync = std::make_shared<Requests::SyncTimeRequest>();
    // Shared with the success handler, which therefore never writes to a variable that has gone.
    // It stays false if the request ends without success.
    auto succeeded = std::make_shared<bool>(false);
    sync->OnSuccess += [succeeded] { *succeeded = true; };
    co_await *sync->Execute();
    if (!*succeeded) {
        co_await FailAfterBackOff(command);
        co_return;
    }
    ResetBackOff();
}

// ---- steps 17 to 19 ----

void InitializationToReady::RequestRoute(ApplicationStage stage) {
    // Recorded before the switch and kept even when there is no stage controller, so
    // RequestedRoute still tells what was asked for.
    _requestedRoute = stage;
    if (ApplicationStageController* stages = ApplicationStageController::Current()) {
        stages->SwitchTo(stage);
    }
}

Engine::Task<> InitializationToReady::ResetFirstTimeFlag(IRestorableCommand&, Defines&) {
    // The flag is static, so another start-up in the same process skips the one-second minimum of
    // step 1.
    IsFirstTime = false;
    co_await Engine::NextFrame();
}

Engine::Task<> InitializationToReady::WaitForBanNotifications(IRestorableCommand&, Defines&) {
    Engine::WaitUntil registryReady([] { return ServiceManager::IsReady(); });
    co_await registryReady;
    // A missing ban service counts as not blocking. While the service does block, the start-up
    // waits here with no time limit.
    Engine::WaitWhile blocked([] {
        ServiceRef<ProfileBanService> bans = ServiceManager::GetService<ProfileBanService>();
        return bans && bans->ShouldBlockLoading;
    });
    co_await blocked;
}

// The first matching case wins: an unstarted tutorial goes to the local battle, reconnecting
// switched off goes to the main menu, and only then is the backend asked for a running match.
Engine::Task<> InitializationToReady::ChooseNextRouteAfterReady(IRestorableCommand& command, Defines&) {
    std::shared_ptr<ProfileModel> profile = Profile::Current();
    if (profile && profile->TutorialBigState().Value() == 0) {
        ResetBackOff();
        RequestRoute(ApplicationStage::LocalBattle);
        co_return;
    }
    // A missing key reads as 1, so reconnecting is on by default; any other stored value skips the
    // query.
    if (Engine::PlayerPrefs::GetInt(MATCHMAKING_RECONNECT_KEY, 1) != 1) {
        ResetBackOff();
        RequestRoute(ApplicationStage::MainMenu);
        co_return;
    }
    ServiceRef<MatchmakingService> matchmaking = ServiceManager::GetService<MatchmakingService>();
    if (!matchmaking) {
        co_await FailAfterBackOff(command);
        co_return;
    }
    auto found = matchmaking->GetFoundMatch(nullptr);
    co_await *found;
    const MatchmakingService::FoundMatch& answer = found->Data();
    // A failed query is not the same as finding no match: it reruns the step, while success
    // without a match goes on to the main menu.
    if (!answer.Success) {
        co_await FailAfterBackOff(command);
        co_return;
    }
    ResetBackOff();
    if (answer.Match) {
        if (Application* application = Application::Instance()) {
            auto model = std::make_shared<MatchmakingWaitingModel>();
            model->UpdateFrom(*answer.Match);
            // Handed over before the route is requested, so that the match is in place when the
            // battle stage starts.
            application->MatchForReconnect = std::move(model);
        }
        RequestRoute(ApplicationStage::RemoteBattle);
        co_return;
    }
    RequestRoute(ApplicationStage::MainMenu);
}

} // namespace VT
