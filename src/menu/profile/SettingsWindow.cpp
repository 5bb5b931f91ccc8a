#include "menu/profile/SettingsWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiChild.h"
#include "menu/shell/IWindowAnimator.h"
#include "menu/shell/WindowAnalytics.h"
#include "menu/shell/WindowAnimators.h"

namespace VT::MainMenuClasses::View::SettingsWindowClasses {

void SettingsWindow::Awake() {
    *_instance = this;
    Shell::ISettingsWindow::Current(this);
}

void SettingsWindow::OnDestroy() {
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
    if (Shell::ISettingsWindow::Current() == this) {
        Shell::ISettingsWindow::Current(nullptr);
    }
}

Shell::IWindowAnimator* SettingsWindow::Animator() {
    if (!_animator) {
        _animator = gameObject().GetComponent<Shell::IWindowAnimator>();
    }
    return _animator;
}

void SettingsWindow::Open() {
    if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(true);
    }
    if (Shell::IWindowAnimator* animator = Animator()) {
        animator->ShowWindow();
    }
}

bool SettingsWindow::IsOpen() const {
    const Engine::GameObject* window = _window.Get();
    return window && window->activeSelf();
}

void SettingsWindow::HideWindow() {
    if (Shell::IWindowAnimator* animator = Animator()) {
        animator->HideWindow();
    }
    if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(false);
    }
}

Engine::GameObject& AddSettingsWindow(Engine::GameObject& menuCanvas) {
    Engine::GameObject& holder = Engine::CreateUIChild(menuCanvas, "SettingsWindow");
    Engine::GameObject& window = Engine::CreateUIChild(holder, "Window");
    window.SetActive(false);
    auto* animator = holder.AddComponent<Shell::PopupWindowAnimator>();
    animator->_window = &window.transform();
    animator->_canvasGroup = window.AddComponent<Engine::CanvasGroup>();
    Engine::GameObject& mainPanel = Engine::CreateUIChild(window, "MainSettings");
    auto* settings = holder.AddComponent<SettingsWindow>();
    settings->_window = &window;
    settings->_mainPanel = &mainPanel;
    Shell::AddWindowAnalytics(window);
    auto* registration = window.AddComponent<Shell::RegisteringWindow>();
    registration->_parent = &holder;
    return mainPanel;
}

} // namespace VT::MainMenuClasses::View::SettingsWindowClasses
