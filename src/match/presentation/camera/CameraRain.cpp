/*
 * Adds one rain object under the camera on waking if the current scene is listed, stopping at the
 * first match so duplicates add no second effect.
 */
#include "match/presentation/camera/CameraRain.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace VT {

void CameraRain::Awake() {
    if (!_rainParticles) {
        return;
    }
    for (const GameplayScene scene : _scenesWithRain) {
        if (GameplaySceneHelper::CheckCurrentScene(scene)) {
            Engine::GameObject& rain = Engine::GameObject::Create("Rain");
            rain.transform().SetParent(&transform(), false);
            _rainParticles(rain);
            return;
        }
    }
}

} // namespace VT
