#include "core/commands/RestorableCommandsSequence.h"

#include "engine/core/Runtime.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

using State = RestorableCommandState;
using Defines = std::vector<std::string>;

std::string Name(State state) {
    return Engine::ToText(state);
}

std::string Number(float value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

// One scripted step: what it does once it runs, frame by frame.
struct Step {
    int frames = 0;                                         // frames to wait before it ends
    std::function<void(IRestorableCommand&, Defines&)> act; // at its end
};

// A sequence of scripted steps that traces every notification in order.
struct SequenceTest : ::testing::Test {
    std::vector<std::string> trace;
    std::vector<Step> steps;
    std::vector<int> runs;     // how often each step's body ran
    std::vector<Defines> seen; // the defines each body saw, in body order
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    std::unique_ptr<RestorableCommandsSequence> sequence;

    RestorableCommandsSequence::CommandsSequenceExecutionResult onResult{
        [this](State state) { trace.push_back("result " + Name(state)); }};
    RestorableCommandsSequence::StepCompleteDelegate onStep{
        [this](State state, std::int64_t ms) { trace.push_back("step " + Name(state) + " " + std::to_string(ms)); }};

    Engine::Task<> Body(int index, IRestorableCommand& command, Defines& defines) {
        ++runs[static_cast<std::size_t>(index)];
        seen.push_back(defines);
        for (int i = 0; i < steps[static_cast<std::size_t>(index)].frames; ++i) {
            co_await Engine::NextFrame();
        }
        if (steps[static_cast<std::size_t>(index)].act) {
            steps[static_cast<std::size_t>(index)].act(command, defines);
        }
    }

    void Build(std::vector<Step> script) {
        steps = std::move(script);
        runs.assign(steps.size(), 0);
        std::vector<RestorableCommandBodyDelegate> bodies;
        for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
            bodies.emplace_back(
                [this, i](IRestorableCommand& command, Defines& defines) { return Body(i, command, defines); });
        }
        sequence = std::make_unique<RestorableCommandsSequence>(bodies);
        sequence->StateObservation().Subscribe(
            [this](RestorableCommandsSequence*, State, State state) { trace.push_back("state " + Name(state)); });
        sequence->ProgressObservation().Subscribe(
            [this](RestorableCommandsSequence*, float, float value) { trace.push_back("progress " + Number(value)); });
    }

    void Run(int frames = 10) {
        runtime.Tasks().Start(sequence->Execute(onResult, onStep));
        runtime.RunFrames(frames, 0.02);
    }
};

TEST_F(SequenceTest, AnEmptySequenceCompletesOnItsFirstAdvance) {
    Build({});
    EXPECT_EQ(sequence->Count, 0);
    runtime.Tasks().Start(sequence->Execute(onResult, onStep));
    EXPECT_EQ(trace, (std::vector<std::string>{"state Executing", "state Completed", "result Completed"}));
    EXPECT_EQ(sequence->Progress(), 0.0F);
}

TEST_F(SequenceTest, ACompleteRunReportsEachStepThenCompletedBeforeTheResult) {
    Build({{1, {}}, {0, {}}});
    Run();
    EXPECT_EQ(trace, (std::vector<std::string>{"state Executing", "step Completed 20", "progress 1", "step Completed 0",
                                               "progress 2", "state Completed", "result Completed"}));
    EXPECT_EQ(sequence->State(), State::Completed);

    // Executing a completed sequence again skips every step.
    trace.clear();
    Run();
    EXPECT_EQ(trace, (std::vector<std::string>{"state Executing", "state Completed", "result Completed"}));
    EXPECT_EQ(runs, (std::vector<int>{1, 1}));
}

TEST_F(SequenceTest, StepProgressIsAddedToTheCompletedStepsClampedAndNotifiedOncePerChange) {
    const std::vector<std::pair<float, std::string>> cases = {{0.5F, "2.5"}, {1.7F, "3"}, {-0.3F, "2"}};
    for (const auto& [reported, expected] : cases) {
        trace.clear();
        Build({{0, {}}, {0, {}}, {1, [reported = reported](IRestorableCommand& c, Defines&) {
                                      c.Progress(reported);
                                      c.Progress(reported); // the same value again: no second notification
                                      c.Fail();
                                  }}});
        Run(3);
        const auto first = std::find(trace.begin(), trace.end(), "progress " + expected);
        ASSERT_NE(first, trace.end()) << reported;
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "progress " + expected), 1) << reported;
        EXPECT_EQ(sequence->Progress(), std::stof(expected)) << reported;
    }
}

