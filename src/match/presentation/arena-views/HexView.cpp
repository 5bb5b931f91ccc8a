/*
 * Moves one floor tile by its synchronised falling progress and starts its fall and rise on all
 * peers. The server's calls set the animator trigger and send an RPC that does the same on
 * clients. The animation drives the progress, from which LateUpdate derives the position on each
 * peer.
 */
#include "match/presentation/arena-views/HexView.h"

#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "match/presentation/audio/GameplaySounds.h"

namespace VT::View {

VT_DESCRIBE(HexView) {
    VT_PROPERTY(FallingProgress, GetFallingProgress, SetFallingProgress);
    VT_METHOD(HexDestroyed);
}

VT_NETWORK_DESCRIBE(HexView, Engine::NetworkBehaviour) {
    t.SyncVar("FallingProgress", &HexView::FallingProgress);
    t.ClientRpc("RpcFall", &HexView::RpcFall);
    t.ClientRpc("RpcReset", &HexView::RpcReset);
    t.ServerOnly(&HexView::FallOnServer, "System.Void VT.View.HexView::FallOnServer()");
    t.ServerOnly(&HexView::ResetOnserver, "System.Void VT.View.HexView::ResetOnserver()");
}

void HexView::Awake() {
    _startPosition = transform().position();
    _animator = GetComponent<Engine::Animator>();
}

// The place is computed from the fixed start position, never from the current one, so errors don't
// add up: with an offset of -20 in y, progress 0.25 puts the tile 5 below its start.
void HexView::LateUpdate() {
    // Nothing else places a tile: it is moved when its place changes, so one in place costs a compare.
    const Engine::Vector3 at = _startPosition + _offset * FallingProgress.Get();
    if (_placed && at.x == _placedAt.x && at.y == _placedAt.y && at.z == _placedAt.z) {
        return;
    }
    _placed = true;
    _placedAt = at;
    transform().setPosition(at);
}

// Both triggers are cleared first, since one set earlier and not yet consumed would otherwise fire
// after the new one and play the opposite movement.
void HexView::SetTrigger(const std::string& trigger) {
    if (Engine::Animator* animator = _animator.Get()) {
        animator->ResetTrigger(_fallAnimationTrigger);
        animator->ResetTrigger(_elevateAnimationTrigger);
        animator->SetTrigger(trigger);
    }
}

void HexView::FallOnServer() {
    if (!ServerGuard(&HexView::FallOnServer)) {
        return;
    }
    // A host's client side plays it on the call.
    if (!isClient()) {
        SetTrigger(_fallAnimationTrigger);
    }
    SendRpc(&HexView::RpcFall);
}

void HexView::ResetOnserver() {
    if (!ServerGuard(&HexView::ResetOnserver)) {
        return;
    }
    if (!isClient()) {
        SetTrigger(_elevateAnimationTrigger);
    }
    SendRpc(&HexView::RpcReset);
}

void HexView::OnBattlegroundReset() {
    if (isServer()) {
        ResetOnserver();
    }
}

// Listeners of the destruction are called before those of the fall.
void HexView::HexDestroyed() {
    OnHexDestroyed.Invoke();
    OnFall.Invoke();
}

void HexView::RpcFall() {
    SetTrigger(_fallAnimationTrigger);
    if (GameplaySounds* sounds = GameplaySounds::Instance()) {
        sounds->PlaySound(_fallSoundName);
    }
}

void HexView::RpcReset() {
    SetTrigger(_elevateAnimationTrigger);
}

} // namespace VT::View
