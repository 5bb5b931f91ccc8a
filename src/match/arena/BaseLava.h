#pragma once

#include "engine/core/Ref.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncVar.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"

#include <cstdint>

namespace VT {

class RingHexSystemModel;

// The networked height of the closing zone. Each ring fall starts the next stage, in which the height
// moves from the stage's start entry of the ring data's StageProgress to its own over the fall's
// TimesChangeState. The server owns the stage and publishes its stage timer; every peer runs the same
// interpolation and is corrected by that timer and, after the application resumes, by a state request.
class BaseLava : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(BaseLava);

public:
    // Below this step the height counts as settled; t snaps to 1 within it of the end.
    static constexpr float SettleStep = 0.005F;

    // Set in the scene, or the scene's ring system on the first frame.
    Engine::Ref<RingHexSystemModel> _hexModelSystem;
    Engine::SyncVar<std::int32_t> _stage;
    Engine::SyncVar<float> _syncTimer;
    Engine::SyncVar<bool> _reachedTargetPosition;
    Engine::SyncVar<float> _syncPosition;
    float _timer = 0;
    bool ChangeOnStart = true;
    float TargetY = 0;

    virtual float Position() const = 0;
    virtual void Position(float value) = 0;
    bool ReachedTargetPosition() const { return _reachedTargetPosition; }

    // Server: sends this process's stage timer and height to every client.
    void UpdateStateOnServer();
    void RpcUpdateState(float timer, float yPos);
    void RpcPlayStartFall();
    void OnGroundFall(std::int32_t index, std::int32_t hexcount);
    void OnGroundFallOnClient(std::int32_t index, std::int32_t hexcount);
    void Reach();
    void OnPause(bool pause);
    Engine::Task<> UpdateLavaStateCorutine();

protected:
    BaseLava() = default;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool pauseStatus) override { OnPause(pauseStatus); }
    void Update() override;

private:
    void BindRings();
    void AdvanceHeight();
    bool _subscribed = false;
};

// A zone drawn by its object's height.
class VerticalLava : public BaseLava {
    VT_NETWORK_CLASS(VerticalLava);

public:
    float Position() const override;
    void Position(float value) override;
};

// A zone whose height is a value others follow through OnPositionChanged.
class JustLava : public BaseLava {
    VT_NETWORK_CLASS(JustLava);

public:
    // Raised with the new height before it is stored.
    Engine::Event<void(float)> OnPositionChanged;

    float Position() const override { return _position; }
    void Position(float value) override;

private:
    float _position = 0;
};

} // namespace VT
