#include "profile/operations/Formulas.h"

#include "engine/math/Random.h"

namespace VT::Requests {

std::shared_ptr<DataContainers::CardServerData>
Formulas::GetRandomCardReward(const std::vector<std::shared_ptr<DataContainers::CardServerData>>& candidates,
                              const DataContainers::ProfileData& /*record*/, DataContainers::CardRarity rarity) {
    std::vector<std::shared_ptr<DataContainers::CardServerData>> ofRarity;
    for (const auto& card : candidates) {
        if (card && card->Rarity() == rarity) {
            ofRarity.push_back(card);
        }
    }
    if (ofRarity.empty()) {
        return nullptr;
    }
    return ofRarity[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(ofRarity.size())))];
}

} // namespace VT::Requests
