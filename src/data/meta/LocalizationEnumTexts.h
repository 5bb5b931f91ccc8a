#pragma once

// The texts of the enumerations the card, customization and shop screens show, in the selected language:
// each value's key looked up with Localization::Text. They complete Localization's interface and live here
// because the enumerations belong to the record libraries, which build on the localization one.

#include "data/meta/SkinServerData.h"
#include "data/profile/DailyOfferData.h"
#include "data/records/CardServerData.h"

#include <string>

namespace VT {

class LocalizationEnumTexts {
public:
    // Rare, Epic, Legendary; any other value the common text.
    static std::string GetCardRarityStringValue(DataContainers::CardRarity rarity);
    // Common, Rare, Epic, Legendary; any other (Basic, Mythic) the basic-item text.
    static std::string GetSkinCardRarityStringValue(DataContainers::Customization::SkinRarity rarity);
    // Hitscan, Projectile; any other (Self) the self text.
    static std::string GetCardAimSystemStringValue(DataContainers::CardType type);
    // Control, Sustain, Mobility, Utility; any other the damage text.
    static std::string GetCardTypeStringValue(DataContainers::CardTypeForDeck type);
    // Gem, Gold, QuestPoint; any other (USD, FREE) the empty text, without a lookup.
    static std::string GetCurrencyStringValue(DataContainers::PriceType type);
};

} // namespace VT
