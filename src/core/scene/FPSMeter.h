#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <optional>

namespace Engine {
class Text;
}

// An on-screen frame-rate counter: once a second its text shows the frames of that second with the
// highest and lowest counts seen since the last Reset.
class FPSMeter : public Engine::MonoBehaviour {
public:
    // Forgets both extremes.
    void Reset() {
        _maxFPS.reset();
        _minFPS.reset();
    }
    void SetActive(bool active);

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Ref<Engine::Text> _text;
    std::int32_t _elapsedFrames = 0;
    float _elapsedTime = 0.0F;
    std::optional<std::int32_t> _maxFPS;
    std::optional<std::int32_t> _minFPS;
};
