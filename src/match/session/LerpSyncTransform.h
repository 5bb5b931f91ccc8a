#pragma once

#include "engine/math/Vector3.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncVar.h"

namespace VT {

// A scene object whose position the server owns: the server publishes it (channel 1, at most every 0.25 s)
// and clients glide a fixed share of the remaining way each frame, jumping when it is too far.
class LerpSyncTransform : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(LerpSyncTransform);

public:
    // Share of the remaining distance covered per frame on clients (not scaled by the frame time).
    float _lerpRate = 0.1F;
    // Beyond this distance a client jumps to the target.
    float _snapDistance = 1;
    Engine::SyncVar<Engine::Vector3> _position;

protected:
    // The spawn's state carries the object's position, not the default: a client placed at the spawn would
    // otherwise jump to the origin until the first update.
    void OnStartServer() override;
    void Update() override;
};

} // namespace VT
