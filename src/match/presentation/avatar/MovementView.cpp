/*
 * Measures how far the avatar moved since the last step and turns it into blend values and held
 * flags on its animator, while relaying the running flag between peers. FixedUpdate or LateUpdate
 * calls UpdateView, which first settles the flag with the movement, then sends a change, then
 * calls Animate. The caller stores the new position only afterwards, because Animate needs the old
 * one to get a displacement.
 */
#include "match/presentation/avatar/MovementView.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "match/arena/Movement.h"
#include "match/presentation/avatar/PlayerAnimator.h"
#include "match/presentation/avatar/PlayerModelLinks.h"
#include "match/session/Player.h"
#include "match/session/PlayerAIController.h"

#include <cmath>

namespace VT {

VT_NETWORK_DESCRIBE(MovementView, Engine::NetworkBehaviour) {
    t.SyncVar("IsRunAnimation", &MovementView::IsRunAnimation);
    t.Command("CmdSetIsRun", &MovementView::CmdSetIsRun);
    t.ClientRpc("RpcSetIsRun", &MovementView::RpcSetIsRun);
}

// The update methods do nothing until _started is set here: they need the references, the hashes
// and a first position to measure from. _oldIsRun takes the current flag, so a value already
// present is not sent as a change.
void MovementView::Start() {
    _movement = GetComponent<Movement>();
    _player = GetComponent<Player>();
    _animator = GetComponent<PlayerAnimator>();
    _body = GetComponent<Engine::Rigidbody>();
    if (Player* player = _player.Get(); player && player->PlayerModelMover) {
        _links = player->PlayerModelMover->GetComponentInChildren<PlayerModelLinks>(true);
    }
    _isAimingHash = Engine::Animator::StringToHash("IsAiming");
    _verticalHash = Engine::Animator::StringToHash("Vertical");
    _horizontalHash = Engine::Animator::StringToHash("Horizontal");
    _runHash = Engine::Animator::StringToHash("Run");
    _lastFramePosition = _lastFixedFramePosition = transform().position();
    _oldIsRun = IsRunAnimation.Get();
    _started = true;
}

bool MovementView::Owns() const {
    return hasAuthority();
}

// The owner follows its physics steps; bots and the avatars of others follow the frames (a bot the server owns
// does both).
void MovementView::FixedUpdate() {
    if (_started && Owns()) {
        UpdateView();
        _lastFixedFramePosition = transform().position();
    }
}

void MovementView::LateUpdate() {
    if (!_started) {
        return;
    }
    const Player* player = _player.Get();
    if (!Owns() || (player && player->IsBot())) {
        UpdateView();
        _lastFramePosition = transform().position();
    }
}

void MovementView::UpdateView() {
    Movement* movement = _movement.Get();
    if (movement) {
        // The movement decides the flag where it drives the avatar; elsewhere it reads the relayed one.
        if (Owns()) {
            IsRunAnimation = movement->IsRunAnimation;
        } else {
            movement->IsRunAnimation = IsRunAnimation.Get();
        }
    }
    if (IsRunAnimation.Get() != _oldIsRun) {
        // A client owner asks the server to relay the change; a host that owns the avatar is
        // itself the server and goes straight to the RPC. Other clients send nothing.
        if (isClient() && !isServer() && Owns()) {
            SendCommand(&MovementView::CmdSetIsRun, IsRunAnimation.Get());
        } else if (isServer()) {
            SendRpc(&MovementView::RpcSetIsRun, IsRunAnimation.Get());
        }
    }
    Animate();
    _oldIsRun = IsRunAnimation.Get();
}

void MovementView::CmdSetIsRun(bool value) {
    IsRunAnimation = value;
    SendRpc(&MovementView::RpcSetIsRun, value);
}

void MovementView::RpcSetIsRun(bool value) {
    // The owner ignores the echo, since its own movement decides the flag.
    if (!Owns()) {
        IsRunAnimation = value;
    }
}

bool MovementView::ModelVisible() const {
    const PlayerModelLinks* links = _links.Get();
    return links && links->IsVisible();
}

void MovementView::Animate() {
    const Movement* movement = _movement.Get();
    if (!movement || !ModelVisible()) {
        return;
    }
    // A body faster than MidVelocityMagnitude leaves the parameters, the smoothing and both delay
    // timers as they were.
    if (const Engine::Rigidbody* body = _body.Get();
        body && body->velocity().magnitude() > movement->PlayerMovementData.MidVelocityMagnitude) {
        return;
    }
    const bool owns = Owns();
    const Engine::Vector3 position = transform().position();
    const Engine::Vector3 d = position - (owns ? _lastFixedFramePosition : _lastFramePosition);
    const Player* player = _player.Get();
    const bool bot = player && player->IsBot();
    const float t = bot || !owns ? Engine::Time::deltaTime() : Engine::Time::fixedDeltaTime();
    if (t <= 0.0F) {
        return;
    }
    // Displacement over time, split along the avatar's own axes: 0.1 units forward in 0.02 s gives
    // z = 5. The part along the avatar's up axis is dropped.
    const Engine::Vector3 velocity{Engine::Vector3::Dot(d, transform().right()) / t, 0.0F,
                                   Engine::Vector3::Dot(d, transform().forward()) / t};
    // The rate applies per call, not per second: from 0 towards 5 at 0.03 the first call yields
    // 0.15.
    _animationVector = Engine::Vector3::Lerp(_animationVector, velocity, _animationLerpRate);
    // Zero while the flag is set, otherwise the time since it ended; "Run" is cleared only once
    // this reaches _runningAnimationDelayTime, so a shorter break does not interrupt the
    // animation.
    _runningAnimationDelayTimer = IsRunAnimation.Get() ? 0.0F : _runningAnimationDelayTimer + t;
    const bool aiming = movement->IsAiming();
    _aimAnimationDelayTimer = aiming ? 0.0F : _aimAnimationDelayTimer + t;
    Engine::Animator* animator = _animator ? _animator->Animator() : nullptr;
    // Compared with the last written value, not the last step's, so slow drift still gets through
    // once it adds up to more than 0.001.
    if (std::abs(_animationVector.z - previousVertical) > 0.001F) {
        if (animator) {
            animator->SetFloat(_verticalHash, _animationVector.z);
        }
        previousVertical = _animationVector.z;
    }
    if (std::abs(_animationVector.x - previousHorizontal) > 0.001F) {
        if (animator) {
            animator->SetFloat(_horizontalHash, _animationVector.x);
        }
        previousHorizontal = _animationVector.x;
    }
    const bool running = IsRunAnimation.Get() && player && player->IsConnected();
    if (running || _runningAnimationDelayTimer >= _runningAnimationDelayTime) {
        if (animator) {
            animator->SetBool(_runHash, running);
        }
        OnMovementRunStateChanged.Invoke(running, movement->MovingDirectionUnnormalized);
    }
    if (aiming || _aimAnimationDelayTimer >= _aimAnimationDelayTime) {
        if (animator) {
            animator->SetBool(_isAimingHash, aiming);
        }
    }
}

} // namespace VT
