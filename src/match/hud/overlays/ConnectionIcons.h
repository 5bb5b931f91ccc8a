#pragma once

// The connection icons of the match HUD: the bad-latency icon, shown while the round trip to the match server
// is above its threshold, and the disconnected-player icons, which all blink with one shared animation.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace Engine {
class GameObject;
class Graphic;
} // namespace Engine

namespace VT::Hud {

class BadLatencyIconController : public Engine::MonoBehaviour {
public:
    static constexpr float CheckInterval = 1.0F;

    Engine::Ref<Engine::GameObject> _icon;
    std::int32_t _activationThreshold = 250;
    // The match connection's round trip in milliseconds; none without a connection to a match server.
    std::function<std::optional<int>()> RoundTrip;

protected:
    void Start() override;

private:
    Engine::Task<> Check();
};

// The shared colour is white; only its alpha blinks, so the alpha is what every icon shares.
class DisconnectedIcon : public Engine::MonoBehaviour {
    VT_REFLECTABLE(DisconnectedIcon);

public:
    static constexpr const char* TWEEN_ID = "disconnect icon";

    float _duration = 1;
    Engine::Ease _ease = Engine::Ease::InOutSine;
    Engine::Ref<Engine::Graphic> _image;

    static float SharedAlpha() { return *_alpha; }
    static std::int32_t ActiveCount() { return *_activeCount; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    static Engine::PerWorld<float> _alpha;
    static Engine::PerWorld<std::int32_t> _activeCount;
};

// The round trip of this peer's client connection to the match server in milliseconds; none without one or
// while the transport has not measured it.
std::optional<int> MatchClientRoundTrip();

} // namespace VT::Hud
