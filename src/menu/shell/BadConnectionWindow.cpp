/*
 * Asks the player whether to search on a poor connection and passes the answer back through
 * callbacks. Warn finds the menu's instance and TryOpen either shows the window or answers at
 * once; Apply and Cancel then call the stored callbacks. The stored last-seen time, written by
 * Apply, decides through MayOpen whether the next request is shown.
 */
#include "menu/shell/BadConnectionWindow.h"

#include "app/settings/GlobalSettings.h"
#include "core/preferences/PreferencesKeys.h"
#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/ui/Selectable.h"
#include "menu/league/play/MatchmakingSystem.h"
#include "menu/shell/IWindowAnimator.h"

#include <string>
#include <utility>

namespace VT::Shell {

void BadConnectionWindow::Awake() {
    if (!_instance->Get()) {
        _instance = this;
    } else {
        // A duplicate is only reported: it still fetches its animator, but Instance() stays with
        // the first.
        KLogger::LogError("Duplicate instance of BadConnectionWindow singleton!");
    }
    _animator = gameObject().GetComponent<IWindowAnimator>();
}

void BadConnectionWindow::OnDestroy() {
    if (_instance->Get() == this) {
        _instance = nullptr;
    }
}

bool BadConnectionWindow::MayOpen() const {
    GlobalSettings* settings = GlobalSettings::Instance();
    // Without the settings there is no stored time to keep the warning away.
    if (!settings) {
        return true;
    }
    const DateTime lastSeen = settings->GameSettings().BadConnectionWindowLastSeenTime();
    // Counts whole days: 23 hours give 0 and keep it shut, 24 hours give 1 and open it.
    return (Now() - lastSeen).Days() > 0;
}

void BadConnectionWindow::TryOpen(std::function<void(bool)> onForceStart, std::function<void()> onCancel) {
    if (MayOpen()) {
        _opened = true;
        // Callbacks are replaced only when the warning opens; a suppressed request drops its
        // onCancel unused.
        _onClickApply = std::move(onForceStart);
        _onCancel = std::move(onCancel);
        if (Engine::Toggle* toggle = _showAgainToggle.Get()) {
            toggle->setIsOn(false);
        }
        if (Engine::GameObject* window = _window.Get()) {
            window->SetActive(true);
        }
        if (_animator) {
            _animator->ShowWindow();
        }
        return;
    }
    _opened = false;
    if (onForceStart) {
        // False means the player was not asked; Apply answers true.
        onForceStart(false);
    }
}

void BadConnectionWindow::Apply() {
    const Engine::Toggle* toggle = _showAgainToggle.Get();
    if (toggle && toggle->isOn()) {
        if (GlobalSettings* settings = GlobalSettings::Instance()) {
            settings->GameSettings().BadConnectionWindowLastSeenTime(Now());
        }
    }
    HideWindow();
    // Called through a copy, so a callback that reaches TryOpen can replace the stored one while
    // it runs.
    if (std::function<void(bool)> apply = _onClickApply) {
        apply(true);
    }
}

void BadConnectionWindow::Cancel() {
    if (std::function<void()> cancel = _onCancel) {
        cancel();
    }
    HideWindow();
}

// Only closes: the callbacks are neither called nor cleared here.
void BadConnectionWindow::HideWindow() {
    _opened = false;
    if (_animator) {
        _animator->HideWindow();
    }
    if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(false);
    }
}

void BadConnectionWindow::Clear() {
    Engine::PlayerPrefs::DeleteKey(std::string(PreferencesKeys::BAD_CONNECTION_WINDOW_LASTSEEN_TIME));
}

void BadConnectionWindowView::Show(std::function<void(bool)> onApplied, std::function<void()> onCancelled) {
    BadConnectionWindow::Warn(std::move(onApplied), std::move(onCancelled));
}

void BadConnectionWindow::Warn(std::function<void(bool)> onApplied, std::function<void()> onCancelled) {
    if (BadConnectionWindow* window = Instance()) {
        window->TryOpen(std::move(onApplied), std::move(onCancelled));
    } else if (onApplied) {
        onApplied(false);
    }
}

void BadConnectionWindowInstaller::InstallBindings() {
    Container().Bind<MainMenu::IBadConnectionWindowView>().To<BadConnectionWindowView>().FromComponentOnAsker();
    // With no presenter set, its interface stays unbound while the view is still bound.
    if (MainMenu::BadConnectionWindowPresenter* presenter = _badConnectionWindow.Get()) {
        Container().Bind<MainMenu::IBadConnectionWindowPresenter>().FromInstance(*presenter);
    }
}

} // namespace VT::Shell
