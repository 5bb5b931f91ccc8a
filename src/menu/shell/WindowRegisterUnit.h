#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/di/MonoInstaller.h"
#include "engine/reflect/HandlerList.h"
#include "menu/shell/ITopSystemAccess.h"
#include "menu/shell/TutorialSystemAccess.h"

#include <concepts>
#include <functional>
#include <vector>

namespace Engine {
class GameObject;
}

namespace VT::Shell {

class IRegisteringPanelControllerAccess;
class IGameplayWindowControllerAccess;

// The registry of windows written as presenters: same shape as the window registry, its own event order.
class IRegisteringWindowPresenter {
public:
    virtual ~IRegisteringWindowPresenter() = default;
    virtual Engine::GameObject* Window() const = 0;
};

class RegisteringWindowPresenter : public Engine::MonoBehaviour, public IRegisteringWindowPresenter {
public:
    Engine::Ref<Engine::GameObject> _window;
    Engine::GameObject* Window() const override { return _window.Get(); }
};

class IWindowRegisterManagerPresenter {
public:
    using WindowEvent = Engine::Event<void(Engine::GameObject* window, bool isPopupWindow)>;
    virtual ~IWindowRegisterManagerPresenter() = default;
    virtual IRegisteringWindowPresenter* GetCurrentOpenedWindow() const = 0;
    virtual WindowEvent& OnWindowOpened() = 0;
    virtual WindowEvent& OnWindowClosed() = 0;
    virtual Engine::Event<void(Engine::GameObject* window)>& OnCurrentWindowChanged() = 0;
    virtual const std::vector<IRegisteringWindowPresenter*>& OpenedWindowsList() const = 0;
    virtual void WindowOpened(IRegisteringWindowPresenter* registeringWindowPresenter, bool isPopupWindow) = 0;
    virtual void WindowClosed(IRegisteringWindowPresenter* registeringWindowPresenter, bool isPopupWindow) = 0;
    virtual bool IsHaveOpenedWindow() const = 0;
};

// Raises its opened and closed events before the list changes: a handler of the opened event sees the list
// without the new presenter, one of the closed event still sees the closing one.
class WindowRegisterManagerPresenter : public Engine::MonoBehaviour, public IWindowRegisterManagerPresenter {
public:
    IRegisteringWindowPresenter* GetCurrentOpenedWindow() const override { return _currentOpenedWindowPresenter; }
    WindowEvent& OnWindowOpened() override { return _onWindowOpened; }
    WindowEvent& OnWindowClosed() override { return _onWindowClosed; }
    Engine::Event<void(Engine::GameObject* window)>& OnCurrentWindowChanged() override {
        return _onCurrentWindowChanged;
    }
    const std::vector<IRegisteringWindowPresenter*>& OpenedWindowsList() const override { return _openedWindowsList; }
    void WindowOpened(IRegisteringWindowPresenter* registeringWindowPresenter, bool isPopupWindow) override;
    void WindowClosed(IRegisteringWindowPresenter* registeringWindowPresenter, bool isPopupWindow) override;
    bool IsHaveOpenedWindow() const override { return !_openedWindowsList.empty(); }

private:
    std::vector<IRegisteringWindowPresenter*> _openedWindowsList;
    IRegisteringWindowPresenter* _currentOpenedWindowPresenter = nullptr;
    WindowEvent _onWindowOpened;
    WindowEvent _onWindowClosed;
    Engine::Event<void(Engine::GameObject*)> _onCurrentWindowChanged;
};

// Registers its presenter window with the injected presenter registry while enabled.
class WindowRecorderPresenter : public Engine::MonoBehaviour, public Engine::IInjectable {
    VT_INJECTABLE(WindowRecorderPresenter);

public:
    bool _registerParent = false;
    Engine::Ref<Engine::GameObject> _parent;
    bool _isPopupWindow = false;

    void Construct(IWindowRegisterManagerPresenter& windowRegisterManagerPresenter) {
        _windowRegisterManagerPresenter = &windowRegisterManagerPresenter;
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::GameObject* LookupNode() const;

    IWindowRegisterManagerPresenter* _windowRegisterManagerPresenter = nullptr;
};

class WindowRegisterInstaller : public Engine::MonoInstaller {
public:
    Engine::Ref<WindowRegisterManagerPresenter> _windowRegisterManagerPresenter;
    void InstallBindings() override;
};

class RegisteringPanelControllerAccess;
class GameplayWindowControllerAccess;
class HomeScreenAccess;
class UnbuiltMenuWindows;
class IStoreAccess;
class IFriendsAccess;

// Binds the menu's access components to the main-menu module's interfaces, through which the menu's units
// reach each other's screens.
class MainMenuInstaller : public Engine::MonoInstaller {
public:
    Engine::Ref<RegisteringPanelControllerAccess> _registeringPanelControllerAccess;
    Engine::Ref<MainMenu::TutorialSystemAccess> _tutorialSystemAccess;
    Engine::Ref<HomeScreenAccess> _homeScreenAccess;
    // The friends and store units are not built: their access points are the stand-ins kept here.
    Engine::Ref<UnbuiltMenuWindows> _unbuiltWindows;
    Engine::Ref<GameplayWindowControllerAccess> _gameplayWindowControllerAccess;

    // The leagues unit's access component, which this library cannot name: kept as the component, for its
    // lifetime, and as the interface it is bound to.
    template <class T>
    requires std::derived_from<T, Engine::MonoBehaviour> && std::derived_from<T, MainMenu::ITopSystemAccess>
    void SetTopSystemAccess(T& access) {
        _topSystemAccess = &access;
        _topSystemAccessInterface = &access;
    }
    MainMenu::ITopSystemAccess* TopSystemAccess() const {
        return _topSystemAccess.Get() ? _topSystemAccessInterface : nullptr;
    }

    // The friend unit's access point, kept with the component that owns it; without it the stand-in answers.
    void SetFriendsAccess(Engine::MonoBehaviour& owner, IFriendsAccess& access) {
        _friendsAccessOwner = &owner;
        _friendsAccess = &access;
    }

    // The store unit's access point, kept with the component that owns it; without it the stand-in answers.
    void SetStoreAccess(Engine::MonoBehaviour& owner, IStoreAccess& access) {
        _storeAccessOwner = &owner;
        _storeAccess = &access;
    }

    // A binding that a unit below the menu publishes to the whole menu, kept while its owner lives: the
    // menu's own components resolve from the scene's container, which cannot see into a unit's.
    void Publish(Engine::MonoBehaviour& owner, std::function<void(Engine::DiContainer&)> bind) {
        _published.push_back({&owner, std::move(bind)});
    }

    void InstallBindings() override;

private:
    struct Published {
        Engine::Ref<Engine::MonoBehaviour> Owner;
        std::function<void(Engine::DiContainer&)> Bind;
    };
    std::vector<Published> _published;
    Engine::Ref<Engine::MonoBehaviour> _storeAccessOwner;
    IStoreAccess* _storeAccess = nullptr;
    Engine::Ref<Engine::MonoBehaviour> _friendsAccessOwner;
    IFriendsAccess* _friendsAccess = nullptr;
    Engine::Ref<Engine::MonoBehaviour> _topSystemAccess;
    MainMenu::ITopSystemAccess* _topSystemAccessInterface = nullptr;
};

} // namespace VT::Shell
