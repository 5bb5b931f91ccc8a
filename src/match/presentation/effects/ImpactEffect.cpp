/*
 * Restarts an avatar's particle effects when it takes damage and keeps each running effect on the
 * avatar's model, turned to the camera. The operator listens to the damage agent, maps the
 * attack's ability id to an effect and calls Play, which does no more than arm a countdown; the
 * particles start in the next Update that finds the countdown still full. While the countdown
 * runs, further plays are refused, so hits in quick succession share one burst. Operator
 * initialization has to come before the first hit, because it supplies the targets, the weapon
 * cards and the melee effect.
 */
#include "match/presentation/effects/ImpactEffect.h"

#include "core/util/CommonExtensions.h"
#include "core/util/KLogger.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"

namespace VT {
namespace {

// The enumerator's reflected name is the link between a card and an effect: Find compares it with
// the effect ids, so renaming an enumerator without changing the ids breaks the match.
std::string_view ImpactKindName(DataContainers::WeaponCardServerData::ImpactEffects kind) {
    const Engine::EnumInfo* info = Engine::TypeOf<DataContainers::WeaponCardServerData::ImpactEffects>().Enum();
    return info ? info->NameOf(static_cast<std::int64_t>(kind)) : std::string_view{};
}

} // namespace

void ImpactEffect::Awake() {
    _particleSystem = GetComponent<Engine::ParticleSystem>();
    if (!*_sharedContainer) {
        *_sharedContainer = &Engine::GameObject::Create(std::string(ContainerName));
    }
}

void ImpactEffect::Initialize(Engine::Transform* target) {
    _targetTransform = target;
    if (Engine::GameObject* container = _sharedContainer->Get()) {
        // The effect leaves the avatar's hierarchy here, which is why Update has to copy the
        // target's position itself.
        transform().SetParent(&container->transform(), true);
    }
    transform().setLocalRotation(Engine::Quaternion::identity);
}

void ImpactEffect::Play() {
    if (_cooldownEffectTimer > 0.0F) {
        return;
    }
    // With a cooldown time of zero the timer stays at zero and Update returns early, so the effect
    // never starts.
    _cooldownEffectTimer = _cooldownEffectTime;
}

void ImpactEffect::EnableAdditionalEffect(bool value) {
    if (_additionalEffect) {
        _additionalEffect->SetActive(value);
    }
}

void ImpactEffect::Update() {
    if (!_camera) {
        _camera = Engine::Camera::main();
    }
    if (_cooldownEffectTimer <= 0.0F) {
        return;
    }
    // The timer equals its full value only until the subtraction below, so this test marks the
    // start of a burst and must stay ahead of it.
    if (CommonExtensions::Approximately(_cooldownEffectTimer, _cooldownEffectTime) && _particleSystem) {
        _particleSystem->Clear();
        _particleSystem->Play();
    }
    _cooldownEffectTimer -= Engine::Time::deltaTime();
    if (const Engine::Transform* target = _targetTransform.Get()) {
        transform().setPosition(target->position());
        if (const Engine::Camera* camera = _camera.Get()) {
            const Engine::Vector3 eye = camera->transform().position();
            // The effect already stands at the target, so taking the target's height for the eye
            // leaves a level direction and the effect turns about the vertical axis only. With the
            // target at (2, 1, 3) and the camera at (2, 9, -7), look is (0, 0, -10). A camera
            // straight above gives a zero vector, and the old rotation is kept.
            const Engine::Vector3 look = Engine::Vector3(eye.x, target->position().y, eye.z) - transform().position();
            if (look.sqrMagnitude() > 0.0F) {
                transform().setRotation(Engine::Quaternion::LookRotation(look));
            }
        }
    }
}

void ImpactEffectOperator::Initialize(Gameplay::Model::DamageAgent* agent) {
    if (agent) {
        _agent = agent;
        agent->OnDamageReceived.Subscribe({this, &ImpactEffectOperator::OnAttacked});
        // Without a model the effects get a null target and play where they stand.
        Engine::Transform* model = nullptr;
        if (const Player* player = agent->OwnPlayer.Get(); player && player->PlayerModelMover) {
            model = &player->PlayerModelMover->transform();
        }
        for (const Engine::Ref<ImpactEffect>& effect : _impactEffects) {
            if (effect) {
                effect->Initialize(model);
            }
        }
    }
    _weaponCards = RegistryData::GetDataList<DataContainers::WeaponCardServerData>();
    for (const Engine::Ref<ImpactEffect>& effect : _impactEffects) {
        if (effect && effect->ID() == MeleeId) {
            _meleeEffect = effect;
        }
    }
}

ImpactEffect* ImpactEffectOperator::Find(std::string_view id) const {
    for (const Engine::Ref<ImpactEffect>& effect : _impactEffects) {
        if (effect && effect->ID() == id) {
            return effect.Get();
        }
    }
    return nullptr;
}

void ImpactEffectOperator::OnAttacked(const Gameplay::Model::AttackData& data) {
    if (data.AbilityId == MeleeAbilityId) {
        ImpactEffect* melee = _meleeEffect.Get();
        if (!melee) {
            // An avatar template without its melee effect: said once, and melee hits show nothing.
            if (!_missingMeleeLogged) {
                _missingMeleeLogged = true;
                KLogger::LogError("[VFX] ImpactEffectOperator: no \"Melee\" impact effect on " + gameObject().name());
            }
            return;
        }
        // The critical extra is set on each melee hit, even when a running cooldown then refuses
        // the play.
        melee->EnableAdditionalEffect(data.IsCritical);
        melee->Play();
        return;
    }
    for (const auto& card : _weaponCards) {
        if (card && card->Id == data.AbilityId) {
            if (ImpactEffect* effect = Find(ImpactKindName(card->ImpactEffect()))) {
                effect->Play();
            }
        }
    }
}

void ImpactEffectOperator::OnDestroy() {
    // The agent can be gone before the operator, hence the check before unsubscribing.
    if (Gameplay::Model::DamageAgent* agent = _agent.Get()) {
        agent->OnDamageReceived.Unsubscribe({this, &ImpactEffectOperator::OnAttacked});
    }
}

} // namespace VT
