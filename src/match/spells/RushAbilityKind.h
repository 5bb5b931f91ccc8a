#pragma once

namespace VT::Gameplay::Abilities {

// The kind of the rush spell: a silence breaks every cast but a spell of this kind. The rush spell class
// derives from it.
class RushAbilityKind {
public:
    virtual ~RushAbilityKind() = default;
};

} // namespace VT::Gameplay::Abilities
