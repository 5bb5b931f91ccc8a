#pragma once

#include "app/ApplicationStage.h"
#include "app/LoadingView.h"
#include "engine/reflect/HandlerList.h"
#include "match/session/SessionServices.h"

#include <memory>

namespace VT {

// How a match object follows the application's stage transitions: a start once a transition's progress is
// short of its total, every progress report, and the finish when the progress reaches the total. The
// connection controller waits on it (as its stage watch) before it reports ready.
class ApplicationStageHandler final : public IStageWatch {
public:
    // With flush, the current holder of the stage machine and its current transition state are taken at
    // once: a transition already finished reports its finish before anyone could subscribe.
    explicit ApplicationStageHandler(bool flush);
    ~ApplicationStageHandler() override;
    ApplicationStageHandler(const ApplicationStageHandler&) = delete;
    ApplicationStageHandler& operator=(const ApplicationStageHandler&) = delete;

    Engine::Event<void(ApplicationStage from, ApplicationStage to)> OnTransitionStart;
    Engine::Event<void(ApplicationStage from, ApplicationStage to)> OnTransitionFinish;
    Engine::Event<void(ApplicationStage from, ApplicationStage to, float progress)> OnTransitionProgressStatus;

    bool IsTransitionActive() const { return _transitionStart; }
    bool IsTransitionInProgress() const override { return _transitionStart; }
    // Stops following the stage machine and drops the start and finish subscribers; the progress ones stay.
    void Dispose();

    static bool IsTransitionStarted(const ApplicationStageTransitionState& state);
    static bool IsTransitionFinished(const ApplicationStageTransitionState& state);

private:
    void TransitionStateChangedHandler(const std::shared_ptr<const ApplicationStageTransitionState>& oldState,
                                       const std::shared_ptr<const ApplicationStageTransitionState>& newState);

    bool _transitionStart = false;
    bool _initialized = false;
    std::unique_ptr<TransitionStateFollower> _follower;
};

} // namespace VT
