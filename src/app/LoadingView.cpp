/*
 * Drives the loading screens from the transition state of the stage controller.
 * TransitionStateFollower watches the singleton for its current holder, subscribes to that
 * holder's controller and passes each old and new state to its handler. LoadingView tells start,
 * progress and end apart by which of the two is null; it sets a target for the bar and starts a
 * coroutine that switches the screen. Update then eases the fraction shared by the views towards
 * that target. GameLogoController uses its own follower to pick a caption.
 */
#include "app/LoadingView.h"

#include "app/ApplicationStageController.h"
#include "app/StageTransitions.h"
#include "app/TweenController.h"
#include "core/lifetime/ResetUtility.h"
#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>
#include <cmath>

namespace VT {

void TransitionStateFollower::Start(bool attachNow) {
    if (_started) {
        return;
    }
    _started = true;
    ApplicationStageControllerSingleton::InstanceObservation().Subscribe(
        {this, &TransitionStateFollower::OnHolderChanged});
    if (attachNow) {
        OnHolderChanged(nullptr, nullptr, ApplicationStageControllerSingleton::InstanceObservation().Value());
    }
}

void TransitionStateFollower::Stop() {
    if (!_started) {
        return;
    }
    _started = false;
    ApplicationStageControllerSingleton::InstanceObservation().Unsubscribe(
        {this, &TransitionStateFollower::OnHolderChanged});
    // A null holder takes the same path as a change of holder: it drops the state subscription and
    // clears _controller.
    OnHolderChanged(nullptr, nullptr, nullptr);
}

void TransitionStateFollower::OnHolderChanged(Singleton<ApplicationStageControllerSingleton>*,
                                              ApplicationStageControllerSingleton*,
                                              ApplicationStageControllerSingleton* newValue) {
    // The controller to leave comes from _controller, not from the old-holder argument, because
    // Start and Stop pass null there.
    if (ApplicationStageController* old = _controller.Get()) {
        old->TransitionStateObservation().Unsubscribe({this, &TransitionStateFollower::OnStateChanged});
    }
    _controller = newValue ? newValue->ApplicationStageController() : nullptr;
    if (ApplicationStageController* controller = _controller.Get()) {
        controller->TransitionStateObservation().Subscribe({this, &TransitionStateFollower::OnStateChanged});
        if (_deliverOnAttach) {
            // The current state is null when no transition runs, so a handler that asked for
            // delivery on attach must accept two nulls.
            _handler(nullptr, controller->TransitionStateObservation().Value());
        }
    }
}

void TransitionStateFollower::OnStateChanged(ApplicationStageController*,
                                             std::shared_ptr<const ApplicationStageTransitionState> oldValue,
                                             std::shared_ptr<const ApplicationStageTransitionState> newValue) {
    _handler(oldValue, newValue);
}

Engine::PerWorld<float> LoadingView::_visualProgress =
    ResetUtility::Register<LoadingView, float>("_visualProgress", [] { return 0.0F; });

VT_DESCRIBE(LoadingView) {
    t.Field<&LoadingView::_visualProgress>("_visualProgress").Private();
}

// For example, 0.125 gives 12.5 and so "12%", while 0.375 gives 37.5 and so "38%".
std::string LoadingView::FormatPercent(float fraction) {
    // nearbyint rounds in the default mode, to nearest with halves to even.
    const double percent = std::nearbyint(static_cast<double>(std::clamp(fraction, 0.0F, 1.0F)) * 100.0);
    return std::to_string(static_cast<int>(percent)) + "%";
}

void LoadingView::Awake() {
    _canvas = gameObject().GetComponent<Engine::Canvas>();
}

void LoadingView::OnEnable() {
    _follower.Start();
}

void LoadingView::OnDisable() {
    _follower.Stop();
}

void LoadingView::OnTransitionState(const std::shared_ptr<const ApplicationStageTransitionState>& oldValue,
                                    const std::shared_ptr<const ApplicationStageTransitionState>& newValue) {
    // Calling an empty std::function throws, so this hook and BlackOverlay are tested before use.
    if (GameOverShown && GameOverShown()) {
        return;
    }
    // At the end of a transition newValue is null, and the old state tells which transition it
    // was.
    const auto& state = newValue ? newValue : oldValue;
    if (!state || state->From != From || state->To != To) {
        return;
    }
    if (!oldValue && newValue) {
        if (BlackOverlay) {
            BlackOverlay(FromFading);
        }
        StartCoroutine(Activate(true, newValue));
        _progress = ProgressWeight.Evaluate(0.0F);
    } else if (oldValue && !newValue) {
        if (BlackOverlay) {
            BlackOverlay(ToFading);
        }
        StartCoroutine(Activate(false, nullptr));
        _progress = ProgressWeight.Evaluate(1.0F);
    } else {
        // Both states are set here, as the null cases are handled above. Progress 15 of Total 60
        // gives 0.25, which the curve then maps; a Total of 0 counts as no progress instead of
        // dividing by zero.
        const float fraction = newValue->Total > 0 ? newValue->Progress / static_cast<float>(newValue->Total) : 0.0F;
        _progress = ProgressWeight.Evaluate(fraction);
    }
}

Engine::Task<> LoadingView::Activate(bool start, std::shared_ptr<const ApplicationStageTransitionState> state) {
    // Out of a local battle of the hard tutorial the screen shows at once; its end has no state, so hiding
    // still waits.
    const Profile* holder = Profile::Instance();
    // The profile is read before the wait, so no raw pointer to it is held while the coroutine is
    // suspended.
    const ProfileModel* profile = holder ? holder->CurrentProfile().get() : nullptr;
    const bool immediate =
        state && profile && state->From == ApplicationStage::LocalBattle && profile->HardTutorialIsActive();
    if (!immediate) {
        co_await Engine::WaitForSeconds(WaitTime);
    }
    // With DisableOnFinish off, the view, camera and canvas stay on after the end as well.
    const bool visible = start || !DisableOnFinish;
    if (Engine::GameObject* view = View.Get()) {
        view->SetActive(visible);
    }
    if (Engine::GameObject* camera = Camera.Get()) {
        camera->SetActive(visible);
    }
    if (Engine::Canvas* canvas = _canvas.Get()) {
        canvas->setEnabled(visible);
    }
    // Changes only after the wait, so once a transition ends the bar goes on easing to its final
    // target until the screen is switched. It follows start, not visible: a screen left on stops
    // updating.
    _isActive = start;
}

void LoadingView::Update() {
    if (!_isActive) {
        return;
    }
    float& shown = *_visualProgress;
    if (_progress < shown) {
        shown = _progress;
    } else {
        // Each Update closes a Damping share of the gap: with 0.1 and a target of 1, the bar goes
        // 0, 0.1, 0.19, 0.271. A Damping of 1 jumps to the target and 0 holds the bar still.
        shown += (_progress - shown) * std::clamp(Damping, 0.0F, 1.0F);
    }
    if (Engine::Image* bar = ProgressBar.Get()) {
        bar->setFillAmount(shown);
    }
    if (Engine::Text* text = ProgressText.Get()) {
        text->setText(FormatPercent(shown));
    }
}

std::string GameLogoController::CaptionKey(const ApplicationStageTransitionState& state) {
    if (state.From == ApplicationStage::Ready) {
        return "ID_GAMELOGO_TXT_LOADING";
    }
    if (state.From == ApplicationStage::Initialization && state.To == ApplicationStage::Ready) {
        // Compares the raw Progress, not its share of Total: 14.9 still reads as initializing, 15
        // as checking for an update.
        return state.Progress < 15.0F ? "ID_GAMELOGO_TXT_INITIALIZING" : "ID_GAMELOGO_TXT_CHECK_UPDATE";
    }
    return {};
}

void GameLogoController::OnEnable() {
    if (TweenController* tweens = Tweens.Get()) {
        for (const char* name : {BacklightAnimation, InnerlightAnimation}) {
            if (std::shared_ptr<Engine::Tween> glow = tweens->Play(name)) {
                glow->SetLoops(-1, Engine::LoopType::Yoyo);
            }
        }
    }
    // This follower does not deliver on attach, so a transition already running gets its caption
    // at its next state change.
    _follower.Start();
}

void GameLogoController::OnDisable() {
    if (TweenController* tweens = Tweens.Get()) {
        tweens->Kill(BacklightAnimation);
        tweens->Kill(InnerlightAnimation);
    }
    _follower.Stop();
}

void GameLogoController::OnState(const ApplicationStageTransitionState& state) {
    const std::string key = CaptionKey(state);
    Engine::Text* text = InfoText.Get();
    // An empty key leaves the last caption standing, as for a transition CaptionKey does not
    // cover.
    if (!key.empty() && text) {
        text->setText(Localization::GetText(key));
    }
}

} // namespace VT
