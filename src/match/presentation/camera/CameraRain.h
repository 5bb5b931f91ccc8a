#pragma once

// Hangs a rain effect under the match camera on the arena scenes that have rain.

#include "app/GameplayScene.h"
#include "engine/core/MonoBehaviour.h"

#include <functional>
#include <vector>

namespace Engine {
class GameObject;
}

namespace VT {

class CameraRain : public Engine::MonoBehaviour {
public:
    // Builds one rain effect on the object given.
    std::function<void(Engine::GameObject&)> _rainParticles;
    std::vector<GameplayScene> _scenesWithRain;

protected:
    void Awake() override;
};

} // namespace VT
