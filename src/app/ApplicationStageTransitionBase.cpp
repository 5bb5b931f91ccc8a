/*
 * Holds what the stage transitions share: a guarded request to the stage controller, scene loading
 * with progress, and steps for a transition's command sequence. A step is a coroutine that reports
 * through the command it is given: progress as it goes, Fail when a scene load cannot start,
 * LeaveAll when a networked load runs out of time. The controller tries a failed sequence again
 * and drops a left one without changing the stage. CompleteLoading marks the application as loaded
 * a little later, from a coroutine of its own.
 */
#include "app/ApplicationStageTransitionBase.h"

#include "app/Application.h"
#include "app/ApplicationStageController.h"
#include "app/LoadOperation.h"
#include "app/NetworkManager.h"
#include "core/commands/WaitUntilWithTimeout.h"
#include "core/commands/YieldUtils.h"
#include "core/util/KLogger.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/resources/Resources.h"
#include "engine/tasks/YieldInstruction.h"

#include <utility>

namespace VT {

VT_DESCRIBE(ApplicationStageTransitionBase) {
    VT_FIELD(_networkingSceneLoadAwaitTimeout);
    VT_FIELD(_networkingSceneLoadTimeout);
    VT_FIELD(OnCompleteInitialization);
}

namespace {

void SetAutoPhysics(bool on) {
    if (Engine::PhysicsWorld* world = Engine::PhysicsWorld::Current()) {
        world->setAutoSimulation(on);
    }
}

// The networked scene load of the match connection layer while it runs; null otherwise.
std::shared_ptr<const ILoadOperation> NetworkingSceneLoadInProgress() {
    NetworkManager* manager = NetworkManager::singleton();
    auto load = manager ? manager->NetworkSceneLoad() : nullptr;
    return load && !load->IsDone() ? load : nullptr;
}

} // namespace

// This and the three methods below return the transition so that calls chain; subscribing and then
// flushing the same handler also gives it the current step id.
ApplicationStageTransitionBase& ApplicationStageTransitionBase::SubscribeCurrentStepId(CurrentStepIdDelegate handler) {
    CurrentStepIdObservation().Subscribe(std::move(handler));
    return *this;
}

ApplicationStageTransitionBase&
ApplicationStageTransitionBase::UnsubscribeCurrentStepId(const CurrentStepIdDelegate& handler) {
    CurrentStepIdObservation().Unsubscribe(handler);
    return *this;
}

ApplicationStageTransitionBase&
ApplicationStageTransitionBase::FlushCurrentStepId(const CurrentStepIdDelegate& handler) {
    CurrentStepIdObservation().Flush(handler);
    return *this;
}

ApplicationStageTransitionBase& ApplicationStageTransitionBase::FakeCurrentStepId(const CurrentStepIdDelegate& handler,
                                                                                  std::string value) {
    CurrentStepIdObservation().Fake(handler, std::move(value));
    return *this;
}

// Checks the stage at the time of the call, which is stricter than the queue: while at Ready, a
// MainMenu to LocalBattle transition is refused here even if MainMenu is already queued. Only the
// target is passed on, so the controller runs its first component with this From and To, not
// necessarily this one.
void ApplicationStageTransitionBase::SwitchTo() {
    ApplicationStageController* controller = ApplicationStageController::Current();
    if (!controller) {
        KLogger::LogErrorFormat("[ASC] - Cannot switch to {0} from {1}: there is no stage machine", To(), From());
        return;
    }
    if (controller->Stage() != From()) {
        KLogger::LogErrorFormat("[ASC] - Cannot switch to {0} from {1} while at {2}", To(), From(),
                                controller->Stage());
        return;
    }
    controller->SwitchTo(To());
}

std::shared_ptr<const ILoadOperation> ApplicationStageTransitionBase::StartLoading(std::string_view sceneName,
                                                                                   Engine::LoadSceneMode mode) {
    auto operation = Engine::SceneManager::LoadSceneAsync(sceneName, mode);
    return operation ? std::make_shared<EngineLoadOperation>(std::move(operation)) : nullptr;
}

// The name and the callback are taken by value because the coroutine can outlive the caller's
// arguments. The success flag is false only when the load could not be started.
Engine::Task<> ApplicationStageTransitionBase::LoadingScene(std::string sceneName, Engine::LoadSceneMode mode,
                                                            LoadingSceneDelegate onProgress) {
    auto report = [&](float progress, bool success) {
        if (onProgress) {
            onProgress(progress, success);
        }
    };
    // A scene already present under this name counts as success, so running the step again does
    // not load it twice.
    for (int i = 0; i < Engine::SceneManager::sceneCount(); ++i) {
        if (Engine::SceneManager::GetSceneAt(i).name() == sceneName) {
            report(1.0F, true);
            co_return;
        }
    }
    const std::shared_ptr<const ILoadOperation> load = StartLoading(sceneName, mode);
    if (!load) {
        report(1.0F, false);
        co_return;
    }
    // A load that is done at its first check has succeeded all the same.
    if (load->IsDone()) {
        // Without this report the loop below would be skipped in silence, and LoadSceneStep, whose
        // flag starts false, would fail the step.
        report(1.0F, true);
        co_return;
    }
    // Nothing is reported after the loop, so the end of the load is the coroutine's return, not a
    // progress of 1.
    while (!load->IsDone()) {
        report(load->Progress(), true);
        co_await Engine::NextFrame();
    }
}

Engine::Task<> ApplicationStageTransitionBase::LoadSceneStep(IRestorableCommand& command, std::string sceneName) {
    bool success = false;
    co_await LoadingScene(std::move(sceneName), Engine::LoadSceneMode::Single, [&](float progress, bool succeeded) {
        command.Progress(progress);
        success = succeeded;
    });
    if (!success) {
        command.Fail();
    }
}

Engine::Task<> ApplicationStageTransitionBase::WaitForSeconds(IRestorableCommand&, Defines&) {
    co_await YieldUtils::WaitForSeconds(3.0F);
}

Engine::Task<> ApplicationStageTransitionBase::WaitForSecond(IRestorableCommand&, Defines&) {
    co_await YieldUtils::WaitForSeconds(1.0F);
}

Engine::Task<> ApplicationStageTransitionBase::UnloadUnusedResources(IRestorableCommand&, Defines&) {
    // Memory is freed as the last holder lets go: dropping the cache's hold is the whole collection.
    Engine::Resources::UnloadUnusedAssets();
    co_await Engine::NextFrame();
}

Engine::Task<> ApplicationStageTransitionBase::UnloadUnusedResourcesAndLoadBattleRes(IRestorableCommand& command,
                                                                                     Defines& defines) {
    co_await UnloadUnusedResources(command, defines);
}

Engine::Task<> ApplicationStageTransitionBase::UnloadUnusedResourcesAndLoadMenuRes(IRestorableCommand& command,
                                                                                   Defines& defines) {
    co_await UnloadUnusedResources(command, defines);
}

Engine::Task<> ApplicationStageTransitionBase::EnableAutoPhysics(IRestorableCommand&, Defines&) {
    SetAutoPhysics(true);
    co_return;
}

Engine::Task<> ApplicationStageTransitionBase::DisableAutoPhysics(IRestorableCommand&, Defines&) {
    SetAutoPhysics(false);
    co_return;
}

Engine::Task<> ApplicationStageTransitionBase::LoadMainMenu(IRestorableCommand& command, Defines&) {
    co_await LoadSceneStep(command, std::string(MainMenuScene));
}

Engine::Task<> ApplicationStageTransitionBase::LoadEmpty(IRestorableCommand& command, Defines&) {
    CurrentStepId("Unload main menu scene");
    // Loading in Single mode is what unloads the menu, hence the step id set above.
    co_await LoadSceneStep(command, std::string(EmptyScene));
}

Engine::Task<> ApplicationStageTransitionBase::WaitNetworkingSceneLoad(IRestorableCommand& command, Defines&) {
    std::shared_ptr<const ILoadOperation> load;
    // The networked load may not have begun yet, so its start is waited for first. If none is seen
    // running before the timeout, the step ends with full progress and the sequence goes on.
    WaitUntilWithTimeout appeared(
        [&load] {
            load = NetworkingSceneLoadInProgress();
            return load != nullptr;
        },
        _networkingSceneLoadAwaitTimeout);
    co_await appeared;
    if (!load) {
        command.Progress(1.0F);
        co_return;
    }
    WaitUntilWithTimeout finished(
        [&load, &command] {
            command.Progress(load->Progress());
            return load->IsDone();
        },
        _networkingSceneLoadTimeout);
    co_await finished;
    // Asks the load itself and not whether the wait timed out, so one that finishes at the last
    // moment still counts.
    if (load->IsDone()) {
        command.Progress(1.0F);
    } else {
        // Leaving, unlike failing, gives up the whole transition: the controller stays at the old
        // stage and does not retry.
        command.LeaveAll();
    }
}

// The coroutine is started apart and not awaited, so the sequence can complete, and the stage
// change, without sitting through its delay.
Engine::Task<> ApplicationStageTransitionBase::CompleteLoading(IRestorableCommand&, Defines&) {
    StartCoroutine(MainMenuLoadedForOrrin());
    co_return;
}

Engine::Task<> ApplicationStageTransitionBase::MainMenuLoadedForOrrin() {
    co_await YieldUtils::WaitForSeconds(1.5F);
    // IsLoaded moves the controller's approximate stage from InitialLoading to Menu, unless a
    // gameplay indicator is present. It is set before the event so that handlers find it true;
    // without an application the event is still raised.
    if (Application* application = Application::Instance()) {
        application->IsLoaded(true);
    }
    OnCompleteInitialization.Invoke();
}

} // namespace VT
