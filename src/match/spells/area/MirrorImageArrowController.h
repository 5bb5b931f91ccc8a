#pragma once

// The mirror-image turret's own aim preview: it follows its owner's preview and gives the turret the
// direction to face. Live on its owner's client only.

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "match/hud/controls/ArrowControllerBase.h"

#include <optional>

namespace VT {
class Player;
}

namespace VT::Gameplay::Abilities {

class MirrorImageArrowController : public Hud::ArrowControllerBase {
public:
    void Initialize(VT::Player& owner);
    bool IsInitialized() const { return _isInitialized; }
    // While the owner aims, the flat direction from the turret to where the owner's preview aims (the owner's
    // flat forward for cards aimed around or at the caster), kept as the last direction; otherwise the last one.
    std::optional<Engine::Vector3> TargetDirection();
    Engine::Vector3 GetTargetDirection() override;

private:
    Hud::PlayerArrowContoller* OwnerPreview();

    Engine::Ref<VT::Player> _owner;
    Engine::Ref<Hud::PlayerArrowContoller> _arrowController;
    std::optional<Engine::Vector3> _previousDirection;
    bool _isInitialized = false;
};

} // namespace VT::Gameplay::Abilities
