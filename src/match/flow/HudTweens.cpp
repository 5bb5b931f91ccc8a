/*
 * Runs HUD animations in two ways. The one-shot tweeners set a starting look in PrepareTween, and
 * StartTweening hands back a delayed tween that the caller can follow, or null when there is
 * nothing to animate. The cyclic ones add each frame's time to a timer in Advance and feed the
 * eased phase to their curves. FadeTweener also carries the group's input flags: Awake records
 * them, PrepareTween clears them and OnComplete puts them back.
 */
#include "match/flow/HudTweens.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace VT {

Engine::CanvasGroup* FadeTweener::CanvasGroup() {
    if (!_canvasGroup) {
        _canvasGroup = GetComponent<Engine::CanvasGroup>();
    }
    return _canvasGroup.Get();
}

// The flags must be read before PrepareTween, which switches them off; read afterwards, false
// would be restored and the group would stay deaf to input after the fade.
void FadeTweener::Awake() {
    if (!enabled()) {
        return;
    }
    if (Engine::CanvasGroup* group = CanvasGroup()) {
        interactable = group->interactable();
        blocksRaycasts = group->blocksRaycasts();
    }
    PrepareTween();
}

void FadeTweener::PrepareTween() {
    Engine::CanvasGroup* group = CanvasGroup();
    if (!enabled() || !group) {
        return;
    }
    group->setAlpha(0);
    if (!_dontChangeInteractable) {
        group->setInteractable(false);
    }
    if (!_dontChangeBlockRaycast) {
        group->setBlocksRaycasts(false);
    }
}

Engine::TweenPtr FadeTweener::StartTweening() {
    Engine::CanvasGroup* group = CanvasGroup();
    if (!enabled() || !gameObject().activeInHierarchy() || !group) {
        return nullptr;
    }
    // The start event waits on its own coroutine for the same waitTime as the tween's delay, so it
    // is raised about when the fade becomes visible.
    StartCoroutine(RaiseStartAfterWait());
    auto tween = Engine::Tweens::FadeTo(*group, targetAlpha, duration);
    tween->SetDelay(waitTime);
    Engine::Ref<FadeTweener> self(this);
    tween->OnComplete([self] {
        if (self) {
            self->OnComplete();
        }
    });
    // Weak, because the tween owns this callback and a strong pointer to itself would keep it
    // alive forever.
    std::weak_ptr<Engine::Tween> weak = tween;
    tween->OnKill([self, weak] {
        // Only the tween still on record clears the field, so killing an older fade does not
        // forget a newer one.
        if (self && self->_activeTweener && self->_activeTweener == weak.lock()) {
            self->_activeTweener = nullptr;
        }
    });
    _activeTweener = tween;
    return tween;
}

Engine::Task<> FadeTweener::RaiseStartAfterWait() {
    co_await Engine::WaitForSeconds(waitTime);
    _onStartEvent.Invoke();
}

void FadeTweener::OnComplete() {
    Engine::CanvasGroup* group = CanvasGroup();
    if (!group) {
        return;
    }
    if (!_dontChangeInteractable) {
        group->setInteractable(interactable);
    }
    if (!_dontChangeBlockRaycast) {
        group->setBlocksRaycasts(blocksRaycasts);
    }
    group->setAlpha(targetAlpha);
}

// The plain fade is not stored as the active tweener, so Stop does not end it, and it leaves the
// input flags alone.
void FadeTweener::Fade(float alpha, float seconds) {
    Engine::CanvasGroup* group = CanvasGroup();
    if (!group) {
        return;
    }
    Engine::Tweens::Kill(group);
    _activeTweener = nullptr;
    Engine::Tweens::FadeTo(*group, alpha, seconds);
}

void FadeTweener::Stop() {
    if (_activeTweener && _activeTweener->IsActive()) {
        // The local copy keeps the tween alive during Kill, whose callback clears the member.
        Engine::TweenPtr tween = _activeTweener;
        tween->Kill();
    }
}

void ScaleTweener::PrepareTween() {
    transform().setLocalScale(startScale);
}

Engine::TweenPtr ScaleTweener::StartTweening() {
    auto tween = Engine::Tweens::ScaleTo(transform(), targetScale, duration);
    tween->SetDelay(waitTime);
    return tween;
}

void ScaleTweener::OnComplete() {
    transform().setLocalScale(targetScale);
}

Engine::PerWorld<std::vector<Engine::Ref<AnchoredPositionMove>>> AnchoredPositionMove::_moves =
    ResetUtility::Register<AnchoredPositionMove, std::vector<Engine::Ref<AnchoredPositionMove>>>(
        "AnchoredPositionMoves");

VT_DESCRIBE(AnchoredPositionMove) {
    t.Field<&AnchoredPositionMove::_moves>("AnchoredPositionMoves").Private();
}

void AnchoredPositionMove::Awake() {
    AnchoredPositionMoves().emplace_back(this);
}

void AnchoredPositionMove::OnDestroy() {
    auto& moves = AnchoredPositionMoves();
    // Entries whose object is already gone are swept out along with this one.
    std::erase_if(moves, [this](const Engine::Ref<AnchoredPositionMove>& move) { return !move || move.Get() == this; });
}

// Null when the object's transform is not a RectTransform; PrepareTween then does nothing and
// StartTweening returns no tween.
Engine::RectTransform* AnchoredPositionMove::Rect() {
    if (!_rectTransform) {
        _rectTransform = dynamic_cast<Engine::RectTransform*>(&transform());
    }
    return _rectTransform.Get();
}

void AnchoredPositionMove::PrepareTween() {
    if (Engine::RectTransform* rect = Rect()) {
        rect->setAnchoredPosition(from);
    }
}

Engine::TweenPtr AnchoredPositionMove::StartTweening() {
    Engine::RectTransform* rect = Rect();
    if (!rect) {
        return nullptr;
    }
    auto tween = Engine::Tweens::AnchorPosTo(*rect, to, duration);
    tween->SetDelay(delay);
    tween->SetEase(animationCurve);
    return tween;
}

// The timer keeps growing and only the phase wraps: with a Duration of 2 and a timer of 4.5 the
// phase is 0.5. A Duration of 0 or less holds the phase at 0, and the easing number is clamped to
// 0 to 30 before the cast.
float CyclicTweener::Advance(float deltaTime) {
    _timer += deltaTime;
    const float phase = Duration > 0 ? std::fmod(_timer, Duration) : 0.0F;
    return Engine::EvaluateEase(static_cast<Engine::Ease>(std::clamp(_ease, 0, 30)), phase);
}

void CyclicFadeTweener::Update() {
    const float value = FadeCurve.Evaluate(Advance(Engine::Time::deltaTime()));
    if (!_canvasGroup) {
        _canvasGroup = GetComponent<Engine::CanvasGroup>();
    }
    // Compared with the last alpha written, so slow changes add up: after 0.50, 0.51 is skipped
    // and 0.53 is written. The initial -1 makes the first value from 0 upwards count as a change.
    if (std::fabs(_alpha - value) > epsilon && _canvasGroup) {
        _alpha = value;
        _canvasGroup->setAlpha(value);
    }
}

void CyclicRelativeMoveTweener::Update() {
    const float q = Advance(Engine::Time::deltaTime());
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(&transform())) {
        rect->setAnchoredPosition({XCurve.Evaluate(q), YCurve.Evaluate(q)});
    }
}

void CyclicScaleTweener::Update() {
    const float q = Advance(Engine::Time::deltaTime());
    transform().setLocalScale({XCurve.Evaluate(q), YCurve.Evaluate(q), 1});
}

} // namespace VT
