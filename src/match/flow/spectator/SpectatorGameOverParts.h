#pragma once

// The watcher's game over as the observer screen carries it: the winner banner under the screen's root,
// the sequence that runs it, and the templates of the statistics window it opens.

#include <string_view>

namespace Engine {
class GameObject;
}

namespace VT {
class SpectatorCanvasesController;
class SpectatorGameOver;
} // namespace VT

namespace VT::SpectatorGameOverParts {

inline constexpr std::string_view StatisticWindowTemplate = "Match/Spectator/StatisticWindow";
inline constexpr std::string_view FreeForAllBarTemplate = "Match/Spectator/StatisticBar";
inline constexpr std::string_view TeamBarTemplate = "Match/Spectator/TeamStatisticBar";
inline constexpr std::string_view SuperSpellTemplate = "Match/Spectator/SuperSpellStatistic";
inline constexpr std::string_view RuneTemplate = "Match/Spectator/RuneStatistic";
// A deck holds at most this many cards, a player gets at most this many super spells.
inline constexpr int DeckSlots = 8;
inline constexpr int SuperSpellSlots = 4;

// Registers the statistics window's templates (again replaces them).
void RegisterTemplates();
// The hidden banner and the sequence under the observer screen's root; the canvases fade for the banner.
SpectatorGameOver& Build(Engine::GameObject& root, SpectatorCanvasesController* canvases);

} // namespace VT::SpectatorGameOverParts
