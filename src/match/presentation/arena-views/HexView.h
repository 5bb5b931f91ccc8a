#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncVar.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"

#include <string>

namespace Engine {
class Animator;
}

namespace VT::View {

// One hexagon tile of the arena floor: the server starts its fall or rise on every peer, whose animation
// drives the fall progress; the tile stands lower by the offset as the progress goes to 1.
class HexView : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(HexView);
    VT_REFLECTABLE(HexView);

public:
    static constexpr const char* FallTrigger = "Falling";
    static constexpr const char* ElevateTrigger = "Elevating";

    Engine::Vector3 _startPosition;
    Engine::Vector3 _offset{0, -20, 0};
    std::string _fallSoundName = "HexViewFall";
    std::string _fallAnimationTrigger = FallTrigger;
    std::string _elevateAnimationTrigger = ElevateTrigger;
    // 0 in place, 1 fully fallen; the animation writes it.
    Engine::SyncVar<float> FallingProgress;
    Engine::Event<void()> OnHexDestroyed;
    Engine::Event<void()> OnFall;

    Engine::Animator* Animator() const { return _animator.Get(); }
    float GetFallingProgress() const { return FallingProgress.Get(); }
    void SetFallingProgress(float value) { FallingProgress = value; }

    void FallOnServer();
    void ResetOnserver();
    void OnBattlegroundReset();
    // The end of the fall animation.
    void HexDestroyed();
    void RpcFall();
    void RpcReset();

protected:
    void Awake() override;
    // After the animation has written the frame's progress.
    void LateUpdate() override;

private:
    void SetTrigger(const std::string& trigger);

    Engine::Ref<Engine::Animator> _animator;
    // Where LateUpdate last put the tile.
    bool _placed = false;
    Engine::Vector3 _placedAt;
};

} // namespace VT::View
