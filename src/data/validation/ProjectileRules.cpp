/*
 * Reports weapon cards that fire a flying projectile without carrying a physics module. Each
 * record is narrowed in turn: it must be a weapon card, have a projectile module, and name a
 * prefab that the folder test takes for a flying one.
 */
#include "data/records/CardServerData.h"
#include "data/records/SpellDataModules.h"
#include "data/validation/Rules.h"
#include "data/validation/Walk.h"

#include <string>
#include <vector>

namespace VT::DataValidation {

namespace {
namespace DC = DataContainers;

// Flying projectiles' templates live in a "Projectiles" folder; ground-placed shots and traps elsewhere.
bool IsFlyingProjectile(const std::string& path) {
    // The second test catches a path that begins with the folder: "Projectiles/Arrow" has no slash
    // before it, while "OldProjectiles/Arrow" matches neither test.
    return path.find("/Projectiles/") != std::string::npos || path.rfind("Projectiles/", 0) == 0;
}
} // namespace

std::vector<Problem> CheckProjectilePhysics(const LoadedData& data) {
    std::vector<Problem> problems;
    for (const auto& asset : data.Records) {
        const auto* card = dynamic_cast<const DC::WeaponCardServerData*>(asset.get());
        const auto* projectile = card ? card->GetDataModule<DC::ProjectileDataModule>() : nullptr;
        if (!projectile || !IsFlyingProjectile(projectile->ProjectilePrefabPath()) ||
            card->GetDataModule<DC::PhysicsDataModule>()) {
            continue;
        }
        problems.push_back({asset->AssetPath(), RecordName(*asset),
                            "fires the projectile \"" + projectile->ProjectilePrefabPath() +
                                "\" without a physics module (its speed and push strength)"});
    }
    return problems;
}

} // namespace VT::DataValidation
