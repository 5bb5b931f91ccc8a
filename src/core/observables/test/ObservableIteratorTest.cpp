#include "core/observables/ObservableIterator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace PolledTest {
namespace {

using DesignPatterns::NextObservables::ObservableIterator;

// Frames of 1/32 s: the default wait of 0.1 s ends in the fourth frame after it began.
class ObservableIteratorTest : public ::testing::Test {
protected:
    static constexpr double Dt = 1.0 / 32.0;

    ObservableIteratorTest() { ObservableIterator::IsQuit = false; }

    void Frames(int count) { runtime.RunFrames(count, Dt); }

    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
};

// A poll operation that records the frame it runs in and can take time on the clock or fail.
struct Operation {
    std::string name;
    std::vector<std::string>* trace;
    Engine::ManualClock* clock = nullptr;
    double seconds = 0;
    std::function<void()> also;
    bool fail = false;

    void Run() {
        trace->push_back(name + "@" + std::to_string(Engine::Time::frameCount()));
        if (clock) {
            clock->Advance(seconds);
        }
        if (also) {
            also();
        }
        if (fail) {
            throw std::runtime_error(name + " failed");
        }
    }
    ObservableIterator::IterationListenerDelegate Delegate() { return {this, &Operation::Run}; }
};

TEST_F(ObservableIteratorTest, OneIteratorIsFoundOrMadeAndKeptAcrossSceneLoads) {
    ObservableIterator* made = ObservableIterator::GetOrCreateIterator();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "ObservableIterator");
    EXPECT_EQ(made->Period, 0.1F);
    EXPECT_EQ(made->SlicingPeriodMilliseconds, 1);
    EXPECT_EQ(ObservableIterator::GetOrCreateIterator(), made);

    ASSERT_TRUE(Engine::SceneManager::RegisterScene("Menu", 0, [](const Engine::Scene&) {}));
    Engine::SceneManager::LoadScene("Menu");
    Frames(2);
    EXPECT_EQ(ObservableIterator::GetOrCreateIterator(), made);

    // Once it is gone, an active iterator placed in a scene is taken before a new one is made.
    Engine::Object::DestroyImmediate(&made->gameObject());
    auto* placed = Engine::GameObject::Create("Placed").AddComponent<ObservableIterator>();
    placed->Period = 0.5F;
    EXPECT_EQ(ObservableIterator::GetOrCreateIterator(), placed);

    ObservableIterator::IsQuit = true;
    EXPECT_EQ(ObservableIterator::GetOrCreateIterator(), nullptr);
    ObservableIterator::IsQuit = false;
}

TEST_F(ObservableIteratorTest, ListenersAreListedOnceAndRemovedByEquality) {
    ObservableIterator* iterator = ObservableIterator::GetOrCreateIterator();
    std::vector<std::string> trace;
    Operation a{"a", &trace};
    Operation b{"b", &trace};
    iterator->AddListener(a.Delegate());
    iterator->AddListener(a.Delegate());
    iterator->RemoveListener(b.Delegate());
    EXPECT_EQ(iterator->ListenerCount(), 1u);
    iterator->RemoveListener(a.Delegate());
    EXPECT_EQ(iterator->ListenerCount(), 0u);
}

TEST_F(ObservableIteratorTest, PassesArePeriodApartAndAPeriodChangeTakesEffectAfterThePass) {
    ObservableIterator* iterator = ObservableIterator::GetOrCreateIterator();
    iterator->Period = 0.125F;
    std::vector<std::string> trace;
    Operation a{"a", &trace};
    iterator->AddListener(a.Delegate());
    Frames(9); // starts in frame 1, passes in frames 5 and 9
    EXPECT_EQ(trace, (std::vector<std::string>{"a@5", "a@9"}));

    trace.clear();
    a.also = [&] { iterator->Period = 0.25F; };
    Frames(4);
    a.also = nullptr;
    Frames(16);
    EXPECT_EQ(trace, (std::vector<std::string>{"a@13", "a@21", "a@29"}));
}

TEST_F(ObservableIteratorTest, ALongPassContinuesInTheNextFramesWithAFreshBudget) {
    ObservableIterator* iterator = ObservableIterator::GetOrCreateIterator();
    iterator->Period = 0.125F;
    std::vector<std::string> trace;
    Operation a{"a", &trace, clock.get(), 0.001};
    Operation b{"b", &trace, clock.get(), 0.001};
    Operation c{"c", &trace};
    Operation d{"d", &trace, clock.get(), 0.0004};
    for (Operation* operation : {&a, &b, &c, &d}) {
        iterator->AddListener(operation->Delegate());
    }
    Frames(7);
    // a and b each use up the budget; c takes no time and d not a whole millisecond: they share a frame.
    EXPECT_EQ(trace, (std::vector<std::string>{"a@5", "b@6", "c@7", "d@7"}));

    trace.clear();
    iterator->SlicingPeriodMilliseconds = 5;
    Frames(10);
    // The next wait began after the last call: the second pass starts four frames after frame 7.
    ASSERT_GE(trace.size(), 4u);
    EXPECT_EQ(trace[0], "a@11");
    EXPECT_EQ(trace[3], "d@11");
}

TEST_F(ObservableIteratorTest, AFailingOperationIsLoggedAndPollingGoesOn) {
    ObservableIterator* iterator = ObservableIterator::GetOrCreateIterator();
    iterator->Period = 0.125F;
    std::vector<std::string> trace;
    Operation bad{"bad", &trace};
    bad.fail = true;
    Operation good{"good", &trace};
    iterator->AddListener(bad.Delegate());
    iterator->AddListener(good.Delegate());
    Engine::LogCapture capture;
    Frames(9);
    EXPECT_EQ(trace, (std::vector<std::string>{"bad@5", "good@5", "bad@9", "good@9"}));
    EXPECT_EQ(capture.Count(Engine::LogLevel::Exception), 2u);
    EXPECT_TRUE(capture.Contains("bad failed"));
}

TEST_F(ObservableIteratorTest, ListenersAddedOrRemovedDuringAPassFollowTheIndex) {
    ObservableIterator* iterator = ObservableIterator::GetOrCreateIterator();
    iterator->Period = 0.125F;
    std::vector<std::string> trace;
    Operation a{"a", &trace};
    Operation b{"b", &trace};
    Operation c{"c", &trace};
    Operation late{"late", &trace};
    a.also = [&] {
        iterator->AddListener(late.Delegate()); // behind the current index: called in this pass
        iterator->RemoveListener(a.Delegate()); // at the index: the one moving into its place is passed over
    };
    iterator->AddListener(a.Delegate());
    iterator->AddListener(b.Delegate());
    iterator->AddListener(c.Delegate());
    Frames(5);
    EXPECT_EQ(trace, (std::vector<std::string>{"a@5", "c@5", "late@5"}));
}

} // namespace
} // namespace PolledTest
