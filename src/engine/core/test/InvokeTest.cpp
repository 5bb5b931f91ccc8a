#include "engine/core/test/CoreFixture.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Engine::Testing {

class Spawner : public MonoBehaviour {
    VT_REFLECTABLE(Spawner);

public:
    std::vector<double> spawnTimes;
    std::function<void(Spawner&)> onSpawn;

    void Spawn() {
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

namespace {

struct InvokeTest : CoreFixture {
    Spawner& spawner = *GameObject::Create("Spawner").AddComponent<Spawner>();
};

TEST_F(InvokeTest, InvokeCallsTheMethodByNameOnceItFallsDue) {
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
    Time::setTimeScale(0.0F);
    Frames(10);
    EXPECT_EQ(spawner.spawnTimes.size(), 3u);
    Time::setTimeScale(1.0F);
    spawner.CancelInvoke("Spawn");
    Frames(5);
    EXPECT_EQ(spawner.spawnTimes.size(), 3u);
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

TEST_F(InvokeTest, UnknownMethodsBadRatesAndFailingMethodsAreLogged) {
    LogCapture capture;
    spawner.InvokeRepeating("Vanish", 0.0F, 0.02F);
    spawner.InvokeRepeating("Spawn", 0.0F, 0.0F);
    spawner.Invoke("Fail", 0.0F);
    EXPECT_FALSE(spawner.IsInvoking("Spawn"));
    Frames(3);
    EXPECT_TRUE(capture.Contains(LogLevel::Error,
                                 "Trying to Invoke method: Engine::Testing::Spawner.Vanish couldn't be called."));
    EXPECT_EQ(capture.Count(LogLevel::Error), 2u); // the unknown method once, the bad rate once
    EXPECT_TRUE(capture.Contains(LogLevel::Exception, "Spawner.Fail of 'Spawner' failed: spawn point blocked"));
    EXPECT_FALSE(spawner.IsInvoking());
}

} // namespace
} // namespace Engine::Testing
