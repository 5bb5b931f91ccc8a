/*
 * Plays the zone's falling sound between the ring model's play and stop events, and meanwhile
 * feeds the emitter the local player's depth inside the damage circle. Start subscribes to the
 * model and sets the emitter's event path; a play event starts a coroutine that repeats SetRange.
 * The stop event, or a session state past InProgress, ends both through StopZoneFallSound.
 * OnDestroy undoes the subscriptions made in Start.
 */
#include "match/presentation/arena-views/RingHexSystemView.h"

#include "data/records/MapRecords.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/arena/LavaChecker.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/RingHexSystemModel.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"

namespace VT {

// With distance 10, damage radius 30 and level radius 40 the depth is 20 / 40 = 0.5; at distance
// 35 the difference of -5 is clamped to 0. The inner Max keeps the clamp's bounds in order when
// the damage radius is negative.
float RingHexSystemView::DepthInZone(float distance, float damageRadius, float levelRadius) {
    if (levelRadius <= 0) {
        return 0;
    }
    return Engine::Mathf::Clamp(damageRadius - distance, 0.0F, Engine::Mathf::Max(damageRadius, 0.0F)) / levelRadius;
}

void RingHexSystemView::Awake() {
    _soundEmitter = GetComponent<Engine::AudioEmitter>();
}

void RingHexSystemView::Start() {
    _rings = GetComponent<RingHexSystemModel>();
    if (!_rings) {
        _rings = RingHexSystemModel::Instance();
    }
    if (RingHexSystemModel* rings = _rings.Get()) {
        rings->OnPlayZoneFall.Subscribe({this, &RingHexSystemView::PlayZoneFallSound});
        rings->OnStopZoneFall.Subscribe({this, &RingHexSystemView::StopZoneFallSound});
    }
    const LevelConfigurator* level = LevelConfigurator::Instance();
    if (Engine::AudioEmitter* emitter = _soundEmitter.Get(); emitter && level && level->SoundData) {
        emitter->setEventPath(level->SoundData->DamageZoneDecreasingSound);
    }
}

void RingHexSystemView::Update() {
    // The match's end releases the sound even while a ring still falls: once, when the state moves past
    // InProgress (or is already past it when the session is first seen).
    if (!_gameSession) {
        _gameSession = GameSession::Instance();
    }
    const GameSession* session = _gameSession.Get();
    if (!session) {
        return;
    }
    const GameSessionState state = session->State.Get();
    // _seenState makes the first state read count as a change, because _lastState starts
    // value-initialised rather than from a session.
    if (_seenState && state == _lastState) {
        return;
    }
    _seenState = true;
    _lastState = state;
    // Relies on the enumerators' order: every state placed after InProgress counts as the end.
    if (state > GameSessionState::InProgress) {
        StopZoneFallSound();
    }
}

void RingHexSystemView::OnDestroy() {
    if (RingHexSystemModel* rings = _rings.Get()) {
        rings->OnPlayZoneFall.Unsubscribe({this, &RingHexSystemView::PlayZoneFallSound});
        rings->OnStopZoneFall.Unsubscribe({this, &RingHexSystemView::StopZoneFallSound});
    }
    if (Engine::AudioEmitter* emitter = _soundEmitter.Get()) {
        emitter->Stop();
    }
}

void RingHexSystemView::PlayZoneFallSound() {
    Engine::AudioEmitter* emitter = _soundEmitter.Get();
    if (!emitter) {
        return;
    }
    // _setRange holds one handle, so the previous loop is stopped first; otherwise a second play
    // event would leave a loop that can no longer be stopped through it.
    StopCoroutine(_setRange);
    _setRange = StartCoroutine(RepeatSetRange());
    emitter->Play();
    // The depth of this moment, not of the last fall.
    SetRange();
}

// Has no exit of its own and runs until its handle is stopped.
Engine::Task<> RingHexSystemView::RepeatSetRange() {
    while (true) {
        SetRange();
        co_await Engine::WaitForSeconds(RangeInterval);
    }
}

void RingHexSystemView::SetRange() {
    Engine::AudioEmitter* emitter = _soundEmitter.Get();
    const Player* my = Player::My();
    const LevelConfigurator* level = LevelConfigurator::Instance();
    const LavaChecker* checker = LavaChecker::Instance();
    if (!emitter || !my || !level || !checker) {
        return;
    }
    // LevelOffset serves as the circle's centre. Height is dropped, so only the distance along the
    // ground counts.
    Engine::Vector3 offset = my->transform().position() - level->LevelOffset;
    offset.y = 0;
    emitter->SetParameter(DistanceParameter, DepthInZone(offset.magnitude(), checker->Radius(), level->Radius));
}

void RingHexSystemView::StopZoneFallSound() {
    Engine::AudioEmitter* emitter = _soundEmitter.Get();
    if (!emitter) {
        return;
    }
    StopCoroutine(_setRange);
    // The cue is tried first; the emitter is stopped outright only when triggering it does not
    // succeed.
    if (emitter->instance().TriggerCue() != Engine::AudioResult::Ok) {
        emitter->Stop();
    }
}

} // namespace VT
