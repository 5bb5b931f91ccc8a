/*
 * Grows a width from its default to its finish value over a cast, driven by two events of the
 * followed player: an attack starts the run, a loss of cast control resets it. If no player is set
 * by Start, a coroutine polls each frame for the local one. Update samples the round trip even
 * between casts, so that StartCast has an average to add to the duration.
 */
#include "match/hud/controls/CastBar.h"

#include "core/net/NetworkPeers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/session/Player.h"

#include <algorithm>

namespace VT::Hud {

namespace {
std::optional<int> MatchClientRoundTrip() {
    const Engine::NetworkClient* client = NetworkPeers::Client();
    if (!client || !client->Connection()) {
        return std::nullopt;
    }
    // A connection without a measurement yet counts as 0 ms, while no connection gives no sample
    // at all.
    return client->Connection()->RoundTripTime().value_or(0);
}
} // namespace

void CastBar::Start() {
    if (!RoundTrip) {
        RoundTrip = MatchClientRoundTrip;
    }
    _width = _defaultSize.x;
    if (_player) {
        Subscribe(true);
    } else {
        StartCoroutine(BindLocalAvatar());
    }
}

void CastBar::OnDestroy() {
    Subscribe(false);
}

Engine::Task<> CastBar::BindLocalAvatar() {
    while (!VT::Player::My()) {
        co_await Engine::NextFrame();
    }
    Player(VT::Player::My());
}

void CastBar::Player(VT::Player* player) {
    // Must run before _player changes, because Subscribe finds the event sources through _player.
    Subscribe(false);
    _player = player;
    Subscribe(true);
}

void CastBar::Subscribe(bool on) {
    VT::Player* player = _player.Get();
    auto* hand =
        player ? dynamic_cast<Gameplay::Model::AbilitiesBehaviour*>(player->AbilitiesBehaviour.Get()) : nullptr;
    auto* modifiers =
        player ? dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(player->ModifiersBehaviour.Get()) : nullptr;
    if (on) {
        if (hand) {
            hand->OnAttack.Subscribe({this, &CastBar::StartCast});
        }
        if (modifiers) {
            modifiers->OnCastControlLost.Subscribe({this, &CastBar::OnCastControlLost});
        }
        return;
    }
    if (hand) {
        hand->OnAttack.Unsubscribe({this, &CastBar::StartCast});
    }
    if (modifiers) {
        modifiers->OnCastControlLost.Unsubscribe({this, &CastBar::OnCastControlLost});
    }
}

void CastBar::StartCast(float duration) {
    // Milliseconds become seconds here: an average of 100 and a duration of 1 give 1.1 s. The
    // average stays 0 until the first sampling window closes.
    _castDuration = _avgRtt * 0.001F + duration;
    _isCast = true;
}

void CastBar::OnCastControlLost() {
    _isCast = false;
    _width = _defaultSize.x;
}

void CastBar::Update() {
    const float frame = Engine::Time::deltaTime();
    if (const std::optional<int> rtt = RoundTrip ? RoundTrip() : std::nullopt) {
        if (_timerRtt < RttWindow) {
            _timerRtt += frame;
            ++_countRtt;
            _sumRtt += static_cast<float>(*rtt);
        } else {
            // The sample that finds the window full closes it and becomes the first of the next,
            // so the average covers one window, not the whole match.
            _avgRtt = _countRtt > 0 ? _sumRtt / static_cast<float>(_countRtt) : 0.0F;
            _countRtt = 1;
            _sumRtt = static_cast<float>(*rtt);
            _timerRtt = frame;
        }
    }
    if (!_isCast) {
        return;
    }
    // With the default widths, 20 to 120, a 2 s cast grows by 50 a second.
    const float speed = _castDuration > 0 ? (_finishImageWidth - _defaultSize.x) / _castDuration : _finishImageWidth;
    _width = std::min(_finishImageWidth, _width + speed * frame);
    if (_width >= _finishImageWidth - 1e-4F) {
        _isCast = false;
        _width = _defaultSize.x;
        _finishShown = true;
        StartCoroutine(HideFinish());
    }
}

void CastBar::LateUpdate() {
    if (_isCast && _player) {
        _position = _player->transform().position() - Offset;
    }
}

Engine::Task<> CastBar::HideFinish() {
    co_await Engine::WaitForSeconds(FinishFlash);
    _finishShown = false;
}

} // namespace VT::Hud
