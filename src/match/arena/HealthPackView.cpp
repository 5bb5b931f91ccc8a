/*
 * Shows and voices a health pack's countdown, appearance and pick-up. The view and the sound each
 * listen to their pack's events and run their own FollowPackCountdown coroutine, which reads the
 * manager's synchronised count. The coroutine ends with each countdown and is started again when
 * the pack reports OnRespawnTimerStart. The view turns progress into fill images and a bouncing
 * bottle, while the sound uses only the announcement and plays it according to where the local
 * player stands.
 */
#include "match/arena/HealthPackView.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "match/arena/HealthPackManager.h"
#include "match/session/Player.h"

#include <cmath>

namespace VT {

namespace {

constexpr float AnnounceLead = 3.2F;

float ManagerCount() {
    const HealthPackManager* manager = HealthPackManager::Instance();
    return manager ? manager->CurrentSpawnTime() : 0.0F;
}

float ManagerSpawnTime() {
    const HealthPackManager* manager = HealthPackManager::Instance();
    return manager ? manager->SpawnTime() : 0.0F;
}

} // namespace

Engine::Task<> FollowPackCountdown(std::function<void(float progress)> progress, std::function<void()> announce) {
    // Holds back while a finished count has not yet been reset: with a spawn time of 30, a count
    // of 29.8 waits. Without a manager both values are 0, so that waits too.
    Engine::WaitUntil underWay([] { return std::fabs(ManagerCount() - ManagerSpawnTime()) > 0.5F; });
    co_await underWay;
    // Starts from the shared count, not from zero: a pack taken 12 s into a 30 s countdown begins
    // at 0.4.
    float timer = ManagerCount();
    bool announced = false;
    while (timer < ManagerSpawnTime()) {
        const float spawnTime = ManagerSpawnTime();
        timer += Engine::Time::deltaTime();
        // The local timer gives smooth steps between synchronised values and jumps only when it
        // drifts too far. Against a count of 10.0, a timer at 10.3 is kept and one at 10.5 is set
        // back to 10.0.
        if (std::fabs(timer - ManagerCount()) > 0.4F) {
            timer = ManagerCount();
        }
        progress(spawnTime > 0.0F ? timer / spawnTime : 0.0F);
        // Tests the manager's count, not the local timer, so a correction of the timer cannot
        // bring the notice early. With a spawn time of 30 it fires from 26.8 on.
        if (!announced && ManagerCount() >= spawnTime - AnnounceLead) {
            announced = true;
            announce();
        }
        co_await Engine::NextFrame();
    }
}

void HealthPackView::Awake() {
    if (HealthPack* pack = _point.Get()) {
        pack->OnSpawn.Subscribe({this, &HealthPackView::Spawned});
        pack->OnPackDisabled.Subscribe({this, &HealthPackView::Disabled});
        pack->OnRespawnTimerStart.Subscribe({this, &HealthPackView::RestartRefill});
    }
    if (Engine::GameObject* bottle = _bottle.Get()) {
        // The rest position, taken before any bounce has moved the bottle.
        _localPos = bottle->transform().localPosition();
    }
    _onDisable.Invoke();
}

void HealthPackView::Start() {
    SetFill(0.0F);
    RestartRefill();
}

void HealthPackView::OnDestroy() {
    StopBounce();
    if (HealthPack* pack = _point.Get()) {
        pack->OnSpawn.Unsubscribe({this, &HealthPackView::Spawned});
        pack->OnPackDisabled.Unsubscribe({this, &HealthPackView::Disabled});
        pack->OnRespawnTimerStart.Unsubscribe({this, &HealthPackView::RestartRefill});
    }
}

void HealthPackView::RestartRefill() {
    // A previous countdown may still be running, and two of them would write to the same images.
    StopAllCoroutines();
    StartCoroutine(FollowPackCountdown(
        [this](float progress) {
            const HealthPack* pack = _point.Get();
            // On a server that also shows the view, an available pack keeps its bar full. On a
            // client the trigger stays disabled, so the progress is shown.
            SetFill(pack && pack->IsActive() ? 1.0F : progress);
        },
        [this] { _onSpawnInitiate.Invoke(); }));
}

void HealthPackView::SetFill(float value) {
    for (const auto& image : {_fillImage, _edgefillImage}) {
        if (Engine::Image* fill = image.Get()) {
            fill->setFillAmount(value);
        }
    }
}

bool HealthPackView::IsBouncing() const {
    return _bounceAnimation && _bounceAnimation->IsActive();
}

void HealthPackView::StopBounce() {
    if (_bounceAnimation) {
        _bounceAnimation->Kill();
        _bounceAnimation.reset();
    }
}

void HealthPackView::Spawned(std::int32_t /*id*/) {
    _onSpawn.Invoke();
    StopBounce();
    SetFill(1.0F);
    Engine::GameObject* bottle = _bottle.Get();
    if (!bottle) {
        return;
    }
    Engine::Transform& transform = bottle->transform();
    // A bounce can be stopped at any height; starting from the rest position keeps the bottle from
    // creeping upwards over several spawns.
    transform.setLocalPosition(_localPos);
    Engine::Vector3 top = _localPos;
    top.y += BounceHeight;
    _bounceAnimation = Engine::Tweens::LocalMoveTo(transform, top, BounceTime);
    // The bounce repeats without end, so it lasts until StopBounce kills it.
    _bounceAnimation->SetLoops(-1, Engine::LoopType::Yoyo);
}

void HealthPackView::Disabled(std::int32_t /*id*/) {
    _onDisable.Invoke();
    StopBounce();
}

void HealthPackSound::Awake() {
    if (HealthPack* pack = _point.Get()) {
        pack->OnPackDisabled.Subscribe({this, &HealthPackSound::Disabled});
        pack->OnRespawnTimerStart.Subscribe({this, &HealthPackSound::RestartCountdown});
    }
}

// Creates the looping sound on first use. Without an "Idle" entry or a matching event in the audio
// system, the returned instance stays invalid.
Engine::EventInstance& HealthPackSound::Idle() {
    // Released whenever the local player walks off; made again when it comes back.
    if (!_idleEvent.IsValid()) {
        if (const AudioEventEntry* idle = Entry("Idle"); idle && Engine::AudioSystem::HasEvent(idle->EventPath)) {
            Engine::AudioSystem::CreateInstance(idle->EventPath, _idleEvent);
        }
    }
    return _idleEvent;
}

void HealthPackSound::Start() {
    RestartCountdown();
}

void HealthPackSound::OnDestroy() {
    if (HealthPack* pack = _point.Get()) {
        pack->OnPackDisabled.Unsubscribe({this, &HealthPackSound::Disabled});
        pack->OnRespawnTimerStart.Unsubscribe({this, &HealthPackSound::RestartCountdown});
    }
    _idleEvent.Stop(Engine::StopMode::Immediate);
    _idleEvent.Release();
}

const HealthPackSound::AudioEventEntry* HealthPackSound::Entry(const std::string& id) const {
    for (const auto& entry : _audioEventsList) {
        if (entry.Id == id) {
            return &entry;
        }
    }
    return nullptr;
}

void HealthPackSound::PlayOnce(const std::string& id) {
    if (const AudioEventEntry* entry = Entry(id)) {
        Engine::AudioSystem::PlayOneShot(entry->EventPath, transform().position());
    }
}

void HealthPackSound::RestartCountdown() {
    StopAllCoroutines();
    // The sound has no use for the progress; only the announcement matters, so Appear runs shortly
    // before the pack can be taken.
    StartCoroutine(FollowPackCountdown([](float) {}, [this] { Appear(); }));
}

void HealthPackSound::Disabled(std::int32_t /*id*/) {
    _active = false;
    if (!_muted) {
        PlayOnce("Pickup");
    }
    _idleEvent.Stop(Engine::StopMode::AllowFadeout);
}

void HealthPackSound::Appear() {
    // Set even while muted, so that a player who walks in later still gets the idle sound.
    _active = true;
    if (!_muted) {
        PlayOnce("Appear");
        Idle().Set3DAttributes(transform().position());
        Idle().Start();
    }
}

bool HealthPackSound::IsLocalPlayer(Engine::Collider& other) const {
    const Player* my = Player::My();
    return my && other.gameObject().GetComponentInParent<Player>() == my;
}

void HealthPackSound::OnTriggerEnter(Engine::Collider& other) {
    if (!IsLocalPlayer(other)) {
        return;
    }
    _muted = false;
    // Covers a pack that appeared while the player was outside. An idle sound that is already
    // playing is not started again.
    if (!_idleEvent.IsPlaying() && _active) {
        if (Engine::GameObject* bottle = _bottle.Get()) {
            Idle().AttachTo(bottle);
        }
        Idle().Start();
    }
}

void HealthPackSound::OnTriggerExit(Engine::Collider& other) {
    if (!IsLocalPlayer(other)) {
        return;
    }
    _muted = true;
    // Uses the member directly, because Idle() would create an instance just to stop it.
    _idleEvent.Stop(Engine::StopMode::AllowFadeout);
    _idleEvent.Release();
}

} // namespace VT
