/*
 * Presents three arena objects by listening to their models: the airdrop, the mana regeneration
 * point and the mana sphere. Each view finds its model on its own object, turns model events into
 * particles, tweens, sounds and scene events, and unsubscribes when destroyed. The airdrop view
 * also fits its particles to the fall time and shakes the box at low health. The point's flight
 * and its sounds are separate components on the same events, and the flight moves in Update. The
 * sphere remembers the last state shown, because both its collect effects and its distance-based
 * idle sound depend on it.
 */
#include "match/presentation/audio/ObjectiveViews.h"

#include "data/records/ArenaRecords.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "match/arena/Airdrop.h"
#include "match/arena/ManaRegenPoint.h"
#include "match/presentation/audio/GameplaySounds.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerPhysicsBehaviour.h"
#include "match/session/damage/DamageAgent.h"

#include <algorithm>

namespace VT {

// ---- the airdrop ----

void AirdropView::Start() {
    _airdrop = GetComponent<Airdrop>();
    _agent = GetComponent<Gameplay::Model::DamageAgent>();
    // This event is shared by all airdrops, so OnLanded has to check which box it was raised for;
    // the events below belong to this box alone.
    Airdrop::OnEndSpawn().Subscribe({this, &AirdropView::OnLanded});
    if (Airdrop* box = _airdrop.Get()) {
        box->OnSpawnInitiate.Subscribe({this, &AirdropView::OnSpawnInitiate});
        box->OnDisableGameObject.Subscribe({this, &AirdropView::OnDisabled});
        box->OnDestroyAirdrop.Subscribe({this, &AirdropView::OnDestroyed});
    }
    if (Gameplay::Model::DamageAgent* agent = _agent.Get()) {
        agent->OnDamageReceived.Subscribe({this, &AirdropView::OnHit});
    }
    _subscribed = true;
    // Needs _airdrop, since the box's index picks the fall time.
    TimeParticles();
}

void AirdropView::TimeParticles() {
    const auto data = RecordsRegistryData::AirdropData();
    const Airdrop* box = _airdrop.Get();
    if (!data || !box || !data->Setting || data->Setting->empty()) {
        return;
    }
    const auto& settings = *data->Setting;
    // The index is held within the list: with three settings, 5 becomes 2 and -1 becomes 0. The
    // list must not be empty here, or the upper bound would be -1; the check above ensures that.
    const auto index = static_cast<std::size_t>(
        std::clamp<std::int32_t>(box->Index(), 0, static_cast<std::int32_t>(settings.size()) - 1));
    const float fall = settings[index].FallTime;
    for (Engine::ParticleSystem* delayed : {_charge.Get(), _timer.Get()}) {
        if (delayed) {
            // Delay and lifetime add up to the whole fall: for 4 seconds the particles start after
            // 1 second and live for 3.
            delayed->main().startDelay = 0.25F * fall;
            delayed->main().startLifetime = 0.75F * fall;
        }
    }
    if (Engine::ParticleSystem* start = _start.Get()) {
        start->main().duration = fall;
    }
    if (Engine::ParticleSystem* area = _area.Get()) {
        // Keeps the delay already set on the effect and fills the rest of the fall: a 4 second
        // fall with a 1 second delay leaves a lifetime of 3.
        area->main().startLifetime = fall - area->main().startDelay.constant();
    }
}

void AirdropView::OnDestroy() {
    // Done before the subscription check, so a running shake is killed in every case.
    DeactivateShakes();
    if (!_subscribed) {
        return;
    }
    Airdrop::OnEndSpawn().Unsubscribe({this, &AirdropView::OnLanded});
    if (Airdrop* box = _airdrop.Get()) {
        box->OnSpawnInitiate.Unsubscribe({this, &AirdropView::OnSpawnInitiate});
        box->OnDisableGameObject.Unsubscribe({this, &AirdropView::OnDisabled});
        box->OnDestroyAirdrop.Unsubscribe({this, &AirdropView::OnDestroyed});
    }
    if (Gameplay::Model::DamageAgent* agent = _agent.Get()) {
        agent->OnDamageReceived.Unsubscribe({this, &AirdropView::OnHit});
        // The health handler comes and goes during the box's life, so it has a flag of its own.
        if (_watchingHealth) {
            agent->HealthChangedOnClient.Unsubscribe({this, &AirdropView::OnHealthChanged});
        }
    }
}

void AirdropView::OnSpawnInitiate(Engine::Vector3 position) {
    if (Engine::GameObject* spot = _spawnParticles.Get()) {
        spot->transform().setPosition(position);
    }
    _onStartSpawn.Invoke();
}

void AirdropView::OnLanded(Airdrop* box) {
    if (box != _airdrop.Get()) {
        return;
    }
    _onSpawn.Invoke();
    // Health is watched only from landing on, and the flag prevents a second subscription if the
    // landing is reported again.
    if (Gameplay::Model::DamageAgent* agent = _agent.Get(); agent && !_watchingHealth) {
        agent->HealthChangedOnClient.Subscribe({this, &AirdropView::OnHealthChanged});
        _watchingHealth = true;
    }
}

void AirdropView::OnHealthChanged(Gameplay::Model::DamageAgent* agent, std::int32_t health) {
    // A full health of zero or less is rejected before the division. The casts keep the fraction:
    // 50 of 200 gives 0.25, where integer division would give 0.
    if (!agent || agent->FullHealth <= 0 ||
        static_cast<float>(health) / static_cast<float>(agent->FullHealth) > ShakeShare) {
        return;
    }
    // The threshold is acted on once; later health changes neither restart the shake nor reach
    // this handler.
    agent->HealthChangedOnClient.Unsubscribe({this, &AirdropView::OnHealthChanged});
    _watchingHealth = false;
    // A box that drops straight to zero is not shaken.
    if (health > 0) {
        Shake();
    }
}

void AirdropView::Shake() {
    // Ends an earlier shake first, so at most one tween moves the box.
    DeactivateShakes();
    Engine::GameObject* box = _box.Get();
    if (!box) {
        return;
    }
    _shakeTween = Engine::Tweens::ShakePosition(box->transform(), _shakeSpeed, _shakeDistance, 10, 90.0F, false);
    // The shake loops without end, so it lasts until DeactivateShakes kills it.
    _shakeTween->SetLoops(-1);
    // The callback may run when the view is already gone, so it tests the reference before
    // touching the member.
    _shakeTween->OnKill([this, alive = Engine::Ref<AirdropView>(this)] {
        if (alive) {
            _shakeTween = nullptr;
        }
    });
}

void AirdropView::DeactivateShakes() {
    // The local copy keeps the tween alive during Kill, whose callback clears _shakeTween.
    if (std::shared_ptr<Engine::Tweener> tween = _shakeTween) {
        tween->Kill();
        _shakeTween = nullptr;
    }
}

void AirdropView::OnHit(const Gameplay::Model::AttackData& /*data*/) {
    if (Engine::ParticleSystem* impact = _impactEffect.Get()) {
        impact->Play();
    }
}

void AirdropView::OnDestroyed() {
    _onDie.Invoke();
    DeactivateShakes();
}

void AirdropView::OnDisabled(Airdrop* /*box*/) {
    _onDisable.Invoke();
}

// ---- the regeneration point's flight ----

void ManaRegenPointView::Awake() {
    _model = GetComponent<ManaRegenPoint>();
    if (ManaRegenPoint* point = _model.Get()) {
        point->OnSpawnInitiate.Subscribe({this, &ManaRegenPointView::OnSpawnInitiate});
        point->OnSpawn.Subscribe({this, &ManaRegenPointView::OnSpawn});
        point->OnPointDestroyed.Subscribe({this, &ManaRegenPointView::OnDisabled});
    }
}

void ManaRegenPointView::OnDestroy() {
    if (ManaRegenPoint* point = _model.Get()) {
        point->OnSpawnInitiate.Unsubscribe({this, &ManaRegenPointView::OnSpawnInitiate});
        point->OnSpawn.Unsubscribe({this, &ManaRegenPointView::OnSpawn});
        point->OnPointDestroyed.Unsubscribe({this, &ManaRegenPointView::OnDisabled});
    }
}

void ManaRegenPointView::OnSpawnInitiate(Engine::Vector3 playerPosition, Engine::Vector3 spawnPosition) {
    _onSpawnInititate.Invoke();
    _from = playerPosition;
    _to = spawnPosition;
    // Resetting the timer means a new spawn during a flight starts over with the new end points.
    _flightTimer = 0;
    _flying = true;
}

void ManaRegenPointView::Update() {
    if (!_flying) {
        return;
    }
    // The time of the curve's last key is the length of the flight in seconds; a curve without
    // keys gives 0, and the flight ends at the next update without moving the object.
    const float length =
        _bounceCurve.length() > 0 ? _bounceCurve[static_cast<std::size_t>(_bounceCurve.length() - 1)].time : 0.0F;
    if (_flightTimer >= length) {
        _flying = false;
        return;
    }
    if (Engine::GameObject* body = _manaRegenPointRenderer.Get()) {
        const float share = length > 0 ? _flightTimer / length : 1.0F;
        // The straight line gives only x and z; the height is then replaced by the curve's value,
        // taken as a world height. With a 2 second curve and 0.5 seconds gone the share is 0.25,
        // so a flight from x 0 to x 8 is at x 2.
        Engine::Vector3 place = Engine::Vector3::Lerp(_from, _to, share);
        place.y = _bounceCurve.Evaluate(_flightTimer);
        body->transform().setPosition(place);
    }
    // Advanced after placing, so the first frame shows the object at the start of its path.
    _flightTimer += Engine::Time::deltaTime();
}

// ---- the regeneration point's sounds ----

void ManaRegenPointSound::Awake() {
    // A model that is already set is kept; the search on this object is only the fallback.
    if (!_model) {
        _model = GetComponent<ManaRegenPoint>();
    }
    if (ManaRegenPoint* point = _model.Get()) {
        point->OnSpawn.Subscribe({this, &ManaRegenPointSound::OnSpawn});
        point->OnPointDestroyed.Subscribe({this, &ManaRegenPointSound::OnDisable});
    }
}

void ManaRegenPointSound::OnDestroy() {
    if (ManaRegenPoint* point = _model.Get()) {
        point->OnSpawn.Unsubscribe({this, &ManaRegenPointSound::OnSpawn});
        point->OnPointDestroyed.Unsubscribe({this, &ManaRegenPointSound::OnDisable});
    }
    _idleSound.Release();
}

bool ManaRegenPointSound::IsLocalAvatar(const Engine::Collider& other) {
    Player* me = Player::My();
    const Player* player = other.GetComponent<Player>();
    // Compared by network id; a collider whose object carries no Player is never the local avatar.
    return me && player && const_cast<Player*>(player)->AsNetId() == me->AsNetId();
}

void ManaRegenPointSound::OnSpawn() {
    // Muted means the local player has left the trigger, so the appearance and the idle loop stay
    // silent until the player enters again.
    if (_muted) {
        return;
    }
    _appearSound.PlayOneShot(transform().position());
    _idleSound.AttachToObject(gameObject());
    _idleSound.Play();
}

void ManaRegenPointSound::OnDisable() {
    // When muted there is nothing to stop, as OnTriggerExit has already stopped and released the
    // idle sound.
    if (_muted) {
        return;
    }
    _pickupSound.PlayOneShot(transform().position());
    _idleSound.Stop(true);
    _idleSound.Release();
}

void ManaRegenPointSound::OnTriggerEnter(Engine::Collider& other) {
    if (!IsLocalAvatar(other)) {
        return;
    }
    _muted = false;
    // The loop may already be running from OnSpawn; starting it only when silent avoids a restart
    // on entry.
    if (!_idleSound.Instance().IsPlaying()) {
        _idleSound.AttachToObject(gameObject());
        _idleSound.Play();
    }
}

void ManaRegenPointSound::OnTriggerExit(Engine::Collider& other) {
    if (!IsLocalAvatar(other)) {
        return;
    }
    // Silences the point's later sounds as well as the loop stopped here.
    _muted = true;
    _idleSound.Stop(true);
    _idleSound.Release();
}

// ---- the mana sphere ----

void ManasphereView::Awake() {
    _model = GetComponent<ManasphereModel>();
    if (ManasphereModel* model = _model.Get()) {
        model->OnStateChange.Subscribe({this, &ManasphereView::ShowState});
        model->OnFailed.Subscribe({this, &ManasphereView::OnFailed});
    }
}

void ManasphereView::Start() {
    StartCoroutine(ShowWhenMatchExists());
}

Engine::Task<> ManasphereView::ShowWhenMatchExists() {
    Engine::WaitUntil session([] { return GameSession::Instance() != nullptr; });
    co_await session;
    // The tutorial shows its spheres its own way: only the later changes.
    const GameSession* match = GameSession::Instance();
    // Shows the state the sphere already has, since a change made before Awake subscribed would
    // otherwise not be seen. The model is tested again because it may have gone during the wait.
    if (match && match->LocalGameModeType.Get() != 2 && _model) {
        ShowState(_model->SphereState());
    }
}

void ManasphereView::OnDestroy() {
    if (ManasphereModel* model = _model.Get()) {
        model->OnStateChange.Unsubscribe({this, &ManasphereView::ShowState});
        model->OnFailed.Unsubscribe({this, &ManasphereView::OnFailed});
    }
    for (AudioParameter& entry : _audioEvents) {
        entry.Event.Release();
    }
}

void ManasphereView::OnFailed() {
    if (GameplaySounds* sounds = GameplaySounds::Instance()) {
        sounds->PlaySound(MaxManaSound);
    }
}

void ManasphereView::ShowState(State state) {
    Engine::SpriteRenderer* core = _manasphereCore.Get();
    if (state == State::Active) {
        OnActivate.Invoke();
        if (core) {
            core->setColor(_activeManasphereCoreGradient.Evaluate(0.5F));
        }
    } else if (state == State::Load) {
        OnLoad.Invoke();
        PlaySound("Appear");
    } else {
        // Only a sphere last shown as active counts as collected, so an initially inactive one
        // makes no collect sound. The idle sound is ended before the collect sound starts.
        if (_state == State::Active) {
            OnCollect.Invoke();
            StopSound("Idle");
            PlaySound("Collect");
        }
        if (core) {
            core->setColor(_inActiveManasphereCoreGradient.Evaluate(0.5F));
        }
        OnInactivate.Invoke();
    }
    // Written last, because the collect test above needs the previous state.
    _state = state;
}

void ManasphereView::PlayHide() {
    // The tween runs for 2 seconds, in which the object may be destroyed; the reference lets the
    // callback notice that and do nothing.
    Engine::Ref<Engine::GameObject> sphere = &gameObject();
    Engine::Tweens::ScaleTo(transform(), Engine::Vector3::zero, 2.0F)->OnComplete([sphere] {
        if (Engine::GameObject* object = sphere.Get()) {
            object->SetActive(false);
        }
    });
}

void ManasphereView::Update() {
    if (_state != State::Active) {
        // Forgetting the entry here lets the idle sound start again when the sphere becomes active
        // with the player still in range.
        isEntered = false;
        return;
    }
    Player* me = Player::My();
    if (!me) {
        return;
    }
    const bool inside =
        Engine::Vector3::Distance(me->transform().position(), transform().position()) <= HearingDistance;
    // Acts only on crossing the hearing distance: the idle sound is requested once on the way in
    // and ended once on the way out, not on each frame.
    if (inside && !isEntered) {
        isEntered = true;
        PlaySound("Idle");
    } else if (!inside && isEntered) {
        isEntered = false;
        StopSound("Idle");
    }
}

void ManasphereView::PlaySound(const std::string& id) {
    if (Player* me = Player::My()) {
        const PlayerPhysicsBehaviour* physics = me->PlayerPhysicsBehaviour.Get();
        // While the local player is frozen no new sphere sound starts; without a local player this
        // test is skipped and the sound plays.
        if (physics && physics->RemainFreezeDuration.Get() > 0) {
            return;
        }
    }
    for (AudioParameter& entry : _audioEvents) {
        if (entry.Id == id) {
            // A sound still playing is left alone, and the search ends at the first entry with the
            // id either way.
            if (!entry.Event.Instance().IsPlaying()) {
                entry.Event.Play(transform().position());
            }
            return;
        }
    }
}

void ManasphereView::StopSound(const std::string& id) {
    for (AudioParameter& entry : _audioEvents) {
        if (entry.Id == id) {
            // The sound is ended by its cue and not released, so the same entry can be played
            // again.
            entry.Event.TriggerCue();
            return;
        }
    }
}

} // namespace VT
