#pragma once

#include "app/ApplicationStage.h"
#include "core/lifetime/Singleton.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine {
class Canvas;
class GameObject;
class Image;
class Text;
} // namespace Engine

namespace VT {

namespace TweenControllerClasses {
class TweenController;
}
class ApplicationStageController;
class ApplicationStageControllerSingleton;

// Follows the stage machine's running transition: calls the handler with every change of the transition state
// (old, new; null when no transition runs), moving to each new holder of the machine. The loading screens
// share it.
class TransitionStateFollower {
public:
    using Handler = std::function<void(const std::shared_ptr<const ApplicationStageTransitionState>& oldValue,
                                       const std::shared_ptr<const ApplicationStageTransitionState>& newValue)>;

    // With deliverOnAttach, moving to a holder also hands the handler that controller's current state (old
    // null) at once.
    explicit TransitionStateFollower(Handler handler, bool deliverOnAttach = false)
        : _handler(std::move(handler)), _deliverOnAttach(deliverOnAttach) {}
    ~TransitionStateFollower() { Stop(); }
    TransitionStateFollower(const TransitionStateFollower&) = delete;
    TransitionStateFollower& operator=(const TransitionStateFollower&) = delete;

    // Follows the holder of now on unless told to wait for the next one.
    void Start(bool attachNow = true);
    void Stop();

private:
    void OnHolderChanged(Singleton<ApplicationStageControllerSingleton>* sender,
                         ApplicationStageControllerSingleton* oldValue, ApplicationStageControllerSingleton* newValue);
    void OnStateChanged(ApplicationStageController* sender,
                        std::shared_ptr<const ApplicationStageTransitionState> oldValue,
                        std::shared_ptr<const ApplicationStageTransitionState> newValue);

    Handler _handler;
    bool _deliverOnAttach = false;
    bool _started = false;
    Engine::Ref<ApplicationStageController> _controller;
};

// The client's loading screens, kept from the first scene on: one loading view per transition of the stage machine,
// all showing the same screen, the object's first child. The match's controls stay hidden while it is up.
inline constexpr const char* InitialLoadingViewName = "InitialLoadingView";
// The game's logo on the loading screen.
inline constexpr const char* GameLogoName = "GameLogo";

// The loading screen of one transition: shown WaitTime after the transition starts (at once out of a local
// battle of the hard tutorial) and hidden WaitTime after it ends; while shown, its bar eases towards the
// transition's progress mapped through the weighting curve, and drops at once to a lower target.
class LoadingView : public Engine::MonoBehaviour {
    VT_REFLECTABLE(LoadingView);

public:
    ApplicationStage From = ApplicationStage::Initialization;
    ApplicationStage To = ApplicationStage::Ready;
    bool FromFading = true;
    bool ToFading = true;
    Engine::AnimationCurve ProgressWeight = Engine::AnimationCurve::Linear(0.0F, 0.0F, 1.0F, 1.0F);
    float Damping = 0.1F;
    float WaitTime = 1.5F;
    bool DisableOnFinish = true;
    Engine::Ref<Engine::Image> ProgressBar;
    Engine::Ref<Engine::Text> ProgressText;
    Engine::Ref<Engine::GameObject> View;
    Engine::Ref<Engine::GameObject> Camera;
    // The game-over screens, while shown, keep every loading view still; the match end wires it.
    std::function<bool()> GameOverShown;
    // Sets the black overlay enabled and, when enabled, starts its loading fade; the dialog layer wires it.
    std::function<void(bool enabled)> BlackOverlay;

    // The fraction on screen, shared by every loading view.
    static float VisualProgress() { return *_visualProgress; }
    // "{0}%": the fraction clamped to 0..1, in whole per cent, a half going to the even neighbour.
    static std::string FormatPercent(float fraction);

    bool IsActive() const { return _isActive; }
    float TargetProgress() const { return _progress; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnTransitionState(const std::shared_ptr<const ApplicationStageTransitionState>& oldValue,
                           const std::shared_ptr<const ApplicationStageTransitionState>& newValue);
    Engine::Task<> Activate(bool start, std::shared_ptr<const ApplicationStageTransitionState> state);

    TransitionStateFollower _follower{
        [this](const auto& oldValue, const auto& newValue) { OnTransitionState(oldValue, newValue); }};
    Engine::Ref<Engine::Canvas> _canvas;
    bool _isActive = false;
    float _progress = 0.0F;
    static Engine::PerWorld<float> _visualProgress;
};

// The first start-up's logo screen: captions the phases of the first transitions.
class GameLogoController : public Engine::MonoBehaviour {
public:
    static constexpr const char* BacklightAnimation = "LogoBacklightShining";
    static constexpr const char* InnerlightAnimation = "LogoInnerlightShining";

    Engine::Ref<Engine::Text> InfoText;
    // Plays the logo's glow while enabled.
    Engine::Ref<TweenControllerClasses::TweenController> Tweens;

    // The caption key for a transition state; empty when the caption stays as it is.
    static std::string CaptionKey(const ApplicationStageTransitionState& state);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    TransitionStateFollower _follower{[this](const auto&, const auto& newValue) {
        if (newValue) {
            OnState(*newValue);
        }
    }};
    void OnState(const ApplicationStageTransitionState& state);
};

} // namespace VT
