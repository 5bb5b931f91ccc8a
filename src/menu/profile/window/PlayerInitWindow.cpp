/*
 * Builds and runs the window in which a player types a nickname and picks an avatar.
 * AddPlayerInitWindow assembles the object while it is inactive and stores the input field in the
 * component; activating it then runs Awake, which finds the sibling components and ties the name
 * filter to the input. Confirm checks the typed name with that same filter before it sends the
 * rename, confirms the avatar and fires the hide trigger. The animator, input and avatar
 * controller are optional at each use, so a missing one skips only its own step.
 */
#include "menu/profile/window/PlayerInitWindow.h"

#include "app/audio/UISound.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/profile/ChangeAvatarWindow.h"
#include "menu/profile/namefilter/ChangeNameFilter.h"
#include "menu/squads/clans/ClanWindowParts.h"
#include "profile/operations/SimpleProfileOperations.h"

#include <memory>

namespace VT::MainMenuClasses::View::TutorialClasses {

using Controller::ChangeAvatarWindowClasses::AvatarSelectingController;
using Model::ChangeNameWindowClasses::ChangeNameFilter;

void PlayerInitWindow::Awake() {
    _animator = GetComponent<Engine::Animator>();
    _changeNameFilter = GetComponent<ChangeNameFilter>();
    _avatarSelectingController = GetComponent<AvatarSelectingController>();
    Engine::InputField* input = _inputField.Get();
    const ChangeNameFilter* filter = _changeNameFilter.Get();
    if (input && filter) {
        input->setCharacterLimit(filter->MaxLength());
        // The handler captures a copy of the reference, not the window, and resolves it again for
        // each typed character. Once the filter is gone, characters pass unchanged instead of
        // reaching a dead object.
        input->setOnValidateInput([filter = _changeNameFilter](const std::string& text, int index, char32_t added) {
            const ChangeNameFilter* live = filter.Get();
            return live ? live->Validate(text, index, added) : added;
        });
    }
}

void PlayerInitWindow::OpenWindow() {
    if (Engine::Animator* animator = _animator.Get()) {
        animator->SetTrigger("ShowWindow");
    }
    if (Engine::InputField* input = _inputField.Get()) {
        input->setText({});
    }
}

void PlayerInitWindow::SelectInputField() {
    if (Engine::InputField* input = _inputField.Get()) {
        input->ActivateInputField();
    }
}

void PlayerInitWindow::Confirm() {
    if (UISound* sound = UISound::Instance()) {
        sound->PlayOneShot("ui_click_button");
    }
    const Engine::InputField* input = _inputField.Get();
    const ChangeNameFilter* filter = _changeNameFilter.Get();
    const std::string name = input ? input->text() : std::string();
    // The typing handler sees one character at a time, so the whole name is tested again here. A
    // missing input counts as an empty name and a missing filter refuses every name. Returning at
    // this point leaves the avatar unconfirmed and the window shown.
    if (!filter || filter->Test(name) != ChangeNameFilter::FilterResult::Valid) {
        return;
    }
    auto change = std::make_shared<Requests::PlayerChangeNameRequest>();
    change->Free = true;
    change->Name = name;
    // The outcome of the request is not read here: the avatar is confirmed and the window hides
    // without waiting for it.
    change->Execute();
    if (AvatarSelectingController* avatars = _avatarSelectingController.Get()) {
        avatars->Confirm();
    }
    if (Engine::Animator* animator = _animator.Get()) {
        animator->SetTrigger("HideWindow");
    }
}

PlayerInitWindow& AddPlayerInitWindow(Engine::GameObject& menuCanvas) {
    Engine::GameObject& window = Engine::CreateUIChild(menuCanvas, "PlayerInitWindow");
    // Built whole before it wakes: the window takes its parts when it does.
    window.SetActive(false);
    // No state behind the triggers shows it yet: it stays clear of the menu and its taps.
    auto* group = window.AddComponent<Engine::CanvasGroup>();
    group->setAlpha(0.0F);
    group->setBlocksRaycasts(false);
    MainMenu::Clans::AddWindowTriggers(window);
    window.AddComponent<ChangeNameFilter>();
    auto* avatars = window.AddComponent<AvatarSelectingController>();
    avatars->_currentAvatarImage = Engine::CreateUIChild(window, "CurrentAvatar").AddComponent<Engine::Image>();
    Engine::GameObject& grid = Engine::CreateUIChild(window, "Avatars");
    auto* scroll = grid.AddComponent<Engine::ScrollRect>();
    scroll->setVertical(true);
    scroll->setContent(&Engine::RectOf(Engine::CreateUIChild(grid, "Content")));
    avatars->_avatarScrollRect = scroll;
    avatars->_avatarItemTemplate = Controller::ChangeAvatarWindowClasses::BuildAvatarItem;
    auto* initWindow = window.AddComponent<PlayerInitWindow>();
    Engine::GameObject& field = Engine::CreateUIChild(window, "Nickname");
    field.AddComponent<Engine::Image>();
    auto* input = field.AddComponent<Engine::InputField>();
    input->setTextComponent(Engine::CreateUIChild(field, "Text").AddComponent<Engine::Text>());
    initWindow->_inputField = input;
    Engine::GameObject& confirm = Engine::CreateUIChild(window, "ConfirmButton");
    confirm.AddComponent<Engine::Image>();
    confirm.AddComponent<Engine::Button>()->onClick().AddListener({initWindow, &PlayerInitWindow::Confirm});
    // Activation comes last because Awake reads _inputField and the filter. Woken earlier, the
    // input would get neither its length limit nor its validator.
    window.SetActive(true);
    return *initWindow;
}

} // namespace VT::MainMenuClasses::View::TutorialClasses
