/*
 * Turns card, skin and currency enum values into localized display text, each through a switch
 * that picks a localization key. Values without a case of their own fall to the default branch, so
 * a newly added enum value shows that branch's text until it gets a case.
 */
#include "data/meta/LocalizationEnumTexts.h"

#include "data/localization/Localization.h"

namespace VT {

using namespace DataContainers;

// Common has no case of its own and shares the default with unlisted values.
std::string LocalizationEnumTexts::GetCardRarityStringValue(CardRarity rarity) {
    switch (rarity) {
    case CardRarity::Rare:
        return Localization::Text["UI_CARDS_INFO_TXT_RARE"];
    case CardRarity::Epic:
        return Localization::Text["UI_CARDS_INFO_TXT_EPIC"];
    case CardRarity::Legendary:
        return Localization::Text["UI_CARDS_INFO_TXT_LEGENDARY"];
    default:
        return Localization::Text["UI_CARDS_INFO_TXT_COMMON"];
    }
}

// Shares the card rarity texts, but Common needs its own case here because the default means a
// basic item instead.
std::string LocalizationEnumTexts::GetSkinCardRarityStringValue(DataContainers::Customization::SkinRarity rarity) {
    using DataContainers::Customization::SkinRarity;
    switch (rarity) {
    case SkinRarity::Common:
        return Localization::Text["UI_CARDS_INFO_TXT_COMMON"];
    case SkinRarity::Rare:
        return Localization::Text["UI_CARDS_INFO_TXT_RARE"];
    case SkinRarity::Epic:
        return Localization::Text["UI_CARDS_INFO_TXT_EPIC"];
    case SkinRarity::Legendary:
        return Localization::Text["UI_CARDS_INFO_TXT_LEGENDARY"];
    default:
        return Localization::Text["UI_CUSTOMIZATION_TXT_BASIC_ITEM"];
    }
}

// Card types other than Hitscan and Projectile read as self-cast.
std::string LocalizationEnumTexts::GetCardAimSystemStringValue(CardType type) {
    switch (type) {
    case CardType::Hitscan:
        return Localization::Text["UI_CARDS_HIT_INFO_HITSCAN"];
    case CardType::Projectile:
        return Localization::Text["UI_CARDS_HIT_INFO_PROJECTILE"];
    default:
        return Localization::Text["UI_CARDS_HIT_INFO_SELF"];
    }
}

// Damage is the default, so it also stands for values not listed.
std::string LocalizationEnumTexts::GetCardTypeStringValue(CardTypeForDeck type) {
    switch (type) {
    case CardTypeForDeck::Control:
        return Localization::Text["UI_CARDS_TYPE_INFO_CONTROL"];
    case CardTypeForDeck::Sustain:
        return Localization::Text["UI_CARDS_TYPE_INFO_SUSTAIN"];
    case CardTypeForDeck::Mobility:
        return Localization::Text["UI_CARDS_TYPE_INFO_MOBILITY"];
    case CardTypeForDeck::Utility:
        return Localization::Text["UI_CARDS_TYPE_INFO_UTILITY"];
    default:
        return Localization::Text["UI_CARDS_TYPE_INFO_DAMAGE"];
    }
}

// Quest points take their text from a daily quest key, not a shop one. Other price types give an
// empty string, so a caller that builds a label from the result must allow for no text.
std::string LocalizationEnumTexts::GetCurrencyStringValue(PriceType type) {
    switch (type) {
    case PriceType::Gem:
        return Localization::Text["UI_SHOP_INAPP_TXT_GEMS"];
    case PriceType::Gold:
        return Localization::Text["UI_SHOP_INAPP_TXT_GOLD"];
    case PriceType::QuestPoint:
        return Localization::Text["ID_DAILY_QUEST_TOKENS"];
    default:
        return {};
    }
}

} // namespace VT
