/*
 * Gives scene objects small effects, each component working on its own object. The material
 * changers get a height through OnChange, evaluate a curve at it and write one named property to a
 * material prepared in Awake. The movers and holders instead rewrite their transform in an engine
 * callback, relative to a value saved earlier or to a target. Most of them do nothing while their
 * material, target or light is absent.
 */
#include "match/presentation/arena-views/SmallVisuals.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/time/Time.h"

#include <cmath>

namespace VT {

namespace {

std::shared_ptr<Engine::Material> OwnMaterial(const Engine::Component& component) {
    // Gives null for an object without a renderer, which the callers check before each write.
    Engine::Renderer* renderer = component.GetComponent<Engine::Renderer>();
    return renderer ? renderer->material() : nullptr;
}

} // namespace

void MaterialColorAlphaPropertyChanger::Awake() {
    if (!_material) {
        _material = OwnMaterial(*this);
    }
    if (_material) {
        // Starts from the material's own colour so that OnChange replaces the alpha alone and the
        // other channels are written back as they were.
        color = _material->GetColor(_propertyName);
    }
}

void MaterialColorAlphaPropertyChanger::OnChange(float newPos) {
    color.a = Alpha.Evaluate(newPos);
    if (_material) {
        _material->SetColor(_propertyName, color);
    }
}

void MaterialColorBrightnessPropertyChanger::Awake() {
    _material = OwnMaterial(*this);
}

void MaterialColorBrightnessPropertyChanger::OnChange(float newPos) {
    const float brightness = Brightness.Evaluate(newPos);
    // Computed from the base colour each time, so changes never compound: a red of 0.8 at
    // brightness 0.5 gives 0.4, and at 1 gives 0.8 again.
    color = Engine::Color(_baseColor.r * brightness, _baseColor.g * brightness, _baseColor.b * brightness, 1.0F);
    if (_material) {
        _material->SetColor(_propertyName, color);
    }
}

void MaterialFloatPropertyChanger::Awake() {
    if (!_material) {
        _material = OwnMaterial(*this);
    }
}

void MaterialFloatPropertyChanger::OnChange(float newPos) {
    if (_material) {
        _material->SetFloat(_propertyName, FloatValues.Evaluate(newPos));
    }
}

VT_DESCRIBE(MaterialAnimator) {
    t.Property<&MaterialAnimator::GetEmissionR, &MaterialAnimator::SetEmissionR>("EmissionColor.r");
    t.Property<&MaterialAnimator::GetEmissionG, &MaterialAnimator::SetEmissionG>("EmissionColor.g");
    t.Property<&MaterialAnimator::GetEmissionB, &MaterialAnimator::SetEmissionB>("EmissionColor.b");
    t.Property<&MaterialAnimator::GetEmissionA, &MaterialAnimator::SetEmissionA>("EmissionColor.a");
}

void MaterialAnimator::Update() {
    if (material) {
        material->SetColor(EmissionColorProperty, EmissionColor);
    }
}

void MoveOverTime::Start() {
    _initialZPos = transform().localPosition().z;
}

void MoveOverTime::Update() {
    Engine::Vector3 position = transform().localPosition();
    // Measured from the starting z, so the swing does not drift: an offset of 0.5 keeps z within
    // 0.5 of it on either side. The current x and y are kept, leaving them free for other movers.
    position.z = _initialZPos + _offset * std::sin(Engine::Time::time() * _timeMultiplier);
    transform().setLocalPosition(position);
}

void MoveToTransform::Update() {
    Engine::Transform* target = Target.Get();
    if (!target) {
        return;
    }
    Engine::Transform& own = transform();
    const Engine::Vector3 goal = target->position();
    own.setPosition(Engine::Vector3::MoveTowards(own.position(), goal, Speed * Engine::Time::deltaTime()));
    // Taken after the move, so it is zero once the goal is reached; a zero vector has no direction
    // to look in, and the last rotation then stays.
    const Engine::Vector3 towards = goal - own.position();
    if (towards.sqrMagnitude() > 0) {
        own.setRotation(Engine::Quaternion::LookRotation(towards));
    }
    if (DestroyOnReach && Engine::Vector3::Distance(own.position(), goal) < DestroyDistance) {
        // Cleared before the event, so that arrival is reported once and a handler may set a new
        // target without losing it.
        Target = nullptr;
        OnEnd.Invoke();
    }
}

void RotateOverTime::Update() {
    Engine::Vector3 euler = transform().eulerAngles();
    euler.y += _rotationSpeed * Engine::Time::deltaTime();
    transform().setEulerAngles(euler);
}

void KeepYPosition::RememberYPosition() {
    yPosition = transform().position().y;
    _isPositionRemembered = true;
}

void KeepYPosition::FixedUpdate() {
    // Until a height is remembered yPosition still holds its initial value, and applying it would
    // move the object there.
    if (!_isPositionRemembered) {
        return;
    }
    Engine::Vector3 position = transform().position();
    position.y = yPosition;
    transform().setPosition(position);
}

void LockRotation::Start() {
    _transform = &transform();
    _initialRotation = transform().rotation();
}

void LockRotation::LateUpdate() {
    if (Engine::Transform* held = _transform.Get()) {
        // Done in LateUpdate, after the frame's Update calls, so that a parent's turn made there
        // is undone before the frame is drawn.
        held->setRotation(_initialRotation);
    }
}

void LightIntensityChanger::Awake() {
    if (auto* light = GetComponent<Engine::Light>()) {
        light->setIntensity(light->intensity() * _multiplier);
    }
}

void TurnOffOnSetting::Start() {
    if (Engine::PlayerPrefs::GetInt(SettingKey, 1) != 1) {
        gameObject().SetActive(false);
    }
}

} // namespace VT
