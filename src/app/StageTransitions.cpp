/*
 * Defines the step lists of the transitions between start-up, main menu and local battle, and sets
 * up the object that carries the whole stage machine. Each SequenceFabric binds member functions
 * to its transition, in the order they are to run. The battle transitions start a host in one
 * step, wait for its scene in the next and check the result in the last, because starting a host
 * reports no failure to the step that asked for it. Profile and application are reached through
 * their singletons, which may be absent.
 */
#include "app/StageTransitions.h"

#include "app/Application.h"
#include "app/ApplicationStageController.h"
#include "app/NetworkManager.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/TutorialOperations.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace VT {

namespace {

using Step = Engine::Task<> (ApplicationStageTransitionBase::*)(IRestorableCommand&, std::vector<std::string>&);

// The steps are bound to the transition by raw pointer, so the transition must outlive the
// sequence built here. Casting to the base matches the Step type; the call still works for steps
// of T, since the object really is a T.
template <class T> std::unique_ptr<RestorableCommandsSequence> Sequence(T* transition, std::vector<Step> steps) {
    std::vector<RestorableCommandBodyDelegate> bodies;
    bodies.reserve(steps.size());
    for (Step step : steps) {
        bodies.emplace_back(static_cast<ApplicationStageTransitionBase*>(transition), step);
    }
    return std::make_unique<RestorableCommandsSequence>(bodies);
}

// The current profile's tutorial stage; none before a profile arrived.
std::optional<std::int32_t> TutorialBigState() {
    Profile* profile = Profile::Instance();
    if (!profile || !profile->CurrentProfile()) {
        KLogger::LogError("[ASC] - There is no current profile to tell a local battle by");
        // Stage 0 is a real value, the first battle, so a missing profile must not be reported as
        // 0.
        return std::nullopt;
    }
    return profile->CurrentProfile()->TutorialBigState().Value();
}

// Hosts the tutorial battle on a port drawn from min..max.
void StartTutorialHost(int minPort, int maxPort) {
    Application* application = Application::Instance();
    if (!application || !application->NetworkManager) {
        KLogger::LogError("[ASC] - There is no application to host the tutorial battle");
        return;
    }
    // Scene, port and game mode are all set before the host starts at the end of this function.
    application->NetworkManager->onlineScene = std::string(LocalTutorial::Scene);
    // Starts at the lower bound, so the port is within the range even if the draw leaves it
    // untouched.
    int port = minPort;
    Application::GetRandomPort(minPort, maxPort, port);
    // The cast loses nothing: the highest bound in LocalTutorial is 8888, well below 65535.
    application->NetworkManager->networkPort = static_cast<std::uint16_t>(port);
    application->GameMode(LocalTutorial::GameMode);
    application->TutorialHostPorts(minPort, maxPort);
    application->StartTutorialHost(false);
}

// A local battle runs when this process is both its server and a client of it.
bool LocalBattleIsUp() {
    NetworkManager* manager = NetworkManager::singleton();
    return manager && manager->IsServerActive() && manager->IsClientActive();
}

void RequestMainMenu() {
    if (ApplicationStageController* controller = ApplicationStageController::Current()) {
        controller->SwitchTo(ApplicationStage::MainMenu);
    }
}

} // namespace

std::unique_ptr<RestorableCommandsSequence> ReadyToMainMenu::SequenceFabric() {
    return Sequence(this, {&ReadyToMainMenu::LoadMainMenu, &ReadyToMainMenu::CompleteLoading});
}

std::unique_ptr<RestorableCommandsSequence> ReadyToLocalBattle::SequenceFabric() {
    // Steps declared in the derived class need the static_cast to become base member pointers; the
    // inherited ones already have that type.
    return Sequence(this, {&ReadyToLocalBattle::EnableAutoPhysics, &ReadyToLocalBattle::WaitForSeconds,
                           static_cast<Step>(&ReadyToLocalBattle::StartLocalBattle),
                           &ReadyToLocalBattle::WaitNetworkingSceneLoad,
                           static_cast<Step>(&ReadyToLocalBattle::ValidateLocalBattle)});
}

Engine::Task<> ReadyToLocalBattle::StartLocalBattle(IRestorableCommand& command, Defines&) {
    // An empty optional also differs from 0, so a missing profile leads to the menu just like
    // stage 1 or 2; only a known stage 0 starts the battle.
    if (TutorialBigState() != 0) {
        // Past the first battle: the queued request runs the way to the menu once this one is left.
        RequestMainMenu();
        // co_return ends this step alone. LeaveAll gives up the rest, which would otherwise wait
        // for the scene of a host that was never started.
        command.LeaveAll();
        co_return;
    }
    StartTutorialHost(LocalTutorial::ReadyPortMin, LocalTutorial::ReadyPortMax);
}

Engine::Task<> ReadyToLocalBattle::ValidateLocalBattle(IRestorableCommand& command, Defines&) {
    // Catches a host that failed to start, including the case where StartTutorialHost only logged
    // an error, and sends the player to the menu.
    if (!LocalBattleIsUp()) {
        RequestMainMenu();
        command.LeaveAll();
    }
    co_return;
}

