#pragma once

// The bots' skin chances per customization slot and rating band. It lives with the balance records because
// its key is the customization slot.

#include "data/meta/SkinServerData.h"
#include "data/profile/RecordView.h"
#include "data/records/GameModeRecords.h"
#include "data/registry/Identified.h"
#include "engine/json/DataAsset.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <vector>

namespace VT::DataContainers::AI {

class BotSkinData : public Engine::DataAsset {
    VT_REFLECTABLE(BotSkinData);

public:
    // The chance per skin for a rating band.
    class RatingProbability {
        VT_REFLECTABLE(RatingProbability);

    public:
        MinMaxInt RatingRange;
        NullableList<float> Chances;
    };
    // So spelled.
    class IdentifableProbabilityList : public Identifiable<Customization::SlotType, NullableList<RatingProbability>> {
        VT_REFLECTABLE(IdentifableProbabilityList);
    };

    // The chances of the first band containing the rating in the first entry of the slot, as a new array;
    // empty when the slot, its list, a band or its chances are missing.
    std::vector<float> GetChanceArrayByRating(std::int32_t rating, Customization::SlotType slot) const;

private:
    NullableList<IdentifableProbabilityList> SkinProbability;
};

} // namespace VT::DataContainers::AI
