#pragma once

namespace Engine {
class GameObject;
}

namespace VT::MainMenu::Lootbox {

// Sets up the UnitContext on `unit` (built inactive) and gives it back its activity. A scene container yet to wake
// reaches it itself; a menu built after its scene woke, or without a scene container, gets its unit set up here, as a
// sub-container of the scene's when there is one.
void SetUpUnitContext(Engine::GameObject& unit, bool active = true);

} // namespace VT::MainMenu::Lootbox
