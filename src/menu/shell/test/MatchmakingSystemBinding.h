#pragma once

#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"
#include "engine/di/MonoInstaller.h"
#include "menu/league/play/MatchmakingSystem.h"

namespace VT::Shell::Testing {

// The play area's matchmaking system, which the shell alone does not build: the real one, over the application's
// search, bound in the canvas's scene context.
struct MatchmakingSystemBinding : Engine::MonoInstaller {
    MainMenu::MatchmakingSystem* System = nullptr;
    void InstallBindings() override { Container().Bind<MainMenu::IMatchmakingSystem>().FromInstance(*System); }

    static void Add(Engine::GameObject& canvas) {
        auto* bindings = canvas.AddComponent<MatchmakingSystemBinding>();
        bindings->System = canvas.AddComponent<MainMenu::MatchmakingSystem>();
        canvas.GetComponent<Engine::SceneContext>()->AddInstaller(*bindings);
    }
};

} // namespace VT::Shell::Testing
