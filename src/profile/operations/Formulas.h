#pragma once

#include "data/profile/ProfileData.h"
#include "data/records/CardServerData.h"

#include <memory>
#include <vector>

namespace VT::Requests {

// The economy's random draws. Only the card reward draw is here so far, and it draws evenly: the formulas
// work owns this class and replaces it with the draw weighted by the player's holdings.
class Formulas {
public:
    // One card of the rarity drawn from the candidates; null when none has it.
    static std::shared_ptr<DataContainers::CardServerData>
    GetRandomCardReward(const std::vector<std::shared_ptr<DataContainers::CardServerData>>& candidates,
                        const DataContainers::ProfileData& record, DataContainers::CardRarity rarity);
};

} // namespace VT::Requests
