#pragma once

#include "engine/core/MonoBehaviour.h"

namespace VT::MainMenu::Lootbox::Cheat {

// Markers that a developer's debug controls look for on the home screen's chest panel and on its amulet
// panel; they do nothing themselves.
class LootboxCheat : public Engine::MonoBehaviour {};

class AmuletLootboxPanelCheat : public Engine::MonoBehaviour {};

} // namespace VT::MainMenu::Lootbox::Cheat
