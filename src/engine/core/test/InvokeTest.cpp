/*
 * Checks calls to methods by name after a delay, once or repeatedly, on a clock that moves 0.02 s
 * a frame. A spawner records the scaled time of each call and can run a hook inside it, which lets
 * a test cancel or add calls while due ones are being run. The order tests use ten spawners named
 * a to j and compare the string of their names in the order called. Methods are found through the
 * reflection descriptions, so a method must be described before it can be invoked.
 */
#include "engine/core/test/CoreFixture.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine::Testing {

class Spawner : public MonoBehaviour {
    VT_REFLECTABLE(Spawner);

public:
    std::vector<double> spawnTimes;
    std::function<void(Spawner&)> onSpawn;

    void Spawn() {
        // Recorded before the hook runs, so a hook can tell from the size which call it is in: 1
        // during the first.
        spawnTimes.push_back(Time::timeAsDouble());
        if (onSpawn) {
            onSpawn(*this);
        }
    }
    void Fail() { throw std::runtime_error("spawn point blocked"); }
};

VT_DESCRIBE(Spawner) {
    VT_METHOD(Spawn);
    VT_METHOD(Fail);
}

// A second base, at a non-zero offset inside the behaviour, declares the invoked method.
struct Ticking {
    VT_REFLECTABLE(Ticking);
    virtual ~Ticking() = default;
    int ticks = 0;
    void Tick() { ++ticks; }
};

VT_DESCRIBE(Ticking) {
    VT_METHOD(Tick);
}

// Declares no invokable method of its own. Both names must be found through the bases described
// below, and a call to Tick must get a pointer to the Ticking part, not to the start of the
// object.
class TickingSpawner : public Spawner, public Ticking {
    VT_REFLECTABLE(TickingSpawner);
};

VT_DESCRIBE(TickingSpawner) {
    VT_BASE(Spawner);
    VT_BASE(Ticking);
}

namespace {

struct InvokeTest : CoreFixture {
    Spawner& spawner = *GameObject::Create("Spawner").AddComponent<Spawner>();
};

TEST_F(InvokeTest, InvokeCallsTheMethodByNameOnceItFallsDue) {
    // The delay ends between the second frame at 0.04 and the third at 0.06, so the call comes in
    // the third.
    spawner.Invoke("Spawn", 0.05F); // frames end at 0.02, 0.04, 0.06 ...
    EXPECT_TRUE(spawner.IsInvoking("Spawn"));
    Frames(2);
    EXPECT_TRUE(spawner.spawnTimes.empty());
    Frames(1);
    ASSERT_EQ(spawner.spawnTimes.size(), 1u);
    EXPECT_NEAR(spawner.spawnTimes[0], 0.06, 1e-9);
    EXPECT_FALSE(spawner.IsInvoking());
    Frames(5);
    EXPECT_EQ(spawner.spawnTimes.size(), 1u);
}

TEST_F(InvokeTest, InvokeRepeatingRepeatsUntilCancelledAndFollowsScaledTime) {
    spawner.InvokeRepeating("Spawn", 0.0F, 0.04F);
    Frames(5); // due at 0, 0.04, 0.08: frames at 0.02, 0.04 ... 0.10
    EXPECT_EQ(spawner.spawnTimes.size(), 3u);
    // Scaled time stands still at 0.10, so the call due next at 0.12 is not reached however many
    // frames run.
    Time::setTimeScale(0.0F);
    Frames(10);
    EXPECT_EQ(spawner.spawnTimes.size(), 3u);
    Time::setTimeScale(1.0F);
    // Five more frames would pass 0.12, so only the cancelling keeps the count at 3.
    spawner.CancelInvoke("Spawn");
    Frames(5);
    EXPECT_EQ(spawner.spawnTimes.size(), 3u);
}

TEST_F(InvokeTest, RepeatedInvokesReachMethodsOfEveryBaseOnTheRightObject) {
    auto& both = *GameObject::Create("Both").AddComponent<TickingSpawner>();
    both.InvokeRepeating("Tick", 0.0F, 0.02F);
    both.InvokeRepeating("Spawn", 0.0F, 0.02F);
    Frames(3);
    EXPECT_EQ(both.ticks, 3);
    EXPECT_EQ(both.spawnTimes.size(), 3u);
}

TEST_F(InvokeTest, AnInvokeKeepsItsMethodsNameAfterTheCallersTextChangesOrGoes) {
    auto& both = *GameObject::Create("Both").AddComponent<TickingSpawner>();
    {
        std::string name = "Spawn";
        both.InvokeRepeating(name, 0.0F, 0.02F);
        name = "Tick"; // the same room, now another name
        // Both requests must hold their own name, because this text is changed after the first and
        // gone before the first frame.
        both.Invoke(name, 0.0F);
    }
    EXPECT_TRUE(both.IsInvoking("Spawn"));
    EXPECT_TRUE(both.IsInvoking("Tick"));
    Frames(2);
    EXPECT_EQ(both.spawnTimes.size(), 2u);
    // Invoked once, so the second frame adds nothing, while the repeating Spawn has run twice.
    EXPECT_EQ(both.ticks, 1);
    both.CancelInvoke(std::string("Spawn"));
    Frames(2);
    EXPECT_EQ(both.spawnTimes.size(), 2u);
    EXPECT_FALSE(both.IsInvoking());
}

TEST_F(InvokeTest, InvokesGoOnWhileDisabledOrInactiveAndStopWithTheBehaviour) {
    spawner.InvokeRepeating("Spawn", 0.0F, 0.02F);
    spawner.setEnabled(false);
    spawner.gameObject().SetActive(false);
    Frames(2);
    EXPECT_EQ(spawner.spawnTimes.size(), 2u);
    Object::DestroyImmediate(&spawner.gameObject());
    Frames(2); // nothing left to call, nothing touched
}

TEST_F(InvokeTest, AnInvokedMethodMayCancelOrAddInvokes) {
    spawner.onSpawn = [](Spawner& self) {
        // Cancels the very repeat that is being run, as well as the single call still waiting. The
        // second call finds the size at 2 and asks for nothing more, so the third frame is silent.
        self.CancelInvoke();
        if (self.spawnTimes.size() == 1) {
            self.Invoke("Spawn", 0.0F); // next frame: this frame's pass already started
        }
    };
    spawner.InvokeRepeating("Spawn", 0.0F, 0.02F);
    spawner.Invoke("Spawn", 0.0F); // cancelled by the first call before it runs
    Frames(3);
    EXPECT_EQ(spawner.spawnTimes.size(), 2u);
    EXPECT_FALSE(spawner.IsInvoking());
}

struct InvokeOrderTest : CoreFixture {
    std::vector<Spawner*> spawners;
    std::string calls;

