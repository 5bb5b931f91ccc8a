#pragma once

#include <string>
#include <vector>

namespace Engine {
class GameObject;
}

class ProfileCardView;

namespace VT::MainMenu {

class CardInfoPanel;
class CollectionsWindow;
class CopyDeckWindow;

// A small card under `parent`: border, icon, mana, name and level, as the compact views draw one.
ProfileCardView* AddProfileCard(Engine::GameObject& parent, const std::string& name);

// A card's stats panel under `parent`, asleep: name, description, and the rarity, category and aiming row.
CardInfoPanel& AddCardInfoPanel(Engine::GameObject& parent);

// The collection and deck editor on the menu's canvas, behind the collection's registered window: the card
// grid and its views, the deck slots and tabs, the deck name, the mana gauge and the card selection.
CollectionsWindow& AddCollectionsWindow(Engine::GameObject& menuCanvas);

// The copy-deck window on the menu's canvas: six card views and a lock marker per deck slot.
CopyDeckWindow& AddCopyDeckWindow(Engine::GameObject& menuCanvas);

// Both windows on the menu's canvas, the collection first.
void AddCollectionUnit(Engine::GameObject& menuCanvas);

// Opens the copy-deck window on a deck; false when the menu has none.
bool OpenCopyDeck(const std::vector<std::string>& deck, const std::string& ownerName, const std::string& source,
                  const std::string& copyFrom);

} // namespace VT::MainMenu
