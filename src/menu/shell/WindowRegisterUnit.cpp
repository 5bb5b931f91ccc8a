/*
 * Tracks which presenter windows are open, in opening order, and binds the menu's shared
 * interfaces into the dependency container. WindowRecorderPresenter finds the window component on
 * a node when it is enabled or disabled and passes it to the injected manager, which raises its
 * event and then updates the list. The list holds bare pointers, so a window must be reported
 * closed before it is destroyed. The installers bind an object only if it is still alive when they
 * run.
 */
#include "menu/shell/WindowRegisterUnit.h"

#include "core/lifetime/SingletonNames.h"
#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "menu/shell/GameplayWindowsManager.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/home/HomeScreenAnimation.h"
#include "menu/shell/home/MenuUnits.h"

#include <algorithm>
#include <string>

namespace VT::Shell {

// The event also precedes the change of current window, so a handler that asks for it gets the
// previous one. A window reported twice is listed twice.
void WindowRegisterManagerPresenter::WindowOpened(IRegisteringWindowPresenter* presenter, bool isPopupWindow) {
    _onWindowOpened.Invoke(presenter ? presenter->Window() : nullptr, isPopupWindow);
    _openedWindowsList.push_back(presenter);
    _currentOpenedWindowPresenter = presenter;
}

void WindowRegisterManagerPresenter::WindowClosed(IRegisteringWindowPresenter* presenter, bool isPopupWindow) {
    _onWindowClosed.Invoke(presenter ? presenter->Window() : nullptr, isPopupWindow);
    // Removes the first match only; a presenter that is not listed leaves the list as it was.
    if (auto found = std::find(_openedWindowsList.begin(), _openedWindowsList.end(), presenter);
        found != _openedWindowsList.end()) {
        _openedWindowsList.erase(found);
    }
    // The most recently opened window that remains becomes current. After opening A, B and C,
    // closing B keeps C current, and closing C then makes A current.
    _currentOpenedWindowPresenter = _openedWindowsList.empty() ? nullptr : _openedWindowsList.back();
}

Engine::GameObject* WindowRecorderPresenter::LookupNode() const {
    return RegistrationNode(*this, _registerParent, _parent.Get());
}

void WindowRecorderPresenter::OnEnable() {
    Engine::GameObject* node = LookupNode();
    IRegisteringWindowPresenter* window = node ? node->GetComponent<IRegisteringWindowPresenter>() : nullptr;
    if (!window) {
        KLogger::LogError(gameObject().name() + " (" + VT::Detail::SimpleTypeName(typeid(*this)) +
                          ") window is not IRegisteringWindowPresenter");
        return;
    }
    // The last sibling is drawn on top in a UI hierarchy, so the window comes to the front before
    // its opening is announced. This happens even when no manager was injected.
    node->transform().SetAsLastSibling();
    if (_windowRegisterManagerPresenter) {
        _windowRegisterManagerPresenter->WindowOpened(window, _isPopupWindow);
    }
}

// Repeats the lookup of OnEnable, so the node must still resolve to the same window component for
// the right entry to be removed.
void WindowRecorderPresenter::OnDisable() {
    Engine::GameObject* node = LookupNode();
    IRegisteringWindowPresenter* window = node ? node->GetComponent<IRegisteringWindowPresenter>() : nullptr;
    if (!window) {
        KLogger::LogError("Current window is not IRegisteringWindowPresenter");
        return;
    }
    if (_windowRegisterManagerPresenter) {
        _windowRegisterManagerPresenter->WindowClosed(window, _isPopupWindow);
    }
}

void WindowRegisterInstaller::InstallBindings() {
    if (WindowRegisterManagerPresenter* presenter = _windowRegisterManagerPresenter.Get()) {
        Container().Bind<IWindowRegisterManagerPresenter>().FromInstance(*presenter);
    }
}

void MainMenuInstaller::InstallBindings() {
    Engine::DiContainer& c = Container();
    if (RegisteringPanelControllerAccess* access = _registeringPanelControllerAccess.Get()) {
        c.Bind<IRegisteringPanelControllerAccess>().FromInstance(*access);
    }
    if (MainMenu::TutorialSystemAccess* access = _tutorialSystemAccess.Get()) {
        c.Bind<MainMenu::ITutorialSystemAccess>().FromInstance(*access);
    }
    if (HomeScreenAccess* access = _homeScreenAccess.Get()) {
        c.Bind<IHomeScreenAccess>().FromInstance(*access);
    }
    // The fallbacks are bound only where no real owner is alive, so each interface gets one
    // binding here. With a live store owner and no friends owner, the store comes from
    // _storeAccess below and friends from this object.
    if (UnbuiltMenuWindows* windows = _unbuiltWindows.Get()) {
        if (!_friendsAccessOwner.Get()) {
            c.Bind<IFriendsAccess>().FromInstance(windows->FriendsAccess);
        }
        if (!_storeAccessOwner.Get()) {
            c.Bind<IStoreAccess>().FromInstance(windows->StoreAccess);
        }
    }
    if (_storeAccessOwner.Get()) {
        c.Bind<IStoreAccess>().FromInstance(*_storeAccess);
    }
    if (_friendsAccessOwner.Get()) {
        c.Bind<IFriendsAccess>().FromInstance(*_friendsAccess);
    }
    if (MainMenu::ITopSystemAccess* access = TopSystemAccess()) {
        c.Bind<MainMenu::ITopSystemAccess>().FromInstance(*access);
    }
    if (GameplayWindowControllerAccess* access = _gameplayWindowControllerAccess.Get()) {
        c.Bind<IGameplayWindowControllerAccess>().FromInstance(*access);
    }
    // Reads what was published up to now; a later Publish has no effect until this runs again.
    // Entries with a dead owner or an empty function are skipped.
    for (const Published& published : _published) {
        if (published.Owner.Get() && published.Bind) {
            published.Bind(c);
        }
    }
}

} // namespace VT::Shell
