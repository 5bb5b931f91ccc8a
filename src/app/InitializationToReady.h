#pragma once

#include "app/ApplicationStageTransitionBase.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class HttpClient;
}

namespace VT {

class HTTPRequest;
class LoginRequest;
class ProfileModel;

// The start-up: carries a freshly launched client from Initialization to Ready in nineteen steps, always in
// this order. It loads the app-wide objects, waits for consent, checks the content host and the geo-location
// service, logs in around the fetch of the remote documents, opens the push socket, brings the profile up to
// date, synchronises server time, waits out a loading ban and requests the stage after Ready. A failed step
// fails the run; the stage machine runs the same sequence again from that step. Main thread only.
class InitializationToReady final : public ApplicationStageTransitionBase {
public:
    static constexpr std::string_view PREVIOUS_WORKING_ROUTE = "PrevWkRoute";
    static constexpr std::string_view MATCHMAKING_RECONNECT_KEY = "MathcmakingReconnect";
    static constexpr std::string_view PPToSAcceptedKey = "PPToSAccepted";
    static constexpr std::string_view DefaultProfilePath = "DataContainers/Client/DefaultPlayerClientData";

    static constexpr double FirstRunSeconds = 1;
    static constexpr double PreLoginTimeout = 10;
    static constexpr double DynamicsTimeout = 5;
    static constexpr double LoginTimeout = 10;
    static constexpr double SocketOpenTimeout = 15;
    // The pause before a step that fails at once reports it, so the immediate rerun cannot storm the
    // backend: the first after FirstRetryDelay, each further one twice as long, at most MaxRetryDelay; a
    // step that succeeds starts again from the first.
    static constexpr double FirstRetryDelay = 0.5;
    static constexpr double MaxRetryDelay = 30;

    static constexpr std::array<std::string_view, 7> ObjectsBeforeAll = {
        "Prefabs/Model/SDKs",          "Prefabs/Model/Analytics",
        "Prefabs/Model/DialogWindows", "Prefabs/Model/ServerTimeInformer",
        "Prefabs/Model/Clients",       "Prefabs/Model/Environment",
        "Prefabs/UI/BanServiceUI"};
    static constexpr std::array<std::string_view, 5> ObjectsBeforeApplication = {
        "Prefabs/Model/MusicSystem", "Prefabs/Model/BlurCamera", "Prefabs/Model/AnalyticObservers",
        "Prefabs/Model/GlobalSettings", "Prefabs/Model/UpdateControllers"};
    static constexpr std::string_view ApplicationObject = "Prefabs/Model/Application";
    static constexpr std::array<std::string_view, 7> ObjectsAfterApplication = {"Prefabs/Model/BotData",
                                                                                "Prefabs/Model/Quest",
                                                                                "Prefabs/Model/CanvasLogger",
                                                                                "Prefabs/Model/ImageSequenceRecorder",
                                                                                "Prefabs/Model/TesterInfo",
                                                                                "Prefabs/Model/TouchCounter",
                                                                                "Prefabs/Model/NewsContentCacheSystem"};

    // The names of the nineteen steps, in order.
    static const std::array<std::string_view, 19> StepNames;

    // True from the first use of the class until step 17 of the first successful run clears it.
    static bool IsFirstTime;

    // (service id, sandbox): once per analytics service during step 8.
    Engine::Event<void(const std::string& serviceId, bool sandbox)> OnAnalyticsInitialization;
    // When the profile records the first opening of the app (step 15).
    Engine::Event<void()> OnFirstAppOpen;
    // When the login ended unsuccessfully (step 13), before the step fails; a login that only took too long
    // raises nothing.
    Engine::Event<void()> OnLoginFailed;
    // (step name, 1-based attempt): as each step starts, a resumed one included; CurrentStepId does not change
    // when a failed step starts again.
    Engine::Event<void(std::string_view step, int attempt)> OnStepStarted;

    // Resource paths the customization preload loads, in order (scene data).
    std::vector<std::string> _custList;

    // Step 12's localization and game documents: the remote-update controllers' fetch tasks, each reporting
    // whether its document arrived. The step waits for the localization controller before it runs them.
    using DynamicFetch = std::function<Engine::Task<>(std::function<void(bool success)> report)>;
    DynamicFetch GetLocalizationsDynamicTask;
    DynamicFetch GetGameDynamicTask;
    // Step 8's dependency check of the analytics SDK: the name of its result, "Available" when usable.
    std::function<std::string()> CheckAndFixDependencies;

