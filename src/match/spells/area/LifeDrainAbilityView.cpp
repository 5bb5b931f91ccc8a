#include "match/spells/area/LifeDrainAbilityView.h"

#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tasks/WaitUntil.h"
#include "match/session/Player.h"
#include "match/session/Team.h"
#include "match/spells/area/LifeDrainAbility.h"

namespace VT::Gameplay::Abilities {

void LifeDrainAbilityView::Start() {
    StartCoroutine(Initialise());
}

Engine::Task<> LifeDrainAbilityView::Initialise() {
    Engine::WaitUntil data([this] {
        LifeDrainAbility* ability = _ability.Get();
        return !ability || ability->Data() != nullptr;
    });
    co_await data;
    LifeDrainAbility* ability = _ability.Get();
    if (!ability) {
        co_return;
    }
    if (Engine::SpriteRenderer* drawer = _radiusDrawer.Get()) {
        const float across = 2.0F * ability->Data()->MaxDistance();
        drawer->transform().setLocalScale({across, across, across});
    }
    ability->OnActivate.Subscribe({this, &LifeDrainAbilityView::Activate});
    _subscribed = true;
    SetParticle(ability->IsActive());
}

void LifeDrainAbilityView::OnDestroy() {
    if (Engine::AudioEmitter* emitter = _soundEmitter.Get()) {
        emitter->Stop();
    }
    if (LifeDrainAbility* ability = _ability.Get(); ability && _subscribed) {
        ability->OnActivate.Unsubscribe({this, &LifeDrainAbilityView::Activate});
    }
}

void LifeDrainAbilityView::LateUpdate() {
    LifeDrainAbility* ability = _ability.Get();
    VT::Player* owner = ability ? ability->Owner() : nullptr;
    Engine::Transform* end = ability ? ability->TargetTransform() : nullptr;
    if (!ability || !ability->IsActive() || !owner || !end) {
        return;
    }
    const Engine::Vector3 from = owner->transform().position();
    const Engine::Vector3 to = end->position();
    if (Engine::AudioEmitter* emitter = _soundEmitter.Get()) {
        emitter->transform().setPosition(from);
    }
    for (const auto& ref : _linksRenderers) {
        if (Engine::LineRenderer* link = ref.Get()) {
            link->SetPositions({from, to});
        }
    }
    if (Engine::ParticleSystem* caster = _casterParticle.Get()) {
        caster->transform().setPosition(from);
    }
    if (Engine::ParticleSystem* target = _targetParticle.Get()) {
        target->transform().setPosition(to);
    }
    if (Engine::SpriteRenderer* drawer = _radiusDrawer.Get()) {
        drawer->transform().setPosition(from - Engine::Vector3{0, 1, 0});
        drawer->transform().setRotation(_rotation);
    }
}

void LifeDrainAbilityView::Activate(bool active) {
    Engine::AudioEmitter* emitter = _soundEmitter.Get();
    if (active) {
        if (emitter && Engine::AudioSystem::HasEvent(emitter->eventPath())) {
            emitter->Stop();
            emitter->Play();
        }
    } else if (emitter && emitter->IsPlaying() && emitter->instance().TriggerCue() != Engine::AudioResult::Ok) {
        emitter->Stop();
    }
    SetParticle(active);
}

void LifeDrainAbilityView::SetParticle(bool value) {
    for (Engine::ParticleSystem* particle : {_casterParticle.Get(), _targetParticle.Get()}) {
        if (particle) {
            particle->gameObject().SetActive(value);
        }
    }
    for (const auto& ref : _linksRenderers) {
        if (Engine::LineRenderer* link = ref.Get()) {
            link->setEnabled(value);
        }
    }
    if (Engine::SpriteRenderer* drawer = _radiusDrawer.Get()) {
        LifeDrainAbility* ability = _ability.Get();
        VT::Player* me = VT::Player::My();
        const bool ownSide = me && ability && Team::Same(me->AsNetId(), ability->OwnerId.Get());
        drawer->setColor(ownSide ? Engine::Color::green : Engine::Color::red);
        drawer->setEnabled(value);
    }
}

} // namespace VT::Gameplay::Abilities
