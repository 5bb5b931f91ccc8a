#include "core/commands/WaitUntilWithTimeout.h"

#include "engine/time/Time.h"

namespace VT {

bool WaitUntilWithTimeout::keepWaiting() {
    _left -= Engine::Time::deltaTime();
    if (_left <= 0.0F || !_predicate) {
        return false;
    }
    return !_predicate();
}

} // namespace VT
