/*
 * Polls both handles once per frame; first is asked again last, so a tie gives 0.
 */
#include "engine/tasks/WhenAny.h"

#include "engine/tasks/YieldInstruction.h"

namespace Engine {

Task<int> WhenAny(TaskHandle first, TaskHandle second) {
    while (first.IsRunning() && second.IsRunning()) {
        co_await NextFrame();
    }
    co_return first.IsRunning() ? 1 : 0;
}

} // namespace Engine
