/*
 * Runs an endless counting coroutine on a manual clock and checks what ends it: its object going
 * inactive, its behaviour being destroyed, or a stop by handle or for the whole behaviour. The
 * count shows how often the body ran on, the handle whether it still runs, and a flag set from
 * inside the coroutine frame whether that frame was freed.
 */
#include "engine/core/test/CoreFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/log/Log.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/YieldInstruction.h"

#include <gtest/gtest.h>

namespace Engine::Testing {
namespace {

class Counter : public MonoBehaviour {
public:
    int count = 0;
    bool* frameDestroyed = nullptr;

    Task<> Count() {
        // The loop never ends, so this local is destroyed only when the suspended frame is. The
        // flag pointer is read as the body starts, so a test must set frameDestroyed before it
        // starts the coroutine.
        struct Sentinel {
            bool* flag;
            ~Sentinel() {
                if (flag) {
                    *flag = true;
                }
            }
        } sentinel{frameDestroyed};
        while (true) {
            ++count;
            co_await NextFrame();
        }
    }
};

using CoroutineTest = CoreFixture;

TEST_F(CoroutineTest, CoroutinesOutliveDisablingButStopWhenTheObjectIsDeactivated) {
    GameObject& go = GameObject::Create("Counting");
    Counter* counter = go.AddComponent<Counter>();
    bool destroyed = false;
    counter->frameDestroyed = &destroyed;
    TaskHandle handle = counter->StartCoroutine(counter->Count());
    EXPECT_EQ(counter->count, 1); // runs to its first wait at once
    Frames(2);
    EXPECT_EQ(counter->count, 3);
    // Disabling the behaviour leaves the coroutine running, so one frame takes the count from 3 to
    // 4.
    counter->setEnabled(false);
    Frames(1);
    EXPECT_EQ(counter->count, 4);
    go.SetActive(false);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(destroyed);
    // Activating the object again does not revive the stopped coroutine: the count stays at 4.
    go.SetActive(true);
    Frames(1);
    EXPECT_EQ(counter->count, 4);
}

TEST_F(CoroutineTest, DestroyingTheBehaviourStopsItsCoroutinesOnly) {
    GameObject& go = GameObject::Create();
    Counter* doomed = go.AddComponent<Counter>();
    Counter* survivor = go.AddComponent<Counter>();
    bool destroyed = false;
    doomed->frameDestroyed = &destroyed;
    TaskHandle doomedTask = doomed->StartCoroutine(doomed->Count());
    TaskHandle survivorTask = survivor->StartCoroutine(survivor->Count());
    // Destroy takes effect within the next frame, not here. The survivor counts once at its start
    // and once in each of two frames, which makes 3.
    Object::Destroy(doomed);
    Frames(1);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(doomedTask.IsRunning());
    EXPECT_TRUE(survivorTask.IsRunning());
    Frames(1);
    EXPECT_EQ(survivor->count, 3);
}

TEST_F(CoroutineTest, StopCoroutineAndStopAllCoroutines) {
    Counter* counter = GameObject::Create().AddComponent<Counter>();
    TaskHandle first = counter->StartCoroutine(counter->Count());
    TaskHandle second = counter->StartCoroutine(counter->Count());
    counter->StopCoroutine(first);
    EXPECT_FALSE(first.IsRunning());
    EXPECT_TRUE(second.IsRunning());
    counter->StopAllCoroutines();
    EXPECT_FALSE(second.IsRunning());
}

TEST_F(CoroutineTest, AnInactiveObjectCannotStartACoroutine) {
    LogCapture capture;
    GameObject& go = GameObject::Create("Sleeping");
    go.SetActive(false);
    Counter* counter = go.AddComponent<Counter>();
    TaskHandle handle = counter->StartCoroutine(counter->Count());
    EXPECT_FALSE(handle.IsRunning());
    // The body never ran, not even to its first wait, or the count would be 1.
    EXPECT_EQ(counter->count, 0);
    EXPECT_TRUE(capture.Contains(LogLevel::Error,
                                 "Coroutine couldn't be started because the game object 'Sleeping' is inactive!"));
}

} // namespace
} // namespace Engine::Testing
