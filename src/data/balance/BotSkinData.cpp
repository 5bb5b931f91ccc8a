/*
 * Describes the bots' skin chance records to reflection and finds chances by slot first, then by
 * rating band. The look-up returns copies and leaves the asset as it was.
 */
#include "data/balance/BotSkinData.h"

#include "data/records/RecordRegistration.h"

namespace VT::DataContainers::AI {

VT_DESCRIBE(BotSkinData::RatingProbability) {
    VT_FIELD(RatingRange);
    VT_FIELD(Chances);
}

VT_DESCRIBE(BotSkinData::IdentifableProbabilityList) {
    VT_FIELD(Id);
    VT_FIELD(Value);
}

VT_DESCRIBE(BotSkinData) {
    VT_BASE(Engine::DataAsset);
    VT_PRIVATE_FIELD(SkinProbability);
}
VT_DATA_ASSET(BotSkinData);
VT_ASSET_SERIALIZED(BotSkinData, SkinProbability);

std::vector<float> BotSkinData::GetChanceArrayByRating(std::int32_t rating, Customization::SlotType slot) const {
    if (!SkinProbability) {
        return {};
    }
    for (const IdentifableProbabilityList& entry : *SkinProbability) {
        if (entry.Id != slot) {
            continue;
        }
        if (!entry.Value) {
            return {};
        }
        for (const RatingProbability& band : *entry.Value) {
            if (band.RatingRange.Contains(rating)) {
                return band.Chances ? *band.Chances : std::vector<float>{};
            }
        }
        // The first entry of the slot decides: a rating outside all its bands gives no chances,
        // even if a later entry repeats the slot.
        return {};
    }
    return {};
}

} // namespace VT::DataContainers::AI
