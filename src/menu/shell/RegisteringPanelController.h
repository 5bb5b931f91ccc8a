#pragma once

#include "core/observables/ObservableField.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/ui/UIEvent.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {
class Canvas;
class Component;
class GameObject;
} // namespace Engine

namespace VT::Shell {

// A window of the menu's stack. Implemented by window components; HideWindow closes it, as a rule by
// disabling its object, which unregisters it.
class IRegisteringWindow {
public:
    virtual ~IRegisteringWindow() = default;
    // Whether the back key may close it.
    virtual bool CanBeHided() const = 0;
    virtual void HideWindow() = 0;
};

// The window component's object (every window is a component); null for a window that is none.
Engine::GameObject* WindowObject(IRegisteringWindow* window);

// A window that is tracked but never closed from outside.
class RegisteredWindow : public Engine::MonoBehaviour, public IRegisteringWindow {
public:
    bool CanBeHided() const override { return false; }
    void HideWindow() override {}
};

// The menu's stack of open windows: a window enters when its object is enabled and leaves when disabled;
// the last entry is the current (top) window. Every change is announced.
class RegisteringPanelController : public Engine::MonoBehaviour {
public:
    using InstanceField = Nimbra::ObservableField<RegisteringPanelController, RegisteringPanelController*>;

    static RegisteringPanelController* Instance();
    // Setting notifies the observation's subscribers (old, new) when the instance changes.
    static void Instance(RegisteringPanelController* value);
    static InstanceField& InstanceObservation();

    IRegisteringWindow* CurrentWindow() const { return _currentWindow; }
    // Handed out as it is; callers only read it.
    const std::vector<IRegisteringWindow*>& OpenedWindowsList() const { return _openedWindowList; }

    Engine::Event<void(Engine::GameObject* window, bool isPopupWindow)> OnWindowOpened;
    Engine::Event<void(Engine::GameObject* window, bool isPopupWindow)> OnWindowClosed;
    Engine::Event<void(Engine::GameObject* window)> OnCurrentWindowChanged;
    Engine::Event<void()> OnCurrentWindowTryChange;
    // The stack became non-empty; became empty.
    Engine::UIEvent<> _onWindowOpened;
    Engine::UIEvent<> _onWindowClosed;

    // Called only by the registration components.
    void WindowOpened(IRegisteringWindow* window, bool isPopupWindow);
    void WindowClosed(IRegisteringWindow* window, bool isPopupWindow);

    bool IsHaveOpenedWindow() const { return !_openedWindowList.empty(); }
    // Hides every window from the top down; windows that stay open (unclosable ones) are passed over.
    void CloseAllWindows();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetCurrentWindow(IRegisteringWindow* value);

    std::vector<IRegisteringWindow*> _openedWindowList;
    IRegisteringWindow* _currentWindow = nullptr;
};

// Hides the windows of the list from the top down, each at most once, going on from the new top when one
// hide closed several; `skip` windows are left open.
template <class Skip> void HideWindowsFromTop(const std::vector<IRegisteringWindow*>& list, Skip skip) {
    std::vector<IRegisteringWindow*> hidden;
    for (auto index = static_cast<std::ptrdiff_t>(list.size()) - 1; index >= 0;) {
        IRegisteringWindow* window = list[static_cast<std::size_t>(index)];
        const bool seen = std::find(hidden.begin(), hidden.end(), window) != hidden.end();
        if (!seen && !skip(window)) {
            hidden.push_back(window);
            window->HideWindow();
        }
        index = std::min(index - 1, static_cast<std::ptrdiff_t>(list.size()) - 1);
    }
}

// The object a registration component finds its window on: `parent` when set, else its own object's parent
// when `registerParent`, else its own object.
Engine::GameObject* RegistrationNode(const Engine::Component& registration, bool registerParent,
                                     Engine::GameObject* parent);

// Registers the window of its object (or its parent's, or `_parent`'s) with the registry while enabled.
class RegisteringWindow : public Engine::MonoBehaviour {
public:
    bool _registerParent = false;
    Engine::Ref<Engine::GameObject> _parent;
    bool _isPopupWindow = false;

    bool IsPopupWindow() const { return _isPopupWindow; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::GameObject* LookupNode() const;
    IRegisteringWindow* FindWindow() const;
    // Sibling order alone leaves a window beneath an open one drawn on a canvas sorted above its own.
    void DrawOver(Engine::GameObject& node, const std::vector<IRegisteringWindow*>& opened);

    // Made on the window's object the first time it opens over such a window; on only while it is open.
    Engine::Ref<Engine::Canvas> _raisedCanvas;
};

// The main menu module's view of the registry.
class IRegisteringPanelControllerAccess {
public:
    virtual ~IRegisteringPanelControllerAccess() = default;
    virtual Engine::Event<void()>& OnCurrentWindowTryChange() = 0;
    virtual Engine::Event<void(int amount)>& OnWindowAmountChange() = 0;
    virtual Engine::GameObject* GetCurrentWindow() const = 0;
    virtual void CloseAllWindows() = 0;
    virtual void CloseAllWindowWithoutStore() = 0;
};

// Relays the registry to the menu module; the amount counts an open match window as one more.
class RegisteringPanelControllerAccess : public Engine::MonoBehaviour, public IRegisteringPanelControllerAccess {
public:
    // Whether a window is the store's (the store screen says so; no window is until it exists).
    static inline Engine::PerWorld<std::function<bool(IRegisteringWindow*)>> IsStoreWindow;

    Engine::Event<void()>& OnCurrentWindowTryChange() override { return _onCurrentWindowTryChange; }
    Engine::Event<void(int amount)>& OnWindowAmountChange() override { return _onWindowAmountChange; }
    const std::vector<IRegisteringWindow*>* OpenedWindows() const;
    Engine::GameObject* GetCurrentWindow() const override;
    void CloseAllWindows() override;
    void CloseAllWindowWithoutStore() override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Relay() { _onCurrentWindowTryChange.Invoke(); }
    void AmountChanged(Engine::GameObject* window, bool isPopupWindow);
    void RaiseAmount();

    Engine::Event<void()> _onCurrentWindowTryChange;
    Engine::Event<void(int amount)> _onWindowAmountChange;
    Engine::Ref<RegisteringPanelController> _registry;
};

} // namespace VT::Shell
