/*
 * Holds the blizzard's look at its start state and releases it once, on the first real movement of
 * the lava. Awake writes the start values and subscribes to the lava component on the same object.
 * The first reported height that differs from the start position ends that subscription, then
 * sends the materials to their end values, plays the volume and activates the listed objects. The
 * instance reference is kept per world and follows the component's life.
 */
#include "match/presentation/arena-views/BlizzardEffects.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/QualitySettings.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "match/arena/BaseLava.h"

namespace VT {

Engine::PerWorld<Engine::Ref<BlizzardEffects>> BlizzardEffects::_instance =
    ResetUtility::Register<BlizzardEffects, Engine::Ref<BlizzardEffects>>("Instance");

VT_DESCRIBE(BlizzardEffects) {
    t.Field<&BlizzardEffects::_instance>("Instance").Private();
}

// An element whose renderer or material is missing is skipped, so the others still get their start
// values.
void BlizzardEffects::BlizzardElement::ApplyStart() const {
    Engine::Renderer* renderer = Renderer.Get();
    const std::shared_ptr<Engine::Material> material = renderer ? renderer->material() : nullptr;
    if (!material) {
        return;
    }
    if (SetColor) {
        material->SetColor(PropertyName, StartColor);
    } else {
        material->SetFloat(PropertyName, StartValue);
    }
}

void BlizzardEffects::BlizzardElement::Play() const {
    Engine::Renderer* renderer = Renderer.Get();
    const std::shared_ptr<Engine::Material> material = renderer ? renderer->material() : nullptr;
    if (!material) {
        return;
    }
    // A time of 0 writes the end value directly, without a tween; a time of 2 tweens there over
    // two seconds from whatever the material holds then, normally the value ApplyStart wrote.
    if (Time == 0) {
        if (SetColor) {
            material->SetColor(PropertyName, EndColor);
        } else {
            material->SetFloat(PropertyName, EndValue);
        }
    } else if (SetColor) {
        Engine::Tweens::MaterialColorTo(material, PropertyName, EndColor, Time);
    } else {
        Engine::Tweens::MaterialFloatTo(material, PropertyName, EndValue, Time);
    }
}

void BlizzardEffects::Awake() {
    *_instance = this;
    for (const BlizzardElement& element : _blizzardElements) {
        element.ApplyStart();
    }
    _justLava = GetComponent<JustLava>();
    if (JustLava* lava = _justLava.Get()) {
        lava->OnPositionChanged.Subscribe({this, &BlizzardEffects::OnPositionChanged});
    }
    // Below the required level the object is left as the scene has it, not switched off: with a
    // requirement of 1, level 0 changes nothing and levels 1 and up activate it.
    if (Engine::GameObject* object = _goForEnable.Get();
        object && Engine::QualitySettings::GetQualityLevel() >= _qualityForEnable) {
        object->SetActive(true);
    }
}

void BlizzardEffects::OnPositionChanged(float height) {
    // An exact compare: reports of the start position itself are ignored, and any other height,
    // higher or lower, starts the blizzard.
    if (height == _startPosition) {
        return;
    }
    // Leaving the event here is what makes the start happen once; otherwise each further height
    // would restart the tweens and the particles.
    if (JustLava* lava = _justLava.Get()) {
        lava->OnPositionChanged.Unsubscribe({this, &BlizzardEffects::OnPositionChanged});
    }
    _started = true;
    for (const BlizzardElement& element : _blizzardElements) {
        element.Play();
    }
    if (Engine::ParticleSystem* volume = _blizzardVolume.Get()) {
        volume->Play();
    }
    for (const Engine::Ref<Engine::GameObject>& object : _goEnableWithStartMove) {
        if (Engine::GameObject* live = object.Get()) {
            live->SetActive(true);
        }
    }
}

void BlizzardEffects::EnableDisableBlizzardVisual() {
    if (Engine::GameObject* group = _visualGroup.Get()) {
        group->SetActive(!group->activeSelf());
    }
}

void BlizzardEffects::OnDestroy() {
    // If the zone never moved, the subscription from Awake still stands and would point at a
    // destroyed component.
    if (JustLava* lava = _justLava.Get()) {
        lava->OnPositionChanged.Unsubscribe({this, &BlizzardEffects::OnPositionChanged});
    }
    // Another instance may have taken the slot in its own Awake since; its reference must stay.
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
}

} // namespace VT
