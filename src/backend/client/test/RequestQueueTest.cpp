#include "backend/client/RequestQueue.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace VT {
namespace {

using ::testing::ElementsAre;

// A request that logs its start and end frames into a shared journal.
class Step : public IQueuedRequest {
public:
    enum class Mode { Frames, ThrowInExecute, ThrowInTask, NoTask };
    Step(std::string name, std::vector<std::string>& journal, Mode mode = Mode::Frames, int frames = 0)
        : _name(std::move(name)), _journal(journal), _mode(mode), _frames(frames) {}

    std::optional<Engine::Task<>> Execute(bool isPartial) override {
        _journal.push_back(_name + " execute partial=" + std::to_string(isPartial));
        if (_mode == Mode::ThrowInExecute) {
            throw std::runtime_error(_name + " failed to start");
        }
        if (_mode == Mode::NoTask) {
            return std::nullopt;
        }
        return Run();
    }

private:
    Engine::Task<> Run() {
        _journal.push_back(_name + " start " + std::to_string(Engine::Time::frameCount()));
        for (int i = 0; i < _frames; ++i) {
            co_await Engine::NextFrame();
        }
        if (_mode == Mode::ThrowInTask) {
            throw std::runtime_error(_name + " failed midway");
        }
        _journal.push_back(_name + " end " + std::to_string(Engine::Time::frameCount()));
    }

    std::string _name;
    std::vector<std::string>& _journal;
    Mode _mode;
    int _frames;
};

class Wrapped : public QueuedRequestBase {
public:
    explicit Wrapped(std::vector<std::string>& journal) : _journal(journal) {}
    Engine::Task<> Execute(bool isPartial) override {
        _journal.push_back("wrapped partial=" + std::to_string(isPartial));
        co_await Engine::NextFrame();
        _journal.push_back("wrapped end");
    }

private:
    std::vector<std::string>& _journal;
};

class RequestQueueTest : public ::testing::Test {
protected:
    void Frames(int count) { runtime.RunFrames(count, 1.0 / 60); }

    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    std::vector<std::string> journal;
};

TEST_F(RequestQueueTest, InstanceIsMadeOnceOnItsOwnObject) {
    EXPECT_EQ(RequestQueue::Existing(), nullptr);
    RequestQueue& queue = RequestQueue::Instance();
    EXPECT_EQ(&RequestQueue::Instance(), &queue);
    EXPECT_EQ(queue.gameObject().name(), "RequestQueue");
    Engine::Object::DestroyImmediate(&queue.gameObject());
    EXPECT_EQ(RequestQueue::Existing(), nullptr);
}

TEST_F(RequestQueueTest, RunsOneAtATimeAndTheNextStartsInTheFrameTheFirstEnds) {
    RequestQueue& queue = RequestQueue::Instance();
    queue.Enqueue(std::make_shared<Step>("a", journal, Step::Mode::Frames, 2));
    queue.Enqueue(std::make_shared<Step>("b", journal, Step::Mode::Frames, 0));
    Frames(1);
    ASSERT_FALSE(journal.empty());
    const std::string start = journal[1].substr(std::string("a start ").size());
    const int first = std::stoi(start);
    Frames(4);
    EXPECT_THAT(journal, ElementsAre("a execute partial=0", "a start " + std::to_string(first),
                                     "a end " + std::to_string(first + 2), "b execute partial=0",
                                     "b start " + std::to_string(first + 2), "b end " + std::to_string(first + 2)));
    EXPECT_EQ(queue.Count(), 0u);
}

TEST_F(RequestQueueTest, FailuresAreLoggedAndNeverBlockTheQueue) {
    Engine::LogCapture log;
    RequestQueue& queue = RequestQueue::Instance();
    queue.Enqueue(std::make_shared<Step>("throws", journal, Step::Mode::ThrowInExecute));
    queue.Enqueue(std::make_shared<Step>("none", journal, Step::Mode::NoTask));
    queue.Enqueue(std::make_shared<Step>("midway", journal, Step::Mode::ThrowInTask, 1));
    queue.Enqueue(std::make_shared<Step>("last", journal));
    Frames(3);
    EXPECT_EQ(journal.back().substr(0, 9), "last end ");
    EXPECT_THAT(log.Messages(Engine::LogLevel::Error),
                ElementsAre("REQUEST: throws failed to start\n", "123", "123", "REQUEST: midway failed midway\n"));
    EXPECT_EQ(queue.Count(), 0u);
}

TEST_F(RequestQueueTest, WrappedRequestsRunToTheirEnd) {
    RequestQueue& queue = RequestQueue::Instance();
    queue.Enqueue(std::make_shared<QueuedRequestEntry>(std::make_shared<Wrapped>(journal)));
    queue.Enqueue(std::make_shared<Step>("after", journal));
    Frames(3);
    ASSERT_GE(journal.size(), 4u);
    EXPECT_EQ(journal[0], "wrapped partial=0");
    EXPECT_EQ(journal[1], "wrapped end");
    EXPECT_EQ(journal[2], "after execute partial=0");
}

TEST_F(RequestQueueTest, DestroyingTheQueueDropsWhatIsQueued) {
    RequestQueue& queue = RequestQueue::Instance();
    queue.Enqueue(std::make_shared<Step>("long", journal, Step::Mode::Frames, 100));
    queue.Enqueue(std::make_shared<Step>("never", journal));
    Frames(2);
    Engine::Object::DestroyImmediate(&queue.gameObject());
    Frames(2);
    EXPECT_THAT(journal, ElementsAre("long execute partial=0", testing::StartsWith("long start ")));
    EXPECT_EQ(RequestQueue::Existing(), nullptr);
}

} // namespace
} // namespace VT
