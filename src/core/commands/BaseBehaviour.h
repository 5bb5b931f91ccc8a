#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tasks/YieldInstruction.h"

#include <functional>
#include <utility>

namespace VT {

// A component base that runs an action after a delay, or at once and then after every delay, on tasks of
// the component (they stop when its object is deactivated or destroyed). Delays are seconds of scaled game
// time. The handles let the caller stop one early.
class BaseBehaviour : public Engine::MonoBehaviour {
public:
    Engine::TaskHandle Delay(float delay, std::function<void()> action) {
        return StartCoroutine(DelayTask(delay, std::move(action)));
    }
    template <class T> Engine::TaskHandle Delay(float delay, std::function<void(T)> action, T value) {
        return Delay(delay, [action = std::move(action), value = std::move(value)] { action(value); });
    }

    // Runs for as long as the component's tasks do.
    Engine::TaskHandle Loop(float delay, std::function<void()> action) {
        return StartCoroutine(LoopTask(delay, std::move(action)));
    }
    template <class T> Engine::TaskHandle Loop(float delay, std::function<void(T)> action, T value) {
        return Loop(delay, [action = std::move(action), value = std::move(value)] { action(value); });
    }

protected:
    BaseBehaviour() = default;

private:
    static Engine::Task<> DelayTask(float delay, std::function<void()> action) {
        co_await Engine::WaitForSeconds(delay);
        if (action) {
            action();
        }
    }
    static Engine::Task<> LoopTask(float delay, std::function<void()> action) {
        const Engine::WaitForSeconds wait(delay);
        for (;;) {
            if (action) {
                action();
            }
            co_await wait;
        }
    }
};

} // namespace VT
