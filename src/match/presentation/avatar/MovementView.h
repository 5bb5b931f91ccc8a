#pragma once

// The avatar's locomotion on its animation controller: "Vertical" and "Horizontal" from the avatar's smoothed
// displacement in its own frame, "Run" and "IsAiming" each held a little after they end. It also carries the
// running flag from the owning peer through the server to the other clients, where the movement reads it
// back.

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncVar.h"
#include "engine/reflect/HandlerList.h"

namespace Engine {
class Rigidbody;
}

namespace VT {

class Movement;
class Player;
class PlayerAnimator;
class PlayerModelLinks;

class MovementView : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(MovementView);

public:
    Engine::SyncVar<bool> IsRunAnimation;
    float _animationLerpRate = 0.03F;
    float _runningAnimationDelayTime = 0.1F;
    float _aimAnimationDelayTime = 0.5F;

    // (running, the movement's unnormalised moving direction); raised whenever "Run" is written.
    Engine::Event<void(bool running, Engine::Vector3 direction)> OnMovementRunStateChanged;

    const Engine::Vector3& AnimationVector() const { return _animationVector; }

protected:
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void CmdSetIsRun(bool value);
    void RpcSetIsRun(bool value);
    void UpdateView();
    void Animate();
    bool Owns() const;
    bool ModelVisible() const;

    Engine::Ref<Movement> _movement;
    Engine::Ref<Player> _player;
    Engine::Ref<PlayerAnimator> _animator;
    Engine::Ref<PlayerModelLinks> _links;
    Engine::Ref<Engine::Rigidbody> _body;
    bool _started = false;
    bool _oldIsRun = false;
    Engine::Vector3 _animationVector;
    float previousVertical = 0.0F;
    float previousHorizontal = 0.0F;
    Engine::Vector3 _lastFramePosition;
    Engine::Vector3 _lastFixedFramePosition;
    float _runningAnimationDelayTimer = 0.0F;
    float _aimAnimationDelayTimer = 0.0F;
    int _isAimingHash = 0;
    int _verticalHash = 0;
    int _horizontalHash = 0;
    int _runHash = 0;
};

} // namespace VT
