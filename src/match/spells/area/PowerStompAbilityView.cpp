/*
 * Plays the stomp's effects from the events of the ability on the same object. Initialize builds
 * the particle pools, waits for the ability's owner and card, then subscribes; OnDestroy undoes
 * those subscriptions. A hit starts a spike and a trail as separate coroutines, and the trail also
 * drives both sounds. Particles are held through Refs across waits because they can be destroyed
 * while an effect is running.
 */
#include "match/spells/area/PowerStompAbilityView.h"

#include "data/records/SpellDataModules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/ACameraOperator.h"
#include "match/spells/SpellWaits.h"
#include "match/spells/area/PowerStompAbilityModel.h"

#include <optional>

namespace VT::Gameplay::Abilities {

namespace {
Engine::Vector3 AtHeight(Engine::Vector3 point, float height) {
    point.y = height;
    return point;
}

// When both points coincide there is no direction to look in, so the node keeps its previous
// rotation.
void Place(Engine::Transform& node, Engine::Vector3 position, Engine::Vector3 lookAt) {
    node.setPosition(position);
    if ((lookAt - position).sqrMagnitude() > 0) {
        node.setRotation(Engine::Quaternion::LookRotation(lookAt - position));
    }
}

// The thrown unit is the local player's avatar.
bool IsLocalPlayer(std::uint32_t unitId) {
    // Id 0 stands for no unit and is refused, so it cannot match an agent whose owner id is still
    // 0.
    VT::Player* me = VT::Player::My();
    const auto* agent = me ? dynamic_cast<const Gameplay::Model::DamageAgent*>(me->DamageAgent.Get()) : nullptr;
    return agent && unitId != 0 && agent->OwnerId() == unitId;
}

// Made once the audio project knows the event (the template sets the paths after the view wakes).
void MakeSound(Engine::EventInstance& sound, const std::string& path) {
    // Does nothing once the instance is valid, so it can be called again before each playback.
    if (!sound.IsValid() && !path.empty() && Engine::AudioSystem::HasEvent(path)) {
        Engine::AudioSystem::CreateInstance(path, sound);
    }
}
} // namespace

// A first attempt at the sounds; the play methods try again in case the paths or events were not
// ready yet.
void PowerStompAbilityView::Start() {
    MakeSound(_castSound, _castSoundId);
    MakeSound(_impactSound, _impactSoundId);
    StartCoroutine(Initialize());
}

Engine::Task<> PowerStompAbilityView::Initialize() {
    if (Engine::ParticleSystem* spike = _spikeParticleTemplate.Get()) {
        _spikePool = std::make_unique<ObjectPool<Engine::ParticleSystem>>(*spike, &transform());
        // The template itself is handed to the pool in the same way as a used instance.
        _spikePool->Dispose(*spike);
    }
    if (Engine::ParticleSystem* trail = _trailParticleTemplate.Get()) {
        _trailPool = std::make_unique<ObjectPool<Engine::ParticleSystem>>(*trail, &transform());
        _trailPool->Dispose(*trail);
    }
    _ability = GetComponent<PowerStompAbilityModel>();
    co_await UntilOwnerAndCard(_ability);
    PowerStompAbilityModel* ability = _ability.Get();
    // The ability may have gone during the wait, so it is looked up again before use.
    if (!ability) {
        co_return;
    }
    _data = ability->Data()->GetDataModule<DataContainers::PowerStompDataModule>();
    ability->BeforeCast.Subscribe({this, &PowerStompAbilityView::ShakeStart});
    ability->OnPlayerHit.Subscribe({this, &PowerStompAbilityView::SpawnSpike});
    ability->OnPlayerHit.Subscribe(&PowerStompAbilityView::FreezeCameraY);
    ability->OnThrowEnd.Subscribe(&PowerStompAbilityView::UnfreezeCameraY);
    // Records that the handlers are attached, so a view destroyed during the wait above does not
    // try to detach them. A handler added here needs its counterpart in OnDestroy.
    _subscribed = true;
    if (Engine::ParticleSystem* shake = _shakeStartParticle.Get()) {
        // Detached so that the shake stays where the cast began instead of moving with this
        // object.
        shake->transform().SetParent(nullptr, true);
    }
}

void PowerStompAbilityView::OnDestroy() {
    if (PowerStompAbilityModel* ability = _ability.Get(); ability && _subscribed) {
        ability->BeforeCast.Unsubscribe({this, &PowerStompAbilityView::ShakeStart});
        ability->OnPlayerHit.Unsubscribe({this, &PowerStompAbilityView::SpawnSpike});
        ability->OnPlayerHit.Unsubscribe(&PowerStompAbilityView::FreezeCameraY);
        ability->OnThrowEnd.Unsubscribe(&PowerStompAbilityView::UnfreezeCameraY);
    }
    _castSound.Release();
    _impactSound.Release();
}

void PowerStompAbilityView::ShakeStart(CastData data) {
    if (Engine::ParticleSystem* shake = _shakeStartParticle.Get()) {
        // Both points get the same height, so the effect lies level. Position (1, 2, 1) with
        // direction (0, 0, 1) is placed at (1, 0.1, 1) and looks at (1, 0.1, 2).
        StartCoroutine(ShowAndDispose(*shake, AtHeight(data.Position, SpikeHeight),
                                      AtHeight(data.Position + data.Direction, SpikeHeight)));
    }
}

// Plays the particle to its end and then only stops it; returning it to a pool is left to
// ShowPooled. After the wait only the Ref may be used, as the reference parameter can be dangling
// by then.
Engine::Task<> PowerStompAbilityView::ShowAndDispose(Engine::ParticleSystem& particle, Engine::Vector3 position,
                                                     Engine::Vector3 lookAt) {
    Engine::Ref<Engine::ParticleSystem> shown = &particle;
    // Placed before playing, so nothing is emitted at the position of the previous use.
    Place(particle.transform(), position, lookAt);
    particle.Play(true);
    Engine::WaitWhile playing([shown] { return shown && shown->isPlaying(); });
    co_await playing;
    if (Engine::ParticleSystem* done = shown.Get()) {
        done->Stop(true, Engine::ParticleSystemStopBehavior::StopEmitting);
    }
}

Engine::Task<> PowerStompAbilityView::ShowPooled(ObjectPool<Engine::ParticleSystem>* pool, Engine::Vector3 position,
                                                 Engine::Vector3 lookAt) {
    Engine::ParticleSystem* instance = pool ? pool->GetInstance() : nullptr;
    if (!instance) {
        co_return;
    }
    Engine::Ref<Engine::ParticleSystem> shown = instance;
    co_await ShowAndDispose(*instance, position, lookAt);
    if (Engine::ParticleSystem* done = shown.Get()) {
        pool->Dispose(*done);
    }
}

// Positions are taken at the moment of the hit, so later movement of the unit or the caster does
// not bend the effects. The spike looks at the source's real height and may tilt, while the trail
// runs level.
void PowerStompAbilityView::SpawnSpike(std::uint32_t unitId) {
    Gameplay::Model::DamageAgent* target = unitId != 0 ? Gameplay::Model::DamageAgent::Find(unitId) : nullptr;
    Engine::Transform* source = _ability ? _ability->CastSource() : nullptr;
    if (!target || !source) {
        return;
    }
    const Engine::Vector3 at = target->transform().position();
    StartCoroutine(ShowPooled(_spikePool.get(), AtHeight(at, SpikeHeight), source->position()));
    StartCoroutine(Trail(AtHeight(source->position(), TrailHeight), AtHeight(at, TrailHeight)));
}

Engine::Task<> PowerStompAbilityView::Trail(Engine::Vector3 start, Engine::Vector3 end) {
    Engine::ParticleSystem* instance = _trailPool ? _trailPool->GetInstance() : nullptr;
    if (!instance) {
        co_return;
    }
    Engine::Ref<Engine::ParticleSystem> trail = instance;
    // A reused instance may still be emitting, so it is stopped before it is moved and restarted.
    instance->Stop(true, Engine::ParticleSystemStopBehavior::StopEmitting);
    Place(instance->transform(), start, end);
    instance->Play(true);
    PlayCastSound(*instance);
    const float delay = _data ? _data->PreThrowDelay() : 0.0F;
    float elapsed = 0;
    // The trail covers the distance evenly: with a delay of 0.5, it is halfway after 0.25 seconds.
    // A delay of 0 skips the loop, and with it the division, and goes straight to the impact.
    while (elapsed < delay) {
        elapsed += Engine::Time::deltaTime();
        // Time keeps counting if the particle is destroyed, so the cast sound still stops on
        // schedule.
        if (Engine::ParticleSystem* moving = trail.Get()) {
            moving->transform().setPosition(Engine::Vector3::Lerp(start, end, elapsed / delay));
        }
        co_await Engine::NextFrame();
    }
    StopCastSound();
    if (Engine::ParticleSystem* done = trail.Get()) {
        // Played before the trail goes back to the pool, while its transform still marks the end
        // point.
        PlayImpactSound(*done);
        done->Stop(true, Engine::ParticleSystemStopBehavior::StopEmitting);
        _trailPool->Dispose(*done);
    }
}

void PowerStompAbilityView::FreezeCameraY(std::uint32_t unitId) {
    ACameraOperator* camera = ACameraOperator::Instance();
    Gameplay::Model::DamageAgent* unit = Gameplay::Model::DamageAgent::Find(unitId);
    if (camera && unit && IsLocalPlayer(unitId)) {
        // Only y is overridden, so the camera still follows in x and z. The hit message precedes
        // the pre-throw delay, so this is the height before the flight.
        camera->SetTargetAxisOverrides(std::nullopt, unit->transform().position().y, std::nullopt);
    }
}

void PowerStompAbilityView::UnfreezeCameraY(std::uint32_t unitId) {
    if (ACameraOperator* camera = ACameraOperator::Instance(); camera && IsLocalPlayer(unitId)) {
        // Three empty values drop the override on every axis.
        camera->SetTargetAxisOverrides(std::nullopt, std::nullopt, std::nullopt);
    }
}

void PowerStompAbilityView::PlayCastSound(Engine::ParticleSystem& trail) {
    MakeSound(_castSound, _castSoundId);
    // Attached to the trail so that the sound travels with it.
    _castSound.AttachTo(&trail.gameObject());
    _castSound.Set3DAttributes(transform().position());
    _castSound.Start();
}

void PowerStompAbilityView::StopCastSound() {
    _castSound.Stop(Engine::StopMode::AllowFadeout);
}

void PowerStompAbilityView::PlayImpactSound(Engine::ParticleSystem& trail) {
    MakeSound(_impactSound, _impactSoundId);
    // Positioned once and not attached, because the trail returns to the pool right after this
    // call.
    _impactSound.Set3DAttributes(trail.transform().position());
    _impactSound.Start();
}

} // namespace VT::Gameplay::Abilities
