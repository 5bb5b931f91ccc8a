#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Reflect.h"
#include "engine/tween/Ease.h"
#include "engine/ui/UIEvent.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class Image;
class ParticleSystem;
class RectTransform;
class SpriteRenderer;
class Sequence;
class Text;
class Tween;
} // namespace Engine

namespace VT::Shell {

// Small reusable animations that screens start and stop on their widgets. To kill a tween is to stop it
// without completing it: the target keeps the value reached.

struct FadingAnimationSettings {
    float StartFadingValue = 0.0F;
    float FadingTargetValue = 0.0F;
    float FadingDuration = 0.0F;
};

class FadingAnimation : public Engine::MonoBehaviour {
public:
    FadingAnimationSettings _settings;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;

    const FadingAnimationSettings& Settings() const { return _settings; }
    void Settings(const FadingAnimationSettings& value) { _settings = value; }
    void StartAnimation();
    void StopAnimation();
    void ResetAnimation();
};

// Pulses the alpha of its images back and forth, endlessly.
class GlowingAnimation : public Engine::MonoBehaviour {
public:
    std::vector<Engine::Ref<Engine::Image>> _targets;
    float _startAlpha = 0.0F;
    float _targetAlpha = 0.0F;
    float _duration = 0.0F;

    void StartAnimation();
    void StopAnimation();

protected:
    void OnDestroy() override { StopAnimation(); }
};

// The spinning loading marker: one clockwise turn per `_time`.
class LoadingAnimation : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::RectTransform> _loadingImage;
    float _time = 1.0F;

    void Play(bool value) { value ? StartAnimation() : StopAnimation(); }
    void StartAnimation();
    void StopAnimation();

protected:
    void OnDestroy() override { StopAnimation(); }
};

struct MovingAnimationSettings {
    Engine::Vector2 StartAnchorMin{0.0F, 0.0F};
    Engine::Vector2 StartAnchorMax{0.0F, 0.0F};
    Engine::Vector2 TargetAnchorMin{0.0F, 0.0F};
    Engine::Vector2 TargetAnchorMax{0.0F, 0.0F};
    float Duration = 0.0F;
    int LoopsCount = 0;
};

// Moves an element's anchors, looping.
class MovingAnimation : public Engine::MonoBehaviour {
public:
    bool NewInterface = false;
    Engine::Ref<Engine::RectTransform> _target;
    Engine::Vector2 _startAnchorMin{0.0F, 0.0F};
    Engine::Vector2 _startAnchorMax{0.0F, 0.0F};
    Engine::Vector2 _targetAnchorMin{0.0F, 0.0F};
    Engine::Vector2 _targetAnchorMax{0.0F, 0.0F};
    float _duration = 0.0F;
    int _loopsCount = -1;
    MovingAnimationSettings _settings;

    const MovingAnimationSettings& Settings() const { return _settings; }
    void Settings(const MovingAnimationSettings& value) { _settings = value; }
    void StartAnimation();
    void StopAnimation();
    void ResetAnimation() { InitStart(); }
    void InitStart();

protected:
    void OnDestroy() override { StopAnimation(); }
};

// Dots after a localized text, one more each interval: "text.", "text..", "text...".
class TextAnimation : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Text> text;
    std::string _textValue;
    float _intervalValue = 0.0F;
    int _loopCount = 0;

    void StartAnimation();
    void StopAnimation();

protected:
    void OnDestroy() override { StopAnimation(); }

private:
    std::shared_ptr<Engine::Sequence> _sequence;
};

// Shows or hides a panel with a short fade; its interactable flag follows at once.
class CanvasGroupAlphaTween : public Engine::MonoBehaviour {
public:
    Engine::Ease Ease = Engine::Ease::Linear;
    float Duration = 0.2F;

    Engine::CanvasGroup* CanvasGroup();
    void SetAlpha(float alpha);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Engine::Tween> _setAlphaTween;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
};

