/*
 * Polls the Escape key every frame and gives a press to the first rule that takes it: hide the
 * current window, ignore it under an end-of-match window, or pair it with the previous press.
 */
#include "menu/shell/BackButtonListener.h"

#include "engine/core/AndroidActivity.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/time/Time.h"
#include "engine/ui/Input.h"
#include "menu/shell/GameplayWindowsManager.h"
#include "menu/shell/RegisteringPanelController.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

namespace VT::Shell {

void BackButtonListener::Start() {
    StartCoroutine(WaitForRegistry());
}

Engine::Task<> BackButtonListener::WaitForRegistry() {
    Engine::WaitUntil registry([] { return RegisteringPanelController::Instance() != nullptr; });
    co_await registry;
    _ready = true;
}

void BackButtonListener::Update() {
    if (Profile::HardTutorialIsActive() || !_ready || !Engine::Input::GetKeyDown(Engine::KeyCode::Escape)) {
        return;
    }
    // _ready never goes back to false, so the registry is looked up anew and may be gone.
    RegisteringPanelController* registry = RegisteringPanelController::Instance();
    if (!registry) {
        return;
    }
    // A window that refuses to be hidden doesn't swallow the press, which goes on to the
    // double-press check.
    if (IRegisteringWindow* current = registry->CurrentWindow(); current && current->CanBeHided()) {
        current->HideWindow();
        return;
    }
    if (EndOfMatchWindows::GameOverNewRewardsWindow->Get() || EndOfMatchWindows::GameOverResultWindow->Get()) {
        return;
    }
    // At 0.5, presses at 10.0 and 10.4 count as a pair.
    const float now = Engine::Time::time();
    if (now - _lastTapTime <= _doubleTapTime) {
        Engine::AndroidActivity::moveTaskToBack(true);
    }
    _lastTapTime = now;
}

} // namespace VT::Shell
