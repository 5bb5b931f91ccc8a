#pragma once

// The names the arena's scenes give their objects and layers, which spells and bots test against.

namespace VT {

// Walls so tagged let projectiles and beams through.
inline constexpr const char* IgnoreProjectilesTag = "IgnoreProjectiles";
// The arena's outer bounds.
inline constexpr const char* MapLimitTag = "MapLimit";
// The layer of the arena's walls.
inline constexpr const char* WallLayerName = "Wall";

} // namespace VT
