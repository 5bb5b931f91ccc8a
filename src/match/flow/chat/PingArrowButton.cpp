#include "match/flow/chat/PingArrowButton.h"

#include "engine/time/Time.h"
#include "match/flow/chat/TauntsManager.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"

#include <algorithm>

namespace VT {

bool PingArrowButton::Offered() {
    const GameSession* session = GameSession::Instance();
    return session && session->LocalGameModeType.Get() == 1;
}

float PingArrowButton::Fill() const {
    return Cooldown > 0.0F ? std::clamp(_cooldownLeft / Cooldown, 0.0F, 1.0F) : 0.0F;
}

bool PingArrowButton::CanPing() const {
    return Ready() && Offered() && TauntsManager::Instance() && Player::IsPlayerMyOk();
}

bool PingArrowButton::PingAt(const Engine::Vector3& point) {
    if (!CanPing()) {
        return false;
    }
    TauntsManager::Instance()->ShowPingArrow(point);
    _cooldownLeft = Cooldown;
    return true;
}

bool PingArrowButton::PingPlayer(std::uint32_t targetPlayerId) {
    if (!CanPing()) {
        return false;
    }
    TauntsManager::Instance()->ShowPingArrow(targetPlayerId);
    _cooldownLeft = Cooldown;
    return true;
}

void PingArrowButton::Update() {
    if (_cooldownLeft > 0.0F) {
        _cooldownLeft = std::max(0.0F, _cooldownLeft - Engine::Time::deltaTime());
    }
}

} // namespace VT
