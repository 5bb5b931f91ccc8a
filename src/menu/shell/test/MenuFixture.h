/*
 * Prepares the paths, the dialog layer and a registered "Menu" scene, which tests then open with
 * LoadMenu. The constructor only registers the scene's builder; the canvas and its components are
 * made when the scene loads. Resource root and data path are process-wide settings, so the
 * destructor clears them again.
 */
#pragma once

#include "menu/shell/MenuShellInstaller.h"
#include "menu/shell/test/CollectionsWindowDouble.h"
#include "menu/shell/test/ShellFixture.h"

#include "app/CanvasController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"
#include "engine/resources/Paths.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UiChild.h"
#include "menu/shell/test/GameModePopupDouble.h"
#include "menu/shell/test/MatchmakingSystemBinding.h"
#include "testing/TempDir.h"

#include <string>

namespace VT::Shell::Testing {

// The dialog layer and the main menu's scene as the client's start-up builds them, with preferences of
// their own.
struct MenuFixture : ShellFixture {
    // The scene's installer keeps a pointer to this member, so tests can inspect the same popup
    // that the menu is given.
    GameModePopupDouble popup;
    Engine::Testing::TempDir data;
    Engine::GameObject* layer = nullptr;
    // Stays null until the scene builder has run, so use it only after LoadMenu.
    Engine::GameObject* canvas = nullptr;

    MenuFixture() {
        Engine::Paths::SetPersistentDataPath(data.Path().string());
        Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
        RegisterDialogTemplates();
        layer = &Engine::GameObject::Create("DialogWindows");
        AddDialogLayer(*layer);
        // Keeps the layer alive through the scene load that follows in LoadMenu.
        Engine::Object::DontDestroyOnLoad(layer);
        Engine::SceneManager::RegisterScene("Menu", 0, [this](const Engine::Scene&) {
            // A UI object, as the client makes it: the canvas spans the screen for what stretches over it.
            canvas = &Engine::CreateUIObject("MainMenuCanvas");
            canvas->AddComponent<CanvasController>();
            AddMenuShell(*canvas);
            CollectionsWindowDouble::Add(*canvas);
            auto* bindings = canvas->AddComponent<GameModePopupDoubleInstaller>();
            bindings->Popup = &popup;
            // The context is used without a null check, so the calls above must already have put a
            // SceneContext on the canvas.
            canvas->GetComponent<Engine::SceneContext>()->AddInstaller(*bindings);
            MatchmakingSystemBinding::Add(*canvas);
        });
    }
    ~MenuFixture() override {
        Engine::Resources::UnloadAll();
        Engine::Resources::SetRoot({});
        Engine::Paths::SetPersistentDataPath({});
    }

    void LoadMenu() {
        Engine::SceneManager::LoadScene("Menu");
        Frames(1);
    }
    // Needs a live CanvasController, so call it after LoadMenu.
    static void MenuLoaded() { CanvasController::Instance()->IsMainMenuLoaded(true); }
};

} // namespace VT::Shell::Testing
