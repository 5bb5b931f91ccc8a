#pragma once

#include "app/ClientStartup.h"

namespace Engine {
class GameObject;
}

namespace VT::Shell {

// What the menu shell adds to the client: the dialog queue, the dialog system and the black overlay (wired to
// the loading screens) on the dialog layer, and
// on the main menu's canvas the window registry with its access, the match-window tracker, the back key,
// the input blocking until the menu has loaded, the toasts, and the menu's event system with its input
// module. Registers the dialog and toast templates.
ClientLayers MenuShellComponents();

// The dialog layer's canvas: above the match's results (500), below the toasts (900), the reset screen (999) and
// the black overlay (1000).
inline constexpr int DialogLayerSortingOrder = 800;

// Registers the dialog's, the buttons' and the dialog blocks' templates under the system's default paths.
void RegisterDialogTemplates();
void AddDialogLayer(Engine::GameObject& dialogLayer);
// Call it from the menu scene's builder on the scene's first root object: the scene's container wakes first.
void AddMenuShell(Engine::GameObject& menuCanvas);

} // namespace VT::Shell
