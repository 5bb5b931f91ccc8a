#pragma once

#include "engine/di/DiContainer.h"
#include "engine/di/MonoInstaller.h"
#include "menu/league/play/PlayInterfaces.h"

namespace VT::Shell::Testing {

// The game-mode pop-up of the play area, which the shell alone does not build: it counts its openings.
struct GameModePopupDouble final : MainMenu::IGameModePopupPresenter {
    int Openings = 0;
    std::int32_t Mode = MainMenu::GameModes::Duel;
    Engine::Event<void(std::int32_t)> Changed;
    Engine::Event<void()> ForceExit;
    std::int32_t CurrentGameMode() override { return Mode; }
    Engine::Event<void(std::int32_t)>& OnGameModeChanged() override { return Changed; }
    Engine::Event<void()>& OnForceExitFromSquad() override { return ForceExit; }
    void ChangeGameModeToTeam() override { Mode = MainMenu::GameModes::TeamBattle; }
    void OpenWindow() override { ++Openings; }
};

struct GameModePopupDoubleInstaller : Engine::MonoInstaller {
    GameModePopupDouble* Popup = nullptr;
    void InstallBindings() override { Container().Bind<MainMenu::IGameModePopupPresenter>().FromInstance(*Popup); }
};

} // namespace VT::Shell::Testing
