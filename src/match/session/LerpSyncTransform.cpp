/*
 * Runs one Update with a path for each side: the server copies the transform into the synced
 * variable, a client moves the transform towards it.
 */
#include "match/session/LerpSyncTransform.h"

#include "engine/core/Transform.h"

namespace VT {

VT_NETWORK_DESCRIBE(LerpSyncTransform, Engine::NetworkBehaviour) {
    t.NetworkSettings(1, 0.25F);
    t.SyncVar("_position", &LerpSyncTransform::_position);
}

void LerpSyncTransform::OnStartServer() {
    _position = transform().position();
}

void LerpSyncTransform::Update() {
    if (isServer()) {
        if (_position.Get() != transform().position()) {
            _position = transform().position();
        }
        return;
    }
    if (!isClient()) {
        return;
    }
    const Engine::Vector3 target = _position.Get();
    Engine::Vector3 position = Engine::Vector3::Lerp(transform().position(), target, _lerpRate);
    // Measured after the glide: at the default values a gap of 1.1 shrinks to 0.99 and glides, 1.2
    // leaves 1.08 and jumps.
    if (Engine::Vector3::Distance(position, target) > _snapDistance) {
        position = target;
    }
    transform().setPosition(position);
}

} // namespace VT