    ApplicationStage From() const override { return ApplicationStage::Initialization; }
    ApplicationStage To() const override { return ApplicationStage::Ready; }
    std::unique_ptr<RestorableCommandsSequence> SequenceFabric() override;

    // Step 15: a profile of data version V (older than the game data's) and tutorial big state T is reset to
    // the defaults before its upgrade when V is 0 and T below 10, or V at most 4 and T at most 3.
    static bool ShouldResetProfile(std::int32_t serializationVersion, std::int32_t tutorialBigState);
    // The version text without its points, trimmed: "1.4.0" gives "140".
    static std::string UpdateVersionText(std::string_view applicationVersion);

    // The wait before the next fast failure reports.
    double RetryDelay() const { return _retryDelay; }
    // Steps 10 and 13 forget these on failure; tests read them.
    bool HasPreLoginRequests() const { return _buildsRequest || _geolocRequest; }
    const std::shared_ptr<LoginRequest>& PendingLogin() const { return _loginRequest; }
    // The stage step 19 last asked for; none before.
    std::optional<ApplicationStage> RequestedRoute() const { return _requestedRoute; }

protected:
    void Awake() override;

private:
    Engine::Task<> InitializeAudioOrWait(IRestorableCommand& command, Defines& defines);
    Engine::Task<> LoadObjectsBeforeAll(IRestorableCommand& command, Defines& defines);
    Engine::Task<> HandlePptosAcceptance(IRestorableCommand& command, Defines& defines);
    Engine::Task<> SendRequestsBeforeLogin(IRestorableCommand& command, Defines& defines);
    Engine::Task<> LoadObjectsBeforeApplication(IRestorableCommand& command, Defines& defines);
    Engine::Task<> LoadApplication(IRestorableCommand& command, Defines& defines);
    Engine::Task<> WaitEnvironment(IRestorableCommand& command, Defines& defines);
    Engine::Task<> InitializeAnalytics(IRestorableCommand& command, Defines& defines);
    Engine::Task<> LoadObjectsAfterApplication(IRestorableCommand& command, Defines& defines);
    Engine::Task<> ProcessRequestsBeforeLogin(IRestorableCommand& command, Defines& defines);
    Engine::Task<> ProcessSocialBeforeLogin(IRestorableCommand& command, Defines& defines);
    Engine::Task<> FetchDynamics(IRestorableCommand& command, Defines& defines);
    Engine::Task<> Login(IRestorableCommand& command, Defines& defines);
    Engine::Task<> OpenWebsocket(IRestorableCommand& command, Defines& defines);
    Engine::Task<> PerformPostLoginActions(IRestorableCommand& command, Defines& defines);
    Engine::Task<> SyncTime(IRestorableCommand& command, Defines& defines);
    Engine::Task<> ResetFirstTimeFlag(IRestorableCommand& command, Defines& defines);
    Engine::Task<> WaitForBanNotifications(IRestorableCommand& command, Defines& defines);
    Engine::Task<> ChooseNextRouteAfterReady(IRestorableCommand& command, Defines& defines);

    // Sends whichever pre-login request is not pending yet.
    void SendRequestsBeforeLoginInternal();
    void StartLogin(bool stepByStep);
    Engine::Task<> LoadAndInstantiate(std::string path);
    Engine::Task<> CustomizationPreload();
    Engine::Task<> InitializeService(IRestorableCommand* command, std::string serviceId,
                                     std::shared_ptr<bool> stepEnded);
    // Step 15 without its failure: false when it must fail.
    Engine::Task<> RunPostLoginActions(std::shared_ptr<ProfileModel> profile, bool& ok);
    // Waits out the retry delay and fails the command; the delay then doubles.
    Engine::Task<> FailAfterBackOff(IRestorableCommand& command);
    void ResetBackOff() { _retryDelay = FirstRetryDelay; }
    void RequestRoute(ApplicationStage stage);

    std::shared_ptr<Engine::HttpClient> _prewarm;
    std::shared_ptr<HTTPRequest> _buildsRequest;
    std::shared_ptr<HTTPRequest> _geolocRequest;
    std::shared_ptr<LoginRequest> _loginRequest;
    Engine::TaskHandle _cust;
    double _retryDelay = FirstRetryDelay;
    std::optional<ApplicationStage> _requestedRoute;
    std::array<int, 19> _attempts{};
};

} // namespace VT
