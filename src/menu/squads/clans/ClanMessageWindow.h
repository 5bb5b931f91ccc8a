#pragma once

// The window in which a clan's officer writes a letter, with a topic and a text, to every other member's inbox.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/tasks/Task.h"
#include "menu/shell/RegisteringPanelController.h"

#include <functional>
#include <string>

namespace Engine {
class Animator;
class Button;
class GameObject;
class InputField;
} // namespace Engine

namespace VT::Shell {
class LoadingSpinnerController;
}

namespace VT::MainMenu::Clans {

class ClanMessageWindow : public Engine::MonoBehaviour, public Shell::IRegisteringWindow {
public:
    static ClanMessageWindow* Instance();

    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::InputField> _headerInputField;
    Engine::Ref<Engine::InputField> _messageInputField;
    Engine::Ref<Engine::Button> _sendButton;
    Engine::Ref<Shell::LoadingSpinnerController> _loadingSpinnerController;
    // The scene's steps behind the animator's show and hide: they call FinishOpening and FinishClosing.
    std::function<void()> _onShown;
    std::function<void()> _onHidden;

    // Empty without the field.
    std::string HeaderText() const;
    void HeaderText(const std::string& text);
    std::string MessageText() const;
    void MessageText(const std::string& text);

    void Open();
    bool CanBeHided() const override { return true; }
    void HideWindow() override;
    void OnSendButtonPressed();
    void FinishOpening() {}
    void FinishClosing();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Task<> SendTask(std::string topic, std::string text);
    void Warn(const char* key) const;

    static inline Engine::PerWorld<Engine::Ref<ClanMessageWindow>> _instance;
};

// The window on the menu's canvas, hidden until the clan information window opens it.
ClanMessageWindow& AddClanMessageWindow(Engine::GameObject& menuCanvas);

} // namespace VT::MainMenu::Clans
