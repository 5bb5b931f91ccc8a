#pragma once

// The customization window's item cards and card grids as the menu builds them.

#include "menu/customization/SkinCardsContainer.h"

#include <functional>

namespace Engine {
class GameObject;
}

namespace VT::MainMenuClasses::Customization {

struct SkinCardTemplates {
    // A body card: a tint on it keeps its base skin's border.
    static constexpr const char* BodyCard = "Customization/BodyCard";
    static constexpr const char* DefaultCard = "Customization/DefaultCard";
    // A body card with the lock of a tint the player does not own.
    static constexpr const char* TintCard = "Customization/TintCard";

    // What a build adds to every card after its parts (the developer build's aids).
    using Extra = std::function<void(Engine::GameObject& card)>;

    static void Register(const Extra& extra = {});
};

// Makes the grid's object a card grid: its scroll area of cards, sort and count labels and focusing. A grid of
// the window itself (body, weapon) marks a base skin new with its tints; a grid with card buttons floats the Use
// and Info buttons beside the selected card. The grid's model is added beside it by the caller.
Presenter::SkinCardsContainerPresenter& BuildSkinCardsGrid(Engine::GameObject& grid, bool windowGrid, bool cardButtons);

} // namespace VT::MainMenuClasses::Customization
