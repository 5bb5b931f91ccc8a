#pragma once

// The match camera of a peer with a player at the device: the camera object with its operator, shaker,
// rain and the global projectile's follow, the death overlay and spirit-form effect under it, the
// spectator dummy and the audio listener the operator carries.

#include "match/spells/projectiles/GlobalProjectile.h"

#include <string_view>

namespace Engine {
class Transform;
}

namespace VT {

constexpr std::string_view MatchCameraName = "MatchCamera";
constexpr std::string_view MainCameraTag = "MainCamera";

// The global projectile's camera is the scene's one operator.
class MatchCameraTarget : public Gameplay::Abilities::AMatchCamera {
public:
    void Follow(Engine::Transform* target) override;
};

// Builds the camera of the battle scene; the operator's editor values are set here.
void BuildMatchCamera();

} // namespace VT
