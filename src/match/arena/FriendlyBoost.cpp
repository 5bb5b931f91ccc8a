/*
 * Runs the dead-boost visuals from a death to the lit hands of the allies. The dying avatar's
 * manager takes orbs from its pool and sends one to each living ally while they last; each orb
 * then steers itself in Update. On arrival it calls the manager found under its target, which
 * plays the hand effects made in OnRigChanged. The orb stays for a short while after that, then
 * releases its sound and destroys its object.
 */
#include "match/arena/FriendlyBoost.h"

#include "core/scene/TransformExtensions.h"
#include "engine/core/Object.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"

namespace VT {

namespace {

// A missing player, or one whose agent is of another type, counts as no spirit.
bool IsSpirit(const VT::Player* player) {
    const auto* agent = player ? dynamic_cast<const Gameplay::Model::DamageAgent*>(player->DamageAgent.Get()) : nullptr;
    return agent && agent->IsSpirit.Get();
}

} // namespace

void FriendlyBoostManager::Awake() {
    _player = GetComponentInParent<VT::Player>();
}

void FriendlyBoostManager::OnRigChanged(Engine::Transform& rigRoot) {
    std::vector<Engine::Ref<Engine::ParticleSystem>> particles;
    for (const char* bone : {"HandLeft", "HandRight"}) {
        Engine::Transform* hand = FindChildRecursevly(rigRoot, bone);
        Engine::GameObject* effect = ParticleTemplate.empty() ? nullptr : Engine::Object::Instantiate(ParticleTemplate);
        if (!hand || !effect) {
            continue;
        }
        effect->transform().SetParent(hand, false);
        if (auto* system = effect->GetComponentInChildren<Engine::ParticleSystem>()) {
            particles.emplace_back(system);
        }
    }
    // The list is replaced as a whole, so the effects switched from now on are those of the
    // current rig.
    _boostParticles = std::move(particles);
}

void FriendlyBoostManager::BoostVisualActive(bool active) {
    if (_disabled || _boostParticles.empty()) {
        return;
    }
    // Only switching on is barred for a spirit; switching off must still work, whatever state the
    // avatar is in.
    if (active && IsSpirit(_player.Get())) {
        return;
    }
    for (const auto& particle : _boostParticles) {
        if (Engine::ParticleSystem* system = particle.Get()) {
            if (active) {
                system->Play();
            } else {
                system->Stop();
                system->Clear();
            }
        }
    }
}

void FriendlyBoostManager::Die() {
    BoostVisualActive(false);
    GameSession* session = GameSession::Instance();
    VT::Player* player = _player.Get();
    if (!session || !player) {
        return;
    }
    for (SessionAvatar* ally : session->SessionPlayers().GetAliveAllies(player)) {
        // Orbs are not returned to the pool: with two orbs and three living allies, the third ally
        // gets none.
        if (_friendlyBoostPool.empty()) {
            break;
        }
        Engine::Ref<FriendlyBoost> orb = _friendlyBoostPool.back();
        _friendlyBoostPool.pop_back();
        if (orb) {
            orb->FlyToPlayer(player->AsNetId(), ally->AsNetId());
        }
    }
}

void FriendlyBoostManager::DisableVisuals() {
    for (const auto& particle : _boostParticles) {
        if (Engine::ParticleSystem* system = particle.Get()) {
            system->Stop();
            system->Clear();
        }
    }
    // Nothing here resets this, so an orb that arrives later no longer lights the hands.
    _disabled = true;
}

void FriendlyBoost::Awake() {
    if (Engine::AudioSystem::HasEvent(SoundEvent)) {
        Engine::AudioSystem::CreateInstance(SoundEvent, _soundEvent);
    }
}

void FriendlyBoost::FlyToPlayer(std::uint32_t ownerId, std::uint32_t targetId) {
    gameObject().SetActive(true);
    if (Engine::GameObject* particle = _particle.Get()) {
        particle->SetActive(true);
    }
    if (VT::Player* owner = VT::Player::GetPlayerByNetID(ownerId)) {
        transform().setPosition(owner->transform().position());
    }
    _target = VT::Player::GetPlayerByNetID(targetId);
    _fly = true;
    _soundEvent.AttachTo(&gameObject());
    _soundEvent.Start();
}

void FriendlyBoost::Update() {
    if (!_fly || destroyed) {
        return;
    }
    VT::Player* target = _target.Get();
    if (!target) {
        return;
    }
    // Read anew each frame, so the orb follows a moving ally. MoveTowards stops at the goal, so a
    // long frame cannot carry the orb past it.
    const Engine::Vector3 goal = target->transform().position();
    transform().setPosition(
        Engine::Vector3::MoveTowards(transform().position(), goal, Speed * Engine::Time::deltaTime()));
    const float distance = Engine::Vector3::Distance(transform().position(), goal);
    // The distance stays below the limit for several frames, so the flag keeps the cue to one. At
    // speed 8 and with a still target, it comes about a quarter of a second before arrival.
    if (distance < CueDistance && !_soundPlayed) {
        _soundPlayed = true;
        _soundEvent.TriggerCue();
    }
    if (distance < ArriveDistance) {
        Arrive();
    }
}

void FriendlyBoost::Arrive() {
    _fly = false;
    if (VT::Player* target = _target.Get()) {
        if (auto* manager = target->GetComponentInChildren<FriendlyBoostManager>()) {
            manager->BoostVisualActive(true);
        }
    }
    // The visible effect goes at once, but the object stays for RemoveDelay seconds, during which
    // the sound can play on.
    StartCoroutine(RemoveLater());
    if (Engine::GameObject* particle = _particle.Get()) {
        particle->SetActive(false);
    }
    destroyed = true;
}

Engine::Task<> FriendlyBoost::RemoveLater() {
    co_await Engine::WaitForSeconds(RemoveDelay);
    Remove();
}

void FriendlyBoost::Remove() {
    _soundEvent.Stop(Engine::StopMode::AllowFadeout);
    _soundEvent.Release();
    Engine::Object::Destroy(&gameObject());
}

void FriendlyBoost::OnDestroy() {
    // Covers an orb that never arrived; after an arrival the release belongs to Remove, and the
    // flag prevents a second one.
    if (_soundEvent.IsValid() && !destroyed) {
        _soundEvent.Release();
    }
}

} // namespace VT
