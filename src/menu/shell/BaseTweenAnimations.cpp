/*
 * Starts, stops and rewinds the tweens that animate menu widgets, and writes clip-driven values
 * onto widgets in LateUpdate. The fading, glowing, loading and moving animations keep no tween
 * handle and stop by killing on the target, so widgets shared with other tweens need care.
 * TextAnimation, CanvasGroupAlphaTween and ShiningAnimationView hold their own tween or sequence
 * and kill that instead. Widgets are reached through Ref and tested before use, so a missing one
 * is skipped.
 */
#include "menu/shell/BaseTweenAnimations.h"

#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace VT::Shell {

namespace {

// Writes the whole colour back with only its alpha changed, so the image keeps its tint.
void SetImageAlpha(Engine::Image& image, float alpha) {
    Engine::Color color = image.color();
    color.a = alpha;
    image.setColor(color);
}

} // namespace

// ---- FadingAnimation ----

void FadingAnimation::StartAnimation() {
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        // The tween runs from the alpha the group has, so the start value must be in place first.
        group->setAlpha(_settings.StartFadingValue);
        Engine::Tweens::FadeTo(*group, _settings.FadingTargetValue, _settings.FadingDuration);
    }
}

void FadingAnimation::StopAnimation() {
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        Engine::Tweens::Kill(group);
    }
}

// Sets the alpha but leaves tweens alone: call StopAnimation first, or a fade still running
// overwrites the value on its next step.
void FadingAnimation::ResetAnimation() {
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->setAlpha(_settings.StartFadingValue);
    }
}

// ---- GlowingAnimation ----

void GlowingAnimation::StartAnimation() {
    // The loops never finish by themselves, so a second start must end the old ones or two would
    // drive each image.
    StopAnimation();
    for (const auto& target : _targets) {
        if (Engine::Image* image = target.Get()) {
            SetImageAlpha(*image, _startAlpha);
            // Yoyo plays every second loop backwards. With alphas 0.2 and 1.0 and a _duration of
            // 0.5, the image reaches 1.0 after 0.5 s and is back at 0.2 after 1 s.
            Engine::Tweens::FadeTo(*image, _targetAlpha, _duration)
                ->SetEase(Engine::Ease::Linear)
                .SetLoops(-1, Engine::LoopType::Yoyo);
        }
    }
}

void GlowingAnimation::StopAnimation() {
    for (const auto& target : _targets) {
        if (Engine::Image* image = target.Get()) {
            Engine::Tweens::Kill(image);
        }
    }
}

// ---- LoadingAnimation ----

void LoadingAnimation::StartAnimation() {
    Engine::RectTransform* marker = _loadingImage.Get();
    if (!marker) {
        return;
    }
    marker->gameObject().SetActive(true);
    marker->setLocalEulerAngles({0.0F, 0.0F, 0.0F});
    Engine::Tweens::Kill(marker);
    // FastBeyond360 is needed because -360 degrees is the same orientation as 0: by the shortest
    // way the marker would not move. The linear ease lets one turn run into the next without a
    // change of speed.
    Engine::Tweens::LocalRotateTo(*marker, {0.0F, 0.0F, -360.0F}, _time, Engine::RotateMode::FastBeyond360)
        ->SetLoops(-1, Engine::LoopType::Restart)
        .SetEase(Engine::Ease::Linear);
}

void LoadingAnimation::StopAnimation() {
    Engine::RectTransform* marker = _loadingImage.Get();
    if (!marker) {
        return;
    }
    marker->gameObject().SetActive(false);
    Engine::Tweens::Kill(marker);
}

// ---- MovingAnimation ----

void MovingAnimation::StartAnimation() {
    Engine::RectTransform* target = _target.Get();
    if (!target) {
        return;
    }
    // With NewInterface set, _settings overwrites the single fields; otherwise the fields are used
    // as they are.
    if (NewInterface) {
        _startAnchorMin = _settings.StartAnchorMin;
        _startAnchorMax = _settings.StartAnchorMax;
        _targetAnchorMin = _settings.TargetAnchorMin;
        _targetAnchorMax = _settings.TargetAnchorMax;
        _duration = _settings.Duration;
        _loopsCount = _settings.LoopsCount;
    }
    // The order matters: the old tweens end, then the anchors go to the start, then the new tweens
    // run from there.
    StopAnimation();
    InitStart();
    Engine::Tweens::AnchorMinTo(*target, _targetAnchorMin, _duration)
        ->SetEase(Engine::Ease::Linear)
        .SetLoops(_loopsCount, Engine::LoopType::Restart);
    // Same duration, ease and loop count as the other corner, so the two stay in step and restart
    // together.
    Engine::Tweens::AnchorMaxTo(*target, _targetAnchorMax, _duration)
        ->SetEase(Engine::Ease::Linear)
        .SetLoops(_loopsCount, Engine::LoopType::Restart);
}

void MovingAnimation::StopAnimation() {
    if (Engine::RectTransform* target = _target.Get()) {
        Engine::Tweens::Kill(target);
    }
}