// Every frame while enabled, copies its value onto its target, so an animation clip can drive it. They run after
// the animators, so a value shows in the frame the clip writes it.
class CanvasGroupAlphaChanging : public Engine::MonoBehaviour {
    VT_REFLECTABLE(CanvasGroupAlphaChanging);

public:
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    float _alpha = 1.0F;

protected:
    void LateUpdate() override;
};

class ImageAlphaChanging : public Engine::MonoBehaviour {
    VT_REFLECTABLE(ImageAlphaChanging);

public:
    Engine::Ref<Engine::Image> _image;
    float _alpha = 1.0F;

protected:
    void LateUpdate() override;
};

class SpriteAlphaChanging : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::SpriteRenderer> _spriteRenderer;
    float _alpha = 1.0F;

protected:
    void LateUpdate() override;
};

class ParticleAlphaChanging : public Engine::MonoBehaviour {
    VT_REFLECTABLE(ParticleAlphaChanging);

public:
    Engine::Ref<Engine::ParticleSystem> _particleSystem;
    float _alpha = 1.0F;

protected:
    void LateUpdate() override;
};

class WindowMoving : public Engine::MonoBehaviour {
    VT_REFLECTABLE(WindowMoving);

public:
    Engine::Ref<Engine::RectTransform> _window;
    Engine::Vector3 _position{0.0F, 0.0F, 0.0F};

    // A clip drives a vector one float at a time ("_position.x", ...).
    float PositionX() const { return _position.x; }
    void SetPositionX(float value) { _position.x = value; }
    float PositionY() const { return _position.y; }
    void SetPositionY(float value) { _position.y = value; }
    float PositionZ() const { return _position.z; }
    void SetPositionZ(float value) { _position.z = value; }

protected:
    void LateUpdate() override;
};

// The looping shine sweep: a list of moves of the shine image, then a pause, from a start state.
class IShiningAnimationView {
public:
    virtual ~IShiningAnimationView() = default;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void Restart() = 0;
    virtual void SetPlay(bool value) = 0;
};

class ShiningAnimationView : public Engine::MonoBehaviour, public IShiningAnimationView {
public:
    struct MovePosition {
        Engine::Vector2 targetPosition{0.0F, 0.0F};
        Engine::Vector2 targetSize{0.0F, 0.0F};
        float alpha = 0.0F;
        float duration = 0.0F;
    };
    Engine::Ref<Engine::Image> _shiningImage;
    std::vector<MovePosition> _movePositionList;
    MovePosition _completeMovePosition;
    float _intervalTime = 0.0F;
    Engine::Ease _ease = Engine::Ease::InOutQuad;

    void Play() override { Restart(); }
    void Stop() override;
    void Restart() override;
    void SetPlay(bool value) override { value ? Restart() : Stop(); }

protected:
    void Start() override { Build(); }
    void OnDestroy() override;

private:
    void Build();

    std::shared_ptr<Engine::Sequence> _shiningAnimation;
};

// What a chest view bounces through.
class ILootboxBounceAnimation {
public:
    virtual ~ILootboxBounceAnimation() = default;
    virtual void PlayAnimation() = 0;
};

// The double bounce of a store item or reward, with an optional highlight flash.
class StoreItemBouncingAnimation : public Engine::MonoBehaviour, public ILootboxBounceAnimation {
public:
    std::vector<Engine::Ref<Engine::RectTransform>> _rectTransforms;
    Engine::Ref<Engine::Image> _highlight;
    float _highlightTiming = 0.3F;
    float _downscalingValue = 0.0F;
    float _downscalingDuration = 0.0F;
    float _startScaleValue = 0.0F;
    float _startScaleDuration = 0.0F;
    float _downscaling2Value = 0.0F;
    float _downscaling2Duration = 0.0F;
    float _initialScale = 0.0F;
    Engine::UIEvent<> _onStartAnimation;

    void PlayAnimation() override;
    void PlayAnimation(Engine::RectTransform& target);
    void TestPlayAnimation() { PlayAnimation(); }

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::RectTransform> _rectTransform;
};

} // namespace VT::Shell
