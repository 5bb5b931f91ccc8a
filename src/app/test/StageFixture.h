#pragma once

#include "app/ApplicationStageController.h"
#include "app/ApplicationStageTransitionBase.h"
#include "app/StageTransitions.h"
#include "app/test/AppFixture.h"
#include "core/commands/RestorableCommandsSequence.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/tasks/YieldInstruction.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace VT::Testing {

// How one attempt of a scripted step ends.
enum class Outcome { Complete, Fail, Reset, Leave };

struct ScriptedStep {
    int Frames = 1;                                   // frames the attempt takes
    std::vector<Outcome> Attempts{Outcome::Complete}; // by attempt; the last one repeats
};

// A transition whose steps follow a script and leave a trace: "<From>To<To>.<step>" per attempt.
class ScriptedTransition final : public ApplicationStageTransitionBase {
public:
    ApplicationStage from = ApplicationStage::Initialization;
    ApplicationStage to = ApplicationStage::Ready;
    bool noSequence = false;
    std::vector<ScriptedStep> steps{ScriptedStep{}};
    std::vector<std::string>* trace = nullptr;
    std::vector<int> attempts;
    std::function<void(int step)> onStep; // when a step starts

    ApplicationStage From() const override { return from; }
    ApplicationStage To() const override { return to; }
    std::string Name() const { return Engine::ToText(from) + "To" + Engine::ToText(to); }

    std::unique_ptr<RestorableCommandsSequence> SequenceFabric() override {
        if (noSequence) {
            return nullptr;
        }
        attempts.assign(steps.size(), 0);
        std::vector<RestorableCommandBodyDelegate> bodies;
        for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
            bodies.emplace_back(
                [this, i](IRestorableCommand& command, std::vector<std::string>&) { return Run(i, command); });
        }
        return std::make_unique<RestorableCommandsSequence>(bodies);
    }

private:
    Engine::Task<> Run(int index, IRestorableCommand& command) {
        const ScriptedStep& step = steps[static_cast<std::size_t>(index)];
        const int attempt = attempts[static_cast<std::size_t>(index)]++;
        trace->push_back(Name() + "." + std::to_string(index));
        if (onStep) {
            onStep(index);
        }
        for (int i = 0; i < step.Frames; ++i) {
            co_await Engine::NextFrame();
        }
        switch (step.Attempts[std::min<std::size_t>(static_cast<std::size_t>(attempt), step.Attempts.size() - 1)]) {
        case Outcome::Complete:
            break;
        case Outcome::Fail:
            command.Fail();
            break;
        case Outcome::Reset:
            command.ResetAll();
            break;
        case Outcome::Leave:
            command.LeaveAll();
            break;
        }
    }
};

// A stage machine on one object with a scripted transition for each row of the table, tracing every stage
// change as "stage <Stage>".
struct StageFixture : AppFixture {
    std::vector<std::string> trace;
    Engine::GameObject& holder = Engine::GameObject::Create("Stages");
    ApplicationStageController* controller = nullptr;
    std::vector<ScriptedTransition*> transitions;

    // Puts the transitions on the machine's object in place of the scripted ones.
    using TransitionsMaker = std::function<void(Engine::GameObject& holder)>;

    StageFixture() : StageFixture(nullptr) {}
    explicit StageFixture(const TransitionsMaker& makeTransitions) {
        Engine::Object::DontDestroyOnLoad(&holder);
        if (makeTransitions) {
            makeTransitions(holder);
        }
        using S = ApplicationStage;
        const std::pair<S, S> table[] = {
            {S::Initialization, S::Ready}, {S::Ready, S::MainMenu},        {S::Ready, S::LocalBattle},
            {S::Ready, S::RemoteBattle},   {S::MainMenu, S::LocalBattle},  {S::MainMenu, S::RemoteBattle},
            {S::LocalBattle, S::MainMenu}, {S::RemoteBattle, S::MainMenu},
        };
        for (auto [from, to] : table) {
            if (makeTransitions) {
                break;
            }
            auto* transition = holder.AddComponent<ScriptedTransition>();
            transition->from = from;
            transition->to = to;
            transition->trace = &trace;
            transitions.push_back(transition);
        }
        // The controller collects the transitions on its object when it wakes; the holder makes it current.
        controller = holder.AddComponent<ApplicationStageController>();
        holder.AddComponent<ApplicationStageControllerSingleton>();
        _controller = controller;
        controller->StageObservation().Subscribe(_onStage);
    }
    ~StageFixture() override {
        // A soft reset destroys the machine's object.
        if (ApplicationStageController* live = _controller.Get()) {
            live->StageObservation().Unsubscribe(_onStage);
        }
    }

    ScriptedTransition& Transition(ApplicationStage from, ApplicationStage to) {
        for (ScriptedTransition* transition : transitions) {
            if (transition->from == from && transition->to == to) {
                return *transition;
            }
        }
        throw std::logic_error("no such transition");
    }
    // Frames until the machine is idle; false when it is still busy after maxFrames.
    bool RunUntilIdle(int maxFrames = 500) {
        return runtime.Loop().RunUntil(
            [this] {
                ApplicationStageController* live = _controller.Get();
                return !live || !live->IsTransitioning();
            },
            FrameTime, maxFrames);
    }

private:
    Engine::Ref<ApplicationStageController> _controller;
    Nimbra::ObservableField<ApplicationStageController, ApplicationStage>::ChangedDelegate _onStage{
        [this](ApplicationStageController*, ApplicationStage, ApplicationStage stage) {
            trace.push_back("stage " + Engine::ToText(stage));
        }};
};

} // namespace VT::Testing
