/*
 * Shows an arrow bobbing above a menu target. Targets call PointAt and StopPointing, Update
 * reconciles the arrow with the windows every frame, and SetShown alone switches the arrow and its
 * tween. A pointer works in one of two ways: it hides under windows and returns, or it is dropped
 * for good by a touch or a window change.
 */
#include "menu/chests/AnimatedPointer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/shell/GameplayWindowsManager.h"
#include "menu/shell/RegisteringPanelController.h"

namespace VT::MainMenu::Lootbox {

// A manager that does not exist counts as having no open window.
bool LootboxHelperAnimatedPointerPresenter::Covered() {
    const Shell::GameplayWindowsManager* gameplay = Shell::GameplayWindowsManager::Instance();
    const Shell::RegisteringPanelController* registry = Shell::RegisteringPanelController::Instance();
    return (gameplay && gameplay->IsHaveOpenedWindow()) || (registry && registry->IsHaveOpenedWindow());
}

bool LootboxHelperAnimatedPointerPresenter::IsShown() const {
    const Engine::Image* arrow = _arrow.Get();
    return arrow && arrow->gameObject().activeSelf();
}

void LootboxHelperAnimatedPointerPresenter::PointAt(MenuPointerTarget& target) {
    _target = &target;
    if (Engine::Image* arrow = _arrow.Get()) {
        arrow->transform().setPosition(target.Position());
    }
    // Hiding first makes Refresh see a change and start a new bob at the new target; otherwise a
    // visible arrow would stay on the old tween.
    SetShown(false);
    Refresh();
    if (!_hideUnderWindows) {
        // Pointing again restarts the grace time.
        _breakable = true;
        // Touches count only after the wait, so the tap that led here does not end the pointing at
        // once. With a wait of 2 seconds, pointing at 10 ignores touches until 12.
        _graceEnd = Engine::Time::timeAsDouble() + _blockWaitTime;
        ListenToWindows();
    }
}

// The window subscription stays, but with _breakable off its handler does nothing.
void LootboxHelperAnimatedPointerPresenter::StopPointing() {
    _target = nullptr;
    _breakable = false;
    SetShown(false);
}

void LootboxHelperAnimatedPointerPresenter::Update() {
    if (_breakable && _target.Get() && Engine::Time::timeAsDouble() >= _graceEnd && Engine::Input::touchCount() > 0) {
        StopPointing();
        return;
    }
    Refresh();
}

// Subscribes once per controller, however often PointAt is called, and moves over when the
// controller was replaced.
void LootboxHelperAnimatedPointerPresenter::ListenToWindows() {
    Shell::RegisteringPanelController* windows = Shell::RegisteringPanelController::Instance();
    if (!windows || windows == _windows.Get()) {
        return;
    }
    if (Shell::RegisteringPanelController* old = _windows.Get()) {
        old->OnCurrentWindowTryChange.Unsubscribe({this, &LootboxHelperAnimatedPointerPresenter::WindowTryChanged});
    }
    _windows = windows;
    windows->OnCurrentWindowTryChange.Subscribe({this, &LootboxHelperAnimatedPointerPresenter::WindowTryChanged});
}

// Unlike a touch, a window change ends the pointing even during the grace time.
void LootboxHelperAnimatedPointerPresenter::WindowTryChanged() {
    if (_breakable) {
        StopPointing();
    }
}

void LootboxHelperAnimatedPointerPresenter::OnDestroy() {
    if (Shell::RegisteringPanelController* windows = _windows.Get()) {
        windows->OnCurrentWindowTryChange.Unsubscribe({this, &LootboxHelperAnimatedPointerPresenter::WindowTryChanged});
    }
    // The bob loops without end, so it has to be killed before the arrow it moves is gone.
    if (_bob) {
        _bob->Kill();
        _bob.reset();
    }
}

// Follows the windows: a target stays remembered while a window hides the arrow.
void LootboxHelperAnimatedPointerPresenter::Refresh() {
    const bool shown = _target.Get() && !(_hideUnderWindows && Covered());
    // Acts on a change only; calling SetShown each frame would restart the bob and pin the arrow
    // at its rest position.
    if (shown != IsShown()) {
        SetShown(shown);
    }
}

void LootboxHelperAnimatedPointerPresenter::SetShown(bool shown) {
    Engine::Image* arrow = _arrow.Get();
    if (!arrow) {
        return;
    }
    // Two tweens must not move the same arrow.
    if (_bob) {
        _bob->Kill();
        _bob.reset();
    }
    arrow->gameObject().SetActive(shown);
    MenuPointerTarget* target = _target.Get();
    if (!shown || !target) {
        return;
    }
    Engine::Transform& transform = arrow->transform();
    const Engine::Vector3 rest = target->Position();
    // The last bob may have stopped halfway, so the arrow returns to rest before the next one
    // starts.
    transform.setPosition(rest);
    _bob = Engine::Tweens::MoveTo(transform, {rest.x, rest.y + BobHeight, rest.z}, BobDuration);
    _bob->SetLoops(-1, Engine::LoopType::Yoyo);
}

Engine::Vector3 MenuPointerTarget::Position() const {
    return transform().position();
}

void MenuPointerTarget::Prepare() {
    if (LootboxHelperAnimatedPointerPresenter* pointer = _pointer.Get()) {
        pointer->Prepare(*this);
    }
}

void MenuPointerTarget::Activate() {
    if (LootboxHelperAnimatedPointerPresenter* pointer = _pointer.Get()) {
        pointer->PointAt(*this);
    }
}

// Checks that the arrow still points here, so a target switched off late does not hide the arrow
// of the one that followed it.
void MenuPointerTarget::Deactivate() {
    if (LootboxHelperAnimatedPointerPresenter* pointer = _pointer.Get(); pointer && pointer->Target() == this) {
        pointer->StopPointing();
    }
}

// The component sits on the holder and only the child arrow is switched off, so Update keeps
// running while the arrow is hidden and can show it again.
LootboxHelperAnimatedPointerPresenter& AddAnimatedPointer(Engine::GameObject& parent, const std::string& name,
                                                          bool hideUnderWindows) {
    Engine::GameObject& holder = Engine::CreateUIChild(parent, name);
    auto* pointer = holder.AddComponent<LootboxHelperAnimatedPointerPresenter>();
    pointer->_hideUnderWindows = hideUnderWindows;
    Engine::GameObject& arrow = Engine::CreateUIChild(holder, "Arrow");
    static const Engine::Vector2 size{72.0F, 96.0F};
    Engine::RectOf(arrow).setSizeDelta(size);
    auto* image = arrow.AddComponent<Engine::Image>();
    image->setSprite(Engine::Sprite::Create("pointer_arrow", size));
    // Taps pass through the arrow to the control beneath it.
    image->setRaycastTarget(false);
    arrow.SetActive(false);
    pointer->_arrow = image;
    return *pointer;
}

MenuPointerTarget& AddPointerTarget(Engine::GameObject& object, LootboxHelperAnimatedPointerPresenter& pointer) {
    auto* target = object.AddComponent<MenuPointerTarget>();
    target->_pointer = &pointer;
    return *target;
}

} // namespace VT::MainMenu::Lootbox
