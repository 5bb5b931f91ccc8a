#pragma once

// The new player's first choice: a nickname typed through the name rules and an avatar from the grid, both
// saved on confirmation, the name for free.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <string>

namespace Engine {
class Animator;
class GameObject;
class InputField;
} // namespace Engine

namespace VT::MainMenuClasses::Model::ChangeNameWindowClasses {
class ChangeNameFilter;
}

namespace VT::MainMenuClasses::Controller::ChangeAvatarWindowClasses {
class AvatarSelectingController;
}

namespace VT::MainMenuClasses::View::TutorialClasses {

class PlayerInitWindow : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Model::ChangeNameWindowClasses::ChangeNameFilter> _changeNameFilter;
    Engine::Ref<Controller::ChangeAvatarWindowClasses::AvatarSelectingController> _avatarSelectingController;
    Engine::Ref<Engine::InputField> _inputField;

    void OpenWindow();
    void SelectInputField();
    // Nothing happens for a name the rules refuse.
    void Confirm();

protected:
    void Awake() override;
};

// The window under the menu's canvas; nothing in the menu opens it.
PlayerInitWindow& AddPlayerInitWindow(Engine::GameObject& menuCanvas);

} // namespace VT::MainMenuClasses::View::TutorialClasses
