#include "match/flow/chat/PingArrow.h"

#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "match/session/GameSession.h"

namespace VT {

bool PingArrow::Finished() const {
    const GameSession* session = GameSession::Instance();
    return session && session->IsGameFinished();
}

void PingArrow::Show(const Engine::Vector3& position) {
    if (Finished()) {
        return;
    }
    _target = nullptr;
    _point = position;
    _left = ShowTime;
}

void PingArrow::Show(Engine::Transform& target) {
    if (Finished()) {
        return;
    }
    _target = &target;
    _point = target.position();
    _left = ShowTime;
}

Engine::Vector3 PingArrow::Point() const {
    return _target ? _target->position() : _point;
}

void PingArrow::Update() {
    if (_left <= 0.0F) {
        return;
    }
    _left -= Engine::Time::deltaTime();
    if (Finished() || _left <= 0.0F) {
        _left = 0.0F;
        _target = nullptr;
    }
}

} // namespace VT
