#include "core/commands/DelayedAction.h"

#include "core/commands/YieldUtils.h"

namespace Utils {

void DelayedAction::StartTimer() {
    StartCoroutine(Timer());
}

Engine::Task<> DelayedAction::Timer() {
    co_await VT::YieldUtils::WaitForSeconds(_delayedTime);
    _action.Invoke();
}

} // namespace Utils
