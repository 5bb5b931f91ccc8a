#pragma once

namespace VT::MainMenu {

// Fills the current world's hooks of the match's result screens with the menu's pieces: its toasts, the
// free-for-all play, the top rank. The profile window and the copy-deck window are not part of this client
// yet: the result screens see none.
void InstallMatchResultsHooks();

} // namespace VT::MainMenu
