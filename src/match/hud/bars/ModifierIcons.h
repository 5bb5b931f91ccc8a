#pragma once

// The local player's row of small icons, one per active modifier that a card produced, tinted positive or
// negative, each with a fill that drains with the remaining time.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"

#include <vector>

namespace Engine {
class Image;
}

namespace VT::Gameplay::Model {
class ModifiersBehaviour;
namespace Modifiers::Experimental {
class Modifier;
}
} // namespace VT::Gameplay::Model

namespace VT::Hud {

class ModifierIcon : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Image> _iconImage;
    Engine::Ref<Engine::Image> _positiveFilling;
    Engine::Ref<Engine::Image> _negativeFilling;

    void UpdateFrom(const Gameplay::Model::Modifiers::Experimental::Modifier& modifier);
};

class ModifiersIconsPanel : public Engine::MonoBehaviour {
public:
    std::vector<Engine::Ref<ModifierIcon>> _icons;

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Task<> WaitForPlayer();

    Engine::Ref<Gameplay::Model::ModifiersBehaviour> _modifiersBehaviour;
    std::vector<const Gameplay::Model::Modifiers::Experimental::Modifier*> _modifiersDisplayBuffer;
};

} // namespace VT::Hud
