#pragma once

// A rune as a client shows it: the capture circle that fills and takes the capturer's colour, the charge
// animation scrubbed by the progress, the explosion in the colours of the rune's type, the capture sounds and
// the spinning, pulsing rune model that fades in.

#include "app/audio/AudioEvent.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"
#include "engine/math/Vector3.h"
#include "engine/tasks/Task.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {
class Animator;
class AudioEmitter;
class Canvas;
class Image;
class Material;
class ParticleSystem;
class ParticleSystemRenderer;
class Renderer;
} // namespace Engine

namespace VT {

class Rune;

// One rune type's explosion: a material per burst, the trail of the last four, and the wave's colours.
struct RuneExplosionVisual {
    std::array<std::shared_ptr<Engine::Material>, 7> Exp;
    std::shared_ptr<Engine::Material> Trail;
    Engine::Gradient Gradient;
};

class RuneExplosionView : public Engine::MonoBehaviour {
public:
    std::array<Engine::Ref<Engine::ParticleSystemRenderer>, 7> Exp;
    Engine::Ref<Engine::ParticleSystem> Wave;

    void Set(const RuneExplosionVisual& visual);
};

class RuneView : public Engine::MonoBehaviour {
public:
    static constexpr const char* ChargeState = "RuneCharge";
    // How far the fill leads the true progress at its end.
    static constexpr float Lead = 0.03F;

    Engine::Ref<Engine::AudioEmitter> _loopCaptureSound;
    Engine::Ref<Engine::Image> _radiusFillImage;
    Engine::Ref<Engine::Image> _radiusImage;
    Engine::Ref<RuneExplosionView> _runeExplosionView;
    std::vector<RuneExplosionVisual> _visuals;
    Engine::Ref<Engine::Animator> _appearAnimator;
    Engine::Ref<Engine::Canvas> _canvas;
    Engine::Ref<Rune> _rune;
    AudioEvent _onAppearSound;
    AudioEvent _onCaptured;
    AudioEvent _onStartCaptureSound;
    AudioEvent _onStopCaptureSound;
    Engine::Color _redColor = Engine::Color::white;
    Engine::Color _blueColor = Engine::Color::white;
    Engine::Color _whiteColor = Engine::Color::white;
    bool _isCapturing = false;

    // The fill that moves from the shown one toward the capture time's lead target by at most
    // max(1, (target - current) × 10) × dt seconds of capture; all in fractions of the capture time.
    static float NextFill(float shown, float playersTime, float captureTime, float deltaTime);

    void OnAppear();
    void OnCaptured(bool byAlly);
    void OnCaptureByPlayer(std::uint32_t player);
    void PlayAppearSound();
    void PlayOnCapturedSound(bool capturedByAlly);
    void PlayStartCapturingSound(bool isCapturing);
    void Set1() { SetVisual(0); }
    void Set2() { SetVisual(1); }
    void Set3() { SetVisual(2); }
    float GetFillAmount() const;
    float GetCurrentFillAmount() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<> WaitForCamera();
    void SetVisual(std::size_t index);
    float CaptureTime() const;
    void Subscribe(bool on);

    bool _subscribed = false;
};

// The rune's model: fades in over the spawn time, pulses its scale and turns about its forward axis.
class RuneAnimation : public Engine::MonoBehaviour {
public:
    float TimeMultiplier = 2;
    float ScaleMultiplier = 0.66F;
    float RotationSpeed = 90;

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Task<> FadeIn();
    void SetAlpha(float alpha);

    std::vector<Engine::Ref<Engine::Renderer>> _renderers;
    Engine::Ref<Rune> _rune;
    Engine::Vector3 _localScale = Engine::Vector3::one;
};

} // namespace VT
