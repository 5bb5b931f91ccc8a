#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"

#include <cstdint>

namespace Engine {
class Renderer;
}

namespace VT {

class RingHexSystemModel;

// A level designer's hook on one ring's fall: fires its event when that ring starts to fall. The fall event
// is the server's, so it fires on the match server and on a local host.
class EventOnHexSystem : public Engine::MonoBehaviour {
public:
    Engine::Event<void()> _onGroundFallEvent;
    std::int32_t _hexIndex = 0;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> WaitForRings();
    void OnGroundFall(std::int32_t index, std::int32_t count);

    Engine::Ref<RingHexSystemModel> _ringHexSystem;
};

// Blends a renderer's "_Emission" to a target over the transition, for effects wired to the falls.
class EmissionSetter : public Engine::MonoBehaviour {
public:
    static constexpr const char* EmissionProperty = "_Emission";

    Engine::Ref<Engine::Renderer> _renderer;
    float _transitionDuration = 0.5F;

    void SetEmission(float target);

private:
    Engine::Task<> Blend(float target);
};

} // namespace VT
