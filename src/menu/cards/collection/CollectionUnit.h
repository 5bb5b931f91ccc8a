#pragma once

namespace Engine {
class GameObject;
}

namespace VT::MainMenu {

class CollectionsWindow;
class CopyDeckWindow;

// The collection and deck editor on the menu's canvas, behind the collection's registered window: the card
// grid and its views, the deck slots and tabs, the deck name, the mana gauge and the card selection.
CollectionsWindow& AddCollectionsWindow(Engine::GameObject& menuCanvas);

// The copy-deck window on the menu's canvas: six card views and a lock marker per deck slot.
CopyDeckWindow& AddCopyDeckWindow(Engine::GameObject& menuCanvas);

// The results window's copy button opens the copy-deck window on the deck shown.
void InstallCopyDeckHook();

} // namespace VT::MainMenu
