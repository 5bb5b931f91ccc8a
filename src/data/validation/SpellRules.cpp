/*
 * Reports spell records whose timing rests on a value that must be above 0: a stun arc's speed and
 * the sun ray's step. Both checks run in one pass over all records and choose theirs by dynamic
 * type, so records of other classes pass through without a result.
 */
#include "data/records/ArenaRecords.h"
#include "data/records/CardServerData.h"
#include "data/records/SpellDataModules.h"
#include "data/validation/Rules.h"
#include "data/validation/Walk.h"

#include <string>
#include <string_view>
#include <vector>

namespace VT::DataValidation {

namespace {
namespace DC = DataContainers;

// The stun arc's template: its shell's flight time is the distance over the card's speed.
constexpr std::string_view StunArcTemplate = "Templates/Abilities/StunArcProjectile";
} // namespace

std::vector<Problem> CheckSpellTimings(const LoadedData& data) {
    std::vector<Problem> problems;
    for (const auto& asset : data.Records) {
        if (const auto* card = dynamic_cast<const DC::WeaponCardServerData*>(asset.get());
            card && card->AbilityBehaviourPrefabPath() == StunArcTemplate) {
            const auto* physics = card->GetDataModule<DC::PhysicsDataModule>();
            // Written as !(x > 0) so that NaN fails along with 0 and negative values. The null
            // test comes first, so a card without the module is reported and not dereferenced.
            if (!physics || !(physics->Acceleration() > 0)) {
                problems.push_back({asset->AssetPath(), RecordName(*asset),
                                    "a stun arc needs a physics module whose Acceleration (the shell's speed) is above "
                                    "0: its flight time is the distance over that speed"});
            }
        }
        if (const auto* sunRay = dynamic_cast<const DC::SunRayData*>(asset.get()); sunRay && !(sunRay->Step > 0)) {
            problems.push_back({asset->AssetPath(), RecordName(*asset),
                                "Step must be above 0: the ray ticks every Step seconds of its Duration"});
        }
    }
    return problems;
}

} // namespace VT::DataValidation
