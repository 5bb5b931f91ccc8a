#pragma once

// Builds cards and modules for automated checks by member name, as the merge lists the members. Never used by
// the game.

#include "data/records/CardServerData.h"
#include "engine/reflect/TypeInfo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VT::DataContainers {

class WeaponCardTestFactory {
public:
    // A member name and the value to give it (of the member's exact type).
    using MemberValues = std::vector<std::pair<std::string, Engine::Any>>;

    static std::shared_ptr<WeaponCardServerData> CreateTestCardData(MemberValues values);
    static std::shared_ptr<DamageDataModule> CreateDamageModule(std::vector<std::int32_t> damageAmounts,
                                                                std::vector<float> criticalMultipliers);
    static std::shared_ptr<ProjectileDataModule> CreateProjectileModule(std::string projectileName);

    // Sets each member the merge visits (and may write) to the first pair of its name, using the pair up.
    // Pairs left over name no such member: logged as an error and ignored. A value of another type than the
    // member's is logged and ignored as well.
    static void PopulateObject(Engine::ObjectRef target, MemberValues values);
};

} // namespace VT::DataContainers
