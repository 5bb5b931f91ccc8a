#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// What the server's command tables ask of the poses and directions a client reports. A value that fails is
// impossible from an honest client, so the table's refusal is a fault of its sender.
namespace VT::CommandChecks {

// Beyond the arena's edge by more than this (past the longest reach of any card), nothing a client reports
// can be.
inline constexpr float ArenaMargin = 50.0F;
inline constexpr float ArenaHeight = 100.0F;

// A rotation: a quaternion of about unit length. Rounding moves it a little; the handler normalises it.
bool PlausibleRotation(const Engine::Quaternion& rotation);
// A joystick's direction (each axis at most 1, zero at rest) or an aim's unit vector: nothing longer.
bool PlausibleDirection(const Engine::Vector3& direction);
// Within the scene's arena, with room for what flies over its edge; anywhere while no arena is set up.
bool InArena(const Engine::Vector3& position);

} // namespace VT::CommandChecks
