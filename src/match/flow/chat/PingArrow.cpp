/*
 * Places one ping marker in the world and times it. Both Show overloads store what to mark and go
 * through Begin, which starts the countdown, and Update then moves the marker to its point each
 * frame until the time runs out or the match finishes.
 */
#include "match/flow/chat/PingArrow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "match/flow/HudSound.h"
#include "match/session/GameSession.h"

namespace VT {

bool PingArrow::Finished() const {
    // Without a session the match counts as not finished, so a marker can still be shown.
    const GameSession* session = GameSession::Instance();
    return session && session->IsGameFinished();
}

void PingArrow::Show(const Engine::Vector3& position) {
    if (Finished()) {
        return;
    }
    // Drops an avatar followed by an earlier ping, since Point prefers a target to the stored
    // point.
    _target = nullptr;
    _point = {position.x, _yPos, position.z};
    Begin();
}

void PingArrow::Show(Engine::Transform& target) {
    if (Finished()) {
        return;
    }
    _target = &target;
    _point = target.position();
    Begin();
}

void PingArrow::Begin() {
    _left = ShowTime;
    transform().setPosition(Point());
    HudSound::PlayOneShot(ShowSound, Point());
}

Engine::Vector3 PingArrow::Point() const {
    if (!_target) {
        return _point;
    }
    // The marker stands at its own height whatever the avatar's.
    const Engine::Vector3 followed = _target->position();
    return {followed.x, _yPos, followed.z};
}

void PingArrow::Update() {
    // The mode is tested only once the session is past PreStart; until then the marker object is
    // left active.
    const GameSession* session = GameSession::Instance();
    // Pings are a team match's; elsewhere the marker stays off.
    if (session && session->State.Get() > GameSessionState::PreStart && session->LocalGameModeType.Get() != 1) {
        gameObject().SetActive(false);
        return;
    }
    if (_left <= 0.0F) {
        return;
    }
    _left -= Engine::Time::deltaTime();
    if (Finished() || _left <= 0.0F) {
        _left = 0.0F;
        _target = nullptr;
        return;
    }
    transform().setPosition(Point());
}

} // namespace VT
