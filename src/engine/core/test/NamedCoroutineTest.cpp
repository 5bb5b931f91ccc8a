/*
 * Starts and stops coroutines by the name of a registered method and checks which ones run on.
 * Spectator's two endless coroutines add to counters on every round, so the totals tell how many
 * instances ran and for how many frames. The second test covers names and states in which no
 * coroutine may start, and the error logged for each.
 */
#include "engine/core/test/CoreFixture.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/YieldInstruction.h"

#include <gtest/gtest.h>

#include <string>

namespace Engine::Testing {

// Coroutines registered by name: one without argument, one counting by a step it is given.
class Spectator : public MonoBehaviour {
    VT_REFLECTABLE(Spectator);

public:
    // Shared by all WaitForPlayer coroutines of this object: three of them running add three per
    // frame.
    int waited = 0;
    int counted = 0;

    Task<> WaitForPlayer() {
        while (true) {
            // Counted before the wait, so starting the coroutine already adds one.
            ++waited;
            co_await NextFrame();
        }
    }
    // Taken by value, so the step is kept in the coroutine's own frame across the waits.
    Task<> Count(int step) {
        while (true) {
            counted += step;
            co_await NextFrame();
        }
    }
    // Registered like the others but returns void, so a start by this name has to be refused.
    void FillAbilities() {}
};

VT_DESCRIBE(Spectator) {
    VT_METHOD(WaitForPlayer);
    VT_METHOD(Count);
    VT_METHOD(FillAbilities);
}

namespace {

struct NamedCoroutineTest : CoreFixture {
    Spectator& spectator = *GameObject::Create("Spectator").AddComponent<Spectator>();
};

TEST_F(NamedCoroutineTest, StartsAndStopsCoroutinesByTheirMethodName) {
    TaskHandle first = spectator.StartCoroutine("WaitForPlayer");
    TaskHandle second = spectator.StartCoroutine("WaitForPlayer");
    TaskHandle counting = spectator.StartCoroutine("Count", 5);
    // Started from the task itself and so not tied to a name: the stops by name below leave it
    // running.
    TaskHandle direct = spectator.StartCoroutine(spectator.WaitForPlayer());
    EXPECT_TRUE(first.IsRunning() && second.IsRunning() && counting.IsRunning());
    EXPECT_EQ(spectator.waited, 3); // each ran to its first wait
    EXPECT_EQ(spectator.counted, 5);
    Frames(2);
    // Three from the starts plus two frames of three coroutines make 9; the count goes from 5 by
    // two steps of 5 to 15.
    EXPECT_EQ(spectator.waited, 9);
    EXPECT_EQ(spectator.counted, 15);

    // Stopping by name stops every coroutine started by that name, and only those.
    spectator.StopCoroutine("WaitForPlayer");
    EXPECT_FALSE(first.IsRunning());
    EXPECT_FALSE(second.IsRunning());
    EXPECT_TRUE(direct.IsRunning());
    EXPECT_TRUE(counting.IsRunning());
    spectator.StopCoroutine("Count");
    EXPECT_FALSE(counting.IsRunning());

    // A restart by name after a stop (the spectator's re-targeting) runs a fresh coroutine.
    TaskHandle again = spectator.StartCoroutine("WaitForPlayer");
    EXPECT_TRUE(again.IsRunning());
    // The name can be used for a stop again after a restart, and the coroutine started directly
    // outlives this one too.
    spectator.StopCoroutine("WaitForPlayer");
    EXPECT_FALSE(again.IsRunning());
    EXPECT_TRUE(direct.IsRunning());
}

TEST_F(NamedCoroutineTest, NamesThatMakeNoCoroutineAreRefused) {
    // Must come before the array, since the refused starts log their errors while it is being
    // built.
    LogCapture capture;
    struct Case {
        TaskHandle handle;
        const char* error;
    };
    const Case cases[] = {
        {spectator.StartCoroutine("Vanish"), "coroutine 'Vanish' of Engine::Testing::Spectator on 'Spectator' "
                                             "couldn't be started: no such method is registered"},
        {spectator.StartCoroutine("FillAbilities"), "'FillAbilities' of Engine::Testing::Spectator on 'Spectator' "
                                                    "couldn't be started: the method makes no Task<>"},
        // Count needs its int: a float finds no overload.
        {spectator.StartCoroutine("Count", 1.5F), "'Count' of Engine::Testing::Spectator on 'Spectator' "
                                                  "couldn't be started: no such method is registered"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.handle.IsRunning());
        EXPECT_TRUE(capture.Contains(LogLevel::Error, c.error)) << c.error;
    }
    // The float was not converted to an int to make Count fit, so its body never ran.
    EXPECT_EQ(spectator.counted, 0);

    // With the object inactive even a valid name is refused, and waited stays 0 because the body
    // is not run up to its first wait.
    spectator.gameObject().SetActive(false);
    EXPECT_FALSE(spectator.StartCoroutine("WaitForPlayer").IsRunning());
    EXPECT_EQ(spectator.waited, 0);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Coroutine couldn't be started because the game object"));
    spectator.StopCoroutine("WaitForPlayer"); // nothing to stop
}

} // namespace
} // namespace Engine::Testing