// Reads _settings directly under NewInterface, so ResetAnimation also works before StartAnimation
// has copied them.
void MovingAnimation::InitStart() {
    if (Engine::RectTransform* target = _target.Get()) {
        target->setAnchorMin(NewInterface ? _settings.StartAnchorMin : _startAnchorMin);
        target->setAnchorMax(NewInterface ? _settings.StartAnchorMax : _startAnchorMax);
    }
}

// ---- TextAnimation ----

void TextAnimation::StartAnimation() {
    if (_sequence) {
        _sequence->Kill();
    }
    if (Engine::Text* label = text.Get()) {
        label->setText(Localization::GetText(_textValue));
    }
    auto sequence = Engine::Tweens::NewSequence();
    // Each text is followed by its interval, the last one too, so "..." is seen as long as the
    // others. With an _intervalValue of 0.5, the dots change at 0, 0.5 and 1 s and the loop
    // restarts at 1.5 s.
    for (const char* dots : {".", "..", "..."}) {
        // The text is looked up at every step, so a language change shows on the next one.
        sequence->AppendCallback([self = Engine::Ref<TextAnimation>(this), dots] {
            TextAnimation* animation = self.Get();
            if (Engine::Text* label = animation ? animation->text.Get() : nullptr) {
                label->setText(Localization::GetText(animation->_textValue) + dots);
            }
        });
        sequence->AppendInterval(_intervalValue);
    }
    sequence->SetLoops(_loopCount, Engine::LoopType::Restart);
    _sequence = std::move(sequence);
}

void TextAnimation::StopAnimation() {
    if (_sequence) {
        _sequence->Kill();
        _sequence = nullptr;
    }
}

// ---- CanvasGroupAlphaTween ----

void CanvasGroupAlphaTween::Awake() {
    _canvasGroup = gameObject().GetComponent<Engine::CanvasGroup>();
}

void CanvasGroupAlphaTween::OnDestroy() {
    if (_setAlphaTween) {
        _setAlphaTween->Kill();
    }
}

// Looks the group up again when the cached one is missing, so SetAlpha also works before Awake has
// run.
Engine::CanvasGroup* CanvasGroupAlphaTween::CanvasGroup() {
    if (!_canvasGroup.Get()) {
        _canvasGroup = gameObject().GetComponent<Engine::CanvasGroup>();
    }
    return _canvasGroup.Get();
}

void CanvasGroupAlphaTween::SetAlpha(float alpha) {
    if (_setAlphaTween) {
        _setAlphaTween->Kill();
        _setAlphaTween = nullptr;
    }
    Engine::CanvasGroup* group = CanvasGroup();
    if (!group) {
        return;
    }
    // The value only chooses between two ends: 0.8 fades to 1, while 0.5 and 0.3 fade to 0. The
    // fade starts from the alpha the killed tween had reached, so a quick reversal does not jump.
    const bool shown = alpha > 0.5F;
    _setAlphaTween = Engine::Tweens::FadeTo(*group, shown ? 1.0F : 0.0F, Duration);
    _setAlphaTween->SetEase(Ease);
    group->setInteractable(shown);
}

// ---- Per-frame appliers ----

VT_DESCRIBE(CanvasGroupAlphaChanging) {
    VT_FIELD(_alpha);
}

void CanvasGroupAlphaChanging::LateUpdate() {
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->setAlpha(_alpha);
    }
}

VT_DESCRIBE(ImageAlphaChanging) {
    VT_FIELD(_alpha);
}

VT_DESCRIBE(ParticleAlphaChanging) {
    VT_FIELD(_alpha);
}

VT_DESCRIBE(WindowMoving) {
    // These names are the paths by which a clip finds the values, so they must stay equal to those
    // in the clips.
    t.Property<&WindowMoving::PositionX, &WindowMoving::SetPositionX>("_position.x");
    t.Property<&WindowMoving::PositionY, &WindowMoving::SetPositionY>("_position.y");
    t.Property<&WindowMoving::PositionZ, &WindowMoving::SetPositionZ>("_position.z");
}

void ImageAlphaChanging::LateUpdate() {
    if (Engine::Image* image = _image.Get()) {
        SetImageAlpha(*image, _alpha);
    }
}

void SpriteAlphaChanging::LateUpdate() {
    if (Engine::SpriteRenderer* sprite = _spriteRenderer.Get()) {
        Engine::Color color = sprite->color();
        color.a = _alpha;
        sprite->setColor(color);
    }
}

void ParticleAlphaChanging::LateUpdate() {
    if (Engine::ParticleSystem* particles = _particleSystem.Get()) {
        // The tint is taken from the upper colour of the start range.
        Engine::Color color = particles->main().startColor.colorMax;
        color.a = _alpha;
        particles->main().startColor = color;
    }
}

void WindowMoving::LateUpdate() {
    if (Engine::RectTransform* window = _window.Get()) {
        window->setLocalPosition(_position);
    }
}

// ---- ShiningAnimationView ----

