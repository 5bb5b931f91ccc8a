#pragma once

// Prices and limits of name changes and clan creation, and what each player level unlocks.

#include "data/profile/RecordView.h"
#include "engine/json/DataAsset.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VT::DataContainers {

class ChangeNameBalance : public Engine::DataAsset {
    VT_REFLECTABLE(ChangeNameBalance);

public:
    // Gems for a name change.
    std::int32_t ChangeNamePrice = 0;
};

class ClanCreationData : public Engine::DataAsset {
    VT_REFLECTABLE(ClanCreationData);

public:
    // The step by which a new clan's required rating moves, and its bounds.
    std::int32_t MinimumRatingStep = 0;
    std::int32_t RatingMin = 0;
    std::int32_t RatingMax = 0;
    std::int32_t ClanCreateCost = 0;
};

class LevelUpWindowData : public Engine::DataAsset {
    VT_REFLECTABLE(LevelUpWindowData);

public:
    class UnlockedParameters {
        VT_REFLECTABLE(UnlockedParameters);

    public:
        std::int32_t Level = 0;
        // What that level unlocks.
        NullableList<std::string> Parameters;
    };

    NullableList<UnlockedParameters> LevelUnlockedParameters;

    // The parameters of the first entry of the level; null when none.
    const NullableList<std::string>* GetLevelUnlockedParameters(std::int32_t level) const;
};

} // namespace VT::DataContainers
