/*
 * Applies the stage's visual effects through frame coroutines, tweens and direct assignments. The
 * vignette passes each faded value through one writer, which drives either material floats or an
 * image's alpha, so fades and the quality switch share one current value. The material animator
 * holds at most one tween: Start builds the lookup that Play and Stop rely on, and Stop puts the
 * start value back. The remaining components keep no state of their own between calls.
 */
#include "tutorial/battle/HeroChoiceEffects.h"

#include "data/balance/BalanceRecords.h"
#include "data/balance/BalanceRegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <utility>

namespace VT::Tutorial {

VT_DESCRIBE(TutorialUIVignetteController) {}
VT_DESCRIBE(TutorialMaterialAnimator) {}
VT_DESCRIBE(TutorialQualitySetter) {}
VT_DESCRIBE(TutorialCharacterOffsetAnimation) {}
VT_DESCRIBE(TutorialTransformFollower) {}

// Has to run before SetLowQuality, because it turns the high quality image on and makes it the one
// in use. The current value begins at _min whatever the material holds, so the first fade starts
// from there.
void TutorialUIVignetteController::Awake() {
    if (_highQualityImage) {
        // A copy of its own: the fades must not reach other users of the material.
        _material = std::make_shared<Engine::Material>(*_highQualityImage->material());
        _highQualityImage->setMaterial(_material);
        _highQualityImage->gameObject().SetActive(true);
    }
    _image = _highQualityImage;
    _currentValue = _min;
}

// A fade under way is not stopped: from its next frame Write sees _weakDevice and sets the low
// quality image's alpha instead of the material's floats.
void TutorialUIVignetteController::SetLowQuality() {
    _image = _lowQualityImage;
    if (_highQualityImage) {
        _highQualityImage->gameObject().SetActive(false);
    }
    if (_lowQualityImage) {
        _lowQualityImage->gameObject().SetActive(true);
        _lowQualityImage->setMaterial(nullptr);
    }
    _material.reset();
    _weakDevice = true;
}

void TutorialUIVignetteController::Set(float value, float duration) {
    StopCoroutine(_animation);
    _animation = StartCoroutine(Animate(value, duration));
}

Engine::Task<> TutorialUIVignetteController::Animate(float to, float duration) {
    float timer = 0;
    while (true) {
        // The timer is the elapsed share of the duration, from 0 to 1. A duration of zero or less
        // gives 1 at once, which avoids the division and writes the target without waiting a
        // frame.
        timer = duration > 0 ? timer + Engine::Time::deltaTime() / duration : 1;
        if (timer >= 1) {
            break;
        }
        // Each frame from the value written last, so a fade that replaces another goes on from where it stood and
        // eases in towards its end.
        Write(Engine::Mathf::Lerp(_currentValue, to, timer));
        co_await Engine::WaitForEndOfFrame();
    }
    // The loop ends before it writes a share of 1, so this sets the exact target. From 1 to 0 with
    // shares 0.25, 0.5 and 0.75 the values are 0.75, 0.375 and 0.09375, then 0.
    Write(to);
}

void TutorialUIVignetteController::Write(float value) {
    _currentValue = value;
    if (!_weakDevice) {
        if (_material) {
            _material->SetFloat(FlowIntensity, value);
            _material->SetFloat(CutoutTexAlpha, value);
            _material->SetFloat(CutoutAlpha, value);
        }
    } else if (_image) {
        Engine::Color color = _image->color();
        color.a = value;
        _image->setColor(color);
    }
}

// When not Enabled, the lookup and the material stay empty and Play returns early. If two entries
// share an Id, the later one wins.
void TutorialMaterialAnimator::Start() {
    if (!Enabled) {
        return;
    }
    for (const IdentifableMatAnim& entry : _materialProperties) {
        _animations[entry.Id] = entry.Animation;
    }
    if (_renderer) {
        _material = _renderer->sharedMaterial();
    }
}

// An unknown name leaves the running animation alone. A known one replaces it without writing
// StartValue first.
void TutorialMaterialAnimator::Play(const std::string& name) {
    const auto found = _animations.find(name);
    if (found == _animations.end() || !_material) {
        return;
    }
    if (_tween && _tween->IsActive()) {
        _tween->Kill();
    }
    _currentAnimation = name;
    const MaterialAnimation& animation = found->second;
    _tween = Engine::Tweens::MaterialFloatTo(_material, animation.PropertyName, animation.EndValue, animation.Duration);
    _tween->SetDelay(animation.StartDelay);
    if (animation.Loop) {
        // A count of -1 repeats without end, back and forth, until Stop, another Play or OnDestroy
        // kills the tween.
        _tween->SetLoops(-1, Engine::LoopType::Yoyo);
    }
}

void TutorialMaterialAnimator::Stop() {
    if (!_currentAnimation) {
        return;
    }
    const auto found = _animations.find(*_currentAnimation);
    if (found == _animations.end()) {
        return;
    }
    // The tween goes first, or it could overwrite the start value set below. The name outlives a
    // tween that ended by itself, so Stop resets the value then too.
    if (_tween) {
        _tween->Kill();
        _tween.reset();
    }
    _currentAnimation.reset();
    if (_material) {
        _material->SetFloat(found->second.PropertyName, found->second.StartValue);
    }
}

void TutorialMaterialAnimator::OnDestroy() {
    if (_tween) {
        _tween->Kill();
    }
}

void TutorialQualitySetter::SetQuality() {
    SetQuality(Engine::SystemInfo::deviceModel(), BalanceRegistryData::WeakDevicesServerData().get());
}

void TutorialQualitySetter::SetQuality(std::string_view deviceModel,
                                       const DataContainers::WeakDevicesServerData* devices) {
    if (!devices || !devices->IsHighEndDevice(deviceModel)) {
        return;
    }
    for (const auto& text : _texts) {
        if (text) {
            text->setEnableAutoSizing(false);
        }
    }
    // Renderers and materials pair up by index. If the counts differ no material is swapped, but
    // the text change and the event still happen.
    if (_renderers.size() == _diffuseMaterials.size()) {
        for (std::size_t i = 0; i < _renderers.size(); ++i) {
            if (_renderers[i]) {
                _renderers[i]->setSharedMaterial(_diffuseMaterials[i]);
            }
        }
    }
    _setLow.Invoke();
}

void TutorialCharacterOffsetAnimation::SetOffset() {
    if (_transform) {
        // The target is a local position, not a step from the current one, so repeated calls do
        // not add up.
        Engine::Tweens::LocalMoveTo(*_transform, _offset, _duration);
    }
}

void TutorialCharacterOffsetAnimation::SetDefault() {
    if (_transform) {
        Engine::Tweens::LocalMoveTo(*_transform, Engine::Vector3::zero, _duration);
    }
}

void TutorialTransformFollower::Update() {
    if (followingTransform) {
        // Only the position is copied; rotation and scale stay the object's own. Without a target
        // the object stays where it is.
        transform().setPosition(followingTransform->position());
    }
}

} // namespace VT::Tutorial
