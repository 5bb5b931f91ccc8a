#pragma once

// The end-of-match windows of a peer with a player at the device, built hidden into the match from their
// data (resources "Match/GameOverWindows": the rewards animation's named parameters and configured tweens):
// the rewards window with its animation, banners and sounds, and the results window with its bar templates.

#include <string_view>

namespace Engine {
class GameObject;
}

namespace VT {
class DuelGameOverPlaceWindow;
class GameOverNewRewardsWindow;
class GameOverPlaceRibbon;
class GameOverPlaceWindow;
class GameOverResultWindow;
class GameOverWindow;
} // namespace VT

namespace VT::GameOverWindows {

inline constexpr std::string_view WindowsData = "Match/GameOverWindows";
// The templates the windows fill at run time.
inline constexpr std::string_view PlayerBarTemplate = "Match/GameOver/PlayerBar";
inline constexpr std::string_view TeamPlayerBarTemplate = "Match/GameOver/TeamPlayerBar";
inline constexpr std::string_view RuneIconTemplate = "Match/GameOver/RuneIcon";
inline constexpr std::string_view SuperSpellsPanelTemplate = "Match/GameOver/SuperSpellsPanel";
inline constexpr std::string_view NewCardTemplate = "Match/GameOver/NewCard";
// The buff the super spells' tip spot explains.
inline constexpr std::string_view SuperSpellTip = "UI_CARDS_BUFF_INFO_EMPOWER";

struct Windows {
    GameOverNewRewardsWindow* Rewards = nullptr;
    GameOverResultWindow* Results = nullptr;
};

// Registers the templates the windows fill (once per process is enough; again replaces them).
void RegisterTemplates();
// Both windows, hidden, under the parent, from the data's text (no parameters when it is no JSON object,
// logged). The rewards window's next button closes it once its reward pop-up has left.
Windows Build(Engine::GameObject& parent, std::string_view text);
// From the windows' data.
Windows Build(Engine::GameObject& parent);
// The rewards window alone (the menu's report windows make it the same way); the parameters from the data.
GameOverNewRewardsWindow& BuildRewardsWindow(Engine::GameObject& parent);
GameOverResultWindow& BuildResultWindow(Engine::GameObject& parent);
// The place window's ribbon: its full and small layouts and its named animation values.
GameOverPlaceRibbon& BuildPlaceRibbon(Engine::GameObject& parent);
// The place window, transparent, with its tap target, place line, ribbon and leave button.
GameOverPlaceWindow& BuildPlaceWindow(Engine::GameObject& parent);
// The duel's first window, both duellists' panels under its hidden result panel, found by its name.
DuelGameOverPlaceWindow& BuildDuelPlaceWindow(Engine::GameObject& parent);
// The game-over sequence of a match with a player at the device: its own canvas root (kept across the
// scene change to the menu, switched on at the first game-over event) with the safe panel, the place,
// rewards and results windows, the conductor's inactive object and the subscriber to the scores; it fades
// the HUD's gameplay group when it leaves. After the HUD's controls and bars: it takes the HUD pieces it fades.
GameOverWindow& BuildSequence(Engine::GameObject& hud);

} // namespace VT::GameOverWindows
