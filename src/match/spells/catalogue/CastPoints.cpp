/*
 * Computes a launch point by adding the projectile module's distances to the source's position.
 */
#include "match/spells/catalogue/CastPoints.h"

#include "data/records/SpellDataModules.h"
#include "engine/core/Transform.h"

namespace VT::Gameplay::Abilities::CastPoints {

Engine::Vector3 Muzzle(const Engine::Transform& source, const DataContainers::ProjectileDataModule& module,
                       Engine::Vector3 direction) {
    const Engine::Vector3 offset = module.ProjectileCastOffset();
    // Direction is not normalized here, so its length scales the distance. Height and offset.y add
    // up along the source's up axis.
    return source.position() + direction * module.ProjectileCastDistance() +
           source.up() * module.ProjectileCastHeight() + source.forward() * offset.z + source.up() * offset.y +
           source.right() * offset.x;
}

} // namespace VT::Gameplay::Abilities::CastPoints