TEST_F(SequenceTest, AFailedRunResumesFromTheFailedStepWithItsLastProgress) {
    bool failNext = true;
    Build({{0, {}},
           {1,
            [&](IRestorableCommand& c, Defines&) {
                if (failNext) {
                    c.Progress(0.4F);
                    c.Fail();
                }
            }},
           {0, {}}});
    Run();
    EXPECT_EQ(trace, (std::vector<std::string>{"state Executing", "step Completed 0", "progress 1", "progress 1.4",
                                               "step Failed 20", "state Failed", "result Failed"}));
    EXPECT_EQ(sequence->Progress(), 1.4F); // nothing is reset after a failure

    failNext = false;
    trace.clear();
    Run();
    // The failed step starts again from the progress it last reported; the completed one is skipped.
    EXPECT_EQ(trace, (std::vector<std::string>{"state Executing", "step Completed 20", "progress 2", "step Completed 0",
                                               "progress 3", "state Completed", "result Completed"}));
    EXPECT_EQ(runs, (std::vector<int>{1, 2, 1}));
}

TEST_F(SequenceTest, ResetAllEndsTheRunWaitingAndTheNextRunStartsFromTheFirstStep) {
    bool resetNext = true;
    Build(
        {{0, [](IRestorableCommand&, Defines& d) { d.push_back("first"); }}, {0, [&](IRestorableCommand& c, Defines&) {
                                                                                  if (resetNext) {
                                                                                      c.ResetAll();
                                                                                  }
                                                                              }}});
    Run();
    EXPECT_EQ(trace, (std::vector<std::string>{"state Executing", "step Completed 0", "progress 1", "step Waiting 0",
                                               "progress 0", "state Waiting", "result Waiting"}));
    EXPECT_EQ(sequence->Progress(), 0.0F);

    resetNext = false;
    Run();
    EXPECT_EQ(runs, (std::vector<int>{2, 2}));
    // Reset emptied the defines: the first step saw none both times.
    EXPECT_EQ(seen[2], Defines{});
    EXPECT_EQ(sequence->State(), State::Completed);
}

TEST_F(SequenceTest, LeaveAllReportsLeavedWhileTheSequenceItselfIsWaiting) {
    // Calling Fail after LeaveAll changes nothing: Fail only applies while executing.
    Build({{0, {}}, {1, [](IRestorableCommand& c, Defines&) {
                         c.LeaveAll();
                         c.Fail();
                     }}});
    Run();
    EXPECT_EQ(trace, (std::vector<std::string>{"state Executing", "step Completed 0", "progress 1", "step Leaved 20",
                                               "progress 0", "state Waiting", "result Leaved"}));
    EXPECT_EQ(sequence->State(), State::Waiting);
}

TEST_F(SequenceTest, FailThenLeaveAllEndsLeaved) {
    Build({{0, [](IRestorableCommand& c, Defines&) {
                c.Fail();
                c.LeaveAll();
            }}});
    Run();
    EXPECT_EQ(trace.back(), "result Leaved");
}

TEST_F(SequenceTest, DefinesOfACompletedStepReachLaterStepsAndThoseOfAFailedStepDoNot) {
    bool failSecond = true;
    Build({{0, [](IRestorableCommand&, Defines& d) { d.push_back("A"); }},
           {0,
            [&](IRestorableCommand& c, Defines& d) {
                d.push_back("B");
                if (failSecond) {
                    c.Fail();
                }
            }},
           {0, {}}});
    Run();
    failSecond = false;
    Run();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[1], Defines{"A"});
    EXPECT_EQ(seen[2], Defines{"A"}); // the failed step's "B" was dropped
    EXPECT_EQ(seen[3], (Defines{"A", "B"}));
}

TEST_F(SequenceTest, StepTimesRunFromTheStartOfEachStep) {
    Build({{3, {}}, {2, {}}});
    Run();
    EXPECT_EQ(trace[1], "step Completed 60");
    EXPECT_EQ(trace[3], "step Completed 40");
}

TEST_F(SequenceTest, ABodyThatReturnsNoTaskCompletesAtOnceUnlessItChangedItsState) {
    RestorableCommandsSequence empty({[](IRestorableCommand&, Defines& d) {
                                          d.push_back("kept");
                                          return Engine::Task<>();
                                      },
                                      [](IRestorableCommand& c, Defines&) {
                                          c.Fail();
                                          return Engine::Task<>();
                                      }});
    State result = State::Waiting;
    runtime.Tasks().Start(empty.Execute([&](State state) { result = state; }));
    EXPECT_EQ(result, State::Failed);
    EXPECT_EQ(empty.Progress(), 1.0F);
}

TEST(RestorableCommandTest, StateChangesFollowTheirRules) {
    RestorableCommand command(nullptr);
    EXPECT_EQ(command.State, State::Waiting);
    command.Fail(); // not executing: nothing
    EXPECT_EQ(command.State, State::Waiting);
    command.State = State::Completed;
    command.LeaveAll();
    EXPECT_EQ(command.State, State::Leaved);
    command.ResetAll();
    EXPECT_EQ(command.State, State::Waiting);
    command.State = State::Executing;
    command.Fail();
    EXPECT_EQ(command.State, State::Failed);
}

} // namespace
} // namespace VT
