#pragma once

#include <cstdint>

namespace Engine {
class GameObject;
class Transform;
}

namespace VT::MainMenu {

// The object templates of the flying gems, coins and quest points.
void RegisterCurrencyElementTemplates();

// Builds the menu's flying currency under the menu's canvas, with the temporary gold and gem counters it
// lands on and the excess-copies check that pays surplus cards in gold. Returns its root ("CurrencyFlights").
Engine::GameObject& AddCurrencyFlights(Engine::GameObject& menuCanvas);

// The battle scene's flying currency and its end-of-battle gold counter, on a canvas of their own over the
// game-over windows.
Engine::GameObject& AddBattleCurrencyFlight();

// Shows the battle's gold counter at the balance before the gold and flies the gold from the point into it.
void FlyBattleGold(const Engine::Transform& from, std::int32_t gold);

} // namespace VT::MainMenu
