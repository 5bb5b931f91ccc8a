#include "menu/chests/UnitContextSetUp.h"

#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"

namespace VT::MainMenu::Lootbox {

void SetUpUnitContext(Engine::GameObject& unit, bool active) {
    auto* scene = unit.GetComponentInParent<Engine::SceneContext>(true);
    if (!scene || scene->IsInstalled()) {
        // The unit's own bindings answer its requests; a container of the scene, when there is one, the rest.
        if (Engine::DiContainer* parent = scene ? scene->Container() : nullptr) {
            parent->InjectGameObject(unit);
        } else {
            Engine::DiContainer root;
            root.InjectGameObject(unit);
        }
    }
    unit.SetActive(active);
}

} // namespace VT::MainMenu::Lootbox
