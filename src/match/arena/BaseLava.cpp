/*
 * Moves the zone's height from one stage entry to the next and keeps the peers in step. Ring
 * events set the stage and clear the arrived flag; Update then advances a timer, turns it into an
 * interpolated height and clears the timers on arrival. The server publishes its timer in steps of
 * at least a second, and clients only jump forward to it. The subclasses decide where the height
 * is stored: in a transform or in a plain value.
 */
#include "match/arena/BaseLava.h"

#include "core/util/CommonExtensions.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/time/Time.h"
#include "match/arena/Commander.h"
#include "match/arena/RingHexSystemModel.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"

#include <algorithm>
#include <vector>

namespace VT {
namespace {

// The entry at the index, the last one past the end; 0 for an empty list.
float Clamped(const std::vector<float>& list, std::int32_t index) {
    if (list.empty()) {
        return 0.0F;
    }
    // The max comes before the cast, because a negative index would wrap to a huge value and pick
    // the last entry instead of the first. With three entries, -1 gives entry 0 and 7 gives entry
    // 2.
    const std::size_t at = std::min(static_cast<std::size_t>(std::max(index, 0)), list.size() - 1);
    return list[at];
}

} // namespace

VT_NETWORK_DESCRIBE(BaseLava, Engine::NetworkBehaviour) {
    t.NetworkSettings(2, Engine::NetworkClass::DefaultSendInterval);
    t.SyncVar("_stage", &BaseLava::_stage);
    t.SyncVar("_syncTimer", &BaseLava::_syncTimer);
    t.SyncVar("_reachedTargetPosition", &BaseLava::_reachedTargetPosition);
    t.SyncVar("_syncPosition", &BaseLava::_syncPosition);
    t.ClientRpc("RpcUpdateState", &BaseLava::RpcUpdateState);
    t.ClientRpc("RpcPlayStartFall", &BaseLava::RpcPlayStartFall);
    t.ServerOnly(&BaseLava::UpdateStateOnServer, "System.Void VT.Gameplay.View.BaseLava::UpdateStateOnServer()");
}

VT_NETWORK_DESCRIBE(VerticalLava, BaseLava) {}
VT_NETWORK_DESCRIBE(JustLava, BaseLava) {}

// Runs from Start and again every frame, so _subscribed keeps the handlers from being added twice.
// A ring system already set is kept; Instance() is asked only when there is none.
void BaseLava::BindRings() {
    if (_subscribed) {
        return;
    }
    if (!_hexModelSystem) {
        _hexModelSystem = RingHexSystemModel::Instance();
    }
    if (RingHexSystemModel* rings = _hexModelSystem.Get()) {
        rings->OnGroundFall.Subscribe({this, &BaseLava::OnGroundFall});
        rings->EventOnGroundFallOnClient.Subscribe({this, &BaseLava::OnGroundFallOnClient});
        _subscribed = true;
    }
}

void BaseLava::Start() {
    BindRings();
    if (!ChangeOnStart) {
        return;
    }
    if (_stage != 0) {
        // A late joiner starts where the server's zone has settled, not at the first stage.
        Position(_syncPosition);
        return;
    }
    if (const RingHexSystemModel* rings = _hexModelSystem.Get()) {
        TargetY = Clamped(rings->StageProgress(), 0);
        Position(TargetY);
    }
    _reachedTargetPosition = true;
}

void BaseLava::OnDestroy() {
    if (RingHexSystemModel* rings = _hexModelSystem.Get(); rings && _subscribed) {
        rings->OnGroundFall.Unsubscribe({this, &BaseLava::OnGroundFall});
        rings->EventOnGroundFallOnClient.Unsubscribe({this, &BaseLava::OnGroundFallOnClient});
    }
}

void BaseLava::Update() {
    // A zone that started before the scene's ring system binds to it as soon as it exists.
    BindRings();
    // If the server publishes 5.0 while this client stands at 4.2, the client takes 5.0; a client
    // that is ahead keeps its own time.
    if (!isServer() && _syncTimer > _timer) {
        // The server's stage clock ran ahead: catch up, even after arrival.
        _reachedTargetPosition = false;
        _timer = _syncTimer;
    }
    if (!_reachedTargetPosition) {
        AdvanceHeight();
    }
}

void BaseLava::AdvanceHeight() {
    const GameSession* session = GameSession::Instance();
    const RingHexSystemModel* rings = _hexModelSystem.Get();
    // Nothing moves before the first fall or once the session is past InProgress, and the timer
    // stands still too. A missing session does not hold the zone back.
    if (_stage < 1 || !rings || (session && session->State.Get() > GameSessionState::InProgress)) {
        return;
    }
    // Stage n takes its duration from entry n - 1 and runs from height entry n - 1 to n. With
    // heights 2 and 6, a duration of 20 and a timer of 5, t is 0.25 and the height 3.
    const float duration = Clamped(rings->TimesChangeState(), _stage - 1);
    _timer += Engine::Time::deltaTime();
    TargetY = Clamped(rings->StageProgress(), _stage);
    const float current = Position();
    if (CommonExtensions::Approximately(current, TargetY)) {
        Reach();
        Position(current);
        _syncPosition = current;
    } else {
        float t = _timer / duration;
        // The test also catches a timer past the end: 21 of 20 seconds leaves a negative
        // remainder, so t is cut back to 1.
        if (1.0F - t < SettleStep) {
            t = 1.0F;
        }
        // From the stage's start entry whichever way the zone moves, so a falling zone does not jump.
        float next = current;
        if (current < TargetY || current > TargetY) {
            next = Engine::Mathf::Lerp(Clamped(rings->StageProgress(), _stage - 1), TargetY, t);
        }
        Position(next);
        if (std::fabs(next - current) < SettleStep) {
            _syncPosition = next;
        }
    }
    if (isServer() && _timer - _syncTimer >= 1.0F) {
        _syncTimer = _timer;
    }
}

void BaseLava::Reach() {
    _timer = 0;
    _syncTimer = 0;
    _reachedTargetPosition = true;
}

void BaseLava::OnGroundFall(std::int32_t index, std::int32_t /*hexcount*/) {
    _stage = index + 1;
    _reachedTargetPosition = false;
    _syncTimer = 0;
    _timer = 0;
    SendRpc(&BaseLava::RpcPlayStartFall);
}

void BaseLava::OnGroundFallOnClient(std::int32_t index, std::int32_t /*hexcount*/) {
    _stage = index + 1;
    _reachedTargetPosition = false;
    if (isServer()) {
        _syncTimer = 0;
        SendRpc(&BaseLava::RpcPlayStartFall);
    }
}

// Without this, time left from an unfinished stage would count towards the new one and the height
// would start part of the way along.
void BaseLava::RpcPlayStartFall() {
    _timer = 0;
}

void BaseLava::UpdateStateOnServer() {
    if (ServerGuard(&BaseLava::UpdateStateOnServer)) {
        SendRpc(&BaseLava::RpcUpdateState, _timer, Position());
    }
}

void BaseLava::RpcUpdateState(float timer, float yPos) {
    if (!CommonExtensions::Approximately(yPos, Position())) {
        Position(yPos);
    }
    // The height above is taken in either direction, but the timer only moves forward, so an older
    // message does not turn the clock back.
    if (timer > _timer) {
        _timer = timer;
    }
}

void BaseLava::OnPause(bool pause) {
    if (!pause && isClient() && !isServer()) {
        StartCoroutine(UpdateLavaStateCorutine());
    }
}

Engine::Task<> BaseLava::UpdateLavaStateCorutine() {
    Engine::WaitUntil hasAvatar([] { return Player::My() != nullptr; });
    co_await hasAvatar;
    if (auto* commander = Player::My()->GetComponent<Commander>()) {
        commander->CallCmdUpdateLavaState(netId());
    }
}

float VerticalLava::Position() const {
    return transform().localPosition().y;
}

void VerticalLava::Position(float value) {
    Engine::Vector3 local = transform().localPosition();
    if (CommonExtensions::Approximately(local.y, value)) {
        return;
    }
    local.y = value;
    transform().setLocalPosition(local);
}

void JustLava::Position(float value) {
    // A first height of 0 equals the initial value, so it raises no event.
    if (CommonExtensions::Approximately(_position, value)) {
        return;
    }
    // Handlers still read the previous height.
    OnPositionChanged.Invoke(value);
    _position = value;
}

} // namespace VT
