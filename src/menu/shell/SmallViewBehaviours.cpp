#include "menu/shell/SmallViewBehaviours.h"

#include "core/lifetime/SingletonNames.h"
#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace VT::Shell {

void ObjectEnabler::SetActivate(bool value) {
    for (const auto& object : _objectList) {
        if (Engine::GameObject* live = object.Get()) {
            live->SetActive(value);
        }
    }
}

// ---- AlternationView ----

void AlternationView::OnEnable() {
    Check();
    if (_loop.IsRunning()) {
        StopCoroutine(_loop);
    }
    _loop = StartCoroutine(CheckLoop());
}

void AlternationView::OnDisable() {
    if (_loop.IsRunning()) {
        StopCoroutine(_loop);
    }
    _prevSiblingIndex = -1;
}

Engine::Task<> AlternationView::CheckLoop() {
    while (true) {
        Check();
        co_await Engine::WaitForSeconds(_delay);
    }
}

void AlternationView::Check() {
    const Engine::Transform* node = _parentRealtion ? transform().parent() : &transform();
    if (!node) {
        return;
    }
    const int index = node->GetSiblingIndex();
    if (index == _prevSiblingIndex) {
        return;
    }
    if (Engine::Image* image = _targetImage.Get()) {
        image->setSprite(index % 2 == 0 ? _sprite1 : _sprite2);
    }
    _prevSiblingIndex = index;
}

// ---- LoadingSpinner ----

void LoadingSpinner::OnEnable() {
    transform().setLocalEulerAngles({0.0F, 0.0F, 0.0F});
}

void LoadingSpinner::Update() {
    Engine::Vector3 angles = transform().localEulerAngles();
    angles.z -= _speed * Engine::Time::deltaTime();
    transform().setLocalEulerAngles(angles);
}

// ---- Particles ----

void ParticleSystemSimulate::Awake() {
    _particleSystem = gameObject().GetComponent<Engine::ParticleSystem>();
}

void ParticleSystemSimulate::Simulate() {
    if (Engine::ParticleSystem* particles = _particleSystem.Get()) {
        particles->Simulate(_simulateTime, true, true);
    }
}

void ParticleColorSetter::SetColorByIndex(int index) {
    for (const ColorSetter& setter : _colorSetter) {
        if (setter._colors.empty()) {
            KLogger::LogError("Color container is empty");
            continue;
        }
        const std::size_t at = std::min(static_cast<std::size_t>(std::max(index, 0)), setter._colors.size() - 1);
        for (const auto& particles : setter._particles) {
            if (Engine::ParticleSystem* live = particles.Get()) {
                live->main().startColor = setter._colors[at];
            }
        }
    }
}

void ParticleColorSetter::SetColor(const Engine::Color& color) {
    for (const ColorSetter& setter : _colorSetter) {
        for (const auto& particles : setter._particles) {
            if (Engine::ParticleSystem* live = particles.Get()) {
                live->main().startColor = color;
            }
        }
    }
}

// ---- Materials ----

void TomeAppearPropertiesController::Update() {
    if (Material) {
        Material->SetFloat("_MainTexEmi", MainTexEmi);
        Material->SetColor("_Tint", Tint);
    }
}

void TomeMaterialProperties::WriteDefaults() {
    if (Material) {
        Material->SetFloat("_MainTexEmi", DefaultMainTexEmi);
        Material->SetColor("_Tint", DefaultTint);
    }
}

// ---- Layout ----

void RectTransformScalingAnimationHelper::Update() {
    transform().setLocalScale({_startScale.x + _scaleOffset.x * _process, _startScale.y + _scaleOffset.y * _process,
                               _startScale.z + _scaleOffset.z * _process});
}

void ChangeRectMono::SetIphoneX(float leftIndent, float rightIndent) {
    if (Engine::RectTransform* window = _window.Get()) {
        window->setOffsetMin({leftIndent, 0.0F});
        window->setOffsetMax({rightIndent, 0.0F});
    }
}

// ---- AnimationHolder ----

void AnimationHolder::PrepareParams() {
    _cachedAnimationIndices.clear();
    for (std::size_t i = 0; i < _animationParams.size(); ++i) {
        _cachedAnimationIndices[_animationParams[i].Key] = i;
    }
}

AnimationHolder::Parameter AnimationHolder::GetParam(const std::string& key) {
    auto found = _cachedAnimationIndices.find(key);
    if (found == _cachedAnimationIndices.end() || found->second >= _animationParams.size()) {
        KLogger::LogError("GAME_LOG: " + VT::Detail::SimpleTypeName(typeid(*this)) +
                          ": Cannot find animation param: " + key);
        return {};
    }
    return _animationParams[found->second].Parameter;
}

GradientContainer::GradientContainer() {
    ColorGradient.SetKeys({{s_LowDensityColor, 0.0F}, {s_MediumDensityColor, 0.5F}, {s_HighDensityColor, 1.0F}},
                          {{0.2F, 0.0F}, {0.5F, 0.5F}, {1.0F, 1.0F}});
}

} // namespace VT::Shell
