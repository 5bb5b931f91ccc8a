#pragma once

// The HUD's small animations: the one-shot ones share a prepare-then-start contract so that a state waiter
// can run a list of them without knowing their kind; the cyclic ones are computed every frame.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"

#include <vector>

namespace Engine {
class CanvasGroup;
class RectTransform;
} // namespace Engine

namespace VT {

class ITweenAnimation {
public:
    virtual ~ITweenAnimation() = default;
    // Puts the element in its starting look.
    virtual void PrepareTween() = 0;
    // The started tween, or none.
    virtual Engine::TweenPtr StartTweening() = 0;
};

class TweenAnimation : public Engine::MonoBehaviour, public ITweenAnimation {
public:
    // Puts the element in its final look.
    virtual void OnComplete() = 0;
    void Try() {
        PrepareTween();
        StartTweening();
    }

protected:
    TweenAnimation() = default;
};

// The standard fade of a canvas group: by default it waits 4 s and fades to opacity 1 over 0.25 s.
class FadeTweener : public TweenAnimation {
public:
    float waitTime = 4;
    float targetAlpha = 1;
    float duration = 0.25F;
    bool _dontChangeInteractable = false;
    bool _dontChangeBlockRaycast = false;
    Engine::Event<void()> _onStartEvent;

    Engine::CanvasGroup* CanvasGroup();
    void CanvasGroup(Engine::CanvasGroup* group) { _canvasGroup = group; }
    void SetTargetAlpha(float alpha) { targetAlpha = alpha; }
    float GetTargetAlpha() const { return targetAlpha; }
    const Engine::TweenPtr& ActiveTweener() const { return _activeTweener; }

    void PrepareTween() override;
    Engine::TweenPtr StartTweening() override;
    void OnComplete() override;
    // Kills every tween of the group, uncompleted, and fades it plainly.
    void Fade(float alpha, float seconds);
    // Kills the own running fade, uncompleted.
    void Stop();

protected:
    void Awake() override;

private:
    Engine::Task<> RaiseStartAfterWait();

    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::TweenPtr _activeTweener;
    bool interactable = true;
    bool blocksRaycasts = true;
};

class ScaleTweener : public TweenAnimation {
public:
    float waitTime = 4;
    Engine::Vector3 startScale{0, 0, 0};
    Engine::Vector3 targetScale{1, 1, 1};
    float duration = 0.25F;

    void PrepareTween() override;
    Engine::TweenPtr StartTweening() override;
    void OnComplete() override;

protected:
    void Awake() override { PrepareTween(); }
};

// A slide of an anchored position along a curve.
class AnchoredPositionMove : public Engine::MonoBehaviour, public ITweenAnimation {
public:
    VT_REFLECTABLE(AnchoredPositionMove);

    // Every live slide of the world, in the order they were made; a soft reset empties it.
    static std::vector<Engine::Ref<AnchoredPositionMove>>& AnchoredPositionMoves() { return *_moves; }

    Engine::Ref<Engine::RectTransform> _rectTransform;
    Engine::AnimationCurve animationCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    Engine::Vector2 from;
    Engine::Vector2 to;
    float duration = 2;
    float delay = 0;

    void PrepareTween() override;
    Engine::TweenPtr StartTweening() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::RectTransform* Rect();
    static Engine::PerWorld<std::vector<Engine::Ref<AnchoredPositionMove>>> _moves;
};

// An endless animation: the phase (seconds into the cycle, not divided by the duration) goes through the
// easing selected by number and then through the curves.
class CyclicTweener : public Engine::MonoBehaviour {
public:
    float Duration = 1;
    int _ease = 17;
    float _timer = 0;

    // The eased phase after the frame's time is added.
    float Advance(float deltaTime);

protected:
    CyclicTweener() = default;
};

class CyclicFadeTweener : public CyclicTweener {
public:
    static constexpr float epsilon = 0.02F;
    Engine::AnimationCurve FadeCurve;
    float _alpha = -1;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;

protected:
    void Update() override;
};

class CyclicRelativeMoveTweener : public CyclicTweener {
public:
    Engine::AnimationCurve XCurve;
    Engine::AnimationCurve YCurve;

protected:
    void Update() override;
};

class CyclicScaleTweener : public CyclicTweener {
public:
    Engine::AnimationCurve XCurve;
    Engine::AnimationCurve YCurve;

protected:
    void Update() override;
};

} // namespace VT
