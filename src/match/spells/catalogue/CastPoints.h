#pragma once

// Where the catalogue's pooled spells launch from: the muzzle of the projectile module in front of the cast
// source, as the single shots compute it.

#include "engine/math/Vector3.h"

namespace Engine {
class Transform;
}

namespace VT::DataContainers {
class ProjectileDataModule;
}

namespace VT::Gameplay::Abilities::CastPoints {

// The source's position pushed along the cast direction, up and by the module's offset.
Engine::Vector3 Muzzle(const Engine::Transform& source, const DataContainers::ProjectileDataModule& module,
                       Engine::Vector3 direction);

} // namespace VT::Gameplay::Abilities::CastPoints
