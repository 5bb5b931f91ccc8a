#pragma once

// The result screens' card slots drawn by the menu's compact card view: the match reaches it through the
// results hooks, which this fills.

namespace VT::MainMenuClasses::View::CardViewClasses {

void InstallResultCardHook();

} // namespace VT::MainMenuClasses::View::CardViewClasses