std::unique_ptr<RestorableCommandsSequence> MainMenuToLocalBattle::SequenceFabric() {
    // The empty scene is loaded before the unloading, because resources the menu scene still holds
    // would not count as unused.
    return Sequence(this,
                    {&MainMenuToLocalBattle::EnableAutoPhysics, &MainMenuToLocalBattle::WaitForSecond,
                     &MainMenuToLocalBattle::LoadEmpty, &MainMenuToLocalBattle::UnloadUnusedResourcesAndLoadBattleRes,
                     static_cast<Step>(&MainMenuToLocalBattle::StartLocalMatch),
                     &MainMenuToLocalBattle::WaitNetworkingSceneLoad,
                     static_cast<Step>(&MainMenuToLocalBattle::ValidateLocalBattle)});
}

// Chooses by tutorial stage: 2 or more hosts a normal match, 0 hosts the tutorial, and anything
// else, such as 1, hosts nothing but moves the stage to 2 if the hard tutorial is active. Without
// a profile nothing happens. Where no host came up, ValidateLocalBattle is the step that gives up
// the transition.
Engine::Task<> MainMenuToLocalBattle::StartLocalMatch(IRestorableCommand&, Defines&) {
    const std::optional<std::int32_t> state = TutorialBigState();
    if (!state) {
        co_return;
    }
    if (*state >= 2) {
        if (Application* application = Application::Instance()) {
            application->StartHost(false);
        }
    } else if (*state == 0) {
        // This range, 6000 to 7760, does not overlap the 7778 to 8888 used straight after
        // start-up.
        StartTutorialHost(LocalTutorial::MenuPortMin, LocalTutorial::MenuPortMax);
    } else if (Profile::Instance()->CurrentProfile()->HardTutorialIsActive()) {
        auto update = std::make_shared<Requests::TutorialUpdateRequest>();
        update->TutorialBigState = 2;
        update->Execute();
    }
}

Engine::Task<> MainMenuToLocalBattle::ValidateLocalBattle(IRestorableCommand& command, Defines&) {
    if (!LocalBattleIsUp()) {
        // Unlike the check in ReadyToLocalBattle, this one requests no menu, since the menu is the
        // stage this transition starts from.
        command.LeaveAll();
    }
    co_return;
}

std::unique_ptr<RestorableCommandsSequence> LocalBattleToMainMenu::SequenceFabric() {
    return Sequence(this,
                    {&LocalBattleToMainMenu::DisableAutoPhysics, &LocalBattleToMainMenu::WaitForSecond,
                     &LocalBattleToMainMenu::LoadEmpty, &LocalBattleToMainMenu::UnloadUnusedResourcesAndLoadMenuRes,
                     &LocalBattleToMainMenu::LoadMainMenu, &LocalBattleToMainMenu::CompleteLoading});
}

void ApplicationStageControllerSingleton::Initialize() {
    // Creates no holder yet; it only registers how to build one. PermissionAsker probes for this
    // same path, so its storage check fails until the template is registered.
    Engine::ObjectTemplates::Register(std::string(TemplatePath), [](Engine::GameObject& root) {
        root.AddComponent<VT::ApplicationStageController>();
        root.AddComponent<ApplicationStageControllerSingleton>();
        // Each transition added here has a matching lookup in Awake; one added without it would
        // leave its accessor returning null.
        root.AddComponent<VT::InitializationToReady>();
        root.AddComponent<VT::ReadyToMainMenu>();
        root.AddComponent<VT::ReadyToLocalBattle>();
        root.AddComponent<VT::ReadyToRemoteBattle>();
        root.AddComponent<VT::MainMenuToLocalBattle>();
        root.AddComponent<VT::MainMenuToRemoteBattle>();
        root.AddComponent<VT::LocalBattleToMainMenu>();
        root.AddComponent<VT::RemoteBattleToMainMenu>();
    });
    RegisterTemplate(std::string(TemplatePath));
}

void ApplicationStageControllerSingleton::Awake() {
    Engine::GameObject& self = gameObject();
    // The VT:: prefix is needed because the holder's accessors bear the same names as the types
    // and would hide them.
    _controller = self.GetComponent<VT::ApplicationStageController>();
    _initializationToReady = self.GetComponent<VT::InitializationToReady>();
    _readyToMainMenu = self.GetComponent<VT::ReadyToMainMenu>();
    _readyToLocalBattle = self.GetComponent<VT::ReadyToLocalBattle>();
    _readyToRemoteBattle = self.GetComponent<VT::ReadyToRemoteBattle>();
    _mainMenuToLocalBattle = self.GetComponent<VT::MainMenuToLocalBattle>();
    _mainMenuToRemoteBattle = self.GetComponent<VT::MainMenuToRemoteBattle>();
    _localBattleToMainMenu = self.GetComponent<VT::LocalBattleToMainMenu>();
    _remoteBattleToMainMenu = self.GetComponent<VT::RemoteBattleToMainMenu>();
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(self);
    // The base's Awake comes last, so whatever it sets off finds the references already filled.
    Singleton::Awake();
}

} // namespace VT
