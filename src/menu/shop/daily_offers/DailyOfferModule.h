#pragma once

// The daily offer module of the store: its components on the daily offer section and their wiring to the
// store unit's window, section, buy windows, the profile and the catalogue.

#include "engine/math/Vector2.h"

namespace Engine {
class GameObject;
}

namespace VT {
class IPlayerClientDataAdapter;
class IRegistryDataAdapter;
namespace DataContainers {
class IStoreBundleDataContainer;
}
namespace Shop {
class StoreUnit;
}
} // namespace VT

namespace VT::Shop::DailyOffers {

class DailyOfferControllerPresenter;

// The glows behind the daily row.
inline constexpr const char* GlowSprite = "daily_offer_glow";
inline constexpr Engine::Vector2 GlowSize{360.0F, 360.0F};

// The module's object under the unit, which stays active while the store window is closed: the generator,
// creator, clock, promotion source, controller, the section's presenter and view, the buy-window control and
// the adapter. The remaining time and the glow go on the section. Gives the controller.
DailyOfferControllerPresenter& AddDailyOffers(Engine::GameObject& unit, Engine::GameObject& section);

// Wires the module made by AddDailyOffers to the unit's daily section, window and buy windows, and has a bought daily
// offer marked in the same save that charges it.
void ConstructDailyOffers(StoreUnit& unit, IPlayerClientDataAdapter& player, IRegistryDataAdapter& registry,
                          DataContainers::IStoreBundleDataContainer& catalogue);

} // namespace VT::Shop::DailyOffers