void ShiningAnimationView::Build() {
    // Start, Restart and Stop all come through here, so whichever runs first builds the sequence;
    // without an image nothing is built and a later call tries again. Moves, times and ease are
    // read now, so changing the fields later does not alter an existing sequence.
    Engine::Image* image = _shiningImage.Get();
    auto* rect = image ? dynamic_cast<Engine::RectTransform*>(&image->transform()) : nullptr;
    if (!rect || _shiningAnimation) {
        return;
    }
    auto sequence = Engine::Tweens::NewSequence();
    // Append places the move after the previous step, and the two Joins run the resize and the
    // fade beside it. The parts are linear so that _ease, set on the whole sequence, shapes the
    // pace.
    auto step = [&](const MovePosition& move) {
        sequence->Append(
            Engine::Tweens::LocalMoveTo(*rect, {move.targetPosition.x, move.targetPosition.y, 0.0F}, move.duration)
                ->SetEase(Engine::Ease::Linear)
                .shared_from_this());
        sequence->Join(Engine::Tweens::SizeDeltaTo(*rect, move.targetSize, move.duration)
                           ->SetEase(Engine::Ease::Linear)
                           .shared_from_this());
        sequence->Join(Engine::Tweens::FadeTo(*image, move.alpha, move.duration)
                           ->SetEase(Engine::Ease::Linear)
                           .shared_from_this());
    };
    // The start state is the first step, so every loop returns to it. If it takes 0 s, two moves
    // take 0.4 and 0.6 s and the interval is 2 s, one loop lasts 3 s.
    step(_completeMovePosition);
    for (const MovePosition& move : _movePositionList) {
        step(move);
    }
    sequence->AppendInterval(_intervalTime);
    sequence->SetLoops(-1, Engine::LoopType::Restart);
    // The sequence is kept for reuse by Restart and Stop, and paused so that building it does not
    // start the shine.
    sequence->SetAutoKill(false);
    sequence->SetEase(_ease);
    sequence->Pause();
    _shiningAnimation = std::move(sequence);
}

void ShiningAnimationView::Restart() {
    Build();
    if (_shiningAnimation) {
        _shiningAnimation->Restart();
    }
}

void ShiningAnimationView::Stop() {
    Build();
    if (_shiningAnimation) {
        // Rewinds before pausing, so the shine does not freeze halfway across.
        _shiningAnimation->Goto(0.0F, false);
        _shiningAnimation->Pause();
    }
}

void ShiningAnimationView::OnDestroy() {
    if (_shiningAnimation) {
        _shiningAnimation->Kill();
    }
}

// ---- StoreItemBouncingAnimation ----

void StoreItemBouncingAnimation::Awake() {
    _rectTransform = dynamic_cast<Engine::RectTransform*>(&transform());
}

// The component's own rect is used only when the list is empty, not when its entries are gone.
// Each live target gets its own sequence, so _onStartAnimation fires once per target.
void StoreItemBouncingAnimation::PlayAnimation() {
    if (_rectTransforms.empty()) {
        if (Engine::RectTransform* own = _rectTransform.Get()) {
            PlayAnimation(*own);
        }
        return;
    }
    for (const auto& target : _rectTransforms) {
        if (Engine::RectTransform* live = target.Get()) {
            PlayAnimation(*live);
        }
    }
}

void StoreItemBouncingAnimation::PlayAnimation(Engine::RectTransform& target) {
    target.setLocalScale({_initialScale, _initialScale, _initialScale});
    Engine::Image* highlight = _highlight.Get();
    auto sequence = Engine::Tweens::NewSequence();
    sequence->AppendCallback([self = Engine::Ref<StoreItemBouncingAnimation>(this)] {
        if (StoreItemBouncingAnimation* live = self.Get()) {
            live->_onStartAnimation.Invoke();
        }
    });
    // A negative highlightAlpha leaves the highlight alone during that step.
    auto step = [&](float scale, float duration, float highlightAlpha) {
        sequence->Append(Engine::Tweens::ScaleTo(target, scale, duration));
        if (highlight && highlightAlpha >= 0.0F) {
            sequence->Join(Engine::Tweens::FadeTo(*highlight, highlightAlpha, _highlightTiming));
        }
    };
    // The scale goes down, back, down, back. The highlight rises to 0.7, falls to 0, rests through
    // the second dip and rises again with the last step, which is why one more fade to 0 is
    // appended below.
    step(_downscalingValue, _downscalingDuration, 0.7F);
    step(_startScaleValue, _startScaleDuration, 0.0F);
    step(_downscaling2Value, _downscaling2Duration, -1.0F);
    step(_startScaleValue, _downscaling2Duration, 0.7F);
    if (highlight) {
        sequence->Append(Engine::Tweens::FadeTo(*highlight, 0.0F, _highlightTiming));
    }
    // The sequence owns this callback, so it holds only a weak pointer to it: a shared one would
    // keep the sequence alive through itself.
    sequence->OnComplete([highlightRef = Engine::Ref<Engine::Image>(highlight), weak = std::weak_ptr(sequence)] {
        if (Engine::Image* live = highlightRef.Get()) {
            SetImageAlpha(*live, 0.0F);
        }
        if (auto running = weak.lock()) {
            running->Kill();
        }
    });
}

} // namespace VT::Shell
