#pragma once

namespace Engine {

// ENet's process-wide start-up, done once on first use (its shutdown is left to process exit). False when
// ENet cannot start; the caller reports NoResources.
bool EnsureEnetInitialized();

} // namespace Engine
