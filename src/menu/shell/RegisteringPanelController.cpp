/*
 * Keeps the menu's list of open windows and tells listeners how it changes. A RegisteringWindow
 * that is enabled finds its window, brings it to the front and reports it to the registry; when
 * disabled it reports the closing, and the last remaining entry becomes current. The access
 * component passes the registry's events on and turns them into a count of open windows. Closing
 * works the other way round: the registry only asks windows to hide, and entries leave the list
 * when their registration components are disabled.
 */
#include "menu/shell/RegisteringPanelController.h"

#include "core/lifetime/SingletonNames.h"
#include "core/util/KLogger.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "menu/shell/GameplayWindowsManager.h"

#include <string>

namespace VT::Shell {

namespace {

// Value is the instance itself, while Field is the observable front that reads and writes it
// through GetInstance and SetInstance. Writing Value directly would bypass the observation's
// subscribers.
struct InstanceState {
    Engine::Ref<RegisteringPanelController> Value;
    std::unique_ptr<RegisteringPanelController::InstanceField> Field;
};

Engine::PerWorld<InstanceState> _state;

RegisteringPanelController* GetInstance() {
    return _state->Value.Get();
}
void SetInstance(RegisteringPanelController* value) {
    _state->Value = value;
}

// Names the object and the component's runtime type for the log, in the form "Shop
// (RegisteringWindow)".
std::string TextForm(const Engine::Component& component) {
    return component.gameObject().name() + " (" + VT::Detail::SimpleTypeName(typeid(component)) + ")";
}

} // namespace

// The interface is not itself a component, so this casts across to the component side of the same
// object. A null window gives null, which lets callers pass an absent current window.
Engine::GameObject* WindowObject(IRegisteringWindow* window) {
    auto* component = dynamic_cast<Engine::Component*>(window);
    return component ? &component->gameObject() : nullptr;
}

RegisteringPanelController* RegisteringPanelController::Instance() {
    return GetInstance();
}

void RegisteringPanelController::Instance(RegisteringPanelController* value) {
    InstanceObservation().Value(value);
}

// The field is made on first use, so subscribers can observe the instance before any controller
// has woken.
RegisteringPanelController::InstanceField& RegisteringPanelController::InstanceObservation() {
    if (!_state->Field) {
        _state->Field = std::make_unique<InstanceField>(nullptr, InstanceField::SetterDelegate(&SetInstance),
                                                        InstanceField::GetterDelegate(&GetInstance));
    }
    return *_state->Field;
}

// The first controller keeps the role: a second one logs an error and does not replace it.
void RegisteringPanelController::Awake() {
    if (Instance()) {
        KLogger::LogError("Duplicate instance of RegisteringPanelController singleton!");
    } else {
        Instance(this);
    }
    _openedWindowList.clear();
}

void RegisteringPanelController::OnDestroy() {
    // A duplicate that is destroyed must not clear the instance held by the first controller.
    if (Instance() == this) {
        Instance(nullptr);
    }
}

// When the last window closes the value becomes null: OnCurrentWindowChanged stays silent and only
// OnCurrentWindowTryChange is raised. Listeners that must notice an empty menu need the latter.
void RegisteringPanelController::SetCurrentWindow(IRegisteringWindow* value) {
    if (value == _currentWindow) {
        return;
    }
    _currentWindow = value;
    if (value) {
        OnCurrentWindowChanged.Invoke(WindowObject(value));
    }
    OnCurrentWindowTryChange.Invoke();
}

// The window becomes current before it joins the list, so handlers of the current-window events
// still see the list without it, while OnWindowOpened handlers see it included.
void RegisteringPanelController::WindowOpened(IRegisteringWindow* window, bool isPopupWindow) {
    SetCurrentWindow(window);
    _openedWindowList.push_back(window);
    OnWindowOpened.Invoke(WindowObject(window), isPopupWindow);
    if (_openedWindowList.size() == 1) {
        _onWindowOpened.Invoke();
    }
}

// The entry is removed before the events, so their handlers see the shortened list. With A, B and
// C open, closing C makes A's successor B current; closing B instead leaves C current, and
// SetCurrentWindow then raises nothing.
void RegisteringPanelController::WindowClosed(IRegisteringWindow* window, bool isPopupWindow) {
    if (auto found = std::find(_openedWindowList.begin(), _openedWindowList.end(), window);
        found != _openedWindowList.end()) {
        _openedWindowList.erase(found);
    }
    OnWindowClosed.Invoke(WindowObject(window), isPopupWindow);
    SetCurrentWindow(_openedWindowList.empty() ? nullptr : _openedWindowList.back());
    if (_openedWindowList.empty()) {
        _onWindowClosed.Invoke();
    }
}

// The live list is passed on purpose, as it shrinks while windows hide. With three entries, if
// hiding index 2 also closes index 1, the size is 1 and the next index is min(1, 0) = 0.
void RegisteringPanelController::CloseAllWindows() {
    HideWindowsFromTop(_openedWindowList, [](IRegisteringWindow*) { return false; });
}

// ---- RegisteringWindow ----

Engine::GameObject* RegistrationNode(const Engine::Component& registration, bool registerParent,
                                     Engine::GameObject* parent) {
    if (parent) {
        return parent;
    }
    if (registerParent) {
        // An object at the root has no parent and gives null, which ends as "no window found" in
        // OnEnable and OnDisable.
        Engine::Transform* up = registration.transform().parent();
        return up ? &up->gameObject() : nullptr;
    }
    return &registration.gameObject();
}

Engine::GameObject* RegisteringWindow::LookupNode() const {
    return RegistrationNode(*this, _registerParent, _parent.Get());
}

IRegisteringWindow* RegisteringWindow::FindWindow() const {
    Engine::GameObject* node = LookupNode();
    return node ? node->GetComponent<IRegisteringWindow>() : nullptr;
}

void RegisteringWindow::OnEnable() {
    IRegisteringWindow* window = FindWindow();
    if (!window) {
        KLogger::LogError(TextForm(*this) + " window is not IRegisteringWindow");
        return;
    }
    Engine::GameObject* node = LookupNode();
    // Puts the window over its siblings; DrawOver then deals with open windows on higher sorted
    // canvases. It runs before WindowOpened, so listeners are told once the drawing order is
    // settled.
    node->transform().SetAsLastSibling();
    if (RegisteringPanelController* registry = RegisteringPanelController::Instance()) {
        DrawOver(*node, registry->OpenedWindowsList());
        registry->WindowOpened(window, _isPopupWindow);
    }
}

void RegisteringWindow::DrawOver(Engine::GameObject& node, const std::vector<IRegisteringWindow*>& opened) {
    Engine::Canvas* raised = _raisedCanvas.Get();
    // Switched off before measuring, so that the raised order of an earlier opening is not taken
    // for the window's own.
    if (raised) {
        raised->setEnabled(false);
    }
    const Engine::Canvas* own = Engine::Canvas::Of(node);
    if (!own) {
        return;
    }
    int top = own->sortingOrder();
    bool covered = false;
    for (IRegisteringWindow* each : opened) {
        const Engine::GameObject* object = WindowObject(each);
        const Engine::Canvas* drawn = object && object != &node ? Engine::Canvas::Of(*object) : nullptr;
        // Only canvases under the same root count, and an equal order does not, since sibling
        // order settles that case. With an own order of 0 and open windows at 0 and 5, top becomes
        // 5 and the window is raised to 6.
        if (drawn && &drawn->rootCanvas() == &own->rootCanvas() && drawn->sortingOrder() > top) {
            top = drawn->sortingOrder();
            covered = true;
        }
    }
    if (!covered) {
        return;
    }
    if (!raised) {
        // A window that sets its own canvas keeps its order.
        if (node.GetComponent<Engine::Canvas>()) {
            return;
        }
        raised = node.AddComponent<Engine::Canvas>();
        // Without the override a nested canvas follows its parent's sorting, and the order set
        // below would have no effect.
        raised->setOverrideSorting(true);
        if (!node.GetComponent<Engine::GraphicRaycaster>()) {
            node.AddComponent<Engine::GraphicRaycaster>();
        }
        _raisedCanvas = raised;
    }
    raised->setSortingOrder(top + 1);
    raised->setEnabled(true);
}

// The window is looked up afresh, so _parent and _registerParent must not change while the
// component is enabled, or another window would be reported closed. The raised canvas is only
// switched off and is reused at the next opening.
void RegisteringWindow::OnDisable() {
    if (Engine::Canvas* raised = _raisedCanvas.Get()) {
        raised->setEnabled(false);
    }
    IRegisteringWindow* window = FindWindow();
    if (!window) {
        KLogger::LogError("Current window is not IRegisteringWindow");
        return;
    }
    if (RegisteringPanelController* registry = RegisteringPanelController::Instance()) {
        registry->WindowClosed(window, _isPopupWindow);
    }
}

// ---- RegisteringPanelControllerAccess ----

void RegisteringPanelControllerAccess::Start() {
    // Remembered so that OnDestroy unsubscribes from this same registry, even if the instance has
    // changed since. The query methods ask for the current instance each time.
    _registry = RegisteringPanelController::Instance();
    if (RegisteringPanelController* registry = _registry.Get()) {
        registry->OnCurrentWindowTryChange.Subscribe({this, &RegisteringPanelControllerAccess::Relay});
        registry->OnWindowClosed.Subscribe({this, &RegisteringPanelControllerAccess::AmountChanged});
        registry->OnWindowOpened.Subscribe({this, &RegisteringPanelControllerAccess::AmountChanged});
    }
    // Raised even without a registry, so that listeners already subscribed get a starting amount.
    RaiseAmount();
}

void RegisteringPanelControllerAccess::OnDestroy() {
    if (RegisteringPanelController* registry = _registry.Get()) {
        registry->OnCurrentWindowTryChange.Unsubscribe({this, &RegisteringPanelControllerAccess::Relay});
        registry->OnWindowClosed.Unsubscribe({this, &RegisteringPanelControllerAccess::AmountChanged});
        registry->OnWindowOpened.Unsubscribe({this, &RegisteringPanelControllerAccess::AmountChanged});
    }
}

void RegisteringPanelControllerAccess::AmountChanged(Engine::GameObject*, bool) {
    RaiseAmount();
}

// Two registered windows and an open match window give 3; with no registry only the match window
// can count, giving 0 or 1.
void RegisteringPanelControllerAccess::RaiseAmount() {
    const RegisteringPanelController* registry = RegisteringPanelController::Instance();
    int amount = registry ? static_cast<int>(registry->OpenedWindowsList().size()) : 0;
    if (const GameplayWindowsManager* tracker = GameplayWindowsManager::Instance();
        tracker && tracker->IsHaveOpenedWindow()) {
        ++amount;
    }
    _onWindowAmountChange.Invoke(amount);
}

const std::vector<IRegisteringWindow*>* RegisteringPanelControllerAccess::OpenedWindows() const {
    const RegisteringPanelController* registry = RegisteringPanelController::Instance();
    return registry ? &registry->OpenedWindowsList() : nullptr;
}

Engine::GameObject* RegisteringPanelControllerAccess::GetCurrentWindow() const {
    const RegisteringPanelController* registry = RegisteringPanelController::Instance();
    return registry ? WindowObject(registry->CurrentWindow()) : nullptr;
}

void RegisteringPanelControllerAccess::CloseAllWindows() {
    if (RegisteringPanelController* registry = RegisteringPanelController::Instance()) {
        registry->CloseAllWindows();
    }
}

void RegisteringPanelControllerAccess::CloseAllWindowWithoutStore() {
    RegisteringPanelController* registry = RegisteringPanelController::Instance();
    if (!registry) {
        return;
    }
    // The predicate may be unset; then no window is skipped and the store closes with the rest.
    const auto& isStore = *IsStoreWindow;
    HideWindowsFromTop(registry->OpenedWindowsList(),
                       [&isStore](IRegisteringWindow* window) { return isStore && isStore(window); });
}

} // namespace VT::Shell
