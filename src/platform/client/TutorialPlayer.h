#pragma once

#include <string>

namespace Engine {
class GameObject;
}

namespace VT {
class Player;
}

namespace VT::MainMenu::Lootbox {
class LootboxView;
}

namespace VT::Platform::TutorialPlayer {

// A scripted new player's moves through the tutorial on the device's own host, shared by the developer's
// tutorial run and the end-to-end tests. Each move is one frame's worth: it acts when the scene is ready for it
// and says whether it did, so a per-frame run and a test's wait loop can both drive it.

// The battle's scripted bot, if one is in the scene.
Player* Bot();

// The hero choice has opened on its overview: its title shows and its countdown runs.
bool HeroChoiceOpened();
// The hero choice's camera has come to rest: it takes the next button.
bool HeroChoiceTakesTaps();
// The hero choice's buttons in the order the player taps them: a hero, its neighbour, the confirmation.
inline constexpr const char* HeroChoiceButtons[] = {"HeroButton3", "ArrowRight", "ConfirmHero"};
// Clicks the named button of the choice; false when it is not in the scene.
bool ClickHeroChoice(const std::string& button);
// The hero choice has closed.
bool HeroChoiceClosed();
// What the hero choice shows, for a run's report of where it stopped.
std::string DescribeHeroChoice();

// The battle script's steps that wait for their trigger, for a run's report of where it stopped.
std::string DescribeBattleScript();

// The battle's gate waits for the player's tap.
bool GateWaiting();
// Taps the gate; false while it does not wait.
bool TapGate();

// The move lesson is over (the stick's first drag reached the script, or the lesson is not played); until then, each
// call drags the movement stick forward once it shows.
bool MoveMade();

// The casts the battle's lessons wait for (the first cast, the dummies' breaks, the heal, the melee use) have been
// made; until then, each call casts the hand's card at a standing dummy, else at the bot, once the last cast has
// ended (never one on top of another).
bool FirstCastMade();

// The bot is down for good, or not there; until then each call strikes it while the fight runs (the duel
// knocks down before it kills).
bool BotDefeated();

// The menu's chest slot holding a chest.
MainMenu::Lootbox::LootboxView* ChestSlot();

// The object is the first thing under a finger at its centre; `top` names what is.
bool FirstUnderFinger(const Engine::GameObject& object, std::string& top);

} // namespace VT::Platform::TutorialPlayer