    InvokeOrderTest() {
        for (char label = 'a'; label <= 'j'; ++label) {
            auto* spawner = GameObject::Create(std::string(1, label)).AddComponent<Spawner>();
            spawner->onSpawn = [this](Spawner& self) {
                calls += self.name();
                // Looked up at the time of the call, so a test can set its hooks after the
                // spawners are made.
                if (auto hook = hooks.find(self.name()[0]); hook != hooks.end()) {
                    hook->second(self);
                }
            };
            spawners.push_back(spawner);
        }
    }
    // Takes only the labels a to j: 'c' gives index 2.
    Spawner& At(char label) { return *spawners[static_cast<std::size_t>(label - 'a')]; }
    std::map<char, std::function<void(Spawner&)>> hooks;
};

TEST_F(InvokeOrderTest, DueInvokesRunByDueTimeThenInTheOrderAskedAndSeeChangesMadeByEarlierOnes) {
    // All fall due in the second frame (it ends at 0.04); c and g added later than b and d are due sooner.
    At('b').Invoke("Spawn", 0.03F);
    At('a').Invoke("Spawn", 0.025F);
    At('d').Invoke("Spawn", 0.03F);
    At('c').Invoke("Spawn", 0.021F);
    At('g').InvokeRepeating("Spawn", 0.022F, 0.04F);
    At('e').Invoke("Spawn", 0.035F);
    // Due times run c 0.021, g 0.022, a 0.025, then b and d at 0.03 in the order asked. f is asked
    // while c runs, so it must wait for the next frame.
    hooks['c'] = [this](Spawner&) { At('f').Invoke("Spawn", 0.0F); }; // due now, but asked during the pass
    // b runs at 0.03, before e is due at 0.035, so e drops out of a pass that has already begun.
    hooks['b'] = [this](Spawner&) { At('e').CancelInvoke(); };        // due later in this pass
    Frames(1);
    EXPECT_EQ(calls, "");
    Frames(1);
    EXPECT_EQ(calls, "cgabd");
    EXPECT_FALSE(At('e').IsInvoking());
    EXPECT_TRUE(At('f').IsInvoking("Spawn"));
    EXPECT_TRUE(At('g').IsInvoking("Spawn"));
    Frames(2); // f at once; g again at 0.062
    EXPECT_EQ(calls, "cgabdfg");
}

TEST_F(InvokeOrderTest, CancellingMostInvokesLeavesTheRestDueInOrder) {
    for (std::size_t i = 0; i < spawners.size(); ++i) {
        // Each later spawner is due 0.005 s sooner, from 0.1 for a to 0.055 for j, so the order
        // due is the reverse of the order asked.
        spawners[i]->Invoke("Spawn", 0.1F - 0.005F * static_cast<float>(i)); // j is due first
    }
    for (char label : std::string("acdfgi")) {
        // Leaves b, e, h and j, due at 0.095, 0.08, 0.065 and 0.055. Removing the others must not
        // upset that order.
        At(label).CancelInvoke("Spawn");
    }
    for (std::size_t i = 0; i < spawners.size(); ++i) {
        EXPECT_EQ(spawners[i]->IsInvoking(), std::string("bejh").find(static_cast<char>('a' + i)) != std::string::npos)
            << spawners[i]->name();
    }
    Frames(6);
    EXPECT_EQ(calls, "jheb");
}

TEST_F(InvokeTest, UnknownMethodsBadRatesAndFailingMethodsAreLogged) {
    LogCapture capture;
    spawner.InvokeRepeating("Vanish", 0.0F, 0.02F);
    spawner.InvokeRepeating("Spawn", 0.0F, 0.0F);
    spawner.Invoke("Fail", 0.0F);
    // No frame has run yet, so the repeat rate of zero was refused when asked for.
    EXPECT_FALSE(spawner.IsInvoking("Spawn"));
    Frames(3);
    EXPECT_TRUE(capture.Contains(LogLevel::Error,
                                 "Trying to Invoke method: Engine::Testing::Spawner.Vanish couldn't be called."));
    EXPECT_EQ(capture.Count(LogLevel::Error), 2u); // the unknown method once, the bad rate once
    // The exception does not escape the frame. It is logged at its own level, so the count of two
    // errors above leaves it out.
    EXPECT_TRUE(capture.Contains(LogLevel::Exception, "Spawner.Fail of 'Spawner' failed: spawn point blocked"));
    EXPECT_FALSE(spawner.IsInvoking());
}

} // namespace
} // namespace Engine::Testing
