#pragma once

namespace Engine {
class GameObject;
}

namespace VT::MainMenu {

class CardInfoWindow;

// The keys of a cell's two tabs, which the window's tab buttons choose.
inline constexpr const char* CardInfoTabStats = "Stats";
inline constexpr const char* CardInfoTabDescription = "Description";
// The widest a tab button's caption is laid out (its tab is 320 wide); a longer one shrinks to fit.
inline constexpr float TabCaptionWidth = 280.0F;

// How often a stat row checks its place in the table for its stripe.
inline constexpr float StatStripeCheckSeconds = 0.25F;

// The upgrade ceremony's looping sound, with its "Skip" parameter.
inline constexpr const char* CardUpgradeSoundPath = "event:/UI/card_upgrade";

// The card information window on the menu's canvas, with its upgrade controller and the upgrade ceremony; the
// collection's card buttons open it from then on. Built after the store, whose gold dialog it offers.
CardInfoWindow& AddCardInfoUnit(Engine::GameObject& menuCanvas);

} // namespace VT::MainMenu
