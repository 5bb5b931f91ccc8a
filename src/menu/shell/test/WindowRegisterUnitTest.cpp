#include "menu/shell/WindowRegisterUnit.h"
#include "menu/shell/MenuShellInstaller.h"
#include "menu/shell/test/ShellFixture.h"

#include "app/CanvasController.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

#include <string>
#include <vector>

namespace VT::Shell {
namespace {

using WindowRegisterUnitTest = Testing::ShellFixture;

// The menu scene's container injects the presenter registry into the recorders; its events come before
// the list changes.
TEST_F(WindowRegisterUnitTest, ARecorderInTheMenuSceneRegistersWithTheInjectedPresenterRegistry) {
    WindowRegisterManagerPresenter* registry = nullptr;
    Engine::GameObject* window = nullptr;
    Engine::SceneManager::RegisterScene("Menu", 0, [&](const Engine::Scene&) {
        Engine::GameObject& canvas = Engine::GameObject::Create("MainMenuCanvas");
        canvas.AddComponent<CanvasController>();
        AddMenuShell(canvas);
        registry = canvas.GetComponent<WindowRegisterManagerPresenter>();
        window = &Engine::GameObject::Create("Profile");
        window->SetActive(false);
        window->AddComponent<RegisteringWindowPresenter>()->_window = window;
        window->AddComponent<WindowRecorderPresenter>();
    });
    Engine::SceneManager::LoadScene("Menu");
    Frames(1);
    ASSERT_NE(registry, nullptr);
    std::vector<std::string> seen;
    registry->OnWindowOpened() += [&](Engine::GameObject* opened, bool) {
        seen.push_back("opened " + opened->name() + " with " + std::to_string(registry->OpenedWindowsList().size()));
    };
    registry->OnWindowClosed() += [&](Engine::GameObject* closed, bool) {
        seen.push_back("closed " + closed->name() + " with " + std::to_string(registry->OpenedWindowsList().size()));
    };
    window->SetActive(true);
    EXPECT_TRUE(registry->IsHaveOpenedWindow());
    EXPECT_EQ(registry->GetCurrentOpenedWindow()->Window(), window);
    window->SetActive(false);
    EXPECT_EQ(registry->GetCurrentOpenedWindow(), nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"opened Profile with 0", "closed Profile with 1"}));
}

} // namespace
} // namespace VT::Shell
