#pragma once

#include "app/ApplicationStageTransitionBase.h"
#include "app/InitializationToReady.h"
#include "app/RemoteBattleTransitions.h"
#include "core/lifetime/Singleton.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string_view>

namespace VT {

class ApplicationStageController;

// The eight transitions of the stage machine, one per (From, To) pair (the start-up has its own header). A
// transition without steps yet builds no sequence, and a request for it is dropped.
//
// The tutorial battle: its scene, its game mode (LocalTutorial) and the port ranges its host draws from.
struct LocalTutorial {
    static constexpr std::string_view Scene = "VT/Common/Scenes/AssembledLevels/Hex_Castle_Tutor_ready";
    static constexpr int GameMode = 2;
    static constexpr int ReadyPortMin = 7778;
    static constexpr int ReadyPortMax = 8888;
    static constexpr int MenuPortMin = 6000;
    static constexpr int MenuPortMax = 7760;
};

template <ApplicationStage F, ApplicationStage T>
class ApplicationStageTransition : public ApplicationStageTransitionBase {
public:
    ApplicationStage From() const override { return F; }
    ApplicationStage To() const override { return T; }
    std::unique_ptr<RestorableCommandsSequence> SequenceFabric() override { return nullptr; }
};

class ReadyToMainMenu final : public ApplicationStageTransition<ApplicationStage::Ready, ApplicationStage::MainMenu> {
public:
    std::unique_ptr<RestorableCommandsSequence> SequenceFabric() override;
};

// The first tutorial battle straight after the start-up, hosted by the client itself; a player past it goes
// to the main menu instead.
class ReadyToLocalBattle final
    : public ApplicationStageTransition<ApplicationStage::Ready, ApplicationStage::LocalBattle> {
public:
    std::unique_ptr<RestorableCommandsSequence> SequenceFabric() override;

private:
    Engine::Task<> StartLocalBattle(IRestorableCommand& command, Defines& defines);
    Engine::Task<> ValidateLocalBattle(IRestorableCommand& command, Defines& defines);
};

// A local match from the menu: a host with the mode and scene its caller set, or the tutorial.
class MainMenuToLocalBattle final
    : public ApplicationStageTransition<ApplicationStage::MainMenu, ApplicationStage::LocalBattle> {
public:
    std::unique_ptr<RestorableCommandsSequence> SequenceFabric() override;

private:
    Engine::Task<> StartLocalMatch(IRestorableCommand& command, Defines& defines);
    Engine::Task<> ValidateLocalBattle(IRestorableCommand& command, Defines& defines);
};

class LocalBattleToMainMenu final
    : public ApplicationStageTransition<ApplicationStage::LocalBattle, ApplicationStage::MainMenu> {
public:
    std::unique_ptr<RestorableCommandsSequence> SequenceFabric() override;
};

// The holder of the stage machine: one persistent object, made from its template on first access, carrying
// the controller and the eight transitions.
class ApplicationStageControllerSingleton : public Singleton<ApplicationStageControllerSingleton> {
public:
    static constexpr std::string_view TemplatePath = "Prefabs/Model/ApplicationStageController";

    // Registers the template (and the template path) from which the first access makes the holder. Runs
    // once at start, before anything reads the holder.
    static void Initialize();

    VT::ApplicationStageController* ApplicationStageController() const { return _controller.Get(); }
    VT::InitializationToReady* InitializationToReady() const { return _initializationToReady.Get(); }
    VT::ReadyToMainMenu* ReadyToMainMenu() const { return _readyToMainMenu.Get(); }
    VT::ReadyToLocalBattle* ReadyToLocalBattle() const { return _readyToLocalBattle.Get(); }
    VT::ReadyToRemoteBattle* ReadyToRemoteBattle() const { return _readyToRemoteBattle.Get(); }
    VT::MainMenuToLocalBattle* MainMenuToLocalBattle() const { return _mainMenuToLocalBattle.Get(); }
    VT::MainMenuToRemoteBattle* MainMenuToRemoteBattle() const { return _mainMenuToRemoteBattle.Get(); }
    VT::LocalBattleToMainMenu* LocalBattleToMainMenu() const { return _localBattleToMainMenu.Get(); }
    VT::RemoteBattleToMainMenu* RemoteBattleToMainMenu() const { return _remoteBattleToMainMenu.Get(); }

protected:
    void Awake() override;

private:
    Engine::Ref<VT::ApplicationStageController> _controller;
    Engine::Ref<VT::InitializationToReady> _initializationToReady;
    Engine::Ref<VT::ReadyToMainMenu> _readyToMainMenu;
    Engine::Ref<VT::ReadyToLocalBattle> _readyToLocalBattle;
    Engine::Ref<VT::ReadyToRemoteBattle> _readyToRemoteBattle;
    Engine::Ref<VT::MainMenuToLocalBattle> _mainMenuToLocalBattle;
    Engine::Ref<VT::MainMenuToRemoteBattle> _mainMenuToRemoteBattle;
    Engine::Ref<VT::LocalBattleToMainMenu> _localBattleToMainMenu;
    Engine::Ref<VT::RemoteBattleToMainMenu> _remoteBattleToMainMenu;
};

} // namespace VT
