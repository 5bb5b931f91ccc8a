#include "app/DialogWindowSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

#include <utility>

namespace VT {

// ---- DialogWindow ----

void DialogWindow::ShowWindow() {
    gameObject().SetActive(true);
    _opened = true;
}

void DialogWindow::HideWindow() {
    if (!HasClose) {
        return;
    }
    Hide();
}

void DialogWindow::ForceHideWindow() {
    Hide();
}

void DialogWindow::Hide() {
    const bool wasOpened = std::exchange(_opened, false);
    if (CloseAction && wasOpened) {
        CloseAction();
    }
    if (Reuse) {
        gameObject().SetActive(false);
    } else {
        Engine::Object::Destroy(&gameObject());
    }
}

void DialogWindow::Press(std::size_t button) {
    if (button >= Buttons.size()) {
        return;
    }
    // The action may rebuild the buttons.
    const DialogWindowButton pressed = Buttons[button];
    if (pressed.Action) {
        pressed.Action(*this);
    }
    if (pressed.Closes) {
        ForceHideWindow();
    }
}

std::string DialogWindow::Text() const {
    std::string text;
    for (const DialogContent& content : Content) {
        std::visit(
            [&text](const auto& part) {
                if constexpr (std::is_same_v<std::decay_t<decltype(part)>, std::string>) {
                    text += part;
                } else {
                    text += part.Text;
                }
            },
            content);
    }
    return text;
}

// ---- DialogWindowBuilder ----

DialogWindowBuilder& DialogWindowBuilder::SetType(std::string type) {
    _type = std::move(type);
    return *this;
}
DialogWindowBuilder& DialogWindowBuilder::SetCaption(std::string caption) {
    _caption = std::move(caption);
    return *this;
}
DialogWindowBuilder& DialogWindowBuilder::SetContent(DialogContent content) {
    _content.push_back(std::move(content));
    return *this;
}
DialogWindowBuilder& DialogWindowBuilder::SetHasClose(bool value) {
    _hasClose = value;
    return *this;
}
DialogWindowBuilder& DialogWindowBuilder::SetHasBlur(bool value) {
    _hasBlur = value;
    return *this;
}
DialogWindowBuilder& DialogWindowBuilder::SetHasBlocking(bool value) {
    _hasBlocking = value;
    return *this;
}
DialogWindowBuilder& DialogWindowBuilder::SetReuse(bool value) {
    _reuse = value;
    return *this;
}
DialogWindowBuilder& DialogWindowBuilder::SetCloseAction(std::function<void()> action) {
    _closeAction = std::move(action);
    return *this;
}
DialogWindowBuilder& DialogWindowBuilder::SetButton(std::string caption, DialogWindowButtonType color,
                                                    std::function<void(DialogWindow& dialog)> action, bool closes) {
    _buttons.push_back({std::move(caption), color, std::move(action), closes});
    return *this;
}

DialogWindow* DialogWindowBuilder::Setup() {
    Engine::GameObject& object = Engine::GameObject::Create(_type);
    object.transform().SetParent(&_system->gameObject().transform(), false);
    object.SetActive(false);
    auto* dialog = object.AddComponent<DialogWindow>();
    dialog->Type = _type;
    dialog->Caption = _caption;
    dialog->Content = _content;
    dialog->HasClose = _hasClose;
    dialog->HasBlur = _hasBlur;
    dialog->HasBlocking = _hasBlocking;
    dialog->Reuse = _reuse;
    dialog->CloseAction = _closeAction;
    dialog->Buttons = _buttons;
    _system->_dialogs.emplace_back(dialog);
    return dialog;
}

DialogWindow* DialogWindowBuilder::Show() {
    DialogWindow* dialog = Setup();
    _system->_queue.emplace_back(dialog);
    return dialog;
}

// ---- DialogWindowSystem ----

void DialogWindowSystem::Awake() {
    MonoSingleton::Awake();
    if (Instance() != this) {
        return;
    }
    if (!gameObject().GetComponent<Engine::CanvasGroup>()) {
        gameObject().AddComponent<Engine::CanvasGroup>();
    }
    _sceneChanged = Engine::SceneManager::activeSceneChanged().Add(
        [self = Engine::Ref<DialogWindowSystem>(this)](const Engine::Scene&, const Engine::Scene&) {
            if (DialogWindowSystem* system = self.Get()) {
                system->DestroyAll();
            }
        });
}

void DialogWindowSystem::OnDestroy() {
    Engine::SceneManager::activeSceneChanged().Remove(_sceneChanged);
    MonoSingleton::OnDestroy();
}

Engine::CanvasGroup* DialogWindowSystem::CanvasGroup() const {
    return gameObject().GetComponent<Engine::CanvasGroup>();
}

std::vector<DialogWindow*> DialogWindowSystem::Dialogs() const {
    std::vector<DialogWindow*> dialogs;
    for (const auto& dialog : _dialogs) {
        if (DialogWindow* live = dialog.Get()) {
            dialogs.push_back(live);
        }
    }
    return dialogs;
}

void DialogWindowSystem::Update() {
    std::erase_if(_dialogs, [](const Engine::Ref<DialogWindow>& dialog) { return !dialog.Get(); });
    if (_shown.Get() && _shown->Opened()) {
        return;
    }
    while (!_queue.empty()) {
        Engine::Ref<DialogWindow> next = _queue.front();
        _queue.pop_front();
        if (DialogWindow* dialog = next.Get()) {
            _shown = next;
            dialog->ShowWindow();
            return;
        }
    }
}

void DialogWindowSystem::DestroyAll() {
    for (const auto& dialog : _dialogs) {
        if (DialogWindow* live = dialog.Get()) {
            Engine::Object::Destroy(&live->gameObject());
        }
    }
    _dialogs.clear();
    _queue.clear();
    _shown = nullptr;
}

} // namespace VT
