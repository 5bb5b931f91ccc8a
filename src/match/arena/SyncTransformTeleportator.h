#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkBehaviour.h"

namespace VT {

class SyncTransform;

// Moves a synchronised object at once on every peer and holds back the owner's stale reports meanwhile.
class SyncTransformTeleportator : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(SyncTransformTeleportator);

public:
    // Owner reports are ignored this long after a server-side teleport, seconds.
    static constexpr float PauseAfterTeleport = 0.65F;
    // The longest teleport the avatar's cards can make, metres: an owner's teleport farther from the
    // server's view is refused. A template setting.
    float MaxTeleportDistance = 15.0F;

    void OnTeleport(const Engine::Vector3& position, const Engine::Quaternion& rotation, float time);
    // Server: owner teleports refused as implausible.
    int RefusedTeleports() const { return _refusedTeleports; }

    void CmdTeleport(Engine::Vector3 position, Engine::Quaternion rotation, float time);
    void RpcOnTeleport(Engine::Vector3 position, Engine::Quaternion rotation);

protected:
    void Awake() override;

private:
    bool PlausibleTeleport(const Engine::Vector3& position, float time) const;

    Engine::Ref<SyncTransform> _sync;
    int _refusedTeleports = 0;
};

} // namespace VT
