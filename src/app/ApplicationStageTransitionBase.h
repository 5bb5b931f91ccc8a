#pragma once

#include "app/ApplicationStage.h"
#include "core/commands/RestorableCommandsSequence.h"
#include "core/observables/ObservableMembers.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Scene.h"
#include "engine/reflect/Delegate.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace VT {

class ILoadOperation;

// The base of every stage transition: a component on the stage machine's object that names its source and
// target stage and builds, on demand, the steps that carry the application from one to the other. It
// supplies the steps that several transitions share.
class ApplicationStageTransitionBase : public Engine::MonoBehaviour {
    VT_REFLECTABLE(ApplicationStageTransitionBase);
    VT_OBSERVABLE_OWNER(ApplicationStageTransitionBase);
    // The label of the step now running, for observers.
    VT_OBSERVABLE(std::string, CurrentStepId, "default");

public:
    using CurrentStepIdDelegate = Nimbra::ObservableField<ApplicationStageTransitionBase, std::string>::ChangedDelegate;
    // (progress 0..1, whether the load runs or ran).
    using LoadingSceneDelegate = Engine::Delegate<void(float progress, bool success)>;

    static constexpr std::string_view MainMenuScene = "MainMenu2d";
    static constexpr std::string_view EmptyScene = "Empty";

    virtual ApplicationStage From() const = 0;
    virtual ApplicationStage To() const = 0;
    // A new sequence of this transition's steps, all Waiting; null when it has none.
    virtual std::unique_ptr<RestorableCommandsSequence> SequenceFabric() = 0;

    // Raised 1.5 s after a main-menu load completed (CompleteLoading), once the application is loaded.
    Engine::Event<void()> OnCompleteInitialization;

    // How long WaitNetworkingSceneLoad waits for the networked scene load to appear, and then to finish.
    float _networkingSceneLoadAwaitTimeout = 10.0F;
    float _networkingSceneLoadTimeout = 10.0F;

    // The CurrentStepId change handlers (a null one is ignored); each returns the transition.
    ApplicationStageTransitionBase& SubscribeCurrentStepId(CurrentStepIdDelegate handler);
    ApplicationStageTransitionBase& UnsubscribeCurrentStepId(const CurrentStepIdDelegate& handler);
    // Calls only the handler with (current, current); with (current, value), storing nothing.
    ApplicationStageTransitionBase& FlushCurrentStepId(const CurrentStepIdDelegate& handler);
    ApplicationStageTransitionBase& FakeCurrentStepId(const CurrentStepIdDelegate& handler, std::string value);

    // Requests To from the stage machine when it is at From; else logs the refusal and requests nothing.
    void SwitchTo();

    // Loads the scene, reporting its progress each frame until it is done: (1, true) at once when a scene of
    // that name is loaded already, (1, false) when the load cannot start.
    Engine::Task<> LoadingScene(std::string sceneName, Engine::LoadSceneMode mode, LoadingSceneDelegate onProgress);

protected:
    using Defines = std::vector<std::string>;

    // The shared steps, as step bodies of SequenceFabric.
    Engine::Task<> WaitForSeconds(IRestorableCommand& command, Defines& defines);
    Engine::Task<> WaitForSecond(IRestorableCommand& command, Defines& defines);
    Engine::Task<> UnloadUnusedResources(IRestorableCommand& command, Defines& defines);
    Engine::Task<> UnloadUnusedResourcesAndLoadBattleRes(IRestorableCommand& command, Defines& defines);
    Engine::Task<> UnloadUnusedResourcesAndLoadMenuRes(IRestorableCommand& command, Defines& defines);
    Engine::Task<> EnableAutoPhysics(IRestorableCommand& command, Defines& defines);
    Engine::Task<> DisableAutoPhysics(IRestorableCommand& command, Defines& defines);
    Engine::Task<> LoadMainMenu(IRestorableCommand& command, Defines& defines);
    Engine::Task<> LoadEmpty(IRestorableCommand& command, Defines& defines);
    Engine::Task<> WaitNetworkingSceneLoad(IRestorableCommand& command, Defines& defines);
    Engine::Task<> CompleteLoading(IRestorableCommand& command, Defines& defines);

    // Starts loading the scene; null when it cannot be loaded.
    virtual std::shared_ptr<const ILoadOperation> StartLoading(std::string_view sceneName, Engine::LoadSceneMode mode);

private:
    Engine::Task<> LoadSceneStep(IRestorableCommand& command, std::string sceneName);
    Engine::Task<> MainMenuLoadedForOrrin();
};

} // namespace VT
