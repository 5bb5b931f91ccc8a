/*
 * Checks that enum values map to the right localized texts. The fixture builds a small English
 * text file in which each key maps to its own name in lower case, writes it under the fixture's
 * root and then starts localization. The test collects the text returned for each enum value
 * beside the text it expects, and compares the pairs in one loop. Values without a key of their
 * own are listed as well, so the table also pins down the fallbacks.
 */
#include "data/meta/LocalizationEnumTexts.h"

#include "data/localization/test/LocalizationFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT {
namespace {

using namespace DataContainers;
using DataContainers::Customization::SkinRarity;

// Each key's text is the key in lower case, so that a test sees which key was looked up.
struct LocalizationEnumTextsTest : Testing::LocalizationFixture {
    LocalizationEnumTextsTest() {
        // The object is left open here. The loop appends one entry per key, and the closing brace
        // is added when the file is written. Because "Culture" is already in place, each later
        // entry can start with a comma.
        std::string json = R"({"Culture": "en-US")";
        for (const char* key :
             {"UI_CARDS_INFO_TXT_COMMON", "UI_CARDS_INFO_TXT_RARE", "UI_CARDS_INFO_TXT_EPIC",
              "UI_CARDS_INFO_TXT_LEGENDARY", "UI_CUSTOMIZATION_TXT_BASIC_ITEM", "UI_CARDS_HIT_INFO_HITSCAN",
              "UI_CARDS_HIT_INFO_PROJECTILE", "UI_CARDS_HIT_INFO_SELF", "UI_CARDS_TYPE_INFO_CONTROL",
              "UI_CARDS_TYPE_INFO_SUSTAIN", "UI_CARDS_TYPE_INFO_MOBILITY", "UI_CARDS_TYPE_INFO_UTILITY",
              "UI_CARDS_TYPE_INFO_DAMAGE", "UI_SHOP_INAPP_TXT_GEMS", "UI_SHOP_INAPP_TXT_GOLD",
              "ID_DAILY_QUEST_TOKENS"}) {
            std::string text(key);
            // Only the letters A to Z change, so underscores stay: "UI_CARDS_HIT_INFO_SELF"
            // becomes "ui_cards_hit_info_self".
            for (char& c : text) {
                c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            }
            json += std::string(", \"") + key + "\": \"" + text + "\"";
        }
        // The file has to be written before Start(), so that the texts are in place when
        // localization begins.
        root.Write("Localization/English.json", json + "}");
        Start();
    }
};

TEST_F(LocalizationEnumTextsTest, EachValueGivesTheTextOfItsKey) {
    using T = LocalizationEnumTexts;
    // The lookups run while this table is being built. Rows that repeat a text show fallbacks: the
    // unlisted card rarity 9 reads as common, Mythic as the basic item and Any as damage, while
    // USD and FREE give an empty string.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {T::GetCardRarityStringValue(CardRarity::Common), "ui_cards_info_txt_common"},
        {T::GetCardRarityStringValue(CardRarity::Rare), "ui_cards_info_txt_rare"},
        {T::GetCardRarityStringValue(CardRarity::Epic), "ui_cards_info_txt_epic"},
        {T::GetCardRarityStringValue(CardRarity::Legendary), "ui_cards_info_txt_legendary"},
        {T::GetCardRarityStringValue(static_cast<CardRarity>(9)), "ui_cards_info_txt_common"},
        {T::GetSkinCardRarityStringValue(SkinRarity::Common), "ui_cards_info_txt_common"},
        {T::GetSkinCardRarityStringValue(SkinRarity::Rare), "ui_cards_info_txt_rare"},
        {T::GetSkinCardRarityStringValue(SkinRarity::Epic), "ui_cards_info_txt_epic"},
        {T::GetSkinCardRarityStringValue(SkinRarity::Legendary), "ui_cards_info_txt_legendary"},
        {T::GetSkinCardRarityStringValue(SkinRarity::Basic), "ui_customization_txt_basic_item"},
        {T::GetSkinCardRarityStringValue(SkinRarity::Mythic), "ui_customization_txt_basic_item"},
        {T::GetCardAimSystemStringValue(CardType::Hitscan), "ui_cards_hit_info_hitscan"},
        {T::GetCardAimSystemStringValue(CardType::Projectile), "ui_cards_hit_info_projectile"},
        {T::GetCardAimSystemStringValue(CardType::Self), "ui_cards_hit_info_self"},
        {T::GetCardTypeStringValue(CardTypeForDeck::Control), "ui_cards_type_info_control"},
        {T::GetCardTypeStringValue(CardTypeForDeck::Sustain), "ui_cards_type_info_sustain"},
        {T::GetCardTypeStringValue(CardTypeForDeck::Mobility), "ui_cards_type_info_mobility"},
        {T::GetCardTypeStringValue(CardTypeForDeck::Utility), "ui_cards_type_info_utility"},
        {T::GetCardTypeStringValue(CardTypeForDeck::Damage), "ui_cards_type_info_damage"},
        {T::GetCardTypeStringValue(CardTypeForDeck::Any), "ui_cards_type_info_damage"},
        {T::GetCurrencyStringValue(PriceType::Gem), "ui_shop_inapp_txt_gems"},
        {T::GetCurrencyStringValue(PriceType::Gold), "ui_shop_inapp_txt_gold"},
        {T::GetCurrencyStringValue(PriceType::QuestPoint), "id_daily_quest_tokens"},
        {T::GetCurrencyStringValue(PriceType::USD), ""},
        {T::GetCurrencyStringValue(PriceType::FREE), ""},
    };
    // A mismatch prints only two texts, and several rows share a text, so the index is needed to
    // find the row that failed.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(cases[i].first, cases[i].second) << "case " << i;
    }
}

} // namespace
} // namespace VT
