#pragma once

#include "engine/math/Vector2.h"

#include <string>
#include <utility>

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
// The hero choice's moves in the order the player makes them: a hero's button, a swipe to its right neighbour,
// the arrow to the next one and the confirmation; all but the swipe name the control tapped.
inline constexpr const char* HeroChoiceSwipe = "swipe";
inline constexpr const char* HeroChoiceMoves[] = {"HeroButton2", HeroChoiceSwipe, "ArrowRight", "ConfirmHero"};
// The named control of the choice while it shows; null otherwise.
Engine::GameObject* HeroChoiceControl(const std::string& name);
// Where a swipe to the next hero presses and lets go: rightwards across the screen's free lower middle.
std::pair<Engine::Vector2, Engine::Vector2> HeroChoiceSwipePoints();
// The hero choice has closed.
bool HeroChoiceClosed();
// What the hero choice shows, for a run's report of where it stopped.
std::string DescribeHeroChoice();

// The battle script's steps that wait for their trigger, for a run's report of where it stopped.
std::string DescribeBattleScript();

// The battle's gate waits for the player's tap.
bool GateWaiting();

// The move lesson is over (the stick's first drag reached the script, or the lesson is not played); until then, each
// call moves a finger of its own through a drag on the movement stick once it shows, one step a frame: down on it,
// forward, up.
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
