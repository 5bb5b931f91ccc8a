#include "app/StageTransitions.h"

#include "app/ApplicationStageController.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"

#include <string>

namespace VT {

void ApplicationStageControllerSingleton::Initialize() {
    Engine::ObjectTemplates::Register(std::string(TemplatePath), [](Engine::GameObject& root) {
        root.AddComponent<VT::ApplicationStageController>();
        root.AddComponent<ApplicationStageControllerSingleton>();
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
    Singleton::Awake();
}

} // namespace VT
