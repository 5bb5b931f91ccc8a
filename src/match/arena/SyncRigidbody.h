#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkBehaviour.h"

#include <cstdint>

namespace Engine {
class Rigidbody;
}

namespace VT {

enum class UpdateType : std::int32_t { LocalPlayer = 0, Server = 1 };

// Keeps a free-moving body in step by its whole state from one source (the server, or the owning client
// through the server): receivers replace the velocities and snap position or rotation only past a drift.
class SyncRigidbody : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(SyncRigidbody);

public:
    static constexpr float SendInterval = 0.15F;

    float PositionSnapDistance = 2.0F;
    float RotationSnapAngle = 2.0F;
    VT::UpdateType UpdateType = VT::UpdateType::Server;
    bool ReceiveDataAsLocalPlayer = false;

    void ApplyData(const Engine::Vector3& position, const Engine::Quaternion& rotation, const Engine::Vector3& velocity,
                   const Engine::Vector3& angularVelocity);
    // Server: the state to every client now.
    void CallRpcReceiveData(const Engine::Vector3& position, const Engine::Quaternion& rotation,
                            const Engine::Vector3& velocity, const Engine::Vector3& angularVelocity);

    void CmdSendData(Engine::Vector3 position, Engine::Quaternion rotation, Engine::Vector3 velocity,
                     Engine::Vector3 angularVelocity);
    void RpcReceiveData(Engine::Vector3 position, Engine::Quaternion rotation, Engine::Vector3 velocity,
                        Engine::Vector3 angularVelocity);

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Ref<Engine::Rigidbody> _rigidbody;
    float _elapsedCmdTime = 0.0F;
    float _elapsedRpcTime = 0.0F;
};

} // namespace VT
