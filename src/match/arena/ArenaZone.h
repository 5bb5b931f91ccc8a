#pragma once

#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"

namespace VT {

// The closing zone of an arena: one networked object that carries the ring clock, the zone height, the
// safe-circle checker and the zone's damage. The server spawns it from the template; clients register the template to
// receive it.
struct ArenaZone {
    static constexpr const char* Template = "Arena/Zone";

    Engine::Vector3 Center;
    Engine::AnimationCurve HeightToRadius;
    // A blizzard's zone height is a plain value (JustLava); other zones raise their object (VerticalLava).
    bool Blizzard = false;

    // Registers the zone template of these settings in the current world.
    void RegisterTemplate() const;
};

} // namespace VT
