#pragma once

// Small steps the chest, card, tutorial, purchase and offer operations share.

#include "data/profile/ChestData.h"
#include "data/profile/DailyOfferData.h"
#include "data/profile/ProfileData.h"
#include "profile/operations/AUpdateProfileOperation.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace VT::Models {
class ChestModel;
}

namespace VT::Requests::Steps {

// The record's global league stage: the level of new chests and offers.
std::int32_t GlobalStage(const DataContainers::ProfileData& rod);

// The current profile model's hard-tutorial state; the record's own while no profile is held.
bool HardTutorialIsActive(const DataContainers::ProfileData& rod);

// A fresh model of the chest for a caller's callback.
std::shared_ptr<Models::ChestModel> ModelOf(const DataContainers::ChestData& chest);

// Runs `other` nested on the record and sets `success` to its outcome.
Engine::Task<> Nested(AUpdateProfileOperation& self, std::shared_ptr<AUpdateProfileOperation> other,
                      DataContainers::ProfileData& rod, bool& success);

// The localized default deck name for deck number `number` (from 1).
std::string DefaultDeckName(std::int32_t number);

// A price compared with a balance as floats; the charge is the price with its fraction dropped.
struct Payment {
    // Set when the balance does not cover the price.
    float Missing = 0;
    bool Covered = true;
};
// Pays `price` from the Gem (0) or Gold (1) balance, logging the change with `value` (and price "0", the
// empty price type and `window` when `shopLog` is set); other price types take nothing.
Payment Pay(DataContainers::ProfileData& rod, DataContainers::PriceType priceType, float price,
            const std::string& value, bool shopLog, const std::optional<std::string>& window = std::nullopt);

// "Gem", "Gold", "USD", "FREE", "QuestPoint".
std::string PriceTypeName(DataContainers::PriceType priceType);

} // namespace VT::Requests::Steps
