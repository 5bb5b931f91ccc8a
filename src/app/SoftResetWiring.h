#pragma once

namespace VT {

// Hands the soft-reset registry every static that the data layer registered (and will register) through
// its seam, so that one reset restores them all. Called once at start-up, before the first data access.
void InstallSoftResetRegistry();

} // namespace VT
