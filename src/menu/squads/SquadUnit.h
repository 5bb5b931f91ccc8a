#pragma once

namespace Engine {
class GameObject;
}

namespace VT::MainMenu {

// The squad unit on the menu's canvas: the squad manager, and the squad window with its model, member slots,
// friends list and buttons, which the home screen's squad button opens. Needs the play area's mode chooser;
// without it nothing is added.
void AddSquadUnit(Engine::GameObject& menuCanvas);

} // namespace VT::MainMenu
