#pragma once

namespace Engine {
class GameObject;
}

namespace VT::MainMenu {

// The object templates of the flying gems, coins and quest points.
void RegisterCurrencyElementTemplates();

// Builds the menu's flying currency under the menu's canvas, with the temporary gold and gem counters it
// lands on and the excess-copies check that pays surplus cards in gold. Returns its root ("CurrencyFlights").
Engine::GameObject& AddCurrencyFlights(Engine::GameObject& menuCanvas);

// The battle scene's flying currency and its end-of-battle gold counter, on a root object of the scene.
Engine::GameObject& AddBattleCurrencyFlight();

} // namespace VT::MainMenu
