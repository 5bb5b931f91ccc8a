#pragma once

#include "engine/core/Ref.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncVar.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {
class Renderer;
class Texture;
} // namespace Engine

namespace VT {

class RingHexSystemModel;

// The lava surface's flow layer: the server moves it to the next layer at each ring fall, and every client
// blends the surface's distortion from the old layer's texture to the new one's after a delay.
class LavaFlowingController : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(LavaFlowingController);

public:
    static constexpr const char* FromTexture = "_DistortionTex1";
    static constexpr const char* ToTexture = "_DistortionTex2";
    static constexpr const char* SwitchProperty = "_Switch";

    // Set on clients: the surface and one distortion texture per layer index, up to the ring count.
    Engine::Ref<Engine::Renderer> _lavaFlowingPlane;
    std::vector<std::shared_ptr<Engine::Texture>> _lavaDistortAlphaTextures;
    Engine::SyncVar<std::int32_t> _lavaLayerIndex;
    float _transitionDelay = 2;
    float _transitionDuration = 2;

    // Server: after ring i falls, the flow is layer i + 1.
    void ChangeLavaFlowing(std::int32_t hexIndex, std::int32_t hexCount);
    void OnBattlegroundReset();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void LayerChanged(std::int32_t oldValue, std::int32_t newValue);
    Engine::Task<> Blend(std::int32_t from, std::int32_t to);
    std::shared_ptr<Engine::Texture> TextureOf(std::int32_t index) const;

    Engine::Ref<RingHexSystemModel> _ringHexSystem;
    // The index the observation last reported; observing while enabled.
    std::int32_t _observedIndex = 0;
    bool _observing = false;
};

} // namespace VT
